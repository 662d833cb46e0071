#pragma once
// The whole of a file in memory, read with one read into storage sized once
// by the file's size (rather than grown byte by byte through a stream).
#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be opened or a read fails; bytes then holds
// what was read before the failure.
bool ReadFileBytes(const std::string& path, std::string& bytes);
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
