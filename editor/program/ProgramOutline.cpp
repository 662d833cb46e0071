/*
 * Holds one callback for outline marks and one for activation, each in a function-local static,
 * and passes a notification straight to its callback, or drops it when none is installed.
 */
#include "editor/program/ProgramOutline.h"

namespace {

ProgramOutlineListener& Listener() {
  // Built on first use, so setting a listener during another file's static initialisation still
  // finds it constructed.
  static ProgramOutlineListener listener;
  return listener;
}

}  // namespace

void SetProgramOutlineListener(ProgramOutlineListener listener) { Listener() = std::move(listener); }

void NotifyProgramOutline(const QString& path, const std::vector<EditMark>& marks, QWidget* view) {
  if (Listener()) Listener()(path, marks, view);
}

namespace {

ProgramActivationListener& ActivationListener() {
  static ProgramActivationListener listener;
  return listener;
}

}  // namespace

void SetProgramActivationListener(ProgramActivationListener listener) { ActivationListener() = std::move(listener); }

void NotifyProgramActivated(const QString& path) {
  if (ActivationListener()) ActivationListener()(path);
}
