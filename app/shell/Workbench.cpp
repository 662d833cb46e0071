#include "app/shell/Workbench.h"

#include <QPlainTextEdit>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/Profile.h"

namespace {

// The workbench before the application starts (and in tests without one):
// default options, an in-memory profile, no windows.
IWorkbench& DefaultWorkbench() {
  static IWorkbench workbench;
  return workbench;
}

IWorkbench*& Installed() {
  static IWorkbench* installed = nullptr;
  return installed;
}

}  // namespace

CAppOptions& IWorkbench::Options() {
  static CAppOptions options;
  return options;
}

Profile& IWorkbench::Settings() {
  static MemoryProfile profile;
  return profile;
}

void IWorkbench::AppendOutput(int index, const QString& text) {
  if (QPlainTextEdit* edit = OutputEdit(index)) {
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
  }
}

IWorkbench& Workbench() {
  IWorkbench* installed = Installed();
  return installed ? *installed : DefaultWorkbench();
}

ScopedWorkbench::ScopedWorkbench(IWorkbench& workbench) : m_pPrevious(Installed()) {
  Installed() = &workbench;
}

ScopedWorkbench::~ScopedWorkbench() { Installed() = m_pPrevious; }
