#pragma once
// The file dialog of the workbench's open and save prompts: several files
// at once, and four radio buttons below the file list (1000 "工程文件",
// 1001 "数据文件", 1002 "程序文件", 1003 "结果文件") that say how the
// chosen files open. The radio checked when the dialog closes is written to
// the open-file kind (-1 none, 0 project, 1 data, 2 program, 3 result),
// which also chooses the filter shown first the next time.
#include <QFileDialog>
#include <QStringList>
#include <array>

#include "app/logic/FileDialogRules.h"

class QRadioButton;

class CFileDlg : public QFileDialog {
  Q_OBJECT
 public:
  // filters: "Project (*.cbp)" ... as the dialog lists them; openFileKind
  // is read when the dialog opens and written when it closes.
  CFileDlg(bool openDialog, const QString& defaultExtension, const QString& fileName,
           const QStringList& filters, int& openFileKind, QWidget* parent = nullptr);

  // Runs the dialog; QDialog::Accepted when files were chosen.
  int DoModal();
  QRadioButton* radio(int index) const { return m_radios[static_cast<std::size_t>(index)]; }
  int currentKind() const { return m_nCurrentKind; }

  // What the user changed (also called by the dialog's own signals).
  void OnTypeChange(int filterIndex);
  void OnFileNameChange(const QString& name);


 public:
  // Closing writes back what the dialog's controls show.
  void done(int result) override;

 private:
  void SetRadiosForKind(int kind);
  void OnRadioClicked(int index);
  // The paths the name box names (one name, or several in quotes), in the
  // dialog's folder unless absolute.
  QStringList TypedFiles() const;
  // Open is enabled while every typed name is an existing file.
  void EnableOpenForTypedFiles();

  int& m_nOpenFileKind;
  int m_nCurrentKind = -1;
  OpenKindRadios m_state;
  std::array<QRadioButton*, 4> m_radios{};
};
