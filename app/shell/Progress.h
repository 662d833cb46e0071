#pragma once
// The progress dialog of long work on the user-interface thread, as the
// windows use it: shown for a long loop, polled for Cancel between steps,
// closed at the end (the workbench's frame keeps the one dialog).
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void ShowProgressDialog() = 0;
  // True when the user cancelled; lets the interface repaint meanwhile.
  virtual bool CheckCancel() = 0;
  virtual void CloseProgressDialog() = 0;
  // Asks the next poll to cancel (closing the window during a run).
  virtual void RequestCancel() = 0;
};
