/*
 * Aborts a calculation with a message. The public routines first close an open workbook and unlock
 * the window, then pass finished text to Deliver, which picks the message buffer, silence or a
 * message box. Apart from the silent case control leaves by CalcError, so code after a call runs
 * only in a silent environment outside a run.
 */
#include "matrix/RaiseError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "host/Utf8Cut.h"

namespace {

// Leaves no window with its updating locked.
void ReleaseLockedWindow() {
  ProcessState& process = Process();
  if (process.lockedWindow != 0) {
    const std::uintptr_t window = process.lockedWindow;
    // Cleared before the host is called, so an error raised during that call finds no window to
    // unlock again.
    process.lockedWindow = 0;
    Host().UnlockWindowUpdate(window);
  }
}

// Steps 1 and 2: tidy up what an aborted operation would leave behind.
void TidyUp() {
  if (const auto& close = Process().hooks.closeOpenWorkbook) close();
  ReleaseLockedWindow();
}

bool IsSilentOutsideRun() {
  const ProcessState& process = Process();
  return process.currentEnvironment != nullptr && process.runFlag == 0 &&
         process.currentEnvironment->m_bSilent != 0;
}

// Steps 3 to 5 for a text that is ready.
void Deliver(std::string_view text) {
  const std::string_view cut = Utf8Prefix(text, CEnvironmentCore::kMessageChars);
  ProcessState& process = Process();
  CEnvironmentCore* environment = process.currentEnvironment;
  if (environment != nullptr && process.runFlag != 0) {
    // The buffer must have room for the bytes of the cut text plus the closing zero.
    std::memcpy(environment->m_szMessage.data(), cut.data(), cut.size());
    environment->m_szMessage[cut.size()] = '\0';
    throw CalcError();
  }
  if (IsSilentOutsideRun()) return;
  Host().MessageBox(cut, kBoxOk, 0);
  throw CalcError();
}

std::string FormatText(const char* format, va_list args) {
  // Formatting uses up an argument list, so the measuring pass works on a copy.
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return std::string();
  // One extra character takes the closing zero that vsnprintf writes; the resize below drops it.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

void RaiseError(const char* format, ...) {
  TidyUp();
  // A silent environment outside a run formats nothing.
  if (IsSilentOutsideRun()) return;
  va_list args;
  va_start(args, format);
  const std::string text = FormatText(format, args);
  va_end(args);
  Deliver(text);
}

void RaiseErrorText(std::string_view text) {
  TidyUp();
  Deliver(text);
}

void RaiseResourceError(int id) {
  // Unlocked before the text is loaded; the later release in TidyUp then finds nothing to do.
  ReleaseLockedWindow();
  RaiseErrorText(LoadResourceString(id));
}

void RaiseResourceErrorWithText(int id, std::string_view extra) {
  ReleaseLockedWindow();
  std::string text = LoadResourceString(id);
  if (!extra.empty()) {
    text += "\n\n";
    text += extra;
  }
  RaiseErrorText(text);
}
