#pragma once
// Reading a whole file that is a regular file. A FIFO, a device such as
// /dev/zero or a socket (also through a symbolic link) never ends or never
// holds a program or data file, so it is refused before it is opened.
#include <string>

// Whether path names a regular file, symbolic links followed.
bool IsRegularFile(const std::string& path);

// The whole content of the regular file at path. False, with reason (when
// given) set to a sentence in English, when the file is missing, is not a
// regular file or cannot be read.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string* reason = nullptr);
