#pragma once
// Cutting UTF-8 text by a count of characters without splitting a sequence.
#include <cstddef>
#include <string_view>

// The longest prefix of text holding at most maxChars characters. A
// malformed byte counts as one character, so the cut never lands inside a
// well-formed sequence and never loops on bad input.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars);

// The longest prefix of text of at most maxBytes bytes that ends on a
// character boundary.
std::string_view Utf8PrefixBytes(std::string_view text, std::size_t maxBytes);
