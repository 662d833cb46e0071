#pragma once
// The one error routine of the calculation core.
//
// While a program runs, the formatted text goes into the current
// environment's message buffer and CalcError is thrown; in a silent
// environment outside a run the call returns (callers must tolerate that);
// otherwise the text is shown in a message box through the host and
// CalcError is thrown.
#include <exception>
#include <string_view>

// The exception that unwinds an aborted calculation. It carries nothing:
// the catcher reads the message from the current environment's buffer.
struct CalcError : std::exception {
  const char* what() const noexcept override { return "calculation error"; }
};

[[gnu::format(printf, 1, 2)]] void RaiseError(const char* format, ...);
// Raises a text as it stands (never used as a format).
void RaiseErrorText(std::string_view text);
// Raises a text of the string table (as it stands).
void RaiseResourceError(int id);
// Raises a string-table text, followed by "\n\n" and extra when extra is not empty.
void RaiseResourceErrorWithText(int id, std::string_view extra);
