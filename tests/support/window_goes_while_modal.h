#pragma once
// A window that goes while a dialog it opened is up, as when the frame
// closes it meanwhile (a deferred close after a run): `open` brings up the
// dialog; once a modal dialog is up, `window` is closed; whatever modal
// dialog is still up after the window went is closed as the user would.
// Returns whether a modal dialog came up.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

inline bool CloseWindowWhileItsDialogIsUp(QPointer<QWidget> window, const std::function<void()>& open) {
  bool shown = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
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
