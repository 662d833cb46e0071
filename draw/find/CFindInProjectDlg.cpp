/*
 * Builds the search dialog by hand, fills it from the workbench's options and text histories, and
 * turns the entries into one FindRequest for RunFindRequest. The choices live in three places: the
 * stored options, the members and the controls. Opening copies them from options to members to
 * controls, TakeControls brings the check boxes back into the members, and done writes the members
 * to the options. The checked scope decides which controls are enabled and which parts of the
 * input count.
 */
#include "draw/find/CFindInProjectDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/controls/CPictureButton.h"
#include "app/shell/Workbench.h"
#include "app/ui/FindTextBox.h"
#include "app/ui/MessageBox.h"
#include "draw/find/CFindThread.h"
#include "draw/find/FindInFilesRun.h"
#include "draw/find/FindWindows.h"
#include "draw/logic/find/SearchTerms.h"
#include "editor/richtext/CWordPadView.h"
#include "app/logic/AppOptionsStore.h"
#include "app/ui/FileDialogs.h"

namespace {

// The masks every file-kind box offers after the user's own.
const char* const kFileKinds[] = {"*.txt;*.rtf", "*.cbp", "*.cbr", "*.xls", "*.doc", "*.htm;*.html;*.mht", "*.*"};

// NoInsert keeps Enter from adding typed text to the list; entries come from the workbench's
// histories, which OnSearch feeds. The accessible name set here is a default that each caller
// replaces with a Chinese one.
QComboBox* HistoryBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setObjectName(name);
  box->setAccessibleName(name);
  box->setMinimumContentsLength(28);
  return box;
}

}  // namespace

// The thread is held by reference, so it must outlive the dialog. Without a parent the dialog
// attaches to the main window.
CFindInProjectDlg::CFindInProjectDlg(CFindThread& thread, QWidget* parent)
    : QDialog(parent ? parent : Workbench().MainWindow()), m_thread(thread) {
  setObjectName("CFindInProjectDlg");
  setWindowTitle(QString::fromUtf8("在工程文件中查找"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* textGroup = new QGroupBox(QString::fromUtf8("查找文字"), this);
  m_pTextBox = HistoryBox(textGroup, "findText");
  m_pTextBox->setAccessibleName(QString::fromUtf8("查找文字"));
  m_pCase = new QCheckBox(QString::fromUtf8("区分大小写(&C)"), textGroup);
  m_pWord = new QCheckBox(QString::fromUtf8("全字匹配(&W)"), textGroup);
  m_pToPane2 = new QCheckBox(QString::fromUtf8("输出至查找2(&U)"), textGroup);
  m_pReplace = new QCheckBox(QString::fromUtf8("置换(&R)"), textGroup);
  m_pReplacement = new QLineEdit(textGroup);
  m_pReplacement->setObjectName("replacement");
  m_pReplacement->setAccessibleName(QString::fromUtf8("置换文字"));
  auto* textLayout = new QGridLayout(textGroup);
  textLayout->addWidget(m_pTextBox, 0, 0, 1, 3);
  textLayout->addWidget(m_pCase, 1, 0);
  textLayout->addWidget(m_pWord, 1, 1);
  textLayout->addWidget(m_pToPane2, 1, 2);
  textLayout->addWidget(m_pReplace, 2, 0);
  textLayout->addWidget(m_pReplacement, 2, 1, 1, 2);

  auto* scopeGroup = new QGroupBox(QString::fromUtf8("查找对象"), this);
  const char* const scopeTexts[5] = {"当前文件", "所有工程文件 (可以使用or或And)", "数据(变量名)", "数据(全部)",
                                     "目录 (可以使用Or或And):"};
  m_pScopeGroup = new QButtonGroup(this);
  // The button id equals the scope code, so idClicked delivers a Scope value directly. The order
  // of scopeTexts must therefore follow the enum.
  for (int scope = 0; scope < 5; ++scope) {
    m_pScopes[scope] = new QRadioButton(QString::fromUtf8(scopeTexts[scope]), scopeGroup);
    m_pScopes[scope]->setObjectName(QString("scope%1").arg(scope));
    m_pScopeGroup->addButton(m_pScopes[scope], scope);
  }
  m_pFolderBox = HistoryBox(scopeGroup, "folder");
  m_pFolderBox->setAccessibleName(QString::fromUtf8("目录"));
  m_pBrowse = new QPushButton("...", scopeGroup);
  m_pBrowse->setObjectName("browse");
  m_pBrowse->setAccessibleName(QString::fromUtf8("选择目录"));
  m_pBrowse->setFixedWidth(m_pBrowse->fontMetrics().horizontalAdvance("....") + 16);
  auto* kindsLabel = new QLabel(QString::fromUtf8("文件种类:"), scopeGroup);
  m_pFileKindsBox = HistoryBox(scopeGroup, "fileKinds");
  m_pFileKindsBox->setAccessibleName(QString::fromUtf8("文件种类"));
  kindsLabel->setBuddy(m_pFileKindsBox);
  m_pSubFolder = new QCheckBox(QString::fromUtf8("包括子目录"), scopeGroup);
  auto* scopeLayout = new QGridLayout(scopeGroup);
  // Radio buttons in the order of the group box: current file, all
  // project files, the two data scopes, then the folder with its controls.
  scopeLayout->addWidget(m_pScopes[kCurrentFile], 0, 0, 1, 3);
  scopeLayout->addWidget(m_pScopes[kProjectFiles], 1, 0, 1, 3);
  scopeLayout->addWidget(m_pScopes[kDataNames], 2, 0);
  scopeLayout->addWidget(m_pScopes[kDataAll], 2, 1, 1, 2);
  scopeLayout->addWidget(m_pScopes[kFolder], 3, 0, 1, 3);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(m_pFolderBox, 1);
  folderRow->addWidget(m_pBrowse);
  scopeLayout->addLayout(folderRow, 4, 0, 1, 3);
  scopeLayout->addWidget(kindsLabel, 5, 0);
  scopeLayout->addWidget(m_pFileKindsBox, 5, 1, 1, 2);
  scopeLayout->addWidget(m_pSubFolder, 6, 0, 1, 3);

  m_pPicture = new CPictureButton(this);
  m_pPicture->setObjectName("picture");
  m_pPicture->setEnabled(false);
  m_pSearch = new QPushButton(QString::fromUtf8("搜索(&F)"), this);
  m_pSearch->setObjectName("search");
  // As the default button, it lets Enter start the search.
  m_pSearch->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
  cancel->setObjectName("cancel");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(m_pPicture, 0, Qt::AlignHCenter);
  buttons->addSpacing(8);
  buttons->addWidget(m_pSearch);
  buttons->addWidget(cancel);
  buttons->addStretch(1);

  auto* left = new QVBoxLayout;
  left->addWidget(textGroup);
  left->addWidget(scopeGroup);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  connect(m_pSearch, &QPushButton::clicked, this, &CFindInProjectDlg::OnSearch);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // clicked fires for the user's clicks but not for setChecked, so filling the controls from code
  // does not run OnReplaceCheck. The same holds for idClicked of the scope group.
  connect(m_pReplace, &QCheckBox::clicked, this, &CFindInProjectDlg::OnReplaceCheck);
  connect(m_pBrowse, &QPushButton::clicked, this, &CFindInProjectDlg::OnBrowseFolder);
  connect(m_pScopeGroup, &QButtonGroup::idClicked, this, &CFindInProjectDlg::OnScopeClicked);

  // Must come last, since it uses nearly every control created above.
  OnInitDialog();
}

CFindInProjectDlg::~CFindInProjectDlg() = default;

void CFindInProjectDlg::OnInitDialog() {
  IWorkbench& bench = Workbench();
  m_pReplacement->setEnabled(false);
  // The index is the history number: 0 search text, 1 folder, 2 file masks. OnSearch stores under
  // the same numbers, so the two must stay in step.
  QComboBox* boxes[3] = {m_pTextBox, m_pFolderBox, m_pFileKindsBox};
  for (int list = 0; list < 3; ++list) {
    for (const QString& entry : bench.TextHistory(list))
      if (!entry.isEmpty()) boxes[list]->addItem(entry);
    if (boxes[list]->count() > 0) boxes[list]->setCurrentIndex(0);
  }
  // The fixed masks follow the remembered ones, so index 0 is the first remembered mask, or
  // "*.txt;*.rtf" when there is none.
  for (const char* kinds : kFileKinds) m_pFileKindsBox->addItem(kinds);
  m_pFileKindsBox->setCurrentIndex(0);
  CWordPadView* active = ActiveProgramOrResultView();
  if (active) {
    // A selection in the active view takes precedence over the first history entry; it goes into
    // the edit field only, not into the list.
    const QString selected = active->GetSelText();
    if (!selected.isEmpty()) m_pTextBox->setEditText(selected);
  }
  m_pPicture->LoadPicture(QIcon::fromTheme("system-search", style()->standardIcon(QStyle::SP_FileDialogContentsView))
                              .pixmap(32, 32));
  const CAppOptions& options = bench.Options();
  m_bCase = options.m_bCase != 0;
  m_bWord = options.m_bWord != 0;
  m_bToPane2 = options.m_bToPane2 != 0;
  m_nScope = options.m_iFindWhere;
  m_bSubFolder = options.m_bSubFolder != 0;
  // The stored number indexes m_pScopes, so it must be within 0 to 4. A stored 7 becomes 0 here,
  // and then 1 below if no view is active.
  if (m_nScope < 0 || m_nScope > 4) m_nScope = kCurrentFile;
  if (!active) {
    m_pScopes[kCurrentFile]->setEnabled(false);
    if (m_nScope == kCurrentFile) m_nScope = kProjectFiles;
  }
  // Called explicitly because checking the button from code raises no idClicked, and
  // OnScopeClicked would not set the controls.
  EnableScopeControls(m_nScope != kDataNames && m_nScope != kDataAll, m_nScope == kFolder);
  m_pScopes[m_nScope]->setChecked(true);
  // Replace and its text have no stored option, so they start from the members' defaults, off and
  // empty, which matches the edit disabled above.
  WriteControls();
  MakeFindTextBox(m_pTextBox);
  m_pTextBox->setFocus();
  // With the proposal selected, typing replaces it at once.
  m_pTextBox->lineEdit()->selectAll();
}

// Disabling leaves the check marks as they are, so a choice returns when the scope changes back.
// Whole words stays available for every scope.
void CFindInProjectDlg::EnableScopeControls(bool caseOn, bool folderOn) {
  m_pCase->setEnabled(caseOn);
  m_pFolderBox->setEnabled(folderOn);
  m_pFileKindsBox->setEnabled(folderOn);
  m_pBrowse->setEnabled(folderOn);
  m_pSubFolder->setEnabled(folderOn);
}

void CFindInProjectDlg::OnScopeClicked(int scope) {
  // A click changes the controls, not the remembered scope.
  EnableScopeControls(scope != kDataNames && scope != kDataAll, scope == kFolder);
}

// TakeControls refreshes the other check box members too, so a later cancel stores those states as
// well.
void CFindInProjectDlg::OnReplaceCheck() {
  TakeControls();
  m_pReplacement->setEnabled(m_bReplace);
}

// Leaves out the scope, which OnSearch reads through CheckedScope, and the texts of the three
// combo boxes.
void CFindInProjectDlg::TakeControls() {
  m_bCase = m_pCase->isChecked();
  m_bWord = m_pWord->isChecked();
  m_bToPane2 = m_pToPane2->isChecked();
  m_bSubFolder = m_pSubFolder->isChecked();
  m_bReplace = m_pReplace->isChecked();
  m_strReplacement = m_pReplacement->text();
}

void CFindInProjectDlg::WriteControls() {
  m_pCase->setChecked(m_bCase);
  m_pWord->setChecked(m_bWord);
  m_pToPane2->setChecked(m_bToPane2);
  m_pSubFolder->setChecked(m_bSubFolder);
  m_pReplace->setChecked(m_bReplace);
  m_pReplacement->setText(m_strReplacement);
}

// The group is exclusive, so the order of the tests does not matter; the current file is the
// answer when none of the other four is checked.
int CFindInProjectDlg::CheckedScope() const {
  for (int scope : {kFolder, kDataAll, kDataNames, kProjectFiles})
    if (m_pScopes[scope]->isChecked()) return scope;
  return kCurrentFile;
}

// Members are taken first, then the terms are checked, and only then are histories and the request
// filled. A refusal returns early and leaves the dialog open for correction.
void CFindInProjectDlg::OnSearch() {
  const QString text = m_pTextBox->currentText();
  TakeControls();
  const QString replacement = m_bReplace ? m_strReplacement : QString();
  m_nScope = CheckedScope();
  // Stored before the checks, so the scope is remembered even when the terms are refused.
  Workbench().Options().m_iFindWhere = m_nScope;

  const SearchTerms terms = ParseSearchTerms(text.toStdString());
  if (terms.form == TermForm::kMixed) {
    ShowMessageBox(kMixedTermsMessage);
    return;
  }
  // Replacing needs a single plain text; joined terms are accepted for searching only.
  if (m_bReplace && terms.form != TermForm::kPlain) {
    ShowMessageBox(kJoinedTermsReplaceMessage);
    return;
  }
  IWorkbench& bench = Workbench();
  // Reached only by accepted terms, so refused text does not enter the history. Folder and masks
  // are remembered only when the folder scope used them.
  bench.AddTextHistory(0, text);
  if (m_nScope == kFolder) {
    bench.AddTextHistory(1, m_pFolderBox->currentText());
    bench.AddTextHistory(2, m_pFileKindsBox->currentText());
  }

  FindRequest request;
  request.scope = m_nScope;
  request.query.text = text.toStdString();
  // Match case is masked for the two data scopes, where its box is disabled but may still be
  // checked. With the box checked and scope 2 the request gets false, while m_bCase stays true and
  // is stored as the user's choice.
  request.query.match = {m_bCase && m_nScope != kDataNames && m_nScope != kDataAll, m_bWord};
  request.query.replace = m_bReplace;
  request.query.replacement = replacement.toStdString();
  request.toPane2 = m_bToPane2;
  // Trimming and cleaning turn "/data/a/../b/ " into "/data/b"; the history above keeps the text
  // as typed.
  request.folder = QDir::cleanPath(m_pFolderBox->currentText().trimmed()).toStdString();
  if (m_pFolderBox->currentText().trimmed().isEmpty()) request.folder.clear();
  request.masks = m_pFileKindsBox->currentText().toStdString();
  request.subFolders = m_bSubFolder;
  // Any other answer leaves the dialog open. The code 1088 differs from QDialog's accepted and
  // rejected results, so a caller can tell a finished search from a cancel.
  if (RunFindRequest(request, m_thread) == FindStart::kSearched) done(kSearchedCode);
}

// Browsing starts at the folder already entered, or the current directory if the field is empty.
// An empty answer leaves the field unchanged.
void CFindInProjectDlg::OnBrowseFolder() {
  const QString start = m_pFolderBox->currentText().isEmpty() ? QDir::currentPath() : m_pFolderBox->currentText();
  const QString chosen = AskExistingDirectory(this, "Corbelline Folder Search ...", start);
  if (!chosen.isEmpty()) m_pFolderBox->setEditText(QDir::toNativeSeparators(chosen));
}

// QDialog::reject also ends here, so cancelling stores options too. It stores the members, not the
// controls: a scope clicked without a search is dropped, because only OnSearch moves the checked
// scope into m_nScope.
void CFindInProjectDlg::done(int result) {
  // The choices as the members last held them become the options.
  CAppOptions& options = Workbench().Options();
  options.m_bCase = m_bCase ? 1 : 0;
  options.m_bWord = m_bWord ? 1 : 0;
  options.m_bToPane2 = m_bToPane2 ? 1 : 0;
  options.m_iFindWhere = m_nScope;
  options.m_bSubFolder = m_bSubFolder ? 1 : 0;
  QDialog::done(result);
}
