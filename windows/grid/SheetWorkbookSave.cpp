// Saving a grid into a workbook: the used area through the workbook kit,
// with the status bar telling which sheet is written.
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/SheetWorkbook.h"

int CRightSheet::SaveToExcel(const QString& path, bool transpose, int sheet) {
  SheetWorkbookHooks hooks;
  hooks.status = [](const std::string& text) { Workbench().SetStatusText(QString::fromStdString(text)); };
  hooks.message = [](const std::string& text) { ShowMessageBox(QString::fromStdString(text), kIconExclamation); };
  return SaveSheetToWorkbook(Cells(), path.toStdString(), transpose, sheet, hooks);
}
