#pragma once
// The form that carries one grid or one chart of the workbench, with a thin
// strip above it: a name box (a name or an expression typed and shown with
// Enter) and the buttons that maximise or restore the form's pane, switch
// the frame between side-by-side and stacked panes, and toggle a report
// page between grid and chart. Data-file windows, the information frame,
// report pages and the regression window are built of such forms.
//
// The form owns its control, lays it out, turns the control's mouse and
// keys into status texts, context menus and information tips, and carries
// the commands of the grid's and the chart's context menus, of the format
// bar's number-format, colour and font boxes and of the date/time command
// while it is the active view.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "app/bars/FormatBarTarget.h"
#include "app/commands/CommandTarget.h"

class CRightGraph;
class CRightSheet;
class CVariable;
class GraphFormFrame;
class QComboBox;
class QPlainTextEdit;
class QToolButton;
enum class GraphFrameKind;

class CSSGraphForm : public QWidget, public CommandTarget, public FormatBarTarget {
  Q_OBJECT
 public:
  static constexpr int kNameBoxId = 1081;
  static constexpr int kMaximizeId = 5104;
  static constexpr int kLayoutId = 5105;
  static constexpr int kToggleId = 63044;
  static constexpr int kDefinitionEditId = 1084;
  // Control ids of the children: grids 99001, 99003, 99006, charts 99002,
  // 99004, 99005.
  static bool IsGridId(int id) { return id == 99001 || id == 99003 || id == 99006; }
  static bool IsChartId(int id) { return id == 99002 || id == 99004 || id == 99005; }

  explicit CSSGraphForm(QWidget* parent = nullptr);
  ~CSSGraphForm() override;

  // Makes the grid or the chart of a control id (another id makes
  // nothing); the form lays it out at once. Returns 0.
  int CreateChildControl(int id);
  CRightSheet* m_pSheet = nullptr;  // owned (a child widget)
  CRightGraph* m_pGraph = nullptr;  // owned (a child widget)

  // --- the frame
  GraphFormFrame* Frame() const;
  GraphFrameKind FrameKind() const;
  // The other pane of the form's frame has no size (TRUE also when the
  // form is in no two-pane frame).
  bool IsSplitterPaneHidden() const;
  bool IsFrameUpDown() const;
  CRightSheet* GetPartnerSheet() const;
  CRightGraph* GetPartnerGraph() const;
  // The chart form of the information frame, while its definition edit
  // shows.
  CSSGraphForm* GetInfoChartForm() const;
  void UpdatePaneButtonImage();
  void UpdateLayoutButtonImage();
  // Lays the strip and the control out for the frame the form is in.
  void LayoutControls();

  // --- the strip
  QComboBox* nameBox() const { return m_pNameBox; }
  QToolButton* button(int id) const;
  // The active cell's text (a grid form) or the chart's header (a chart
  // form) becomes the name box's text.
  void ShowActiveCellInNameBox();
  // Enter in the name box: the text (1 to 259 characters) is resolved as a
  // name or evaluated, and what it names is shown in the grid and the
  // chart (or as a definition line).
  void OnNameBoxEnter();
  // Maximise or restore the form's pane (button 5104).
  void OnMaximizeRestore();
  // Side by side or stacked (button 5105).
  void OnArrange();
  // The report page's grid or chart (button 63044).
  void OnToggle();

  // --- the information frame's chart form
  int m_bInInfoFrame = 0;
  // The hidden edit over the chart that shows definition texts (owned).
  QPlainTextEdit* m_pDefinitionEdit = nullptr;
  QString m_strDefinitionName;
  void ShowDefinitionLine(const QString& name);

  // --- status panes 0 and 1 (the information frame's or the main window's)
  void SetStatusText(int pane, const QString& text);

  // --- tips and the point readout
  int m_bContextMenuActive = 0;
  QString m_strLastTipName;
  // The readout of a chart point: "period, value (growth)" for a kept
  // matrix, "x, value" otherwise; empty for charts without a readout.
  QString ChartPointText(const QPoint& chartPoint);
  // The variable the pointer rests on over the grid: a name in a text
  // cell, else (with chart tips) the selection as a matrix.
  CVariable* GetVariableUnderMouse(const QPoint& viewportPoint);
  // The text of the grid cell under a viewport point (text cells only).
  QString GetTextUnderMouse(const QPoint& viewportPoint) const;

  // The variables remembered for the view-data commands 10070 to 10072.
  std::array<CVariable*, 3> m_pViewDataVar{};
  // The cell under the pointer when the grid's menu opened.
  QPoint m_ptMenuCell{0, 0};

  // --- CommandTarget
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // --- FormatBarTarget: the grid's or the chart header's font
  CharFormatRecord formatBarGetFormat() override;
  void formatBarSetFormat(const CharFormatRecord& format) override;
  void formatBarNotify(int code) override;

  // The saved size of a hidden grid pane (shared by all forms).
  static int s_nSavedPaneSize;

 signals:
  // The form became its frame's active view.
  void activated(CSSGraphForm* form);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WireGrid();
  void WireChart();
  void Activate();
  void ShowGridContextMenu(const QPoint& globalPos);
  void RightPressOnGrid(const QPoint& viewportPoint);
  void ChartMouseMove(int x, int y);
  void Hover(QObject* watched, const QPoint& globalPos);
  CVariable* VariableForText(const QString& text) const;
  void UpdateViewDataItem(int id, CommandState& state);
  void ShowViewData(int id);
  bool HandleChartCommand(int id);
  bool UpdateChartCommand(int id, CommandState& state);
  QString ButtonTip(int id) const;
  void ShowChartTip();

  QComboBox* m_pNameBox = nullptr;
  QToolButton* m_pMaximize = nullptr;
  QToolButton* m_pLayout = nullptr;
  QToolButton* m_pToggle = nullptr;
  QString m_strNameBoxText;  // the name box's text when its list opened
  QString m_strTipText;      // the chart point text shown last
  QPoint m_ptTip;
  QTimer m_chartTipTimer;
  // The grid's selection as a variable for chart tips (in no symbol house).
  std::unique_ptr<CVariable> m_pSelectionVariable;
};

// The grid form of the data-file window and of the information frame.
class CSheetForm : public CSSGraphForm {
  Q_OBJECT
 public:
  using CSSGraphForm::CSSGraphForm;
};

// The chart form of the data-file window and of the information frame, and
// the panes of the regression window.
class CGraphForm : public CSSGraphForm {
  Q_OBJECT
 public:
  using CSSGraphForm::CSSGraphForm;
};
