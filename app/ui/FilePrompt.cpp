/*
 * Runs one open or save dialog from a request and reports the path and the filter entry chosen.
 * TypeAfterPrompt can then turn these two into the file's type.
 */
#include "app/ui/FilePrompt.h"

#include <QFileDialog>

#include "app/ui/FileDialogLayout.h"
#include "util/DocumentKind.h"

QString FilePromptFilter(const QString& text, const QString& pattern) {
  // "Excel Format" with "*.xls" becomes "Excel Format (*.xls)"; a text already ending that way is
  // not doubled.
  if (text.endsWith("(" + pattern + ")")) return text;
  return QString("%1 (%2)").arg(text, pattern);
}

int TypeAfterPrompt(int type, int chosenFilterIndex, const QString& path) {
  // Entry 0 gives 7 and entry 2 gives 9, whichever of the three types was asked for; the index
  // must therefore be 0 to 2.
  if (type >= 7 && type <= 9) return chosenFilterIndex + 7;
  return GetDocumentKind(path.toStdString());
}

FilePromptResult RunFilePrompt(const FilePromptRequest& request, QWidget* parent) {
  QFileDialog dialog(parent, request.title);
  dialog.setObjectName("filePrompt");
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.filters.isEmpty()) {
    dialog.setNameFilters(request.filters);
    // An index outside the list falls back to the first entry.
    const int first = request.filterIndex >= 0 && request.filterIndex < request.filters.size() ? request.filterIndex : 0;
    dialog.selectNameFilter(request.filters[first]);
  }
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  ShowFileDialogColumnsWhole(dialog);
  FilePromptResult result;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
  result.accepted = true;
  result.path = dialog.selectedFiles().first();
  // Found by comparing text, so of two equal entries the first is reported; without filters it is
  // -1.
  result.filterIndex = static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()));
  return result;
}
