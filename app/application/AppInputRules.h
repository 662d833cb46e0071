#pragma once
// Rules of the keyboard and mouse that hold in every window, applied by an
// application-wide event filter before the windows see the input: the tip
// timing (a key press switches the information tips off, a mouse move a
// second later on again), F5 continues a run paused at a stop point,
// Escape closes the output bar, Ctrl+Tab and Ctrl+Shift+Tab cycle the tabs
// of the dock bars, and the read-only output windows swallow Ctrl+V, X, Z.
#include <QObject>
#include <functional>

class CCorbellineApp;
class QTabWidget;

class AppInputRules : public QObject {
  Q_OBJECT
 public:
  explicit AppInputRules(CCorbellineApp& app);
  // The clock in milliseconds (tests set their own).
  std::function<qint64()> now;

  // Selects the next tab (the previous one when backwards), wrapping; false
  // for a tab widget without tabs.
  static bool CycleTab(QTabWidget* tabs, bool backwards);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnKeyPress(class QKeyEvent* key);
  CCorbellineApp& m_app;
};
