/*
 * Holds the two registrations that link result windows and the program editor; the IRunResults
 * pointer is not owned.
 */
#include "app/shell/RunResults.h"

namespace {

IRunResults*& InstalledResults() {
  static IRunResults* results = nullptr;
  return results;
}

RunLogCloseCheck& InstalledCloseCheck() {
  static RunLogCloseCheck check;
  return check;
}

}  // namespace

void SetRunResults(IRunResults* results) { InstalledResults() = results; }
IRunResults* RunResults() { return InstalledResults(); }

void SetRunLogCloseCheck(RunLogCloseCheck check) { InstalledCloseCheck() = std::move(check); }

bool MayCloseRunLog(IRunLog& log) {
  // Calling an empty std::function would throw, so no check means yes.
  const RunLogCloseCheck& check = InstalledCloseCheck();
  return !check || check(log);
}
