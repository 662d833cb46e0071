#pragma once
// An input stream that reads a text in place. The scanner reads program
// texts through a stream; a string stream would first copy the whole text,
// which for a program carrying a large data block is most of the compile's
// memory traffic. The text must stay alive and unchanged while it is read.
#include <istream>
#include <streambuf>
#include <string_view>

class TextViewBuffer : public std::streambuf {
 public:
  explicit TextViewBuffer(std::string_view text) {
    // The get area is only read from; streambuf's interface takes char*.
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

class TextViewStream : private TextViewBuffer, public std::istream {
 public:
  explicit TextViewStream(std::string_view text) : TextViewBuffer(text), std::istream(this) {}
};
