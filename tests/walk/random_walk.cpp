// cb_walk: a seeded random walk of the workbench as a hostile user walks
// it: keys of the command table, typed text, clicks and drags in the main
// window (and in whatever dialog or menu it opens), on a freshly started
// workbench holding a small project. Every event is written to the log
// before it is sent, so the last events of a run that crashes or freezes
// are there to be replayed.
//
//   cb_walk --seed N --seconds S --log FILE     a walk of S seconds
//   cb_walk --replay FILE [--log FILE]         the events of FILE again
//
// Ends with status 0 when the walk ran out its time; 3 when the main thread
// did not answer for 5 seconds; a crash ends it with its signal. Meant to
// run under a display with a window manager (scripts/walk).
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/application/CCorbellineApp.h"
#include "app/commands/Cmd.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/CommandTexts.h"
#include "app/logic/Profile.h"
#include "app/ui/CSameNameDlg.h"
#include "app/ui/MessageBox.h"
#include "editor/program/CRunConfirmDlg.h"
#include "host/HostTypes.h"

namespace {

constexpr int kTickMs = 15;
constexpr long long kFreezeMs = 5000;

using Clock = std::chrono::steady_clock;
std::atomic<long long> g_lastBeat{0};
std::atomic<long long> g_events{0};
int g_logFd = -1;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void WriteLog(const std::string& line) {
  if (g_logFd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(g_logFd, text.data(), text.size());
}

// The main thread's stack on the standard error, when a debugger is at
// hand (only calls that are safe in a signal handler).
void ShowMainStack() {
  char pid[24], image[48];
  std::snprintf(pid, sizeof pid, "%d", static_cast<int>(::getpid()));
  // The running image, which stays readable there when the file on disk
  // was built again meanwhile.
  std::snprintf(image, sizeof image, "/proc/%s/exe", pid);
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 0);
    ::execlp("gdb", "gdb", "-batch", "-ex", "thread apply all bt 50", image, pid, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (child > 0) ::waitpid(child, nullptr, 0);
}

// A crash leaves a last line naming its signal; the events before it are
// already in the log.
void OnCrash(int signal) {
  char text[96];
  const int n = std::snprintf(text, sizeof text, "# crash: signal %d after %lld events\n", signal, g_events.load());
  if (g_logFd >= 0) [[maybe_unused]] ssize_t w1 = ::write(g_logFd, text, static_cast<std::size_t>(n));
  [[maybe_unused]] ssize_t w2 = ::write(2, text, static_cast<std::size_t>(n));
  ShowMainStack();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Watches the main thread: a beat older than 5 seconds is a freeze.
void Watch() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const long long silent = NowMs() - g_lastBeat.load();
    if (g_lastBeat.load() != 0 && silent > kFreezeMs) {
      char text[128];
      const int n = std::snprintf(text, sizeof text, "# freeze: the main thread did not answer for %lld ms after %lld events\n",
                                  silent, g_events.load());
      if (g_logFd >= 0) [[maybe_unused]] ssize_t w1 = ::write(g_logFd, text, static_cast<std::size_t>(n));
      [[maybe_unused]] ssize_t w2 = ::write(2, text, static_cast<std::size_t>(n));
      ShowMainStack();  // where the main thread hangs
      ::_exit(3);
    }
  }
}

std::string Escape(const QString& text) {
  std::string out;
  for (char c : text.toStdString()) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

QString Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      out += text[i + 1] == 'n' ? '\n' : text[i + 1];
      ++i;
    } else {
      out += text[i];
    }
  }
  return QString::fromStdString(out);
}

// Words of the language and of data files, so that typed text now and
// then is a program or a data block.
const char* const kWords[] = {"LOADDATA a b\n[1990]\n1 2\n3 4\n[1991]\nEND LOADDATA;\n", "PRINT x;\n", "x = 1;\n",
                              "FOR i = 1 TO 3;\nNEXT i;\n", "GDP", "=", "(", ")", "[", "]", "\"", "//", "国内", "\t",
                              "1e308", "-", "#", "IF", "THEN", "END", ";", "\n"};

class Walk : public QObject {
 public:
  Walk(unsigned long long seed, int seconds, std::vector<std::string> replay, QString folder)
      : m_rng(seed), m_seconds(seconds), m_replay(std::move(replay)), m_folder(std::move(folder)) {}

  void Start() {
    m_started = NowMs();
    StartWorkbench();
    // The beat is a timer of its own: it goes on in the loops of dialogs
    // and menus an event opens, as long as the main thread runs events.
    connect(&m_beat, &QTimer::timeout, this, [] { g_lastBeat = NowMs(); });
    m_beat.start(100);
    QTimer::singleShot(kTickMs, this, [this] { Step(); });
  }

  std::string Counts() const {
    std::ostringstream out;
    out << g_events.load() << " events: " << m_keys << " keys, " << m_texts << " texts, " << m_clicks << " clicks, "
        << m_drags << " drags; " << m_boxes << " message boxes answered, " << m_fileDialogs
        << " file dialogs refused, " << m_restarts << " restarts of the workbench";
    return out.str();
  }

 private:
  // The workbench as a user finds it after opening a small project.
  void StartWorkbench() {
    // Starting is not watched (a slow machine may take its time); a start
    // that never ends is caught by the walk's time limit.
    g_lastBeat = 0;
    m_app = std::make_unique<CCorbellineApp>(&m_profile);
    StartOptions options;
    options.splash = false;
    options.welcome = false;
    if (!m_app->InitInstance(options)) {
      std::fprintf(stderr, "walk: the workbench did not start\n");
      ::_exit(4);
    }
    m_frame = m_app->GetMainFrame();
    m_frame->showMaximized();
    m_app->OpenDocumentFile(m_folder + "/p.cbp");
    m_app->m_nOpenFileKind = kOpenByKind;
    m_app->OpenDocumentFile(m_folder + "/model.txt");
    if (m_keySet.empty())
      for (int id : CommandTextIds()) {
        if (id == CmdId(Cmd::AppExit)) continue;
        const QKeySequence keys = m_frame->action(id)->shortcut();
        if (!keys.isEmpty()) m_keySet.push_back(keys.toString());
      }
    g_lastBeat = NowMs();
    for (const char* key : {"Escape", "Escape", "Return", "Tab", "Shift+Tab", "Down", "Up", "Left", "Right", "Delete",
                            "Backspace", "Home", "End", "PgDown", "Ctrl+Home", "Ctrl+A", "Alt+F", "Alt+E", "F2"})
      if (m_extraKeys.size() < 19) m_extraKeys.push_back(key);
  }

  void RestartIfGone() {
    if (m_frame && m_frame->isVisible()) return;
    WriteLog("# restart");
    ++m_restarts;
    if (m_app) m_app->ExitInstance();
    m_app.reset();
    StartWorkbench();
  }

  // Where an event goes: an open menu, else a modal dialog, else the main
  // window.
  QWidget* Target() const {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return m_frame;
  }

  int Random(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

  std::string NextEvent() {
    QWidget* target = Target();
    const int w = std::max(1, target->width()), h = std::max(1, target->height());
    const int kind = Random(100);
    if (kind < 30) {
      const bool command = Random(3) != 0 && !m_keySet.empty();
      const QString key = command ? m_keySet[Random(static_cast<int>(m_keySet.size()))]
                                  : m_extraKeys[Random(static_cast<int>(m_extraKeys.size()))];
      return "key " + key.toStdString();
    }
    if (kind < 50) {
      QString text;
      const int parts = 1 + Random(4);
      for (int i = 0; i < parts; ++i) {
        if (Random(3) == 0) {
          text += QString::fromUtf8(kWords[Random(static_cast<int>(std::size(kWords)))]);
        } else {
          const int letters = 1 + Random(8);
          for (int k = 0; k < letters; ++k) text += QChar(32 + Random(95));
        }
      }
      return "text " + Escape(text);
    }
    if (kind < 85) {
      const char* buttons[] = {"left", "left", "left", "right", "middle"};
      return "click " + std::to_string(Random(w)) + " " + std::to_string(Random(h)) + " " +
             buttons[Random(5)] + (Random(6) == 0 ? " double" : "");
    }
    return "drag " + std::to_string(Random(w)) + " " + std::to_string(Random(h)) + " " + std::to_string(Random(w)) +
           " " + std::to_string(Random(h));
  }

  // A key pressed and released on a widget that is still there after the
  // press.
  static void TypeKey(QPointer<QWidget>& widget, Qt::Key key, const QString& text,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
    if (widget) QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
  }

  static Qt::MouseButton ButtonOf(const std::string& name) {
    if (name == "right") return Qt::RightButton;
    if (name == "middle") return Qt::MiddleButton;
    return Qt::LeftButton;
  }

  // The widget of the target at a point, and the point in its coordinates.
  static QWidget* WidgetAt(QWidget* target, QPoint& at) {
    at.setX(std::clamp(at.x(), 0, std::max(0, target->width() - 1)));
    at.setY(std::clamp(at.y(), 0, std::max(0, target->height() - 1)));
    QWidget* child = target->childAt(at);
    if (!child) return target;
    at = child->mapFrom(target, at);
    return child;
  }

  // A key pressed and released as QTest sends it (the modifiers' own
  // presses first, their releases after), but each of its events first
  // checks that the window is still there: QTest runs the event loop after
  // every one of them, the walk goes on in it, and its next step may close
  // the window between the key's events (QTest would send the rest to the
  // deleted window).
  static void SendKey(const QPointer<QWindow>& window, Qt::Key key, Qt::KeyboardModifiers mods) {
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
    auto send = [&window](bool press, int code, Qt::KeyboardModifiers state, const QString& keyText) {
      if (window) QTest::simulateEvent(window.data(), press, code, state, keyText, false);
    };
    constexpr Qt::KeyboardModifier kOrder[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                               Qt::MetaModifier};
    constexpr Qt::Key kKeys[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta};
    Qt::KeyboardModifiers held;
    for (int m = 0; m < 4; ++m)
      if (mods & kOrder[m]) {
        send(true, kKeys[m], held, QString());
        held |= kOrder[m];
      }
    send(true, key, mods, text);
    send(false, key, mods, text);
    for (int m = 3; m >= 0; --m)
      if (mods & kOrder[m]) {
        send(false, kKeys[m], held, QString());
        held &= ~kOrder[m];
      }
  }

  void Perform(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    QWidget* target = Target();
    if (verb == "key") {
      std::string keys;
      std::getline(in, keys);
      const QKeySequence sequence(QString::fromStdString(keys).trimmed());
      QWidget* focus = QApplication::focusWidget();
      QPointer<QWindow> window = focus && focus->window()->windowHandle() ? focus->window()->windowHandle()
                                                                          : target->window()->windowHandle();
      for (int i = 0; i < sequence.count() && window; ++i) {
        const QKeyCombination key = sequence[i];
        SendKey(window, key.key(), key.keyboardModifiers());
      }
      ++m_keys;
    } else if (verb == "text") {
      std::string rest;
      std::getline(in, rest);
      QPointer<QWidget> focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
      for (QChar c : Unescape(rest.empty() ? rest : rest.substr(1))) {
        if (!focus) break;
        if (c == '\n') {
          TypeKey(focus, Qt::Key_Return, QString("\r"));
        } else if (c == '\t') {
          TypeKey(focus, Qt::Key_Tab, QString("\t"));
        } else if (c.unicode() >= 32 && c.unicode() < 127) {
          const QChar upper = c.toUpper();
          const bool letter = upper >= 'A' && upper <= 'Z';
          TypeKey(focus, letter ? static_cast<Qt::Key>(upper.unicode()) : static_cast<Qt::Key>(c.unicode()), QString(c),
                  c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        } else {
          TypeKey(focus, Qt::Key_unknown, QString(c));
        }
      }
      ++m_texts;
    } else if (verb == "click") {
      QPoint at;
      std::string button, twice;
      in >> at.rx() >> at.ry() >> button >> twice;
      QPointer<QWidget> widget = WidgetAt(target, at);
      const Qt::MouseButton pressed = ButtonOf(button);
      // Each half of a click goes only to a widget that is still there: a
      // press may run a menu's or dialog's loop that takes the widget away.
      if (twice == "double") {
        QTest::mouseDClick(widget, pressed, Qt::NoModifier, at);
      } else {
        QTest::mousePress(widget, pressed, Qt::NoModifier, at);
        if (widget) QTest::mouseRelease(widget, pressed, Qt::NoModifier, at);
      }
      ++m_clicks;
    } else if (verb == "drag") {
      QPoint from, to;
      in >> from.rx() >> from.ry() >> to.rx() >> to.ry();
      QPoint at = from;
      QPointer<QWidget> widget = WidgetAt(target, at);
      const QPoint offset = at - from;
      QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
      for (int i = 1; i <= 4 && widget; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / 4 + offset, 5);
      if (widget) QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to + offset);
      ++m_drags;
    }
  }

  void Step() {
    g_lastBeat = NowMs();
    if (m_finished) return;
    if (!m_replay.empty() ? m_next >= m_replay.size() : NowMs() - m_started > m_seconds * 1000LL) {
      m_finished = true;
      QApplication::exit(0);
      return;
    }
    // The next step is a timer of its own, so that it comes also while this
    // one's event runs a dialog's or a menu's loop (a timer is never fired
    // again from inside its own handler).
    QTimer::singleShot(kTickMs, this, [this] { Step(); });
    // The workbench is started again only outside the loops of its dialogs.
    if (!m_frame || !m_frame->isVisible()) {
      if (m_depth > 0) return;  // the next steps come when the loops end
      RestartIfGone();
    }
    // A minimised main window is brought back, as a user brings it back.
    if (m_depth == 0 && m_frame->isMinimized()) {
      WriteLog("# restored");
      m_frame->showMaximized();
    }
    std::string line;
    if (!m_replay.empty()) {
      line = m_replay[m_next++];
      if (line.empty() || line[0] == '#') return;
    } else {
      line = NextEvent();
    }
    WriteLog(line);
    ++g_events;
    // A menu or dialog the event opens runs its own loop, in which the
    // timer goes on: the walk goes on inside it, as a user clicks on in it.
    ++m_depth;
    Perform(line);
    --m_depth;
  }

 public:
  int m_boxes = 0;
  int m_fileDialogs = 0;

 private:
  std::mt19937_64 m_rng;
  int m_seconds;
  std::vector<std::string> m_replay;
  std::size_t m_next = 0;
  QString m_folder;
  MemoryProfile m_profile;
  std::unique_ptr<CCorbellineApp> m_app;
  QPointer<CMainFrame> m_frame;
  QTimer m_beat;
  bool m_finished = false;
  long long m_started = 0;
  int m_depth = 0;  // events being sent, in nested loops
  std::vector<QString> m_keySet, m_extraKeys;
  int m_keys = 0, m_texts = 0, m_clicks = 0, m_drags = 0, m_restarts = 0;
};

// Files and addresses the workbench hands to the desktop are only noted.
class UrlSink : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl& url) { WriteLog("# handed to the desktop: " + url.toString().toStdString()); }
};

// A file dialog lets the walk roam the file system; it is closed as soon
// as it shows, as a user who changes his mind closes it.
class FileDialogRefusal : public QObject {
 public:
  explicit FileDialogRefusal(Walk& walk) : m_walk(walk) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QFileDialog*>(object)) {
        WriteLog("# file dialog refused");
        ++m_walk.m_fileDialogs;
        QTimer::singleShot(0, dialog, &QFileDialog::reject);
      }
    return false;
  }

 private:
  Walk& m_walk;
};

void WriteProject(const QString& folder) {
  auto write = [&](const char* name, const char* text) {
    QFile file(folder + "/" + name);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
  };
  write("data.txt", "LOADDATA gdp cons\r\n[2001]\r\n100 80\r\n104 83\r\n109 87\r\n115 90\r\n[2004]\r\nEND LOADDATA;\r\n");
  write("model.txt", "ratio = cons / gdp;\r\nPRINT ratio;\r\nFOR i = 1 TO 2;\r\n  PRINT \"step \", i;\r\nNEXT i;\r\n");
  write("p.cbp", "[Data File]\r\ndata.txt\r\n\r\n[Program File]\r\nmodel.txt\r\n\r\n[Result File]\r\n\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long seed = 1;
  int seconds = 60;
  std::string logPath = "walk.log", replayPath;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seed") seed = std::stoull(argv[i + 1]);
    else if (option == "--seconds") seconds = std::stoi(argv[i + 1]);
    else if (option == "--log") logPath = argv[i + 1];
    else if (option == "--replay") replayPath = argv[i + 1];
  }
  std::vector<std::string> replay;
  if (!replayPath.empty()) {
    std::ifstream in(replayPath);
    for (std::string line; std::getline(in, line);) replay.push_back(line);
    if (replay.empty()) {
      std::fprintf(stderr, "walk: nothing to replay in %s\n", replayPath.c_str());
      return 2;
    }
  }
  g_logFd = ::open(logPath.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, OnCrash);

  QStandardPaths::setTestModeEnabled(true);
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Corbelline");
  // A walk that closes the main window goes on with a new workbench.
  qtApp.setQuitOnLastWindowClosed(false);
  // Nothing leaves the walk for another program.
  UrlSink sink;
  for (const char* scheme : {"file", "http", "https", "mailto"}) QDesktopServices::setUrlHandler(scheme, &sink, "open");
  const QString folder = QDir::currentPath();
  WriteProject(folder);

  Walk walk(seed, seconds, std::move(replay), folder);
  FileDialogRefusal refusal(walk);
  qtApp.installEventFilter(&refusal);
  std::mt19937 answers(static_cast<unsigned>(seed));
  SetMessageBoxHook([&](const QString& text, int) {
    WriteLog("# box: " + Escape(text.left(120)));
    ++walk.m_boxes;
    const int choices[] = {kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo};
    return choices[answers() % 4];
  });
  SetSameNameHook([&](const QString&) {
    const int choices[] = {kSameNameReplace, kSameNameReplaceAll, kSameNameJoin, kSameNameKeep, kSameNameCancel};
    return choices[answers() % 5];
  });
  CRunConfirmDlg::SetHook([&](CRunConfirmDlg&) { return answers() % 2 ? QDialog::Accepted : QDialog::Rejected; });

  std::thread(Watch).detach();
  g_lastBeat = NowMs();
  WriteLog("# seed " + std::to_string(seed) + ", " + std::to_string(seconds) + " s");
  walk.Start();
  qtApp.exec();
  const std::string counts = walk.Counts();
  WriteLog("# done: " + counts);
  if (replayPath.empty())
    std::printf("walk: seed %llu, %d s: %s\n", seed, seconds, counts.c_str());
  else
    std::printf("walk: replay of %s: %s\n", replayPath.c_str(), counts.c_str());
  std::fflush(stdout);
  // The workbench's own ending is not part of the walk.
  ::_exit(0);
}

#include "random_walk.moc"
