/*
 * Collects blocks selected in workbook windows as one text entry per block and turns the entries
 * into multi-dimensional tables, either at once in a result window or as program text. The list's
 * item texts are the store of the entries, while m_settings carries the names, axis names and
 * label counts that go with them; UpdateControls and TakeControls copy it to and from the fields.
 * Adding derives names from a block and appends an entry, the modify mode decides which controls
 * accept input, and both building paths first pass the entries through RunChecks.
 */
#include "windows/data/CExcelTableDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/shell/DocumentManager.h"
#include "app/shell/RunResults.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "datafile/workbook/WorkbookBook.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "lang/Environment.h"
#include "matrix/SymbolHouse.h"
#include "windows/data/CDataDoc.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/DataWindows.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/data/WorkbookGrid.h"
#include "app/ui/FileDialogs.h"

namespace {

constexpr int kTablesTab = 61545;  // "多维表"

// Widgets work with QString and the table logic with std::string; both conversions use UTF-8, so
// Chinese names survive the round trip.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

// Both hooks start out empty, and an empty hook selects the built-in way: a file prompt in
// OnAddCurrent and a new program window in OnWriteProgram.
std::function<QString()> CExcelTableDlg::chooseWorkbook;
std::function<void(const QString&)> CExcelTableDlg::writeProgram;

CExcelTableDlg::CExcelTableDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CExcelTableDlg");
  setWindowTitle(QString::fromUtf8("迅速创建EXCEL多维表"));
  setModal(false);
  auto* layout = new QHBoxLayout(this);

  // Left: the entries and the buttons that order, remove and add them.
  auto* left = new QVBoxLayout;
  m_pList = new QListWidget(this);
  m_pList->setObjectName("list1418");
  m_pList->setAccessibleName(QString::fromUtf8("子表"));
  m_pList->setMinimumWidth(260);
  left->addWidget(m_pList, 1);
  // Creates a button, records its id as the commandId property and adds it to m_buttons, where
  // button() looks it up. Auto-default is switched off because QDialog would otherwise let Enter
  // in a line edit press one of these buttons.
  auto addButton = [this](int id, const char* text, QBoxLayout* into) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QString("button%1").arg(id));
    button->setAutoDefault(false);
    button->setProperty("commandId", id);
    m_buttons.push_back(button);
    into->addWidget(button);
    return button;
  };
  auto* order = new QHBoxLayout;
  connect(addButton(1419, "往上(&U)", order), &QPushButton::clicked, this, &CExcelTableDlg::OnUp);
  connect(addButton(1420, "往下(&D)", order), &QPushButton::clicked, this, &CExcelTableDlg::OnDown);
  connect(addButton(1421, "删除所选子表(&M)", order), &QPushButton::clicked, this, &CExcelTableDlg::OnDelete);
  left->addLayout(order);
  connect(addButton(1422, "添加EXCEL当前工作表中的子表(&T)", left), &QPushButton::clicked, this,
          &CExcelTableDlg::OnAddCurrent);
  connect(addButton(1423, "添加EXCEL所有工作表中的子表(&A)", left), &QPushButton::clicked, this,
          &CExcelTableDlg::OnAddAll);
  button(1422)->setToolTip(QString::fromUtf8("在数据窗口的工作簿中选好子表的范围后添加"));
  layout->addLayout(left, 1);

  // Right: the modify controls, then the buttons that build.
  auto* right = new QVBoxLayout;
  auto* modify = new QGroupBox(QString::fromUtf8("修改"), this);
  auto* grid = new QGridLayout(modify);
  m_pModes = new QButtonGroup(this);
  // OnModifyMode turns these ids into m_nModifyMode by subtraction, so they must stay consecutive
  // and in this order.
  const std::pair<int, const char*> radios[] = {{1167, "不修改(&O)"}, {1168, "所选子表&S)"}, {1169, "共同信息(&C)"}};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(radios[i].second), modify);
    radio->setObjectName(QString("radio%1").arg(radios[i].first));
    m_pModes->addButton(radio, radios[i].first);
    grid->addWidget(radio, 0, i);
  }
  connect(m_pModes, &QButtonGroup::idClicked, this, &CExcelTableDlg::OnModifyMode);
  auto lineEdit = [modify](int id) {
    auto* edit = new QLineEdit(modify);
    edit->setObjectName(QString("edit%1").arg(id));
    return edit;
  };
  grid->addWidget(new QLabel(QString::fromUtf8("表名:"), modify), 1, 0);
  m_pName4 = lineEdit(1401);
  m_pName3 = lineEdit(1402);
  m_pName2 = lineEdit(1403);
  const std::pair<QLineEdit*, const char*> names[] = {
      {m_pName4, "(4D 部分)"}, {m_pName3, "(3D 部分)"}, {m_pName2, "(2D 部分)"}};
  for (int i = 0; i < 3; ++i) {
    names[i].first->setAccessibleName(QString::fromUtf8(names[i].second));
    grid->addWidget(new QLabel(QString::fromUtf8(names[i].second), modify), 2, i);
    grid->addWidget(names[i].first, 3, i);
  }
  m_pFirstRow = new QCheckBox(QString::fromUtf8("子表范围的第一行是表名(&F)"), modify);
  m_pFirstRow->setObjectName("check1408");
  grid->addWidget(m_pFirstRow, 4, 0, 1, 3);
  grid->addWidget(new QLabel(QString::fromUtf8("数轴名:"), modify), 5, 0);
  m_pAxisZ2 = lineEdit(1404);
  m_pAxisZ = lineEdit(1405);
  m_pAxisY = lineEdit(1406);
  m_pAxisX = lineEdit(1407);
  auto* axes = new QHBoxLayout;
  const std::pair<QLineEdit*, const char*> axisEdits[] = {
      {m_pAxisZ2, "(Z2)"}, {m_pAxisZ, "(Z)"}, {m_pAxisY, "(Y)"}, {m_pAxisX, "(X)"}};
  for (const auto& [editor, label] : axisEdits) {
    editor->setAccessibleName(QString::fromUtf8(label));
    editor->setMinimumWidth(editor->fontMetrics().horizontalAdvance("Column") + 12);
    axes->addWidget(new QLabel(QString::fromUtf8(label), modify));
    axes->addWidget(editor);
  }
  grid->addLayout(axes, 6, 0, 1, 3);
  auto* counts = new QHBoxLayout;
  counts->addWidget(new QLabel(QString::fromUtf8("注释行的数量"), modify));
  m_pLabelRows = lineEdit(1410);
  m_pLabelColumns = lineEdit(1409);
  m_pLabelRows->setAccessibleName(QString::fromUtf8("行"));
  m_pLabelColumns->setAccessibleName(QString::fromUtf8("列"));
  counts->addWidget(new QLabel(QString::fromUtf8("行"), modify));
  counts->addWidget(m_pLabelRows);
  counts->addWidget(new QLabel(QString::fromUtf8("列"), modify));
  counts->addWidget(m_pLabelColumns);
  grid->addLayout(counts, 7, 0, 1, 3);
  auto* save = new QHBoxLayout;
  save->addStretch(1);
  connect(addButton(1426, "保存修改(&R)", save), &QPushButton::clicked, this, &CExcelTableDlg::OnSaveChanges);
  grid->addLayout(save, 8, 0, 1, 3);
  right->addWidget(modify);
  auto* build = new QHBoxLayout;
  connect(addButton(2, "取消(&H)", build), &QPushButton::clicked, this, &QDialog::reject);
  connect(addButton(1424, "创建相应程序文件\n然后自己运行(&P)", build), &QPushButton::clicked, this,
          &CExcelTableDlg::OnWriteProgram);
  connect(addButton(1425, "现在马上创建\n多维表!(&N)", build), &QPushButton::clicked, this,
          &CExcelTableDlg::OnBuildNow);
  right->addLayout(build);
  right->addStretch(1);
  layout->addLayout(right);
  // Fires for changes of the current row made by code as well as by clicks, so AddEntry and
  // OnDelete refresh the name fields through it.
  connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelectionChange(); });

  // setChecked does not emit idClicked, so the mode has to be applied by a direct call;
  // OnSaveChanges does the same.
  m_pModes->button(1167)->setChecked(true);
  OnModifyMode(1167);
  UpdateControls();
}

CExcelTableDlg::~CExcelTableDlg() = default;

// Finds a field by the object name that the constructor built from its id; null for an unknown id.
QLineEdit* CExcelTableDlg::edit(int id) const { return findChild<QLineEdit*>(QString("edit%1").arg(id)); }

QPushButton* CExcelTableDlg::button(int id) const {
  for (QPushButton* b : m_buttons)
    if (b->property("commandId").toInt() == id) return b;
  return nullptr;
}

// Reads the entries back in display order, so OnUp and OnDown change the order in which the checks
// and the builders receive them.
std::vector<std::string> CExcelTableDlg::Entries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < m_pList->count(); ++i) entries.push_back(S(m_pList->item(i)->text()));
  return entries;
}

void CExcelTableDlg::Beep() { QApplication::beep(); }

// Copies m_settings into the fields and thereby drops typed text that TakeControls has not taken
// over.
void CExcelTableDlg::UpdateControls() {
  m_pName4->setText(Q(m_settings.groupName));
  m_pName3->setText(Q(m_settings.bookName));
  m_pName2->setText(Q(m_settings.sheetName));
  m_pAxisZ2->setText(Q(m_settings.axisZ2));
  m_pAxisZ->setText(Q(m_settings.axisZ));
  m_pAxisY->setText(Q(m_settings.axisY));
  m_pAxisX->setText(Q(m_settings.axisX));
  m_pLabelRows->setText(QString::number(m_settings.labelRows));
  m_pLabelColumns->setText(QString::number(m_settings.labelColumns));
  m_pFirstRow->setChecked(m_settings.firstRowIsName);
}

// Validates both label counts before it stores anything, so a refusal leaves m_settings as it was.
// Each count must be a whole number from 1 to 20; empty text fails because toInt finds no number.
bool CExcelTableDlg::TakeControls() {
  bool rowsOk = false, columnsOk = false;
  const int rows = m_pLabelRows->text().trimmed().toInt(&rowsOk);
  const int columns = m_pLabelColumns->text().trimmed().toInt(&columnsOk);
  if (!rowsOk || rows < 1 || rows > 20 || !columnsOk || columns < 1 || columns > 20) {
    // Focus goes to the first wrong count: rows 3 with columns 0 leads to the columns field, rows
    // 0 to the rows field whatever the columns hold.
    ShowMessageBox(QString::fromUtf8("请输入一个在 1 和 20 之间的整数。"), kIconExclamation);
    (rowsOk && rows >= 1 && rows <= 20 ? m_pLabelColumns : m_pLabelRows)->setFocus();
    return false;
  }
  m_settings.labelRows = rows;
  m_settings.labelColumns = columns;
  m_settings.groupName = S(m_pName4->text());
  m_settings.bookName = S(m_pName3->text());
  m_settings.sheetName = S(m_pName2->text());
  m_settings.axisZ2 = S(m_pAxisZ2->text());
  m_settings.axisZ = S(m_pAxisZ->text());
  m_settings.axisY = S(m_pAxisY->text());
  m_settings.axisX = S(m_pAxisX->text());
  m_settings.firstRowIsName = m_pFirstRow->isChecked();
  return true;
}

// ---------------------------------------------------------------- adding

bool CExcelTableDlg::AddEntry(const std::string& entry) {
  // Entries that differ in letter case alone count as duplicates, and the list stays unchanged for
  // them.
  const QString text = Q(entry);
  for (int i = 0; i < m_pList->count(); ++i)
    if (m_pList->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) return false;
  m_pList->addItem(text);
  // Making the new row current triggers OnSelectionChange, which parses the entry and shows its
  // names.
  m_pList->setCurrentRow(m_pList->count() - 1);
  return true;
}

// Turns the first selected block of one sheet into an entry: the block is resolved, described in a
// SelectedBlock, named by BlockNames with the help of m_settings and handed to AddEntry. False
// means that nothing was added, be it for a missing workbook, a sheet index out of range, no
// selection, a block that is too small, no names or a duplicate.
bool CExcelTableDlg::AddBlockOf(CDataFrame* frame, int sheet) {
  const WorkbookBook* book = frame ? frame->Workbook() : nullptr;
  if (!book || sheet < 0 || sheet >= static_cast<int>(book->sheets.size())) return false;
  const std::vector<CellBlock> selection = frame->SheetSelection(sheet);
  if (selection.empty()) return false;  // only the active cell: nothing to add
  const CellBlock block = frame->m_pSheet->Cells().Resolve(selection.front());
  const WorkbookSheet& source = book->sheets[static_cast<std::size_t>(sheet)];
  const QFileInfo file(frame->WorkbookPath());
  // The description of the block needs the workbook's file name and path, so a workbook without a
  // file name is refused.
  if (file.fileName().isEmpty()) {
    Beep();
    return false;
  }
  SelectedBlock selected;
  selected.bookName = S(file.fileName());
  selected.bookPath = S(file.absoluteFilePath());
  selected.sheetName = source.Name();
  // The first sheet of that name, counted from 1.
  selected.sheetPosition = sheet + 1;
  for (std::size_t i = 0; i < book->sheets.size(); ++i)
    if (book->sheets[i].Name() == source.Name()) {
      selected.sheetPosition = static_cast<int>(i) + 1;
      break;
    }
  selected.firstRow = block.row1;
  selected.firstColumn = block.col1;
  selected.lastRow = block.row2;
  selected.lastColumn = block.col2;
  // The sheet is captured by reference, which holds because selected does not outlive this call;
  // the block is copied.
  selected.cell = [&source, block](int r, int c) { return WorkbookBlockCell(source, block, r, c); };
  // One line of labels and one of numbers in each direction is the least that makes a table, so 2
  // by 2 is the smallest block accepted.
  if (selected.Rows() < 2 || selected.Columns() < 2) return false;
  const std::string names = BlockNames(selected, m_settings);
  // Two dots separate three name parts, as in My4D.Book.Sheet, and mark a four-dimensional table.
  std::size_t dots = 0;
  for (char ch : names)
    if (ch == '.') ++dots;
  if (dots >= 2) m_settings.fourDimensional = true;
  ShowNames(names, m_settings);
  if (names.empty()) return false;
  const bool added = AddEntry(BlockEntry(selected, names));
  // Runs for a duplicate too, so the fields then show the names of the block that was refused.
  UpdateControls();
  return added;
}

bool CExcelTableDlg::OnAddCurrent() {
  CDataFrame* frame = CDataFrame::Current();
  if (!frame || !frame->Workbook()) {
    // No workbook is shown: one is asked for and opened in a data window,
    // where the block can then be selected.
    QString path;
    if (chooseWorkbook) {
      path = chooseWorkbook();
    } else {
      path = AskOpenFileName(this, QString(), QString::fromUtf8("Excel File (*.xls)"));
    }
    if (path.isEmpty()) return false;
    CDocManager* documents = Workbench().Documents();
    CDocTemplate* tpl = documents ? documents->GetTemplate(kSlotData) : nullptr;
    if (!OpenDataDocument(tpl, path, true)) {
      Beep();
      return false;
    }
    // A workbook was opened but no entry added, hence false; the user selects a block there and
    // presses the button again.
    return false;
  }
  return AddBlockOf(frame, frame->CurrentWorkbookSheet());
}

int CExcelTableDlg::OnAddAll() {
  // The workbooks are collected first because their number decides below whether the tables get a
  // group name.
  QList<CDataFrame*> books;
  for (CDataFrame* frame : CDataFrame::AllFrames())
    if (frame->Workbook()) books << frame;
  if (books.isEmpty()) {
    Beep();
    return 0;
  }
  int added = 0;
  for (CDataFrame* frame : books) {
    const QFileInfo file(frame->WorkbookPath());
    // A single workbook needs no group name; several are joined under the common first name My4D,
    // each supplying one book part.
    if (books.size() == 1) {
      m_settings.groupName.clear();
      m_settings.fourDimensional = false;
    } else {
      m_settings.groupName = "My4D";
      m_settings.fourDimensional = true;
    }
    const QString name = file.fileName();
    // The book part is the file name up to its first dot: sales.2020.xls gives sales, while a name
    // that begins with a dot is kept whole.
    const int dot = static_cast<int>(name.indexOf('.'));
    m_settings.bookName = S(dot >= 1 ? name.left(dot) : name);
    const int sheets = static_cast<int>(frame->Workbook()->sheets.size());
    for (int sheet = 0; sheet < sheets; ++sheet) {
      m_settings.sheetName = frame->Workbook()->sheets[static_cast<std::size_t>(sheet)].Name();
      // Sheets without a usable selection and duplicates return false and are not counted.
      if (AddBlockOf(frame, sheet)) ++added;
    }
  }
  UpdateControls();
  return added;
}

// ---------------------------------------------------------------- the list

void CExcelTableDlg::OnUp() {
  const int s = m_pList->currentRow();
  if (s <= 0) return;
  // takeItem hands the item over to the caller, and insertItem gives it back to the list one row
  // higher.
  QListWidgetItem* item = m_pList->takeItem(s);
  m_pList->insertItem(s - 1, item);
  QSignalBlocker block(m_pList);
  m_pList->setCurrentRow(s - 1);
}

void CExcelTableDlg::OnDown() {
  const int s = m_pList->currentRow();
  // Blocks currentRowChanged for the whole move, so OnSelectionChange does not parse the row that
  // is current for a moment while the item is out of the list.
  QSignalBlocker block(m_pList);
  if (s < 0) {
    if (m_pList->count() > 0) m_pList->setCurrentRow(0);
    return;
  }
  if (s >= m_pList->count() - 1) return;
  QListWidgetItem* item = m_pList->takeItem(s);
  m_pList->insertItem(s + 1, item);
  m_pList->setCurrentRow(s + 1);
}

void CExcelTableDlg::OnDelete() {
  const int s = m_pList->currentRow();
  if (s < 0) return;
  // takeItem ends the list's ownership of the item, so it has to be deleted here.
  delete m_pList->takeItem(s);
  // The entry that moves up into the gap becomes current, or else the new last one: deleting row 2
  // of three rows selects row 1.
  if (m_pList->count() > 0) m_pList->setCurrentRow(std::min(s, m_pList->count() - 1));
}

// Splits the current entry's text, lets ShowNames put the names into m_settings and refreshes the
// three name fields from there. Axis names and label counts are left alone because they are common
// to the entries.
void CExcelTableDlg::OnSelectionChange() {
  QListWidgetItem* item = m_pList->currentItem();
  if (!item) return;
  const ParsedEntry entry = ParseEntry(S(item->text()));
  if (entry.names.empty() && S(item->text()).find('#') == std::string::npos) return;
  ShowNames(entry.names, m_settings);
  m_pName4->setText(Q(m_settings.groupName));
  m_pName3->setText(Q(m_settings.bookName));
  m_pName2->setText(Q(m_settings.sheetName));
}

void CExcelTableDlg::OnModifyMode(int radio) {
  // 1167 gives 2, 1168 gives 1 and 1169 gives 0.
  m_nModifyMode = 1169 - radio;
  const bool none = radio == 1167;
  // 1418 is the list and not a button, so button() returns null for it and the list is switched
  // separately. While a modification is open, the list and the buttons that change or build
  // entries stay disabled, which keeps the entry being renamed the current one.
  for (int id : {1418, 1419, 1420, 1421, 1422, 1423, 1424, 1425})
    if (QPushButton* b = button(id)) b->setEnabled(none);
  m_pList->setEnabled(none);
  if (QPushButton* b = button(1426)) b->setEnabled(!none);
  for (QLineEdit* e : {m_pName4, m_pName3, m_pName2}) e->setEnabled(radio == 1168);
  for (QLineEdit* e : {m_pAxisZ2, m_pAxisZ, m_pAxisY, m_pAxisX, m_pLabelRows, m_pLabelColumns})
    e->setEnabled(radio == 1169);
  m_pFirstRow->setEnabled(radio == 1169);
}

// Takes the fields over, rewrites the names inside the current entry in mode 1 and returns to the
// mode without changes. A wrong label count leaves the mode and the typed text in place for
// correction.
bool CExcelTableDlg::OnSaveChanges() {
  if (!TakeControls()) return false;
  if (m_nModifyMode == 1) {
    if (QListWidgetItem* item = m_pList->currentItem()) {
      std::string entry = S(item->text());
      // An empty group name gives the two-part form Sales.May, a group name My4D the three-part
      // form My4D.Sales.May.
      const std::string names = m_settings.groupName.empty()
                                    ? m_settings.bookName + "." + m_settings.sheetName
                                    : m_settings.groupName + "." + m_settings.bookName + "." + m_settings.sheetName;
      // RenameEntry works on a copy of the text, and the item changes only when it succeeds.
      if (RenameEntry(entry, names)) item->setText(Q(entry));
    }
  }
  m_pModes->button(1167)->setChecked(true);
  OnModifyMode(1167);
  return true;
}

// ---------------------------------------------------------------- building

bool CExcelTableDlg::RunChecks() {
  const EntryCheck check = CheckEntries(Entries(), m_settings);
  // A message id of zero means that the entries passed.
  if (!check.message) return true;
  // The dialog steps aside for the message and comes back only if it was visible before, so a call
  // on a hidden dialog does not bring it up.
  const bool wasVisible = isVisible();
  hide();
  ShowMessageBox(Q(EntryCheckText(check, S(Str(check.message)))), kIconExclamation);
  if (wasVisible) show();
  return false;
}

// Returns an empty string when the list is empty, a check fails or no text results; the list is
// tested first so that an empty one raises no message.
QString CExcelTableDlg::OnWriteProgram() {
  if (m_pList->count() == 0 || !RunChecks()) return QString();
  const QString text = Q(LoadProgramText(Entries(), m_settings));
  if (text.isEmpty()) return text;
  if (writeProgram) {
    writeProgram(text);
    return text;
  }
  CDocManager* documents = Workbench().Documents();
  auto* doc = documents ? qobject_cast<CWordPadDoc*>(documents->OpenNewDocument(kSlotProgram)) : nullptr;
  // The casts yield null for a missing document or a view of another type, and then nothing is
  // inserted.
  if (auto* view = doc ? dynamic_cast<CWordPadView*>(doc->GetFirstView()) : nullptr) {
    view->SetWordWrap(1);
    view->WrapChanged();
    view->ReplaceSel(text, false);
  }
  if (QWidget* main = Workbench().MainWindow()) main->raise();
  return text;
}

// Loads the entries into a fresh environment and hands that to a result window. The order matters:
// the old environment is released first, the tables are loaded while the new one is still owned
// here, and the variable lists are filled after the log has adopted it.
bool CExcelTableDlg::OnBuildNow() {
  if (m_pList->count() == 0 || !RunChecks()) return false;
  IRunResults* results = RunResults();
  IRunLog* log = results ? results->LastActivatedRunLog() : nullptr;
  // The result window activated last is reused; a new one is opened only when there is none.
  if (!log && results) log = results->OpenNewRunLog();
  if (!log) return false;
  WaitCursor wait;
  log->ClearResults();
  // The tables of the last build (or the last run) make room for these.
  log->ReleaseEnvironment();
  std::unique_ptr<CEnvironment> environment =
      CEnvironment::CEnvironmentSilent(Workbench().ProjectData(), "", log->OutputView(), 0);
  const bool wasVisible = isVisible();
  hide();
  const int loaded = LoadTableEntries(*environment->m_pHouse, Entries(), m_settings);
  // Ownership passes to the log here and the local pointer is null afterwards, so the house has to
  // be filled before this step.
  log->AdoptEnvironment(std::move(environment));
  log->FillVariableLists();
  // The result window shows its tables.
  if (QWidget* window = log->Window()) {
    // The window may be the tab widget itself or contain it, and the tab is found by its caption,
    // so no fixed index is assumed.
    auto* tabs = qobject_cast<QTabWidget*>(window);
    if (!tabs) tabs = window->findChild<QTabWidget*>();
    if (tabs)
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).compare(Str(kTablesTab), Qt::CaseInsensitive) == 0) tabs->setCurrentIndex(i);
  }
  if (QWidget* main = Workbench().MainWindow()) main->raise();
  if (wasVisible) show();
  // The environment has been adopted even when nothing was loaded; the result alone tells the
  // caller about it.
  return loaded > 0;
}
