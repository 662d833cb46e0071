#pragma once
// The information frame of the keys F7, F8 and F9: a free-standing window
// with a status bar and two panes, a grid form (grid 99001) and a chart
// form (chart 99002) whose grid and chart are linked, and over the chart a
// hidden edit that shows definition texts. The panes stand side by side or
// one above the other (the option m_bDataFrameUpDown at creation, then the
// commands 10091 and 10092). Closing only hides the frame; its place is
// kept in the options for the next time.
#include <QWidget>

#include "app/commands/CommandTarget.h"
#include "app/shell/InfoFrameWindow.h"
#include "windows/forms/GraphFormFrame.h"

class CGraphForm;
class CSheetForm;
class QLabel;
class QStatusBar;

class CInfoFrame : public QWidget, public GraphFormFrame, public InfoFrameWindow, public CommandTarget {
  Q_OBJECT
 public:
  static constexpr int kGridId = 99001;
  static constexpr int kChartId = 99002;

  explicit CInfoFrame(QWidget* parent = nullptr);
  ~CInfoFrame() override;

  // --- GraphFormFrame
  GraphFrameKind FrameKind() const override;
  bool IsFrameUpDown() const override { return m_bTopBottom != 0; }
  CRightSheet* FrameSheet() const override { return m_pSheet; }
  CRightGraph* FrameGraph() const override { return m_pGraph; }
  QSplitter* FormSplitter() const override { return m_pSplitter; }
  void OnArrangeTopBottom() override;
  void OnArrangeLeftRight() override;
  bool SetFrameStatusText(int pane, const QString& text) override;
  void SetActiveForm(CSSGraphForm* form) override;

  // --- InfoFrameWindow
  QWidget* Widget() override { return this; }
  void PrepareKind(int kind) override;
  bool ShowVariable(CVariable& variable) override;
  bool ShowCells(const CopiedCells& cells) override;
  void ShowDefinitionLine(const QString& name) override;

  // --- CommandTarget: 10091, 10092 and the active form's commands
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  CSheetForm* sheetForm() const { return m_pSheetForm; }
  CGraphForm* graphForm() const { return m_pGraphForm; }
  CSSGraphForm* activeForm() const { return m_pActiveForm; }
  QStatusBar* statusBar() const { return m_pStatusBar; }
  QString statusText(int pane) const;

  int m_bTopBottom = 0;
  CRightSheet* m_pSheet = nullptr;  // the grid form's
  CRightGraph* m_pGraph = nullptr;  // the chart form's

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void Rearrange(bool topBottom);
  void StoreRect();
  // Shows the chart pane (or hides it when the chart could not show the
  // content), after the grid showed it.
  void ShowChartPane(bool shown);

  QSplitter* m_pSplitter = nullptr;
  CSheetForm* m_pSheetForm = nullptr;
  CGraphForm* m_pGraphForm = nullptr;
  CSSGraphForm* m_pActiveForm = nullptr;
  QStatusBar* m_pStatusBar = nullptr;
  QLabel* m_pPane[2] = {nullptr, nullptr};
};
