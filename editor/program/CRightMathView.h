#pragma once
// The rich-text view of program windows, result windows (the run log) and
// regression windows: the rich-text view made an editor of the modelling
// language. It keeps bookmarks and stop lines per line and draws them in
// the margin with the current-line arrow and the running statement, shows
// the selection's line and column in the status bar, moves its marks when
// lines come and go, colours the text as it is typed (ProgramHighlighter),
// runs the whole-text formatting (case correction, definition formats,
// bold endogenous variables, the project tree's outline) after a pause in
// typing or on request, tints its background by kind and run state, marks
// page breaks and prints a header and footer from its options.
//
// Derived views: CMathView (program windows) here; result and regression
// views in their window families (they set m_nViewKind and m_pViewOptions
// and call ApplyViewOptions after construction).
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <memory>

#include "app/shell/InfoTipSource.h"
#include "app/shell/NameAtCursor.h"
#include "editor/logic/EditScanner.h"
#include "editor/richtext/CWordPadView.h"

class ProgramHighlighter;
class RichTextHover;
class DataCommands;

class CRightMathView : public CWordPadView, public InfoTipSource, public NameAtCursorSource {
  Q_OBJECT
 public:
  explicit CRightMathView(CWordPadDoc* doc, QWidget* parent = nullptr);
  ~CRightMathView() override;

  // Go to definition: the word at the caret, and the place of the caret as
  // a definition-line entry.
  QString nameAtCursor(QString* locationLine) const override;

  // Applies the options record of the view's kind: margins from the
  // profile, default formats, tab stops, and the undo limit.
  void ApplyViewOptions();
  void LoadViewOptions();
  void SaveViewOptions();
  void ApplyTextFormats();
  // Clears the per-run and per-edit flags (after an open, a run, a replace
  // in all windows).
  void ResetState();

  // --- line marks: 0-based lines, ascending, no duplicates
  QVector<quint16> m_arrBookmarks;
  QVector<quint16> m_arrStopLines;
  QVector<quint16>* LineMarks(LineMarkKind kind) override;
  void ToggleBookmark();
  // F2 and Shift+F2: the next or previous bookmark, wrapping around.
  void GoToBookmark(bool next);
  // Redraws the margin (marks, arrow, running statement, background).
  virtual void DrawMarginMarks();

  // --- status
  struct SelectionLineInfo {
    int firstLine = 0;    // line of the selection's start
    int start = 0;
    int end = 0;
    int breaks = 0;       // line breaks inside the selection
    int lines = 1;        // lines the selection touches
    int startColumn = 0;
    int endColumn = 0;
    int linesBelow = 0;   // lines after the selection's last line
    int lineCount = 1;
  };
  SelectionLineInfo GetSelectionLineInfo() const;
  // "Ln=%d, Col=%d", "Ln=%d, Col=%d-%d" or "Ln/Col=%d/%d-%d/%d".
  static QString LineColumnText(const SelectionLineInfo& info);
  // Shows the text in status pane 1 while the view has the focus.
  void UpdateLineColumnStatus();

  // --- formatting
  // The whole-text pass: scans the text, corrects the case of names,
  // copies definition formats, makes endogenous variables bold (bold
  // mode), refreshes the project tree's outline. Texts over 3,000 lines
  // are passed over unless it is forced.
  void AutoFormat(bool scanOnly, bool boldEndogenous);
  // F11 and Shift+F11: the pass over the whole text, forced.
  void RunAutoFormat(bool scanOnly, bool boldEndogenous);
  // The scan of the last pass (records, marks, name forms, definitions).
  const EditScanResult& LastScan() const { return m_lastScan; }
  ProgramHighlighter* Highlighter() const { return m_pHighlighter; }
  // The formatting timer (the delay option in half-seconds after an edit).
  QTimer m_formatTimer;

  int m_nFirstChangedLine = -1;
  int m_nLastChangedLine = -1;
  bool m_bFormatting = false;
  bool m_bForceFormat = false;
  bool m_bUndoRedoBusy = false;
  bool m_bChanged = false;        // changed since the project parsed it
  bool m_bForceChange = false;
  // Bold endogenous variables stay on once asked for, for later passes.
  bool m_bBoldEndogenous = false;
  // Character position of the current-line arrow (an error line or the
  // paused statement), -1 for none.
  int m_nCurrentLinePos = -1;

  // --- positions
  // Puts the caret at a position, its line near the middle when it was out
  // of sight.
  void ShowCharPosition(int position);
  void showCharPosition(int position) override { ShowCharPosition(position); }

  // --- run state
  // The program view that started the last run, and the run log of the
  // result window that received it: both get the second background colour.
  static void SetLastRunProgramView(CRightMathView* view);
  static CRightMathView* LastRunProgramView();
  static void SetRunLogView(CRightMathView* view);
  static CRightMathView* RunLogView();
  // The background colour the view should have now.
  QColor BackgroundColor() const;

  // The path of the document, or its title when it has none.
  QString DocumentName() const;

  void GetHeaderFooter(int page, QString& title, QString& date, bool& pageNumber) const override;
  void WriteShownFormatsInto(QTextDocument& copy) const override;
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;
  // F7, F8 and F9 over the view: the tip of the name under the mouse or at
  // the caret, at once.
  void ShowInfoTip(int kind) override;

 signals:
  // The whole-text pass ended (the outline marks are in LastScan()).
  void formatted();

 protected:
  void PaintMargin(QPainter& painter, const QRect& area) override;
  void OnDocumentLoaded(int kind) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  QMenu* CreateContextMenu() override;
  // Files dragged from a file manager are the workbench's to open, not
  // text to insert: the drag goes on to the main window.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  // The line of the statement that runs or waits now in this view's file,
  // -1 when none.
  int RunningStatementLine() const;
  // The first and last block numbers on screen.
  std::pair<int, int> ShownBlocks() const;
  // Whether another part of the program (a run) is compiling or running.
  static bool IsRunning();
  void RefreshOutline();

 private:
  void OnContentsChange(int position, int removed, int added);
  void ShiftLineMarks(QVector<quint16>& marks, const SelectionLineInfo& before, const SelectionLineInfo& after);
  void GrowChangedRange();
  void ApplySyntaxColors(const EditScanResult& scan, bool boldEndogenous);
  void UpdateHighlighterColors();

  ProgramHighlighter* m_pHighlighter = nullptr;
  std::unique_ptr<RichTextHover> m_pHover;
  std::unique_ptr<DataCommands> m_pDataCommands;
  EditScanResult m_lastScan;
  SelectionLineInfo m_selection;  // as of the last status update
  int m_nBlockCount = 1;
};
