#pragma once
// The debug output of the output bar: compile and run messages. A
// double-click on a line, or F4 and Shift+F4 (commands 10096 and 10097),
// opens the place the line names: a program or result window at a
// character position, a page of the HTML view, or an entry of the variable
// list. A file that no window shows opens only when it is a program or
// result file; one outside the project's folder is opened only when the
// user says so.
#include <QPlainTextEdit>
#include <functional>

class COutputEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit COutputEdit(QWidget* parent = nullptr);

  // Opens the place that line names: 1 when the line was taken as a place
  // (whether or not a window opened), 0 when it names none.
  Q_INVOKABLE int OpenLocation(int line);
  // F4 (forward) and Shift+F4: the next line after (before) the caret that
  // names a place.
  Q_INVOKABLE int GoToNextLocation(bool forward);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int CaretLine() const;
  QString LineText(int line) const;
  void SelectLine(int line);
};

// The variable-list pane selects an entry by its number (the panes
// install it; null when there is no variable list).
std::function<bool(int number)>& SelectVariableListEntry();
