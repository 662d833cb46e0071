/*
 * Reads a program's text from disk, as the fallback for hosts without program windows.
 */
#include "host/IViewHost.h"

#include "host/RegularFile.h"

bool IViewHost::ReadProgramText(std::string_view path, std::string& text) {
  return ReadRegularFile(std::string(path), text);
}
