#pragma once
// The outline marks of a program text, as the editor scanner finds them:
// definition block names, the key words that close blocks, and bookmark
// lines. The project tree builds a file's outline from them.
#include <string>
#include <vector>

#include "panes/logic/TreeOutline.h"

std::vector<OutlineMark> ScanOutlineMarks(const std::string& text);
