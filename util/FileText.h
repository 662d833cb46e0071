#pragma once
// Reading a whole file into a string with one read into storage sized
// once from the file's length (a string stream would grow its buffer by
// copying and then copy the text out again).
#include <string>

// The file's bytes in text; false when the path is a folder or cannot be
// read. A file that grows or shrinks while it is read gives the bytes read.
bool ReadFileText(const std::string& path, std::string& text);
