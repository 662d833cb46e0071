#pragma once
// The find-in-project-files dialog: one text searched in the current
// window, all files of the project, the variable list's names or all its
// texts, or a folder (on the worker of CFindThread), with match case,
// whole words, replace, file masks and the output into find pane 1 or 2.
// A folder search keeps the dialog open; the other scopes end it.
#include <QDialog>
#include <QString>

class CFindThread;
class CPictureButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFindInProjectDlg : public QDialog {
  Q_OBJECT
 public:
  // Scope codes (the option "m_iFindWhere").
  enum Scope { kCurrentFile = 0, kProjectFiles = 1, kDataNames = 2, kDataAll = 3, kFolder = 4 };
  static constexpr int kSearchedCode = 1088;

  CFindInProjectDlg(CFindThread& thread, QWidget* parent = nullptr);
  ~CFindInProjectDlg() override;

  int m_nScope = kCurrentFile;
  bool m_bCase = false;
  bool m_bWord = false;
  bool m_bToPane2 = false;
  bool m_bSubFolder = false;
  QString m_strReplacement;
  bool m_bReplace = false;

  // The controls, for tests.
  QComboBox* textBox() const { return m_pTextBox; }
  QComboBox* folderBox() const { return m_pFolderBox; }
  QComboBox* fileKindsBox() const { return m_pFileKindsBox; }
  QRadioButton* scopeButton(int scope) const { return m_pScopes[scope]; }
  QCheckBox* caseBox() const { return m_pCase; }
  QCheckBox* wordBox() const { return m_pWord; }
  QCheckBox* paneBox() const { return m_pToPane2; }
  QCheckBox* subFolderBox() const { return m_pSubFolder; }
  QCheckBox* replaceBox() const { return m_pReplace; }
  QLineEdit* replacementEdit() const { return m_pReplacement; }
  QPushButton* searchButton() const { return m_pSearch; }
  QPushButton* browseButton() const { return m_pBrowse; }

  // Runs the search of the chosen scope (button "搜索(&F)").
  void OnSearch();

 protected:
  void done(int result) override;

 private:
  void OnInitDialog();
  void EnableScopeControls(bool caseOn, bool folderOn);
  void OnScopeClicked(int scope);
  void OnReplaceCheck();
  void OnBrowseFolder();
  void TakeControls();
  void WriteControls();
  int CheckedScope() const;

  CFindThread& m_thread;
  CPictureButton* m_pPicture = nullptr;
  QComboBox* m_pFileKindsBox = nullptr;
  QComboBox* m_pFolderBox = nullptr;
  QComboBox* m_pTextBox = nullptr;
  QCheckBox* m_pCase = nullptr;
  QCheckBox* m_pWord = nullptr;
  QCheckBox* m_pToPane2 = nullptr;
  QCheckBox* m_pSubFolder = nullptr;
  QLineEdit* m_pReplacement = nullptr;
  QCheckBox* m_pReplace = nullptr;
  QPushButton* m_pSearch = nullptr;
  QPushButton* m_pBrowse = nullptr;
  QRadioButton* m_pScopes[5] = {};
  QButtonGroup* m_pScopeGroup = nullptr;
};
