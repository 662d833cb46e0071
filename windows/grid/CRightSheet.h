#pragma once
// The grid of the workbench: every data, result, matrix, table and
// regression grid. It lays out matrices, variables, scalars, covariance
// objects, PRINT cells, tables, lists and report formats (SheetLayout) on
// the spreadsheet control, and carries the grid's commands: context menu,
// clipboard, number formats, fonts and colours, rows, borders, the
// selection figure, regression outputs, the chart of the selection, the
// workbook save, printing and the equation trace.
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/CommandTarget.h"
#include "app/shell/DataDisplayPane.h"
#include "app/shell/NameAtCursor.h"
#include "app/logic/OptionRecords.h"
#include "windows/grid/CSpreadSheet.h"
#include "windows/logic/SheetLayout.h"

class C2DTable;
class CRightGraph;
class CovarianceCorrelation;
class CVariable;
class Matrix;
class QPrinter;
struct CommandMenuItem;

// Control ids of grids in forms.
inline constexpr int kGridControlId = 99006;

class CRightSheet : public CSpreadSheet, public DataDisplayPane, public CommandTarget, public NameAtCursorSource {
  Q_OBJECT
 public:
  // Go to definition: the active cell's text, from its last blank on.
  QString nameAtCursor(QString*) const override {
    QString text = GetActiveCellText();
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text.mid(text.lastIndexOf(' ') + 1);
  }
  explicit CRightSheet(int controlId = kGridControlId, QWidget* parent = nullptr);
  ~CRightSheet() override;

  SheetLayout& Layout() { return m_layout; }
  int ControlId() const { return m_nControlId; }

  // --- layouts (the settings are read from the options before each)
  void ResetSheet();
  int ShowMatrix(const Matrix* m, const std::vector<std::string>* titles = nullptr, const std::string* format = nullptr,
                 int share = 0);
  // The matrix cut to the common time period when that is on and differs.
  int ShowMatrixInCommonPeriod(const Matrix* m);
  int ShowVariables(const std::vector<CVariable*>& vars, const std::vector<std::string>* titles = nullptr,
                    bool join = true, const std::string* format = nullptr, int share = 0);
  int ShowOneVariable(const std::vector<std::string>* titles, CVariable* var);
  bool ShowScalars(const std::vector<CVariable*>& vars) override;
  void ShowScalar(const CVariable& var);
  void ShowCovariance(const CovarianceCorrelation& object);
  void PutOutputText(const QString& text);
  void PutOutputNumber(double value);
  QString GetActiveCellText() const;
  bool ShowTable(CVariable& table) override;
  int ShowTable(const C2DTable& table, const TableSelection* columns = nullptr, const TableSelection* rows = nullptr);
  int ShowListItems(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows);
  void SetColumnCount(int n) { m_layout.SetColumnCount(n); }

  // --- commands
  void ShowContextMenu(const QPoint& globalPos, CommandTarget* target = nullptr);
  std::vector<CommandMenuItem> ContextMenuItems() const;
  void Cut();
  void Copy();
  void Paste();
  void Delete();
  void SelectAll();
  void SetDecimalPlaces(int n);
  void SetThousandsSeparator(bool on);
  void SetSheetFont(const CharFormatRecord& format);
  void SetBackColour(SheetColor colour);
  void SetForeColour(SheetColor colour);
  void InsertRows(bool before);
  void DeleteRows();
  void ClearCellBorders();
  void MarkRow(int row, bool red, bool thick);
  void MarkColumn(int col, bool red, bool thick);
  QString GetSelectionFigure(Qt::KeyboardModifiers keys) const;
  bool ShowRegressionOutput(CVariable* variable, int command);
  // The F8 chart of the selected numbers in the form's chart.
  bool ChartSelection();
  void GetDataExtent(int& firstRow, int& firstCol, int& rows, int& cols) const;
  // The information tip of the name in the text cell under the pointer,
  // shown at once (the tip keys F7 data, F8 chart, F9 definition: kind 0,
  // 1, 2); a beep when there is nothing to tell. True when a tip shows.
  bool ShowSheetInfoTip(int kind);
  // Freezes the rows above and the columns left of the active cell, or
  // removes the freeze and every border.
  void ToggleFreeze();
  bool IsFrozen() const { return Cells().m_nFrozenRows > 0 || Cells().m_nFrozenCols > 0; }

  // --- workbook
  // Writes the used area into sheet `sheet` (from 0) and on of a workbook;
  // nonzero when written.
  int SaveToExcel(const QString& path, bool transpose, int sheet);

  // --- printing
  void SetPrintOptions();
  // Prints on printer (all pages); returns the pages printed.
  int PrintTo(QPrinter& printer);
  void Print();
  void PrintPreview();
  // Edits margins in twips; false when cancelled.
  bool PageSetup(QMargins& margins);
  void SheetPageSetup();
  // The header text the print options give ("/n/n/l%s, %s/c-/p-" ...).
  QString m_strPrintHeader;
  QMargins m_printMargins{1800, 1440, 1800, 1440};
  bool m_bLandscape = false;
  // Pages of the last print or preview, and the header lines its first
  // page printed (left, centre and right parts joined by tabs).
  int m_nPrintPageCount = 0;
  QStringList m_lastPrintHeader;

  // --- equation trace
  // Alt+Right and Alt+Left on the active cell; a trace that cannot be made
  // beeps. The outcome of the last one (TraceOutcome) for tests.
  void TraceEquation();
  void CancelTrace();
  int m_nLastTraceOutcome = -1;

  // --- CommandTarget
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // --- state
  QPointer<CRightGraph> m_pGraph;   // the chart of the same form
  int m_bRegressOutput = 0;
  CVariable* m_pRegressVariable = nullptr;  // checked by isLiveVariable before use
  int m_nRegressCommand = 0;
  // Whether a variable pointer still names a live variable; the default
  // looks it up in the data houses.
  std::function<bool(const CVariable*)> isLiveVariable;
  // Set while a fill works: commands that would re-enter are refused.
  bool m_bFilling = false;

 signals:
  // The form shows the active cell's content (command 51976).
  void activeCellShown();
  // A layout ended; the data window may come forward.
  void layoutShown();
  // The user changed the cells (typed, pasted, cut, deleted, inserted or
  // deleted rows, formatted): what the window shows is no longer saved.
  void changedByUser();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // handleCommand without telling of the change.
  bool RunCommand(int id);
  void contextMenuEvent(QContextMenuEvent* event) override;
  void FrozenViewMade(QTableView* view) override;

 private:
  void ReadSettings();
  // Runs a layout with the wait cursor, redraw off and the model taken
  // again afterwards; a fill in progress refuses a second one.
  template <class F>
  auto RunLayout(F&& layout) -> decltype(layout());
  void BringDataWindowForward();
  void FormatSelection(const std::function<void(CellFormat&)>& change);
  void AfterCommand();

  int m_nControlId;
  SheetLayout m_layout;
};
