#pragma once
// The view of a program window: the program editor's base view with the
// commands that compile and run its text (the whole text, the selection,
// continuing the last run), the stop lines a run pauses at, the keyword
// popup, the conversions of model, scenario and report text, and the
// hand-over of a run's environment to a result window (app/shell/RunResults.h).
//
// Ownership of a run environment: the view owns the environment from the
// compile until the run ends; then the result window's run log adopts it.
// A compile without a run leaves it with the view, whose next compile or
// destruction deletes it. A continue run takes the run log's environment
// back, resets it and reuses it.
//
// A program too large for the rich-text document (CWordPadDoc::LargeText)
// is shown and edited by a LargeTextView that covers the view: the view
// keeps its run, find and status for it and disables the commands of rich
// text and of line marks.
#include <QPointer>
#include <memory>

#include "app/commands/CommandRouter.h"
#include "editor/program/CRightMathView.h"
#include "host/HostTypes.h"

class CEnvironment;
class CMathDoc;
class IRunLog;
class LargeTextView;

class CMathView : public CRightMathView, public ProgramTextView {
  Q_OBJECT
 public:
  explicit CMathView(CMathDoc* doc, QWidget* parent = nullptr);
  ~CMathView() override;

  // --- compile and run
  // Compiles text (empty: the whole window) into the view's environment;
  // firstLine -1 for a whole-text compile, else the 1-based window line of
  // the text's start and firstPosition the window position of its first
  // character. True without compile errors.
  bool Compile(const QString& text, int firstLine, int firstPosition);
  // Runs the compiled program of the view's environment into a result
  // window.
  void RunProgram();
  // The commands: run (new run or continue), run the selection.
  void OnRun(bool newRun);
  void OnRunSelection(bool newRun);
  void OnCompile();
  // The confirmation text of a command (61525 ... 61542).
  QString ConfirmationText(int command) const;
  // Ctrl+F9: toggles the stop line of the caret line (in a paused run as well).
  void OnInsertStopLine();
  // While a run of any view waits at a stop point: sets or clears the stop
  // of a line in the paused program; true when that worked or nothing waits.
  bool SetStopPointInPausedRun(int line, bool set);

  // This view's program is being compiled or run, or waits at a stop point.
  bool IsBusy() const;
  // The close of a window during a run: stops the run and closes the
  // window (null: this view's frame) once the run has unwound.
  void CancelRunAndClose(QWidget* window = nullptr);
  // The environment the view holds (null when none).
  CEnvironment* Environment() const { return m_pEnvironment.get(); }
  // The result window's run log of the last run, while it exists.
  IRunLog* RunLog() const;

  // ProgramTextView
  QString programText() const override;
  void setProgramText(const QString& text) override;
  bool takeParseAgainMark() override;
  void setParseAgainMark() override { m_bChanged = true; }

  // The keyword popup and completion.
  QString GetWordBeforeCaret() const;
  void ReplaceWordBeforeCaret(const QString& text);
  void ShowKeywordPopup();

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // --- a large program text
  // The view that shows it, null while the text is in the rich-text document.
  LargeTextView* LargeView() const { return m_pLargeView; }
  bool formatBarTakesFormats() const override { return m_pLargeView == nullptr; }
  bool FindText(const QString& text, bool matchCase, bool wholeWord) override;
  bool OnReplaceSel(const QString& find, bool next, bool matchCase, bool wholeWord, const QString& replace) override;
  int OnReplaceAll(const QString& find, const QString& replace, bool matchCase, bool wholeWord) override;
  void showCharPosition(int position) override;
  int selectionStart() const override;
  int selectionEnd() const override;
  void setSelectionRange(int start, int end) override;
  // A large text keeps no line marks.
  QVector<quint16>* LineMarks(LineMarkKind kind) override;
  void DrawMarginMarks() override;
  QString nameAtCursor(QString* locationLine) const override;

  bool m_bNewRun = true;

 signals:
  // A compile or run of this view ended (tests wait on it).
  void runFinished();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void OnDocumentLoaded(int kind) override;

 private:
  CEnvironment* PrepareEnvironment(const QString& text);
  void PrepareResultView();
  void FinishRun(int runErrors, int warnings);
  void HandBackOrDrop();
  HostHandle Handle() const;
  void OnConvertText(int id);
  bool HandleProgramCommand(int id);
  bool UpdateProgramCommand(int id, CommandState& state);
  void ShowLargeText();
  void ShowLargeTextStatus();

  LargeTextView* m_pLargeView = nullptr;

  std::unique_ptr<CEnvironment> m_pEnvironment;
  // The environment came from the run log (a continue run): a failed
  // compile gives it back instead of deleting it.
  bool m_bEnvironmentFromRunLog = false;
  IRunLog* m_pRunLog = nullptr;
  QPointer<QWidget> m_pRunLogWindow;  // m_pRunLog is valid while this is
  QMetaObject::Connection m_runLogWatch;
  bool m_bBusy = false;
  bool m_bCloseAfterRun = false;
  QPointer<QWidget> m_pCloseAfterRun;
};
