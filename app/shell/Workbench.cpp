/*
 * Supplies the working defaults of IWorkbench and the process-wide pointer behind Workbench(),
 * which falls back to a plain IWorkbench while nothing is installed.
 */
#include "app/shell/Workbench.h"

#include <QPlainTextEdit>
#include <QStringList>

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
  // One object for the whole process: every workbench that does not override Options() shares it,
  // so changes carry over between them.
  static CAppOptions options;
  return options;
}

Profile& IWorkbench::Settings() {
  static MemoryProfile profile;
  return profile;
}

bool IWorkbench::PromptForSaveName(const Document&, int&, QString& name, bool& saveAs,
                                   const QString& proposal, bool) {
  name = proposal;
  // Without a prompt, saveAs cannot be met and gives false, as does an empty proposal; name is
  // overwritten either way.
  return !saveAs && !name.isEmpty();
}

const LengthUnitTable& IWorkbench::Units() {
  static const LengthUnitTable units = LoadUnitNames();
  return units;
}

void IWorkbench::FindOptions(bool& matchCase, bool& wholeWord) {
  matchCase = Options().m_bCase != 0;
  wholeWord = Options().m_bWord != 0;
}

void IWorkbench::SetFindOptions(bool matchCase, bool wholeWord) {
  Options().m_bCase = matchCase ? 1 : 0;
  Options().m_bWord = wholeWord ? 1 : 0;
}

void IWorkbench::AppendOutput(int index, const QString& text) {
  if (QPlainTextEdit* edit = OutputEdit(index)) {
    // A separate cursor appends at the end without moving the edit's own caret or selection.
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
  }
}

IWorkbench& Workbench() {
  IWorkbench* installed = Installed();
  return installed ? *installed : DefaultWorkbench();
}

// Scopes must end in reverse order: if A ended before a later B, B's end would reinstall A's
// workbench.
ScopedWorkbench::ScopedWorkbench(IWorkbench& workbench) : m_pPrevious(Installed()) {
  Installed() = &workbench;
}

ScopedWorkbench::~ScopedWorkbench() { Installed() = m_pPrevious; }
