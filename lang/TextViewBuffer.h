#pragma once
// A stream buffer that reads a text in place. The scanner reads program
// texts through a stream; a string stream would first copy the whole text,
// which for a program carrying a large data block is most of the compile's
// memory traffic. The text must stay alive and unchanged while it is read:
//   TextViewBuffer buffer(text);
//   std::istream input(&buffer);
// (A plain std::istream over it, not a class derived from one: the
// sanitised build checks the stream's dynamic type at every read, and a
// derived stream type makes that check deep enough to matter to programs
// that nest close to the end of the stack.)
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
