#pragma once
// The hand-over of a program run from the program window to a result
// window, as one narrow seam between the two window families.
//
// The result window family registers an IRunResults (its installer calls
// SetRunResults); the program editor asks it for the run log of the last
// activated result window, or for a new one, and drives a run through it:
//
//   ReleaseEnvironment   before the compile: the run log gives up the
//                        environment it keeps (a new run deletes it, a
//                        continue run resets and reuses it)
//   ClearResults         a new run starts from an empty run log
//   BeginRun             the start banner; printed output goes to
//                        OutputView() from now on
//   EndRun               the end banner with the run's counts
//   AdoptEnvironment     the run log owns the environment from now on
//   FillVariableLists    the browser panes show the run's variables
//
// Ownership is explicit: during the compile and the run the program window
// owns the environment (a result window closed meanwhile cannot delete
// it); AdoptEnvironment passes it to the run log, which keeps it for the
// browser panes until it releases it or is destroyed.
//
// The program editor registers the other direction (SetRunLogCloseCheck):
// a result window asks MayCloseRunLog before it closes; while a run writes
// into it the user is asked, and on yes the run is cancelled and the window
// is closed again once the run has ended.
#include <QString>
#include <functional>
#include <memory>

#include "host/HostTypes.h"

class CEnvironment;
class QWidget;

// One result window's run log, as a run sees it.
class IRunLog {
 public:
  virtual ~IRunLog() = default;

  // The result window (its child frame): activation, update locks, and its
  // lifetime (the program window watches it with a QPointer).
  virtual QWidget* Window() = 0;
  // The path of the result document, or its title when it was never saved
  // (the run confirmation names it).
  virtual QString DocumentName() = 0;
  // The handle of the view that receives the program's printed output.
  virtual HostHandle OutputView() = 0;

  // The environment the run log keeps, null when none.
  virtual CEnvironment* Environment() = 0;
  // Gives up the kept environment (null when none); the caller owns it.
  virtual std::unique_ptr<CEnvironment> ReleaseEnvironment() = 0;
  // Takes the environment of a finished run (or of a failed compile of a
  // continue run) and keeps it.
  virtual void AdoptEnvironment(std::unique_ptr<CEnvironment> environment) = 0;

  // Empties the run log (a new run).
  virtual void ClearResults() = 0;
  // A run of the program view starts writing into the run log: the start
  // banner. The environment stays the program view's until AdoptEnvironment.
  virtual void BeginRun(QWidget* programView, CEnvironment& environment) = 0;
  // The run has ended: the end banner with its counts.
  virtual void EndRun(int runErrors, int warnings) = 0;
  // Fills the browser panes' variable lists from the kept environment.
  virtual void FillVariableLists() = 0;
};

class IRunResults {
 public:
  virtual ~IRunResults() = default;
  // The run log of the result window activated last, null when there is none.
  virtual IRunLog* LastActivatedRunLog() = 0;
  // Opens a new, blank result window and gives its run log; null when none opens.
  virtual IRunLog* OpenNewRunLog() = 0;
};

// The result window family's side (null uninstalls); null when none is
// registered (then program output goes to the debug output).
void SetRunResults(IRunResults* results);
IRunResults* RunResults();

// The program editor's side: whether a result window may close now (true
// while nothing runs in it, and without a check installed).
using RunLogCloseCheck = std::function<bool(IRunLog& log)>;
void SetRunLogCloseCheck(RunLogCloseCheck check);
bool MayCloseRunLog(IRunLog& log);
