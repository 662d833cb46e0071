// The equation trace of a grid: terms of the definition of the shown
// series, inserted as columns (or rows) with their values.
#include <QPointer>
#include <QApplication>
#include <QInputDialog>

#include "app/shell/Workbench.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/SheetTrace.h"
#include "app/ui/DialogOwner.h"

namespace {

// Several statements define the variable: the user picks one.
int ChooseDefinitionLine(QWidget* parent, const std::vector<std::string>& lines) {
  QStringList items;
  for (const std::string& line : lines) items << QString::fromStdString(line);
  bool ok = false;
  // Under the main window: the grid may go while the list is up.
  QPointer<QWidget> guard(parent);
  const QString chosen = QInputDialog::getItem(DialogOwner(parent), QString::fromUtf8("追踪等式"),
                                               QString::fromUtf8("选择定义:"), items, 0, false, &ok);
  return ok && guard ? static_cast<int>(items.indexOf(chosen)) : -1;
}

}  // namespace

void CRightSheet::TraceEquation() {
  if (m_bFilling) return;
  ReadSettings();
  m_bFilling = true;
  const TraceOutcome outcome =
      ::TraceEquation(m_layout, [this](const std::vector<std::string>& lines) { return ChooseDefinitionLine(this, lines); });
  m_bFilling = false;
  m_nLastTraceOutcome = static_cast<int>(outcome);
  if (outcome == TraceOutcome::kBeep) QApplication::beep();
  AfterCommand();
}

void CRightSheet::CancelTrace() {
  if (m_bFilling) return;
  const TraceOutcome outcome = ::CancelTrace(m_layout);
  m_nLastTraceOutcome = static_cast<int>(outcome);
  if (outcome == TraceOutcome::kBeep) QApplication::beep();
  AfterCommand();
}
