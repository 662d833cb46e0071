#pragma once
// Rich text as the search sees it: the text of the document model with
// '\n' between paragraphs (UTF-8, so editor positions are those of the
// rich-text view), and replacements made inside the model's runs, so the
// formatting around them stays.
#include <string>
#include <utility>
#include <vector>

#include "services/rtf/RtfModel.h"

std::string RichTextSearchText(const rtf::Document& doc);

// Replaces the editor ranges [start, end) (ascending, not overlapping, each
// within one paragraph) by the UTF-8 replacement. The replacement takes the
// format of the character where its range starts.
void ReplaceInRichText(rtf::Document& doc, const std::vector<std::pair<long long, long long>>& ranges,
                       const std::string& replacement);

// UTF-16 and UTF-8 of the model's texts.
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& text);
