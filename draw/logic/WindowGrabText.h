#pragma once
// The texts of the window-text grabber: the information it shows about the
// window under its finder (text, handle, class, rectangle), and how much of
// a window's text it keeps.
#include <cstdint>
#include <string>
#include <string_view>

struct GrabbedWindow {
  std::uint32_t handle = 0;
  std::string title;      // the window's own text (its title)
  std::string className;  // the window's class
  int left = 0, top = 0, right = 0, bottom = 0;  // on the screen
};

// At most max characters of a UTF-8 text, cut at a character.
std::string FirstCharacters(std::string_view text, std::size_t max);

// The most of a window's text the grabber takes (the characters a window
// text message gives at most).
constexpr std::size_t kGrabbedTextLimit = 25999;

// "Text=%s...\r\n\r\nID=0x%08X.\r\nType＝%s.\r\nleft=%d.\r\n..." with the
// first 50 characters of the grabbed text when there is one, else the
// window's own text (at most 511 characters); the class at most 98.
std::string WindowInformationText(const GrabbedWindow& window, std::string_view grabbedText);
