/*
 * Wraps QFileDialog in four single-call questions that differ only in file mode, accept mode and
 * starting path. All of them go through Ask, which returns an empty list on cancel; First turns
 * that into an empty string for the single-path questions.
 */
#include "app/ui/FileDialogs.h"

#include <QFileDialog>

#include "app/ui/FileDialogLayout.h"

namespace {

QStringList Ask(QWidget* parent, const QString& title, const QString& filter, QFileDialog::FileMode mode,
                QFileDialog::AcceptMode accept, const QString& start = QString()) {
  QFileDialog dialog(parent, title, start, filter);
  // Set before ShowFileDialogColumnsWhole, which installs its column texts only when this option
  // is on.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(accept);
  // Hides plain files, since only a folder can be the answer.
  if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly, true);
  ShowFileDialogColumnsWhole(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString First(const QStringList& paths) { return paths.isEmpty() ? QString() : paths.first(); }

}  // namespace

QStringList AskOpenFileNames(QWidget* parent, const QString& title, const QString& filter) {
  return Ask(parent, title, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& filter) {
  return First(Ask(parent, title, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen));
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& proposal, const QString& filter) {
  // The proposal travels as the dialog's starting path, and AnyFile lets the user name a file that
  // does not exist yet.
  return First(Ask(parent, title, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave, proposal));
}

QString AskExistingDirectory(QWidget* parent, const QString& title, const QString& start) {
  return First(Ask(parent, title, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen, start));
}
