#pragma once
// The word the keyword popup completes and the entry it selects for it.
#include <string>
#include <string_view>
#include <vector>

// The 28 characters that end a word: blank, line feed, carriage return,
// tab and !"%&'()=-~\{[}]*+><,:/;@. Letters, digits, ".", "_", "#", "$"
// and every other character belong to words.
bool IsKeywordDelimiter(char16_t c);

// The word before the caret: of the (at most 20) characters before it, the
// part after the last delimiter. `before` is the text up to the caret.
std::u16string WordBeforeCaret(std::u16string_view before);
inline constexpr int kWordBeforeCaretLimit = 20;

// The entry for a word among entries sorted ascending without case: 0 when
// the word is not greater than the first entry, else the first entry not
// smaller than the word; -1 when the word is greater than all of them.
// Comparison folds ASCII letters only.
int MatchingKeywordIndex(const std::vector<std::u16string>& sortedEntries, std::u16string_view word);

// Ascending comparison without ASCII case (the popup's sort order).
int CompareKeywordsNoCase(std::u16string_view a, std::u16string_view b);
