/*
 * Builds, starts and rearranges a splitter that holds a grid form and a chart form.
 * MakeGridChartForms creates the widgets and links grid and chart in both directions;
 * StartGridChartForms comes after it and lays the forms out; ArrangeGridChartForms then turns the
 * splitter when the stacked flag and the wanted direction differ.
 */
#include "windows/forms/GridChartForms.h"

#include "matrix/Matrix.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/forms/GraphFormFrame.h"
#include "windows/grid/CRightSheet.h"

GridChartForms MakeGridChartForms(QWidget* frame, bool topBottom, const char* splitterName, bool inInfoFrame,
                                  int gridId, int chartId) {
  GridChartForms forms;
  forms.splitter = new QSplitter(topBottom ? Qt::Vertical : Qt::Horizontal, frame);
  forms.splitter->setObjectName(splitterName);
  forms.splitter->setChildrenCollapsible(true);
  forms.sheetForm = new CSheetForm(forms.splitter);
  forms.graphForm = new CGraphForm(forms.splitter);
  forms.splitter->addWidget(forms.sheetForm);
  forms.splitter->addWidget(forms.graphForm);
  if (inInfoFrame) {
    forms.sheetForm->m_bInInfoFrame = 1;
    forms.graphForm->m_bInInfoFrame = 1;
  }
  forms.sheetForm->CreateChildControl(gridId);
  forms.sheet = forms.sheetForm->m_pSheet;
  forms.graphForm->CreateChildControl(chartId);
  forms.graph = forms.graphForm->m_pGraph;
  if (forms.sheet) forms.sheet->m_pGraph = forms.graph;
  if (forms.graph && forms.sheet) {
    CRightSheet* sheet = forms.sheet;
    // The handler keeps a bare pointer to the grid, so the chart must not call it once the grid is
    // gone. It is set only when both controls were made, as an unknown control id leaves one null.
    forms.graph->refillGrid = [sheet](const Matrix& m) { sheet->ShowMatrix(&m); };
  }
  return forms;
}

void StartGridChartForms(GraphFormFrame* frame, QSplitter* splitter, CSheetForm* sheetForm, CGraphForm* graphForm) {
  sheetForm->LayoutControls();
  graphForm->LayoutControls();
  frame->SetActiveForm(sheetForm);
  // The splitter is also the context object, so the connection ends with it.
  QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [sheetForm, graphForm] {
    sheetForm->UpdatePaneButtonImage();
    graphForm->UpdatePaneButtonImage();
  });
}

void ArrangeGridChartForms(QWidget* frame, QSplitter* splitter, CSheetForm* sheetForm, CGraphForm* graphForm,
                           int& stacked, bool topBottom) {
  if (stacked == (topBottom ? 1 : 0)) return;
  stacked = topBottom ? 1 : 0;
  frame->setUpdatesEnabled(false);
  splitter->setOrientation(topBottom ? Qt::Vertical : Qt::Horizontal);
  const int whole = topBottom ? splitter->height() : splitter->width();
  // The second pane takes the odd pixel: a whole of 401 gives 200 and 201.
  splitter->setSizes({whole / 2, whole - whole / 2});
  frame->setUpdatesEnabled(true);
  for (CSSGraphForm* form : {static_cast<CSSGraphForm*>(sheetForm), static_cast<CSSGraphForm*>(graphForm)}) {
    form->LayoutControls();
    form->UpdatePaneButtonImage();
    form->UpdateLayoutButtonImage();
  }
}
