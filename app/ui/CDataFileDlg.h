#pragma once
// The save dialog for data: besides the name and type, for workbooks a
// check box that transposes rows and columns (2000 "行列倒置(&R)"), one that
// also makes a chart (2001 "作图(&G)"), and the sheet to write (combo 2003)
// with the number of sheets the chosen workbook already uses ("表总数=").
// A workbook that cannot be written shows -1 sheets, and OK does nothing.
#include <QFileDialog>
#include <QTimer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CDataFileDlg : public QFileDialog {
  Q_OBJECT
 public:
  // fileKind: 10 binary data, 11 workbook, 12 text data, 13 special format.
  CDataFileDlg(bool openDialog, bool transpose, bool chart, bool chartAllowed, int sheetCount,
               int fileKind, QWidget* parent = nullptr);

  int DoModal();

  // Read after the dialog closed.
  bool m_bTranspose;
  bool m_bChart;
  int m_nFileKind;
  int m_nSheetCount;
  int m_nChosenSheet = -1;   // index of the chosen sheet entry; -1 none
  QString fileName() const;

  QCheckBox* transposeBox() const { return m_pTranspose; }
  QCheckBox* chartBox() const { return m_pChart; }
  QComboBox* sheetCombo() const { return m_pSheets; }
  QLineEdit* countText() const { return m_pCount; }
  bool okAllowed() const;

  // The dialog's reactions (also called by its signals and timer).
  void OnTypeChange(int filterIndex);
  void OnFileNameChange(const QString& name);
  void OnTimer();
  // The path the timer examines (the typed or selected name in the folder).
  std::function<QString()> currentPath;

 public slots:
  void accept() override;


 public:
  // Closing writes back what the dialog's controls show.
  void done(int result) override;

 private:
  void UpdateSheetControls();
  void EnableWorkbookControls();
  QString TypedPath() const;
  QPushButton* AcceptButton() const;

  bool m_bChartAllowed;
  QString m_strRememberedPath;
  QTimer m_probeTimer;
  QCheckBox* m_pTranspose;
  QCheckBox* m_pChart;
  QLineEdit* m_pSheetLabel;
  QComboBox* m_pSheets;
  QLineEdit* m_pCount;
};
