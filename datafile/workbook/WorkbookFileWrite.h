#pragma once
// Replaces a workbook file as a whole, so that a failed write keeps the old file.
#include <string>
#include <string_view>

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& reason);
