/*
 * Turns the selection made in a table dialog into named matrices and stores them as variables in a
 * symbol house of the dialog's own. TakeSelection receives the axes, the typed texts join them in
 * m_selection, and the names are rebuilt from that. OnRegister lets the table dialog show its
 * data, takes over the matrices this leaves there and inserts them one by one. The page around the
 * dialog adds a result list, a grid and a chart; the registering and registered callbacks empty
 * the list before the insertions and refill it afterwards. SelectorGone cuts the link to the table
 * dialog.
 */
#include "windows/data/CDataWindowDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "app/shell/Progress.h"
#include "app/shell/Workbench.h"
#include "datafile/InsertVariables.h"
#include "lang/LanguageScanner.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"

namespace {

constexpr int kAppendedTitle = 5290;  // "追加文字   分界符号     轴名和选择的总数"
constexpr int kNamesTitle = 5291;     // "变量名 "
constexpr int kGridId = 99003;
constexpr int kChartId = 99004;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Names that are not registered because no program could write them.
QString RefusedNamesText(const std::vector<std::string>& names) {
  QString text = QString::fromUtf8(
      "以下名称没有登录: 程序中的变量名以字母、\"_\"或汉字开头, 只含字母、数字、\"_\"、\"$\"和汉字。"
      "请改变追加文字或分界符号。\n");
  for (const std::string& name : names) text += "\n" + Q(name);
  return text;
}

void SayClosed() { ShowMessageBox("Data Window has been closed!", kIconExclamation); }

}  // namespace

CDataWindowDlg::CDataWindowDlg(QWidget* parent) : QWidget(parent), m_pHouse(std::make_unique<CSymbolHouse>()) {
  setObjectName("CDataWindowDlg");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* axes = new QGroupBox(Str(kAppendedTitle), this);
  auto* grid = new QGridLayout(axes);
  auto make = [axes](int id, bool readOnly) {
    auto* edit = new QLineEdit(axes);
    edit->setObjectName(QString("edit%1").arg(id));
    edit->setReadOnly(readOnly);
    return edit;
  };
  // Rows 0 to 3 stand for the four axes and row 4 for the names built from them, which has no
  // separator. The object names carry the ids that edit() searches for: row 2 gives edit1153,
  // edit1158 and edit1163.
  for (int row = 0; row < 5; ++row) {
    m_pAppend[static_cast<std::size_t>(row)] = make(1151 + row, row == 1);
    m_pAppend[static_cast<std::size_t>(row)]->setMaximumWidth(60);
    grid->addWidget(m_pAppend[static_cast<std::size_t>(row)], row, 0);
    if (row < 4) {
      QLineEdit* separator = make(1156 + row, row == 1);
      separator->setMaxLength(1);
      separator->setMaximumWidth(40);
      m_pSeparator[static_cast<std::size_t>(row)] = separator;
      grid->addWidget(separator, row, 1);
    }
    m_pAxisText[static_cast<std::size_t>(row)] = make(1161 + row, true);
    grid->addWidget(m_pAxisText[static_cast<std::size_t>(row)], row, 2);
  }
  const char* const axisNames[] = {"列", "行", "表", "册", ""};
  for (int row = 0; row < 5; ++row)
    m_pAppend[static_cast<std::size_t>(row)]->setAccessibleName(QString::fromUtf8("追加文字") +
                                                                QString::fromUtf8(axisNames[row]));
  grid->setColumnStretch(2, 1);
  layout->addWidget(axes);
  auto* names = new QGroupBox(Str(kNamesTitle), this);
  auto* namesLayout = new QVBoxLayout(names);
  m_listNames = new QListWidget(names);
  m_listNames->setObjectName("list1136");
  m_listNames->setAccessibleName(Str(kNamesTitle).trimmed());
  namesLayout->addWidget(m_listNames);
  layout->addWidget(names, 1);
  auto* buttons = new QHBoxLayout;
  // The numbers go into the object names, and button() subtracts 3 to index m_pButtons, so this
  // order has to match both that lookup and the connections below.
  const std::pair<int, const char*> texts[] = {{3, "预查..."}, {4, "显示数据"}, {5, "登录"}};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(texts[i].second), this);
    b->setObjectName(QString("button%1").arg(texts[i].first));
    m_pButtons[static_cast<std::size_t>(i)] = b;
    buttons->addWidget(b);
  }
  connect(m_pButtons[0], &QPushButton::clicked, this, [this] { OnPreview(); });
  connect(m_pButtons[1], &QPushButton::clicked, this, [this] { OnShowData(); });
  connect(m_pButtons[2], &QPushButton::clicked, this, [this] { OnRegister(); });
  layout->addLayout(buttons);
  UpdateSelectionCounts();
}

CDataWindowDlg::~CDataWindowDlg() = default;

QLineEdit* CDataWindowDlg::edit(int id) const { return findChild<QLineEdit*>(QString("edit%1").arg(id)); }

QPushButton* CDataWindowDlg::button(int id) const {
  return id >= 3 && id <= 5 ? m_pButtons[static_cast<std::size_t>(id - 3)] : nullptr;
}

void CDataWindowDlg::TakeFields() {
  for (std::size_t i = 0; i < 5; ++i) m_selection.appended[i] = m_pAppend[i]->text().toStdString();
  for (std::size_t i = 0; i < 4; ++i) m_selection.separator[i] = m_pSeparator[i]->text().toStdString();
}

// UpdateSelectionCounts calls this near its end, so typed text that TakeFields has not stored yet
// would be overwritten by the older values in m_selection.
void CDataWindowDlg::PutFields() {
  for (std::size_t i = 0; i < 5; ++i) m_pAppend[i]->setText(Q(m_selection.appended[i]));
  for (std::size_t i = 0; i < 4; ++i) m_pSeparator[i]->setText(Q(m_selection.separator[i]));
}

void CDataWindowDlg::TakeSelection(CLeftTableDlg* selector, const std::vector<VariableGenerationPage::Axis>& axes) {
  // Texts typed since the last button count for the new names.
  TakeFields();
  m_pTableDlg = selector;
  for (std::size_t a = 0; a < 4; ++a) {
    GenerationAxis& axis = m_selection.axes[a];
    axis = GenerationAxis{};
    if (a >= axes.size()) continue;  // an axis the table lacks
    axis.name = axes[a].name.toStdString();
    axis.items = axes[a].items;
    axis.flags = axes[a].flags;
    // Flags and items have to be of one length, and an item without a flag counts as not selected.
    // Five items with the flags 1, 0, 1 get 1, 0, 1, 0, 0.
    axis.flags.resize(axis.items.size(), 0);
    // An axis without a selected item counts with all its items.
    if (axis.SelectedCount() == 0) axis.flags.assign(axis.items.size(), 1);
  }
  UpdateSelectionCounts();
}

void CDataWindowDlg::UpdateSelectionCounts() {
  for (int a = 0; a < 4; ++a) {
    const GenerationAxis& axis = m_selection.axes[static_cast<std::size_t>(a)];
    const int n = axis.SelectedCount();
    // An axis without selected items takes no appended text (the rows'
    // text never enters a name).
    if (a != 1) m_pAppend[static_cast<std::size_t>(a)]->setEnabled(n > 0);
    m_pAxisText[static_cast<std::size_t>(a)]->setText(Q(AxisSummary(a, axis)));
    m_pAxisText[static_cast<std::size_t>(a)]->setCursorPosition(0);
  }
  PutFields();
  RefreshNames();
}

void CDataWindowDlg::RefreshNames() {
  m_listNames->clear();
  for (const std::string& name : GenerationNames(m_selection)) m_listNames->addItem(Q(name));
  // Axis 1 is the rows: their selected count goes into the summary beside the number of names,
  // which is read from the list just filled.
  m_pAxisText[4]->setText(Q(NamesSummary(m_listNames->count(), m_selection.axes[1].SelectedCount())));
  // The counts lead the texts: they show from their start.
  m_pAxisText[4]->setCursorPosition(0);
}

std::vector<std::string> CDataWindowDlg::Names() const {
  std::vector<std::string> names;
  for (int i = 0; i < m_listNames->count(); ++i) names.push_back(m_listNames->item(i)->text().toStdString());
  return names;
}

// The typed texts are stored first because the names are built from m_selection, not from the
// edits. Returns false, after a message, when the table window is gone.
bool CDataWindowDlg::OnPreview() {
  WaitCursor wait;
  if (!m_pTableDlg) {
    SayClosed();
    return false;
  }
  TakeFields();
  // A new hand-over recounts and rebuilds the names.
  m_pTableDlg->OnGenerateVariables();
  RefreshNames();
  return true;
}

// A calculation error becomes a plain false here, as an exception must not pass through the
// button's signal into Qt.
bool CDataWindowDlg::OnShowData() {
  WaitCursor wait;
  if (!m_pTableDlg) {
    SayClosed();
    return false;
  }
  TakeFields();
  try {
    m_pTableDlg->ShowTableData(0);
  } catch (const CalcError&) {
    return false;
  }
  return true;
}

// Gives -1 when the table window is gone, 0 when showing its data fails, otherwise the number of
// insertions that returned a holder. The data are shown first because the matrices are taken from
// the table dialog afterwards.
int CDataWindowDlg::OnRegister() {
  WaitCursor wait;
  // The insertions poll the progress dialog (its 取消 ends them) and tell
  // each name in the status bar; both end with the registration, whichever
  // way it ends.
  struct ProgressCloser {
    ~ProgressCloser() {
      if (IProgress* progress = Workbench().Progress()) progress->CloseProgressDialog();
      Workbench().SetStatusText(QString());
    }
  } closeProgress;
  if (!m_pTableDlg) {
    SayClosed();
    return -1;
  }
  TakeFields();
  try {
    m_pTableDlg->ShowTableData(0);
  } catch (const CalcError&) {
    return 0;
  }
  // SelectorGone may have cleared the pointer during the call above, so it is tested again before
  // the matrices are reached through it.
  if (!m_pTableDlg) return 0;
  if (registering) registering();
  // The matrices now belong to this method, which frees those it does not hand on. A moved-from
  // vector has no promised content, so the source is cleared as well.
  std::vector<std::unique_ptr<Matrix>> matrices = std::move(m_pTableDlg->m_createdMatrices);
  m_pTableDlg->m_createdMatrices.clear();
  SameNameFlags flags;
  int count = 0;
  std::vector<std::string> refused;
  // A CalcError ends the loop but undoes nothing: matrices inserted before it stay in the house
  // and in the count. The steps after the catch still run, so the list is refilled and the refused
  // names are told.
  try {
    for (std::size_t i = 0; i < matrices.size(); ++i) {
      std::unique_ptr<Matrix>& matrix = matrices[i];
      // The name is the first field of the first column text in the labels, without surrounding
      // white space; a matrix without labels counts as nameless.
      const std::vector<std::string>* texts = matrix->labels() ? &matrix->labels()->m_ColumnTexts : nullptr;
      const std::string name = texts ? TrimWhiteSpace(GetArrayField(*texts, 0, 0)) : std::string();
      if (name.empty()) {
        // The number of the matrix whose name is missing, counted from 1.
        RaiseError("Variable name is blank for number %d", static_cast<int>(i) + 1);
        continue;
      }
      // A name no program could write is not registered; the refused
      // names are told together at the end.
      if (!IsNameText(name)) {
        refused.push_back(name);
        continue;
      }
      // InsertVariables gets a raw pointer, so the unique_ptr gives the matrix up first; otherwise
      // the matrix would be freed at the end of this method while the house may hold it.
      void* value = matrix.release();
      CVariable* holder = nullptr;
      const int goOn = InsertVariables(*m_pHouse, DataSource{}, 0, flags, name, value, tok::MATRIX_NAME, &holder);
      // Counted before the stop is looked at, so a matrix stored by the last insertion is
      // included.
      if (holder) ++count;
      if (!goOn) break;
    }
  } catch (const CalcError&) {
  }
  if (registered) registered();
  if (!refused.empty()) ShowMessageBox(RefusedNamesText(refused), kIconExclamation, this);
  return count;
}

// ---------------------------------------------------------------- the page

CVariableGenerationPage::CVariableGenerationPage(QWidget* parent) : QWidget(parent) {
  setObjectName("CVariableGenerationPage");
  setAccessibleName(Caption());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  m_pSplitter = splitter;
  auto* left = new QSplitter(Qt::Vertical, splitter);
  // The dialog takes the upper two thirds of the left column; in a window
  // too low for its edits it scrolls instead of squeezing them.
  auto* scroll = new QScrollArea(left);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  m_pDialog = new CDataWindowDlg(scroll);
  scroll->setWidget(m_pDialog);
  m_pList = new CLeftListCtrl(kListResultVariables, left);
  // These calls fix the order in the splitter, dialog 0 and list 1, which the stretch factors
  // below refer to by index.
  left->addWidget(scroll);
  left->addWidget(m_pList);
  left->setChildrenCollapsible(false);
  left->setStretchFactor(0, 2);
  left->setStretchFactor(1, 1);
  auto* right = new QSplitter(Qt::Vertical, splitter);
  m_pSheetForm = new CSheetForm(right);
  m_pGraphForm = new CGraphForm(right);
  right->addWidget(m_pSheetForm);
  right->addWidget(m_pGraphForm);
  m_pSheetForm->CreateChildControl(kGridId);
  m_pGraphForm->CreateChildControl(kChartId);
  // Makes the page's own chart the partner of its grid; the pointers are read after both
  // CreateChildControl calls, which have to come first.
  if (m_pSheetForm->m_pSheet) m_pSheetForm->m_pSheet->m_pGraph = m_pGraphForm->m_pGraph;
  splitter->addWidget(left);
  splitter->addWidget(right);
  // Both columns start half the page wide; the left one never becomes
  // narrower than the dialog, which scrolls only downwards.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  m_pDialog->setMinimumWidth(320);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The vertical scroll bar takes its width from the view, so it is added to the dialog's 320: a
  // bar of 17 pixels makes 337. Without it the bar could push the dialog's right edge out of
  // reach, as sideways scrolling is off.
  scroll->setMinimumWidth(m_pDialog->minimumWidth() + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  layout->addWidget(splitter);
  m_pSheetForm->LayoutControls();
  m_pGraphForm->LayoutControls();
  // The list lets go of the variables before a registration may replace
  // them, and lists the house anew after it.
  m_pDialog->registering = [this] { m_pList->DeleteAllItems(); };
  m_pDialog->registered = [this] { ListVariables(); };
}

// Child widgets are deleted by the base class after this body, so the list and the dialog with its
// house both still exist here.
CVariableGenerationPage::~CVariableGenerationPage() {
  // The list forgets its variables before the dialog's house deletes them.
  m_pList->DeleteAllItems();
}

void CVariableGenerationPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The halves are set once, at the first show with a real width, so later shows keep what the
  // user dragged. At width 0 the flag stays false and the next show tries again. A page 801 wide
  // splits into 400 and 401.
  if (m_bPlaced || width() <= 0) return;
  m_bPlaced = true;
  m_pSplitter->setSizes({width() / 2, width() - width() / 2});
}

QString CVariableGenerationPage::Caption() { return QString::fromUtf8("变量生成"); }

// Lists the house of the dialog, not the project's data; entries without a variable are skipped.
void CVariableGenerationPage::ListVariables() {
  m_pList->DeleteAllItems();
  for (const auto& [key, variable] : m_pDialog->m_pHouse->m_mapVariables)
    if (variable) m_pList->InsertVariableItem(variable);
}

void CVariableGenerationPage::TakeSelection(CLeftTableDlg* selector, int, const std::vector<Axis>& axes) {
  m_pDialog->TakeSelection(selector, axes);
}

std::vector<std::string> CVariableGenerationPage::VariableNames() const { return m_pDialog->Names(); }

QWidget* CVariableGenerationPage::Grid() { return m_pSheetForm->m_pSheet; }

QWidget* CVariableGenerationPage::Chart() { return m_pGraphForm->m_pGraph; }

// From here on the dialog's buttons report the closed window instead of calling into a table
// dialog that no longer exists.
void CVariableGenerationPage::SelectorGone() { m_pDialog->m_pTableDlg = nullptr; }
