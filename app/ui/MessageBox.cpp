#include "app/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "host/HostTypes.h"

namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  MessageBoxHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

int ShowMessageBox(const QString& text, int style, QWidget* parent) {
  if (Hook()) return Hook()(text, style);
  // The box lives on the heap: a window that goes while the box is up (its
  // event loop runs everything else) deletes its children, and a box on
  // the stack would then be deleted twice.
  QPointer<QMessageBox> guard = new QMessageBox(parent ? parent : QApplication::activeWindow());
  QMessageBox& box = *guard;
  box.setWindowTitle(QApplication::applicationDisplayName());
  box.setText(text);
  switch (style & 0xF0) {
    case kIconStop: box.setIcon(QMessageBox::Critical); break;
    case kIconQuestion: box.setIcon(QMessageBox::Question); break;
    case kIconExclamation: box.setIcon(QMessageBox::Warning); break;
    case kIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (style & 0xF) {
    case kBoxOkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case kBoxYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case kBoxYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  const int answer = box.exec();
  // With its owner gone the question has no answer: nothing goes ahead.
  if (!guard) return kAnswerCancel;
  delete guard.data();
  switch (answer) {
    case QMessageBox::Cancel: return kAnswerCancel;
    case QMessageBox::Yes: return kAnswerYes;
    case QMessageBox::No: return kAnswerNo;
    default: return kAnswerOk;
  }
}
