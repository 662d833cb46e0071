#pragma once
// One page of a result window: a list on the left (the run's variables, the
// models' variables or the items the report printed; on the tables page the
// table selector, which picks a table and the slice of it to show) and a
// graph form on the right whose grid or chart shows what the list selects
// (the form's name box shows any name typed into it). The
// report page's grid is the report itself (not standalone: the run writes
// into it). Whether the variable and model pages start with a chart is a
// choice that lasts for the program's life, not saved.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "panes/CLeftTabCtrl.h"
#include "windows/forms/GraphFormFrame.h"

class CLeftListCtrl;
class CVariable;
class ModelRecord;
class CLeftTableDlg;
class CRightGraph;
class CRightSheet;
class CSSGraphForm;
class CSymbolHouse;
class QSplitter;

// The chart choices of the pages (0 grid at start).
extern bool g_bResultPageChart;
extern bool g_bModelPageChart;

// Pane kinds of the pages.
inline constexpr int kResultVariablePage = 12;
inline constexpr int kModelPage = 13;
inline constexpr int kTablePage = 14;
inline constexpr int kReportPage = 15;
inline constexpr int kVariableGenerationPage = 16;

// The tables page's selector id (the list pages' lists take the ids of
// their modes: 61479 variables, 61480 models, 61486 report).
inline constexpr int kTableSelectorId = 197;

class CReportFrame : public QWidget, public GraphFormFrame, public TabPageActivation {
  Q_OBJECT
 public:
  // kind: 12 variables, 13 models, 14 tables, 15 report.
  explicit CReportFrame(int kind, QWidget* parent = nullptr);
  ~CReportFrame() override;

  int PaneKind() const { return m_nKind; }
  // The page's caption (string table).
  QString Caption() const;
  CLeftListCtrl* m_pList = nullptr;        // null on the tables page
  CLeftTableDlg* m_pTableDlg = nullptr;    // the tables page's selector
  CSSGraphForm* m_pForm = nullptr;  // the right part (a child widget)
  QPointer<CRightSheet> m_pSheet;  // the right part when it shows a grid
  QPointer<CRightGraph> m_pGraph;  // the right part when it shows a chart
  QSplitter* m_pSplitter = nullptr;
  int m_nLeftPercent = 50;

  // Replaces the grid by a chart or the chart by a grid and shows the list's
  // selection in it again.
  void ToggleGridChart();
  // Shows the list's selection on the right.
  void ShowSelection();
  // The report page moves the report to a printed item's first row.
  void ShowReportRow(int row);
  // Empties the list (the selector forgets its tables) and the right part
  // (the variables they show go).
  void Clear();
  // A run's table for the tables page's selector.
  void AddTable(CVariable* table);
  // The tables listed (variables pages) or offered (tables page).
  std::vector<CVariable*> ListedTables() const;
  // Listed matrices that hold one: of the model when one is given, else
  // the dated ones (timeSeries) or the others.
  std::vector<CVariable*> ListedMatrices(bool timeSeries, const ModelRecord* model = nullptr) const;
  // Listed variables of a kind (-1 every one).
  std::vector<CVariable*> ListedOfKind(int kind) const;

  // The page's tab became the current one: the selector loads its first
  // table when none is chosen; a list takes the focus.
  void OnTabShown() override;

  // --- GraphFormFrame: the form's toggle button switches grid and chart.
  GraphFrameKind FrameKind() const override { return GraphFrameKind::kReport; }
  CRightSheet* FrameSheet() const override;
  CRightGraph* FrameGraph() const override;
  void ToggleGridChart(CSSGraphForm* form) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControl(bool chart);
  // The symbol house of the result window's run, null without one.
  const CSymbolHouse* RunHouse() const;

  int m_nKind;
  bool m_bPlaced = false;
};
