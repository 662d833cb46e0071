#pragma once
// The chart window of the workbench: the chart control with what turns the
// system's data into charts. It plots a matrix (series over time or named
// rows), scalars, a two-dimensional table with selections, or one output of
// a regression equation; keeps what it shows, so it can redraw after an
// option changed; and prints, previews and copies itself.
//
// Control id 11001 marks the small chart of the information tip, which
// uses the tip's options record and never asks before plotting much data.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/CommandTarget.h"
#include "app/shell/DataDisplayPane.h"
#include "app/shell/NameAtCursor.h"
#include "app/logic/OptionRecords.h"
#include "windows/chart/CChart2D.h"
#include "windows/logic/ChartFill.h"

class C2DTable;
class CVariable;
class Matrix;
class QMenu;

inline constexpr int kTipChartId = 11001;

class CRightGraph : public CChart2D, public DataDisplayPane, public NameAtCursorSource {
  Q_OBJECT
 public:
  // Go to definition: the chart's header title.
  QString nameAtCursor(QString*) const override { return GetHeaderText(); }
  CRightGraph(int controlId, QWidget* parent);
  ~CRightGraph() override;

  // Set-up from the options record (tip or general); rerun after the
  // options page changed the record.
  void InitChart();

  // Plots m; with adopt the window keeps m itself (it must then own it).
  // False when nothing new was plotted (too much data refused).
  bool ShowMatrix(const Matrix* m, const QString& title, bool adopt = false);
  bool ShowMatrix(std::unique_ptr<Matrix> m, const QString& title);
  bool ShowVariables(const std::vector<CVariable*>& variables, bool byColumns = true);
  bool ShowScalars(const std::vector<CVariable*>& scalars) override;
  bool ShowTable(const C2DTable* table, const ChartSelection* columns = nullptr,
                 const ChartSelection* rows = nullptr);
  bool ShowTable(CVariable& table) override;
  // One output (32980-32988) of a regression equation variable.
  bool ShowRegressionOutput(CVariable* equation, int command);
  // The series of a matrix alone (the function plot gives X values after).
  bool SetChartData(const Matrix& m, const ChartSelection* columns, const ChartSelection* rows);
  // Redraws what it keeps; with refillGrid the data window's grid too.
  bool Refresh(bool refillGrid = false);

  void SetColor(ChartColor color);
  void SetFonts(const CharFormatRecord& format);
  void Set3D(bool on);
  void SetYFromZero(bool on);
  QString GetHeaderText() const;
  // Visible with a positive width and height.
  bool IsShown() const;
  void ShowCrossHair(double x, double y, bool withX);
  // The cross-hair goes (the pointer left the chart's points).
  void HideCrossHair();

  // --- commands of the chart menu
  void SetChartType(int id);                    // 7000-7004
  void UpdateChartTypeUI(int id, CommandState& state) const;
  void SetLegendPosition(int id);               // 7005-7010
  void UpdateLegendPositionUI(int id, CommandState& state) const;
  // The chart items 7011-7016, 10053 and 10054 and their check marks.
  void ToggleChartItem(int id);
  void UpdateChartItemUI(int id, CommandState& state) const;
  // The chart's context menu at a global point, routed to target.
  void ShowContextMenu(const QPoint& globalPos, CommandTarget* target);
  void ToggleMouseEditing();
  // The chart's property pages (header, type, legend, titles, colours).
  void EditProperties();
  void Print();
  void PrintPreview();
  void PageSetup();
  void CopyToClipboard();

  // The text of the point under the pointer (period, value and growth, or
  // x and value); empty for chart types without a readout.
  QString PointReadoutText(const QPoint& point);

  // --- state
  int m_bRegressOutput = 0;
  CVariable* m_pRegressVariable = nullptr;  // not owned; checked by isLiveVariable before use
  int m_nRegressOutput = 0;
  int m_bNoGrowthCurve = 0;
  std::unique_ptr<C2DTable> m_pTable;       // private copy, in no symbol house
  ChartSelection m_colSelection, m_rowSelection;
  std::unique_ptr<Matrix> m_pMatrix;        // the kept matrix
  // The rows of the kept matrix that hold each column's own values (empty:
  // all), so that a redraw leaves the same points out.
  std::vector<std::pair<int, int>> m_valueSpans;
  QString m_strTitle;
  int m_bShowingMatrix = 1;
  int m_bKeepCopy = 1;
  int m_b3D = 0;
  int m_bYFromZero = 0;
  // True while a fill waits on the question about much data: fills and
  // chart commands are refused (disabled) until it is answered.
  bool m_bFilling = false;
  GraphOptions* m_pOptions = nullptr;       // the record in use (the application's)
  int m_nControlId = 0;
  std::string m_strXTitle, m_strYTitle;
  // The period of the last plotted matrix (after the common-period cut).
  TimePeriod m_plottedPeriod;

  // Whether a variable pointer still names a live variable (the regression
  // window sets its own); the default looks it up in the data houses.
  std::function<bool(const CVariable*)> isLiveVariable;
  // Called when a plot was refused (the data window then hides the chart).
  std::function<void()> onPlotRefused;
  // Called after the chart showed new content (the form's name box).
  std::function<void()> onContentChanged;
  // Called after Refresh with refillGrid for the kept matrix.
  std::function<void(const Matrix&)> refillGrid;

 private:
  ChartFillSettings FillSettings() const;
  GraphOptions& Options() const;
  using SpanList = std::vector<std::pair<int, int>>;
  bool PlotMatrix(const Matrix& m, const QString& title, const SpanList& spans);
  // Plots m (owned by adopted when set) and keeps it with its value rows.
  bool ShowAndKeep(const Matrix* m, std::unique_ptr<Matrix> adopted, const QString& title, SpanList spans);
  void KeepMatrix(const Matrix* m, std::unique_ptr<Matrix> adopted);
  void ContentChanged();
  QString MarginsKey() const;

  GraphOptions m_ownOptions;  // when the application gives none (tests)
  ChartMarker m_periodMarker;  // the period line while the cross-hair hides it
};

// Makes a chart window with its control id over rect (the host lays it
// out later); null after "Failed to Create Graph." when it cannot.
CRightGraph* CreateRightGraph(int id, const QRect& rect, QWidget* parent);
