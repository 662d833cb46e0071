#pragma once
// The folder search off the user-interface thread. The controller owns one
// worker thread at a time: the worker gets a copy of the request, shares
// only an atomic stop flag with the controller, never touches a widget and
// hands its records back through queued signals in batches, so hits show
// while the walk goes on. Workbooks are read on the user-interface thread
// at the worker's request, so the workbook reader is never used from two
// threads at once. The controller outlives its worker: Stop on a search
// that ended does nothing, and destroying the controller stops the worker
// and waits for it.
#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>

#include "draw/logic/find/FolderSearch.h"

class FindPaneWriter;

class CFindWorker : public QObject {
  Q_OBJECT
 public:
  CFindWorker(FolderSearchRequest request, std::map<std::string, std::string> windowTexts,
              std::shared_ptr<std::atomic<bool>> stop);
  // Runs in the worker thread.
  void Run();

 signals:
  void records(const QString& text);
  void status(const QString& text);
  void finished(const std::shared_ptr<FolderSearchOutcome>& outcome);

 private:
  FolderSearchRequest m_request;
  std::map<std::string, std::string> m_windowTexts;
  std::shared_ptr<std::atomic<bool>> m_stop;
};

class CFindThread : public QObject {
  Q_OBJECT
 public:
  explicit CFindThread(QObject* parent = nullptr);
  ~CFindThread() override;

  bool IsRunning() const { return m_running; }
  // Starts a folder search that writes into find pane 1 + toPane2; false
  // when one runs already (one search at a time). The header is written
  // by the caller.
  bool Start(const FolderSearchRequest& request, int pane);
  // Asks the running search to stop after the entry it searches.
  void Stop();
  // Waits (running the event loop) until the search ended; for tests and
  // for closing the workbench.
  bool WaitUntilDone(int milliseconds);

 signals:
  // The search ended and its records are in the pane; the outcome holds
  // the planned replacements and link lines.
  void searchEnded(const std::shared_ptr<FolderSearchOutcome>& outcome, const FolderSearchRequest& request, int pane);

 private:
  void OnFinished(const std::shared_ptr<FolderSearchOutcome>& outcome);

  QThread* m_thread = nullptr;
  std::shared_ptr<std::atomic<bool>> m_stop;
  bool m_running = false;
  FolderSearchRequest m_request;
  int m_pane = 1;
  std::unique_ptr<FindPaneWriter> m_writer;
};

Q_DECLARE_METATYPE(std::shared_ptr<FolderSearchOutcome>)
