#pragma once
// The two panes of the data-file window and the information frame: a grid
// form and a chart form in one splitter, side by side or one above the
// other, whose grid and chart are partners (the grid's chart commands draw
// into the chart, the chart's refresh refills the grid).
#include <QSplitter>

class CGraphForm;
class CRightGraph;
class CRightSheet;
class CSheetForm;
class GraphFormFrame;
class QWidget;

struct GridChartForms {
  QSplitter* splitter = nullptr;
  CSheetForm* sheetForm = nullptr;
  CGraphForm* graphForm = nullptr;
  CRightSheet* sheet = nullptr;
  CRightGraph* graph = nullptr;
};

// Makes the splitter (named splitterName) in frame with the grid form
// (grid gridId) first and the chart form (chart chartId) second, and
// partners the grid and the chart. inInfoFrame marks the forms as the
// information frame's before their controls are made.
GridChartForms MakeGridChartForms(QWidget* frame, bool topBottom, const char* splitterName, bool inInfoFrame,
                                  int gridId, int chartId);

// Once the frame is laid out: the forms lay out their controls, the grid
// form becomes the frame's active view, and moving the splitter redraws
// the forms' pane buttons.
void StartGridChartForms(GraphFormFrame* frame, QSplitter* splitter, CSheetForm* sheetForm, CGraphForm* graphForm);

// The panes turn to stand one above the other (topBottom) or side by side,
// each with half of the splitter, and the forms lay out again; nothing
// happens when the frame's flag stacked (1 stacked, 0 side by side) says
// they stand so already, and the flag follows otherwise.
void ArrangeGridChartForms(QWidget* frame, QSplitter* splitter, CSheetForm* sheetForm, CGraphForm* graphForm,
                           int& stacked, bool topBottom);
