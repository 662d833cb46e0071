#pragma once
// The progress dialog of long calculations, with Cancel and Pause.
class IProgressHost {
 public:
  virtual ~IProgressHost() = default;

  // Creates the progress dialog once and shows it.
  virtual void ShowProgressDialog() {}
  // Whether the progress dialog is open.
  virtual bool IsProgressDialogOpen() { return false; }
  // Pumps pending messages and shows the progress dialog when needed; true
  // when the user pressed Cancel (or Enter on it) since the last poll.
  virtual bool CheckCancel() { return false; }
  // True once after the user pressed Pause; the caller then sets the
  // current environment's step flag, so the run stops before its next
  // statement.
  virtual bool TakePauseRequest() { return false; }
  // Destroys the progress dialog when it exists.
  virtual void CloseProgressDialog() {}
  // Shows the counts of a finished compile or run.
  virtual void ShowRunSummary(int compileErrors, int runErrors, int warnings) {}
  // Dispatches the messages that are waiting, then returns.
  virtual void PumpPendingMessages() {}
};
