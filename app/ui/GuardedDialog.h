#pragma once
// A modal dialog under a window that may go while the dialog is up (a
// window the frame closes, a document closed: everything else runs in the
// dialog's event loop). The window then deletes the dialog with its
// children, which a dialog on the stack would not survive: it would be
// deleted a second time. This one lives on the heap; Exec() gives
// QDialog::Rejected when the dialog went, and the caller then touches
// neither the dialog nor the window that owned it.
#include <QDialog>
#include <QPointer>
#include <utility>

template <class Dialog>
class GuardedDialog {
 public:
  template <class... Args>
  explicit GuardedDialog(Args&&... args) : m_dialog(new Dialog(std::forward<Args>(args)...)) {}
  ~GuardedDialog() { delete m_dialog.data(); }
  GuardedDialog(const GuardedDialog&) = delete;
  GuardedDialog& operator=(const GuardedDialog&) = delete;

  int Exec() {
    const int result = m_dialog->exec();
    return m_dialog ? result : static_cast<int>(QDialog::Rejected);
  }
  // Whether the dialog went with its window while it was up.
  bool Gone() const { return m_dialog.isNull(); }
  Dialog* operator->() const { return m_dialog.data(); }
  Dialog& operator*() const { return *m_dialog; }

 private:
  QPointer<Dialog> m_dialog;
};
