#pragma once
// Routes a command id along the chain the user expects: the focus widget
// and its ancestors, the active child window's view, that view's document,
// the child frame, the main window and the application. The first target
// that takes the command ends the walk; update queries walk the same chain
// until a target claims the id. A target that hands a command back to the
// workbench while it carries it out is left out of that command's walk, so
// that the command goes on to the links after it instead of coming back.
#include <QPointer>
#include <QString>
#include <vector>

#include "app/commands/CommandTarget.h"

class QMdiArea;
class QWidget;
class Document;

// A view that shows a document (child windows' central widgets).
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  virtual Document* viewDocument() const = 0;
};

// A view that can put its caret at a character position and scroll it into
// view (program and result views).
class CaretPlacement {
 public:
  virtual ~CaretPlacement() = default;
  virtual void showCharPosition(int position) = 0;
};

// A view with a text selection that the workspace remembers (program
// views).
class SelectionRange {
 public:
  virtual ~SelectionRange() = default;
  virtual int selectionStart() const = 0;
  virtual int selectionEnd() const = 0;
  virtual void setSelectionRange(int start, int end) = 0;
};

// A view whose program text the cross-reference parses (program views):
// the mark is set when the text changes and cleared when it is read.
class ProgramTextView {
 public:
  virtual ~ProgramTextView() = default;
  virtual QString programText() const = 0;
  virtual void setProgramText(const QString& text) = 0;
  virtual bool takeParseAgainMark() = 0;
  virtual void setParseAgainMark() = 0;
};

class CommandRouter {
 public:
  CommandRouter(QMdiArea* mdiArea, QWidget* mainWindow, CommandTarget* application);

  // Targets of window families that answer commands of the whole workbench
  // (find in files, the window-text grabber), asked after the main window
  // and before the application. Not owned; a target removes itself.
  static void AddWorkbenchTarget(CommandTarget* target);
  static void RemoveWorkbenchTarget(CommandTarget* target);

  // The targets in routing order, without repeats.
  std::vector<CommandTarget*> chain() const;
  // True when a target took the command.
  bool execute(int id) const;
  // The state of the command; disabled when no target claims it.
  CommandState query(int id) const;
  // Targets of window families that answer commands of the main window
  // (asked after the application); a target removes itself before it goes.
  void AddFamilyTarget(CommandTarget* target);
  void RemoveFamilyTarget(CommandTarget* target);

 private:
  // The commands being carried out, each with the target carrying it out.
  struct Running {
    int id;
    const CommandTarget* target;
  };
  bool IsRunning(int id, const CommandTarget* target) const;

  mutable std::vector<Running> m_running;
  std::vector<CommandTarget*> m_familyTargets;
  QPointer<QMdiArea> m_mdiArea;
  QPointer<QWidget> m_mainWindow;
  CommandTarget* m_application;
};
