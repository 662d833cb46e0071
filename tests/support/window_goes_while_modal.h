#pragma once
// A window that goes while a dialog or a popup menu it opened is up, as
// when the frame closes it meanwhile (a deferred close after a run, a key
// that reaches the frame): `open` brings up the dialog or menu; once one
// is up, `window` is closed; whatever is still up after the window went is
// closed as the user would. Returns whether one came up.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

inline bool CloseWindowWhileItIsUp(QPointer<QWidget> window, const std::function<QWidget*()>& up,
                                   const std::function<void()>& open) {
  bool shown = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = up();
    if (!window) {
      if (modal) modal->close();
      poll.stop();
    } else if (modal) {
      shown = true;
      window->close();
    }
  });
  poll.start();
  open();
  return shown;
}

inline bool CloseWindowWhileItsDialogIsUp(QPointer<QWidget> window, const std::function<void()>& open) {
  return CloseWindowWhileItIsUp(window, [] { return QApplication::activeModalWidget(); }, open);
}

inline bool CloseWindowWhileItsMenuIsUp(QPointer<QWidget> window, const std::function<void()>& open) {
  return CloseWindowWhileItIsUp(window, [] { return QApplication::activePopupWidget(); }, open);
}
