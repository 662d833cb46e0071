#pragma once
// The text of the information tip over a drawing: a scalar's long text
// broken into lines before its parentheses, any text cut to what the tip
// holds, and a blank line that widens the tips of most kinds.
#include <string>

// At most this many bytes of a tip text are shown.
inline constexpr std::size_t kDrawTipLimit = 4940;

// The tip of a variable of that kind (a name token code) whose information
// text is text (UTF-8); empty for an empty text.
std::string FrameTipText(const std::string& text, int kind);
