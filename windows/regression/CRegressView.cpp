/*
 * Builds the report pane of a regression window and points it at the workbench's own result view
 * options, so no private copy exists.
 */
#include "windows/regression/CRegressView.h"

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "windows/regression/CRegressDoc.h"

CRegressView::CRegressView(CRegressDoc* doc, QWidget* parent) : CRightMathView(doc, parent) {
  setObjectName("CRegressView");
  setAccessibleName(QString::fromUtf8("回归视窗"));
  m_nViewKind = kRegressViewKind;
  m_pViewOptions = &Workbench().Options().m_resultViewOptions;
  ApplyViewOptions();
}
