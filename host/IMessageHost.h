#pragma once
// Text the core shows the user: the output view, the message window, the
// status bar, message boxes and the same-name question.
#include <string>
#include <string_view>

#include "host/HostTypes.h"

class IMessageHost {
 public:
  virtual ~IMessageHost() = default;

  // Appends text at the end of an output view (what a program prints).
  virtual void AppendOutputText(HostHandle view, std::string_view text) {}
  // Appends text to a message window (compile and run lines, "\r\n"-ended).
  virtual void AppendMessageText(HostHandle window, std::string_view text) {}
  // The first output window forgets its current hit line.
  virtual void ResetOutputHitLine() {}
  // Brings tab n of the output bar to the front.
  virtual void SelectOutputTab(int tab) {}
  // Shows the text in the first pane of the status bar; empty clears it.
  virtual void SetStatusText(std::string_view text) {}
  // The text last given to SetStatusText (what a step that shows a text of
  // its own for a while puts back when it ends).
  virtual std::string StatusText() { return {}; }
  // A modal message box with the application's title; returns the pressed
  // button (HostAnswer).
  virtual int MessageBox(std::string_view text, int style, int helpId) {
    return DefaultAnswer(style);
  }
  // The modal same-name dialog with its message text; returns a
  // SameNameAnswer. Keeping the old variable changes nothing.
  virtual int AskSameName(std::string_view text) { return kSameNameKeep; }
  // Redraws the main window at once (after a modal dialog).
  virtual void RedrawMainWindow() {}
};
