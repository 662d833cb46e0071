#pragma once
// Look-ups in program and result texts: the word or selection under the
// mouse or at the caret and the variable it names, the hover tips over a
// text view, the three data commands that show a variable of the project,
// the result or the model in the data sheet and chart, and the writing of
// a matrix or a bookmark heading into a view.
//
// Hovering resolves plain names only; a typed expression is evaluated only
// when the user chooses the data command for it.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "app/commands/CommandTarget.h"
#include "editor/logic/TextLookup.h"

class CVariable;
class Matrix;
class QTextEdit;

// The word at a character position (empty when the mouse lies more than 10
// pixels beyond the end of that position's line).
QString GetWordAt(QTextEdit* view, int position, LookupHit& hit, bool checkMouse = true);
// The selection when the mouse is in it (and it is short), else the word
// under the mouse.
QString GetTextUnderMouse(QTextEdit* view, LookupHit& hit, bool wordOnly);
QString GetWordAtCaret(QTextEdit* view);
// The variable named by the text under the mouse in data kind `kind`, else
// by the word under it in the priority kind.
CVariable* FindVariableUnderMouse(QTextEdit* view, int kind);
// The project's variable named by the word at the caret.
CVariable* FindVariableAtCaret(QTextEdit* view);

// The hover tips of a text view: installed on the view, it looks the word
// under a resting mouse up and lets the tip service show its tip.
class RichTextHover : public QObject {
  Q_OBJECT
 public:
  // busy: true while a program is compiled or run or the view formats
  // its text (no look-ups then).
  explicit RichTextHover(QTextEdit* view, std::function<bool()> busy = {});

  // F7, F8, F9 over the view (0 data, 1 chart, 2 definition).
  void ShowInfoTip(int kind);
  int m_nTipStart = -1;
  int m_nTipEnd = -1;
  // Beeps when F7 to F9 find nothing (tests count them).
  std::function<void()> beep;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnMouseMove();

  QPointer<QTextEdit> m_pView;
  std::function<bool()> m_busy;
};

// The data commands 10070 (project), 10071 (result) and 10072 (model) of a
// text view: the state finds the variable of the selection (or the word at
// the caret, or under the mouse) and names it in the item's caption; the
// command shows it. Nothing is evaluated for the state; an expression that
// names no variable is evaluated when 10070 is chosen.
class DataCommands {
 public:
  static bool IsDataCommand(int id) { return id >= 10070 && id <= 10072; }
  // baseCaption: the item's own text.
  void Update(QTextEdit* view, int id, const QString& baseCaption, CommandState& state);
  void Run(QTextEdit* view, int id);

 private:
  CVariable* m_pVariable[3] = {nullptr, nullptr, nullptr};
  QString m_strExpression;
};

// Shows a variable that a data command found: matrices in the data sheet
// and its chart, tables and scalars in both.
void ShowDataCommandVariable(CVariable* variable);

// Writes a matrix as a text table at the end of the selection (digits -1:
// the interpreter's number of digits).
void AppendMatrixText(QTextEdit* view, const Matrix& m, int digits);
// Replaces the selection by a bookmark heading (title from the string table).
void InsertBookmarkHeading(QTextEdit* view, int titleId, int n, const QString& text);
