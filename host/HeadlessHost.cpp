/*
 * Writes program output to one stream and messages to another, turning "\r\n" into "\n". A '\r'
 * that ends a call is held in pendingReturn_ until the next text, a message box or the destructor
 * settles it.
 */
#include "host/HeadlessHost.h"

HeadlessHost::~HeadlessHost() {
  FlushPendingReturn();
  err_.flush();
}

void HeadlessHost::FlushPendingReturn() {
  if (pendingReturn_) err_ << '\r';
  pendingReturn_ = false;
}

void HeadlessHost::WriteError(std::string_view text) {
  if (text.empty()) return;
  if (pendingReturn_) {
    // A held '\r' is dropped before '\n' and written before anything else.
    if (text.front() != '\n') err_ << '\r';
    pendingReturn_ = false;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') continue;
    err_ << text.substr(start, i - start);
    start = i + 1;
    if (i + 1 == text.size()) pendingReturn_ = true;
    else if (text[i + 1] != '\n') err_ << '\r';
  }
  err_ << text.substr(start);
}

void HeadlessHost::AppendOutputText(HostHandle, std::string_view text) {
  out_ << text;
  out_.flush();
}

void HeadlessHost::AppendMessageText(HostHandle, std::string_view text) {
  WriteError(text);
  if (!pendingReturn_) err_.flush();
}

int HeadlessHost::MessageBox(std::string_view text, int style, int) {
  // Settles a '\r' held from earlier messages, so it cannot pair with a '\n' opening the box text.
  FlushPendingReturn();
  WriteError(text);
  FlushPendingReturn();
  err_ << '\n';
  err_.flush();
  return answers_.messageBox >= 0 ? answers_.messageBox : DefaultAnswer(style);
}

int HeadlessHost::AskSameName(std::string_view text) {
  MessageBox(text, kBoxOk, 0);
  return answers_.sameName;
}
