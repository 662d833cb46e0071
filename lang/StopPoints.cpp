/*
 * Carries the user's stop lines over to a compiled chain as flags on its statement nodes.
 * ValidateStopPoints tries each line with SetStopPointAtLine, searches forward where that fails,
 * and rewrites the caller's list with the outcome.
 */
#include "lang/StopPoints.h"

#include <string>

#include "host/Host.h"
#include "host/StringTable.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"

bool SetStopPointAtLine(ProgramNode* chainHead, int line, int flag) {
  ProgramNode* node = chainHead;
  while (node && node->location.line != line + 1) node = node->allocationLink;
  // The newest node on the line decides: when it is not a statement, the search ends there.
  if (!node || node->type != Statement_Type) return false;
  node->stopPoint = flag;
  ProgramNode* before = node->allocationLink;
  if (before && (before->type == MatrixAssign_Type || before->type == ElementAssign_Type)) before->stopPoint = flag;
  return true;
}

void ValidateStopPoints(CEnvironment& env, std::vector<std::uint16_t>& stopLines, ProgramNode* chainHead) {
  if (env.m_nCompileErrors > 0 || !chainHead) return;
  const int lastLine = chainHead->location.line;  // 1-based
  int moved = 0, deleted = 0;
  std::vector<std::uint16_t> kept;
  for (const std::uint16_t line : stopLines) {
    if (SetStopPointAtLine(chainHead, line, 1)) {
      kept.push_back(line);
      continue;
    }
    int found = -1;
    for (int next = line + 1; next + 1 < lastLine && found < 0; ++next)
      if (SetStopPointAtLine(chainHead, next, 1)) found = next;
    if (found >= 0) {
      kept.push_back(static_cast<std::uint16_t>(found));
      ++moved;
    } else if (line + 1 < lastLine) {
      ++deleted;
    } else {
      // A stop on or past the last line stays listed without a flag and counts as neither moved
      // nor deleted.
      kept.push_back(line);
    }
  }
  stopLines = kept;
  if (moved == 0 && deleted == 0) return;
  Host().CloseProgressDialog();
  Host().MessageBox(LoadResourceString(63107) + "\n\n" + LoadResourceString(63108) + "=" + std::to_string(moved) +
                        "\n" + LoadResourceString(63109) + "=" + std::to_string(deleted),
                    kBoxOk, 0);
  Host().PumpPendingMessages();
}
