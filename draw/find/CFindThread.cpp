#include "draw/find/CFindThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/shell/Workbench.h"
#include "datafile/workbook/WorkbookBook.h"
#include "datafile/workbook/WorkbookFileReader.h"
#include "draw/find/FindPane.h"
#include "draw/find/FindWindows.h"

namespace {

// Records leave the worker in batches: the first at once, then at most
// every 50 ms (or when a batch grows large), so a search with many hits
// does not flood the event queue and the first hits still show at once.
class BatchingSink : public FindSink {
 public:
  explicit BatchingSink(CFindWorker& worker) : m_worker(worker) { m_clock.start(); }
  ~BatchingSink() override { Flush(); }
  void Write(std::string_view record) override {
    m_batch.append(record);
    if (m_first || m_batch.size() > 256 * 1024 || m_clock.elapsed() >= 50) Flush();
  }
  void Status(std::string_view text) override {
    // The status line shows a file now and then, not every file; it is
    // cleared once, when the search ends.
    if (text.empty() || (m_statusClock.isValid() && m_statusClock.elapsed() < 100)) return;
    m_statusClock.start();
    emit m_worker.status(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  void Flush() {
    if (m_batch.empty()) return;
    emit m_worker.records(PaneText(m_batch));
    m_batch.clear();
    m_first = false;
    m_clock.restart();
  }

 private:
  CFindWorker& m_worker;
  std::string m_batch;
  bool m_first = true;
  QElapsedTimer m_clock;
  QElapsedTimer m_statusClock;
};

// A workbook read on the user-interface thread for the worker. The worker
// waits in short slices and gives up when the search is stopped; the state
// is shared, so a read that finishes after that writes into it harmlessly.
struct WorkbookRead {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool ok = false;
  WorkbookBook book;
};

bool ReadWorkbookOnUiThread(const std::string& path, WorkbookBook& book, const std::atomic<bool>& stop) {
  auto state = std::make_shared<WorkbookRead>();
  QObject* ui = QCoreApplication::instance();
  if (!ui) return false;
  QMetaObject::invokeMethod(ui, [state, path] {
    WorkbookBook read;
    std::string reason;
    const bool ok = ReadWorkbookFile(path, read, reason);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->ok = ok;
    state->book = std::move(read);
    state->finished = true;
    state->done.notify_all();
  }, Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(state->mutex);
  while (!state->finished) {
    if (stop.load()) return false;
    state->done.wait_for(lock, std::chrono::milliseconds(50));
  }
  if (!state->ok) return false;
  book = std::move(state->book);
  return true;
}

}  // namespace

CFindWorker::CFindWorker(FolderSearchRequest request, std::map<std::string, std::string> windowTexts,
                         std::shared_ptr<std::atomic<bool>> stop)
    : m_request(std::move(request)), m_windowTexts(std::move(windowTexts)), m_stop(std::move(stop)) {}

void CFindWorker::Run() {
  TextSources sources;
  sources.openWindowText = [this](const std::string& path, std::string& text) {
    auto it = m_windowTexts.find(path);
    if (it == m_windowTexts.end()) return false;
    text = it->second;
    return true;
  };
  sources.wordDocumentText = ReadWordDocumentText;
  std::shared_ptr<std::atomic<bool>> stop = m_stop;
  sources.readWorkbook = [stop](const std::string& path, WorkbookBook& book, std::string&) {
    return ReadWorkbookOnUiThread(path, book, *stop);
  };
  auto outcome = std::make_shared<FolderSearchOutcome>();
  {
    BatchingSink sink(*this);
    *outcome = RunFolderSearch(m_request, sink, sources, *m_stop);
  }
  emit status(QString());
  emit finished(outcome);
}

CFindThread::CFindThread(QObject* parent) : QObject(parent) {
  qRegisterMetaType<std::shared_ptr<FolderSearchOutcome>>();
}

CFindThread::~CFindThread() {
  if (m_thread) {
    m_stop->store(true);
    m_thread->quit();
    // The worker gives up a pending workbook read when stopped, so this
    // wait cannot hang on the user-interface thread.
    m_thread->wait();
    delete m_thread;
  }
}

bool CFindThread::Start(const FolderSearchRequest& request, int pane) {
  if (m_running) return false;
  if (m_thread) {
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
  }
  m_request = request;
  m_pane = pane;
  m_writer = std::make_unique<FindPaneWriter>(pane);
  m_stop = std::make_shared<std::atomic<bool>>(false);
  m_thread = new QThread;
  m_thread->setObjectName("find in files");
  auto* worker = new CFindWorker(request, SnapshotWindowTexts(), m_stop);
  worker->moveToThread(m_thread);
  connect(m_thread, &QThread::started, worker, &CFindWorker::Run);
  connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
  connect(worker, &CFindWorker::records, this, [this](const QString& text) {
    if (m_writer) m_writer->WriteText(text);
  }, Qt::QueuedConnection);
  connect(worker, &CFindWorker::status, this, [](const QString& text) { Workbench().SetStatusText(text); },
          Qt::QueuedConnection);
  connect(worker, &CFindWorker::finished, this, &CFindThread::OnFinished, Qt::QueuedConnection);
  m_running = true;
  m_thread->start();
  return true;
}

void CFindThread::Stop() {
  if (m_running && m_stop) m_stop->store(true);
}

void CFindThread::OnFinished(const std::shared_ptr<FolderSearchOutcome>& outcome) {
  m_running = false;
  m_thread->quit();
  Workbench().SetStatusText(QString());
  emit searchEnded(outcome, m_request, m_pane);
}

bool CFindThread::WaitUntilDone(int milliseconds) {
  if (!m_running) return true;
  // A local loop that sleeps until the search ends or the time is up.
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(this, &CFindThread::searchEnded, &loop, &QEventLoop::quit);
  timeout.start(milliseconds);
  loop.exec();
  return !m_running;
}
