#pragma once
// The host of the command-line runner: printed output goes to the standard
// output, message-window lines and message boxes to the standard error,
// and questions get a fixed answer.
#include <iostream>
#include <ostream>

#include "host/IHost.h"

class HeadlessHost : public IHost {
 public:
  struct Answers {
    int messageBox = -1;                 // -1: the box's first button
    int sameName = kSameNameKeep;
  };

  explicit HeadlessHost(std::ostream& out = std::cout, std::ostream& err = std::cerr)
      : HeadlessHost(Answers{}, out, err) {}
  HeadlessHost(Answers answers, std::ostream& out = std::cout, std::ostream& err = std::cerr)
      : answers_(answers), out_(out), err_(err) {}
  ~HeadlessHost() override;

  // The data house of the runner's project, if it keeps one.
  CSymbolHouse* projectDataHouse = nullptr;
  CSymbolHouse* ProjectDataHouse() override { return projectDataHouse; }

  void AppendOutputText(HostHandle view, std::string_view text) override;
  // Windows line ends ("\r\n") are written as "\n", also when a call ends
  // between the two characters.
  void AppendMessageText(HostHandle window, std::string_view text) override;
  int MessageBox(std::string_view text, int style, int helpId) override;
  int AskSameName(std::string_view text) override;

 private:
  void WriteError(std::string_view text);
  void FlushPendingReturn();

  Answers answers_;
  std::ostream& out_;
  std::ostream& err_;
  bool pendingReturn_ = false;   // a '\r' held back until the next character is known
};
