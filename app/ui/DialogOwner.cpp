#include "app/ui/DialogOwner.h"

#include <QApplication>
#include <QWidget>

#include "app/shell/Workbench.h"

namespace {

bool StaysOnTop(const QWidget* window) {
  return window && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Whether a window of the workbench other than the dialog is shown kept on
// top: a dialog under the main window would open hidden beneath it.
bool AnyWindowOnTop(const QWidget* except) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != except && !top->windowFlags().testFlag(Qt::ToolTip) && StaysOnTop(top)) return true;
  return false;
}

}  // namespace

QWidget* DialogOwner(QWidget* from) {
  if (QWidget* active = QApplication::activeWindow(); StaysOnTop(active)) return active;
  if (from && StaysOnTop(from->window())) return from->window();
  if (QWidget* main = Workbench().MainWindow()) return main;
  return from ? from->window() : QApplication::activeWindow();
}

void OwnDialog(QDialog& dialog, QWidget* from) {
  QWidget* owner = DialogOwner(from);
  if (owner == &dialog || !owner) return;
  if (dialog.parentWidget() != owner) dialog.setParent(owner, dialog.windowFlags() | Qt::Dialog);
  if (StaysOnTop(owner) || AnyWindowOnTop(&dialog)) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

int ExecInFront(QDialog& dialog, QWidget* from) {
  OwnDialog(dialog, from);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  return dialog.exec();
}
