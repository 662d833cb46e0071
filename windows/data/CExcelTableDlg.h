#pragma once
// The quick table builder: multi-dimensional tables from blocks of
// workbooks shown in data-file windows. The user selects a block (a
// two-dimensional slice with its row and column labels) in a workbook's
// sheet and adds it; the dialog derives the table's names from the book,
// the sheet or the block's first cell and the label rows and columns
// before the numbers, and keeps one entry per block. All entries of one
// build have the same size and first name, so that the workbook reader
// joins them as the sheets of one three- or four-dimensional table. The
// dialog builds them at once into a result window, or writes the load
// statements into a new program window.
#include <QDialog>
#include <functional>
#include <vector>

#include "windows/logic/data/TableBuilder.h"

class CDataFrame;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CExcelTableDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CExcelTableDlg(QWidget* parent = nullptr);
  ~CExcelTableDlg() override;

  TableBuilderSettings m_settings;
  // 2 no change, 1 the selected entry's names, 0 the common information.
  int m_nModifyMode = 2;

  QListWidget* list() const { return m_pList; }
  QLineEdit* edit(int id) const;
  QCheckBox* firstRowBox() const { return m_pFirstRow; }
  QPushButton* button(int id) const;
  std::vector<std::string> Entries() const;

  // 1422: the block selected in the current data window's workbook (a
  // workbook is asked for and opened when no data window shows one).
  bool OnAddCurrent();
  // 1423: the blocks selected in every sheet of every shown workbook.
  int OnAddAll();
  void OnUp();
  void OnDown();
  void OnDelete();
  void OnModifyMode(int radio);
  // 1426; false when a label count is out of range.
  bool OnSaveChanges();
  void OnSelectionChange();
  // 1424: the load statements in a new program window; the text written.
  QString OnWriteProgram();
  // 1425: the tables built at once; false when the checks failed or
  // nothing could be loaded.
  bool OnBuildNow();

  // The workbook to open when no data window shows one (a file prompt;
  // tests replace it). Empty: none.
  static std::function<QString()> chooseWorkbook;
  // Where the program text goes (a new program window; tests replace it).
  static std::function<void(const QString& text)> writeProgram;

 private:
  bool AddBlockOf(CDataFrame* frame, int sheet);
  bool AddEntry(const std::string& entry);
  bool RunChecks();
  void Beep();
  void UpdateControls();
  bool TakeControls();

  QListWidget* m_pList = nullptr;
  QButtonGroup* m_pModes = nullptr;
  QLineEdit* m_pName4 = nullptr;
  QLineEdit* m_pName3 = nullptr;
  QLineEdit* m_pName2 = nullptr;
  QLineEdit* m_pAxisZ2 = nullptr;
  QLineEdit* m_pAxisZ = nullptr;
  QLineEdit* m_pAxisY = nullptr;
  QLineEdit* m_pAxisX = nullptr;
  QLineEdit* m_pLabelRows = nullptr;
  QLineEdit* m_pLabelColumns = nullptr;
  QCheckBox* m_pFirstRow = nullptr;
  std::vector<QPushButton*> m_buttons;
};
