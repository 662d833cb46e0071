#include "host/IViewHost.h"

#include <fstream>
#include <sstream>

bool IViewHost::ReadProgramText(std::string_view path, std::string& text) {
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return false;
  text = contents.str();
  return true;
}
