#pragma once
// Captions of the left pane's tabs on a narrow pane: with three tabs or
// more and too little width, every caption is cut to its first k
// characters (never inside a character).
#include <string>
#include <vector>

// The caption length for pane width w and n tabs; -1 when the captions
// stay whole (fewer than 3 tabs, or more than 65 pixels a tab).
int FittedCaptionLength(int width, int tabCount);

// The captions as shown at that width.
std::vector<std::string> FitTabCaptions(const std::vector<std::string>& captions, int width);
