#include "app/commands/WorkFocus.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>

namespace {

QPointer<QWidget>& FocusBeforeMenuBar() {
  static QPointer<QWidget> widget;
  return widget;
}

}  // namespace

void WatchMenuBarFocus() {
  static QPointer<QCoreApplication> watched;
  if (!qApp || watched == qApp) return;
  watched = qApp;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
    if (qobject_cast<QMenuBar*>(now)) {
      if (old && !qobject_cast<QMenuBar*>(old)) FocusBeforeMenuBar() = old;
    } else {
      FocusBeforeMenuBar() = nullptr;
    }
  });
}

QWidget* WorkFocusWidget() {
  QWidget* focus = QApplication::focusWidget();
  if (qobject_cast<QMenuBar*>(focus) && FocusBeforeMenuBar()) return FocusBeforeMenuBar();
  return focus;
}
