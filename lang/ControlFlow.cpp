#include "lang/ControlFlow.h"

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/StatusTextRestore.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/RaiseError.h"

const char* ExitSignal::Text() const {
  switch (kind) {
    case ExitKind::For: return "ExitForNode";
    case ExitKind::While: return "ExitWhileNode";
    case ExitKind::Sub: return "ExitSubNode";
  }
  return "";
}

void RaiseStrayExit(const ExitSignal& signal) {
  // The signal met a block of another kind before its own: it cannot leave
  // that block, so the run ends with a text that says which exit it was.
  switch (signal.kind) {
    case ExitKind::For: RaiseError("EXIT FOR cannot leave a While block or a Sub"); break;
    case ExitKind::While: RaiseError("EXIT WHILE cannot leave a For...Next block or a Sub"); break;
    case ExitKind::Sub: RaiseError("EXIT SUB cannot leave a For...Next or While block"); break;
  }
}

namespace {
void StopUnlessGoOn(CEnvironment& env, ProgramNode* node) {
  if (!WaitAtStopPoint(env, node)) RaiseError("Exit");
}
}  // namespace

void CheckStopBeforeStatement(CEnvironment& env, ProgramNode* listNode, ProgramNode* statement) {
  // The process state is one object for the life of the process.
  static ProcessState& process = Process();
  if (process.options.fastCalculation) return;
  if (env.m_bStep || (listNode && listNode->stopPoint)) StopUnlessGoOn(env, statement);
}

void CheckStopBeforeBlock(CEnvironment& env, ProgramNode* block) {
  static ProcessState& process = Process();
  if (process.options.fastCalculation) return;
  if (!env.m_bStep && block && block->stopPoint) StopUnlessGoOn(env, block);
}

int WaitAtStopPoint(CEnvironment& env, ProgramNode* statement) {
  ProcessState& process = Process();
  env.m_bStep = 0;
  process.stopCommand = -1;
  process.stoppedNode = statement;
  process.stoppedEnvironment = &env;
  Host().CloseProgressDialog();
  const int runFlag = process.runFlag;
  process.runFlag = 0;
  // Nothing is calculated while the run waits: its progress text goes, and
  // comes back when the run goes on.
  StatusTextRestore status;
  Host().SetStatusText("");
  if (statement) env.m_CurrentLocation = statement->location;
  // A run that writes into a window shows the waiting statement in the
  // program window of its file, and lets its output window be drawn
  // while it waits.
  const bool shown = env.m_hOutputRichEdit != 0 && env.m_hSourceView != 0;
  const bool outputLocked = shown && env.m_hOutputRichEdit != env.m_hMessageWindow;
  if (shown && statement) {
    const auto index = static_cast<std::size_t>(statement->location.fileIndex);
    const std::string& file = index < env.m_aSourceFiles.size() ? env.m_aSourceFiles[index] : env.m_strCurrentFile;
    if (HostHandle view = Host().OpenProgramFile(file)) Host().ShowCharPosition(view, statement->location.startChar);
  }
  if (outputLocked) Host().UnlockWindowUpdate(env.m_hOutputRichEdit);
  // The program's window marks the statement that waits, until it goes on.
  if (env.m_hSourceView) Host().DrawMarginMarks(env.m_hSourceView);
  Host().ShowStopPointBar();
  const int command = Host().WaitForStopCommand();
  Host().HideStopPointBar();
  process.stoppedNode = nullptr;
  process.stoppedEnvironment = nullptr;
  if (env.m_hSourceView) Host().DrawMarginMarks(env.m_hSourceView);
  if (outputLocked && env.m_hOutputRichEdit) Host().LockWindowUpdate(env.m_hOutputRichEdit);
  process.runFlag = runFlag ? runFlag : 1;
  SetCurrentEnvironment(&env);
  if (command == 1) env.m_bStep = 1;
  return command == 2 ? 0 : 1;
}
