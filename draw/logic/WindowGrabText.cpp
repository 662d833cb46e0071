/*
 * Builds the report on a grabbed window, clipping its texts by whole UTF-8 characters so that no
 * multi-byte sequence is split.
 */
#include "draw/logic/WindowGrabText.h"

#include <cstdio>

std::string FirstCharacters(std::string_view text, std::size_t max) {
  std::size_t at = 0, count = 0;
  while (at < text.size() && count < max) {
    // Steps over the lead byte, then over its continuation bytes (10xxxxxx): "é" (C3 A9) moves at
    // by 2 but count by 1.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    ++count;
  }
  return std::string(text.substr(0, at));
}

std::string WindowInformationText(const GrabbedWindow& window, std::string_view grabbedText) {
  const std::string text = grabbedText.empty() ? FirstCharacters(window.title, 511) : FirstCharacters(grabbedText, 50);
  char id[16];
  std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(window.handle));
  return "Text=" + text + "...\r\n\r\nID=" + id + ".\r\nType\xEF\xBC\x9D" + FirstCharacters(window.className, 98) +
         ".\r\nleft=" + std::to_string(window.left) + ".\r\ntop=" + std::to_string(window.top) +
         ".\r\nright=" + std::to_string(window.right) + ".\r\nbottom=" + std::to_string(window.bottom) + ".\r\n";
}
