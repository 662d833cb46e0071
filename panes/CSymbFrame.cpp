/*
 * Runs a floating browser that shows variables by name and evaluates typed expressions. Each
 * request to show names is reduced to a data kind from 0 to 2, that kind's symbol house and a text
 * of names; ShowNamedData resolves the text and fills the sheet, then the chart. An expression is
 * run as a one-line program whose result variable goes to the same data windows. Recent names live
 * in the list and are copied to the project by StoreRecentNames, while place and visibility are
 * kept in the options. The priority kind decides which name box is visible and is passed to the
 * workbench by command.
 */
#include "panes/CSymbFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include "app/bars/CToolBarComboBox.h"
#include "app/bars/CDataFormatBar.h"
#include "app/commands/CommandRouter.h"
#include "app/shell/ProjectDocument.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "host/HostTypes.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/DataWindows.h"
#include "panes/PaneCommands.h"
#include "panes/logic/RecentNames.h"
#include "panes/logic/VariableListTexts.h"
#include "services/UiEvaluation.h"

namespace {

constexpr int kTitle = 5996;
constexpr int kDataWord = 5218;
// Indexed by data kind, which is also the index of the name boxes and the offset added to
// kShowProject and kPriorityProject.
constexpr int kDataNames[3] = {62047, 62048, 62049};
constexpr int kOneExpressionOnly = 64063;
constexpr int kShowOutputBar = 10020;
constexpr int kPriorityProject = 33048;
constexpr int kShowTip = 64057;
constexpr int kEvaluateTip = 64056;

// The QPointer turns null when the frame is destroyed, so Instance() cannot return a dangling
// pointer.
QPointer<CSymbFrame>& Current() {
  static QPointer<CSymbFrame> frame;
  return frame;
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

QString DataName(int kind) { return kind >= 0 && kind <= 2 ? Str(kDataNames[kind]) : QString(); }

bool IsMatrix(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }

// The sheet a table name shows: the 2-D table itself, or the child of a
// 3-D or 4-D table with its number (the first sheet without one).
C2DTable* TableToShow(CVariable* v, int number) {
  if (!v || !v->HasValue()) return nullptr;
  try {
    switch (v->m_nKind) {
      case tok::C2DTABLE_NAME: return v->GetValueAs<C2DTable>();
      // A negative number means that the name carried none, and the table's first sheet is taken.
      case tok::C3DTABLE_NAME: return v->GetValueAs<C3DTable>()->GetChildByCode(number >= 0 ? number : kFirstSheetCode3D);
      case tok::C4DTABLE_NAME: return v->GetValueAs<C4DTable>()->GetChildByCode(number >= 0 ? number : kFirstSheetCode4D);
      default: return nullptr;
    }
  } catch (const CalcError&) {
    // An error while fetching the sheet counts as no sheet, which leads ShowNamedData to its "not
    // found" message.
    return nullptr;
  }
}

// Brings the output bar and its first tab (the messages) forward.
void ShowMessagesWindow() {
  QPlainTextEdit* edit = Workbench().OutputEdit(0);
  if (!edit) return;
  if (!edit->isVisible()) Workbench().SendCommand(kShowOutputBar);
  // Climbs from the edit to the nearest enclosing tab widget; if there is none, no tab is
  // switched.
  for (QWidget* w = edit->parentWidget(); w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      tabs->setCurrentWidget(edit);
      break;
    }
}

}  // namespace

CSymbFrame::CSymbFrame(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("variableBrowser");
  setWindowTitle(Str(kTitle));
  Current() = this;

  m_pExpression = new QLineEdit(this);
  m_pExpression->setObjectName("expressionBox");
  m_pEvaluate = new QToolButton(this);
  m_pEvaluate->setObjectName("evaluateButton");
  m_pEvaluate->setText("=");
  m_pEvaluate->setToolTip(Str(kEvaluateTip).trimmed());
  m_pShow = new QToolButton(this);
  m_pShow->setObjectName("showButton");
  m_pShow->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  m_pShow->setToolTip(Str(kShowTip));
  for (int k = 0; k < 3; ++k) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString("nameBox%1").arg(k));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(DataName(k));
    box->setVisible(k == 0);
    // Both the box and its line edit are watched: typed keys arrive at the line edit, the press
    // that opens the list at the box.
    box->installEventFilter(this);
    if (box->lineEdit()) box->lineEdit()->installEventFilter(this);
    m_pNames[k] = box;
  }
  m_pList = new CLeftListCtrl(kListRecent, this);
  // Tab leaves the list for the next control instead of stepping through its cells.
  m_pList->setTabKeyNavigation(false);

  m_pList->storeRecentNames = [this] { StoreRecentNames(); };
  m_pList->showNameBoxText = [this](const QString& text) { ShowNameBoxText(text); };
  m_pList->entryChosen = [this](const QString& text) { OnEntryChosen(text); };
  // The list's request goes through ShowData, which judges by the focus where the names come from;
  // the show button further down always reads the name box.
  m_pList->showPriorityData = [this] { ShowData(kShowProject + Workbench().PriorityData()); };
  m_pList->recentMenuCommand = [this](int id) { OnRecentMenu(id); };
  m_pList->recentDataAvailable = [this](int kind) { return HasData(kind); };
  // A priority picked in the list changes the browser first and is then sent on; kind 2, for
  // example, sends 33050.
  connect(m_pList, &CLeftListCtrl::priorityChanged, this, [this](int kind) {
    ApplyPriority(kind);
    Workbench().SendCommand(kPriorityProject + kind);
  });
  connect(m_pShow, &QToolButton::clicked, this,
          [this] { ShowDataFrom(kShowProject + Workbench().PriorityData(), true); });
  // Shared by the button and the Enter key; blank input does nothing.
  const auto evaluateTyped = [this] {
    if (!m_pExpression->text().trimmed().isEmpty()) EvaluateExpression(m_pExpression->text());
  };
  connect(m_pEvaluate, &QToolButton::clicked, this, evaluateTyped);
  connect(m_pExpression, &QLineEdit::returnPressed, this, evaluateTyped);

  const OptionRect& r = Workbench().Options().m_rectSymbFrame;
  // The stored rectangle is left, top, right, bottom. {100, 50, 180, 450} gives a width of 80,
  // raised to 120, and a height of 400.
  const int w = std::max(120, r[2] - r[0]), h = std::max(120, r[3] - r[1]);
  resize(w, h);
  // A corner of 0, 0 stands for "never placed"; handleCommand then chooses a place when it shows
  // the window.
  if (r[0] != 0 || r[1] != 0) move(r[0], r[1]);
  ApplyPriority(Workbench().PriorityData());
  // The destructor must take this registration back, or the router would keep a pointer to a dead
  // frame.
  CommandRouter::AddWorkbenchTarget(this);
}

CSymbFrame::~CSymbFrame() {
  CommandRouter::RemoveWorkbenchTarget(this);
  // Cleared only if it still points here, so a frame created later keeps its entry.
  if (Current() == this) Current() = nullptr;
}

CSymbFrame* CSymbFrame::Instance() { return Current().data(); }

CSymbolHouse* CSymbFrame::DataHouse(int kind) {
  // With an evaluation service all kinds are asked of it. Without one only kind 0, the project's
  // data, has a house, and callers must expect null for the others.
  if (CUiEvaluation* evaluation = Workbench().Evaluation()) return evaluation->GetDataSymbolHouse(kind, 0);
  return kind == 0 ? Workbench().ProjectData() : nullptr;
}

QComboBox* CSymbFrame::nameBox(int kind) const { return kind >= 0 && kind <= 2 ? m_pNames[kind] : nullptr; }

// ---------------------------------------------------------------- layout

void CSymbFrame::Layout() {
  // The expression row starts at 0, the name row at 26 and the list at 50. In a window 200 wide
  // the expression is 168 wide and its button starts at 170; the lower bounds keep sizes from
  // going negative.
  const int w = width(), h = height();
  m_pEvaluate->setGeometry(w - 30, 0, 30, 26);
  m_pExpression->setGeometry(0, 0, std::max(0, w - 32), 24);
  m_pShow->setGeometry(w - 30, 26, 30, 24);
  // All three boxes lie on the same spot, which works because ApplyPriority leaves at most one
  // visible.
  for (QComboBox* box : m_pNames) box->setGeometry(0, 26, std::max(0, w - 30), 24);
  m_pList->setGeometry(0, 50, w, std::max(0, h - 50));
  m_pList->setColumnWidth(0, std::max(20, w - 15));
}

void CSymbFrame::StoreGeometry() {
  // The constructor sizes and moves the window while it is hidden; that must not overwrite the
  // stored rectangle.
  if (!isVisible()) return;
  const QRect g = geometry();
  // The right edge is left plus width, not QRect::right(), which is one less. Left 100 and width
  // 300 store 400, and the constructor gets 300 back.
  Workbench().Options().m_rectSymbFrame = {{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}};
}

void CSymbFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
  StoreGeometry();
}

void CSymbFrame::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  StoreGeometry();
}

void CSymbFrame::closeEvent(QCloseEvent* event) {
  // Closing only hides the browser; it is there again with its command.
  event->ignore();
  hide();
  // Closing bypasses the toggle command, so the option has to be updated here as well.
  Workbench().Options().m_bSymbFrameVisible = 0;
}

// ---------------------------------------------------------------- commands

bool CSymbFrame::updateCommand(int id, CommandState& state) {
  // False tells the caller that the command is not this window's.
  if (id != kToggle) return false;
  state.checkable = true;
  state.checked = isVisible();
  return true;
}

bool CSymbFrame::handleCommand(int id) {
  if (id != kToggle) return false;
  if (isVisible()) {
    hide();
    Workbench().Options().m_bSymbFrameVisible = 0;
  } else {
    // Never placed yet (the stored place is the screen's corner): beside
    // the main window's right edge rather than over its menu bar.
    const OptionRect& r = Workbench().Options().m_rectSymbFrame;
    if (QWidget* main = Workbench().MainWindow(); main && r[0] == 0 && r[1] == 0) {
      const QRect g = main->frameGeometry();
      // With a main window from 0 to 1279 and a browser 300 wide, the left edge is 1279 - 300 - 20
      // = 959. The maximum keeps a wide browser from starting left of the main window.
      move(std::max(g.left(), g.right() - width() - 20), g.top() + 80);
    }
    show();
    raise();
    Workbench().Options().m_bSymbFrameVisible = 1;
  }
  return true;
}

void CSymbFrame::OnRecentMenu(int id) {
  if (id >= kShowProject && id <= kShowProject + 2) {
    ShowData(id);
  } else if (id == pane_cmd::kDeleteRecent) {
    m_pList->DeleteSelectedItems();
    // The project holds its own copy of the names, which has to follow the deletion.
    StoreRecentNames();
  } else if (id == pane_cmd::kGoToDefinition) {
    Workbench().SendCommand(id);
  }
}

bool CSymbFrame::HasData(int kind) const {
  CSymbolHouse* house = DataHouse(kind);
  // A house without variables counts as no data.
  return house && !house->m_mapVariables.empty();
}

// ---------------------------------------------------------------- recent names

void CSymbFrame::StoreRecentNames() {
  // Stops a nested call, should the list ask for storing while rows are being removed below.
  if (m_bStoring) return;
  m_bStoring = true;
  VariableListModel& model = m_pList->model();
  // New entries go in at the top, so the surplus is cut from the end: with a limit of 20 and 23
  // rows the last three go. A negative limit counts as 0 and empties the list.
  const int max = std::max(0, Workbench().Options().m_iRecentSymbNum);
  while (model.TextRowCount() > max) model.RemoveRowAt(model.TextRowCount() - 1);
  if (ProjectDocument* project = Workbench().Project()) project->m_arrRecentNames = m_pList->RecentTexts();
  m_bStoring = false;
}

void CSymbFrame::LoadRecentNames() {
  VariableListModel& model = m_pList->model();
  model.Clear();
  if (ProjectDocument* project = Workbench().Project())
    for (const QString& text : project->m_arrRecentNames) model.AppendText(text);
  // FillNames compares only the house's address and its count. Forgetting the addresses makes each
  // box read its names again, even if a new house happens to match both.
  for (const CSymbolHouse*& filled : m_pFilledHouse) filled = nullptr;
}

// Passes the text on to the recent names box of the data format bar; without a main window, bar or
// box nothing happens.
void CSymbFrame::ShowNameBoxText(const QString& text) {
  QWidget* main = Workbench().MainWindow();
  if (auto* bar = main ? main->findChild<CDataFormatBar*>() : nullptr)
    if (CToolBarComboBox* box = bar->recentNamesBox()) box->SetCurrentText(text, true);
}

void CSymbFrame::OnEntryChosen(const QString& text) {
  // Entries with " = ?" were made by EvaluateExpression. "a+b = ?" puts "a+b" back into the
  // expression box without evaluating it.
  if (text.contains(" = ?")) {
    QString expression = text;
    expression.remove(" = ?");
    m_pExpression->setText(expression);
    return;
  }
  if (QComboBox* box = nameBox(Workbench().PriorityData())) box->setEditText(text);
}

// Changes the browser only; callers that want the workbench to know send the priority command
// themselves.
void CSymbFrame::ApplyPriority(int kind) {
  for (int k = 0; k < 3; ++k) m_pNames[k]->setVisible(k == kind);
  m_pList->SetPriorityData(kind);
}

// Lists scalars, matrices, parameter matrices and 2-D tables. Names of 3-D and 4-D tables are not
// offered, though ShowNamedData takes them when typed.
QStringList CSymbFrame::BoxNames(CSymbolHouse* house) {
  QStringList names;
  if (!house) return names;
  for (const auto& [key, v] : house->m_mapVariables) {
    if (!v) continue;
    const int kind = v->m_nKind;
    if (kind == tok::SCALAR_NAME || kind == tok::MATRIX_NAME || kind == tok::C2DTABLE_NAME ||
        kind == tok::PARAM_MATRIX_NAME)
      names << Q(v->GetName());
  }
  names.sort();
  return names;
}

void CSymbFrame::FillNames(int kind) {
  // The project's data, the current result window's or its first model's:
  // read again when the box drops down and the data set or its size changed.
  CSymbolHouse* house = DataHouse(kind);
  const std::size_t count = house ? house->m_mapVariables.size() : 0;
  // Without a house this test never holds, so the box is emptied each time rather than keeping
  // names of data that is gone.
  if (house == m_pFilledHouse[kind] && count == m_nFilledCount[kind] && house) return;
  WaitCursor wait;
  QComboBox* box = m_pNames[kind];
  // Clearing and refilling the combo changes its edit text, so what the user typed is saved here
  // and put back afterwards.
  const QString text = box->currentText();
  box->clear();
  box->addItems(BoxNames(house));
  box->setEditText(text);
  m_pFilledHouse[kind] = house;
  m_nFilledCount[kind] = count;
}

bool CSymbFrame::eventFilter(QObject* watched, QEvent* event) {
  for (int k = 0; k < 3; ++k) {
    QComboBox* box = m_pNames[k];
    if (watched != box && watched != box->lineEdit()) continue;
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        ShowDataFrom(kShowProject + k, true);
        // The key counts as handled, so the combo box does not act on Enter as well.
        return true;
      }
    }
    // The data set's names are read when the box is about to drop down.
    if (watched == box && event->type() == QEvent::MouseButtonPress) FillNames(k);
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- showing

bool CSymbFrame::ShowData(int command) {
  const int kind = command - kShowProject;
  if (kind < 0 || kind > 2) return false;
  QWidget* focus = QApplication::focusWidget();
  QComboBox* box = m_pNames[kind];
  // The names come from the box when the focus is on the show button, the box or its line edit;
  // otherwise the selected rows of the list are used.
  return ShowDataFrom(command, focus && (focus == m_pShow || focus == box || box->isAncestorOf(focus)));
}

bool CSymbFrame::ShowDataFrom(int command, bool fromBox) {
  const int kind = command - kShowProject;
  if (kind < 0 || kind > 2) return false;
  QComboBox* box = m_pNames[kind];
  QString names;
  if (fromBox) {
    names = box->currentText();
  } else {
    // Rows "x" and "y" give "x y "; ShowNamedData trims the last space.
    for (int row : m_pList->SelectedRows()) names += m_pList->model().TextAt(row) + " ";
  }
  return ShowNamedData(kind, DataHouse(kind), names, fromBox);
}

bool CSymbFrame::ShowNamedData(int kind, CSymbolHouse* house, const QString& names, bool fromNameBox) {
  if (!house) {
    ShowMessageBox("No " + DataName(kind) + " " + Str(kDataWord) + "\n" + names, kIconExclamation, this);
    return false;
  }
  QString text = names;
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  std::vector<CVariable*> matrices, scalars;
  C2DTable* table = nullptr;
  bool scalarFirst = false;
  // Unknown names are skipped, and the first name found decides what is shown. A table counts only
  // if nothing was picked before it, and it ends the loop either way. Scalars are collected only
  // until the first matrix.
  for (const NamedPick& pick : SplitBrowserNames(text.toStdString())) {
    CVariable* v = house->GetVariable(pick.name);
    if (!v) continue;
    const int k = v->m_nKind;
    if (IsMatrix(k)) {
      matrices.push_back(v);
    } else if (k == tok::SCALAR_NAME) {
      if (matrices.empty()) {
        if (scalars.empty()) scalarFirst = true;
        scalars.push_back(v);
      }
    } else if (k == tok::C2DTABLE_NAME || k == tok::C3DTABLE_NAME || k == tok::C4DTABLE_NAME) {
      if (matrices.empty() && scalars.empty()) table = TableToShow(v, pick.number);
      break;
    }
  }

  bool shown = false;
  DataWindows::Selection selection;
  if (table) {
    // A table without a matrix has no columns or rows to choose from.
    const int columns = table->m_pMatrix ? table->m_pMatrix->cols() : 0;
    const int rows = table->m_pMatrix ? table->m_pMatrix->rows() : 0;
    if (!ChosenTableItems(text.toStdString(), columns, rows, selection.columns, selection.rows)) {
      // A failed choice may leave the lists partly filled; clearing them gives sheet and chart the
      // same empty selection.
      selection.columns.clear();
      selection.rows.clear();
    }
  }
  if (table || !matrices.empty() || !scalars.empty()) {
    try {
      // The lock covers only the call that fills the sheet and has to be released on both ways
      // out, here and in the catch, or it would stay on after an error.
      m_pList->m_bHistoryLock = true;
      if (table)
        shown = DataWindows::ShowTableInSheet(*table, selection);
      else if (scalarFirst)
        shown = DataWindows::ShowScalarsInSheet(scalars);
      else
        shown = DataWindows::ShowVariablesInSheet(matrices, true, nullptr, 0);
      m_pList->m_bHistoryLock = false;
      // The chart follows only when the sheet has shown something.
      if (shown) {
        if (table)
          DataWindows::ShowTableInChart(*table, selection);
        else if (scalarFirst)
          DataWindows::ShowScalarsInChart(scalars);
        else
          DataWindows::ShowVariablesInChart(matrices, true);
      }
    } catch (const CalcError&) {
      // The error routine has said what went wrong.
      m_pList->m_bHistoryLock = false;
      return false;
    }
  }
  if (!shown) {
    ShowMessageBox(text + " not found at " + DataName(kind), kIconExclamation, this);
    return false;
  }
  if (fromNameBox) {
    // Typed variables enter the history one by one, while a table is entered as the typed text,
    // which keeps its choice of items. Names taken from the list are in it already and go to the
    // toolbar's box instead.
    const std::vector<CVariable*>& picks = scalarFirst ? scalars : matrices;
    if (!table && !picks.empty())
      m_pList->AddHistoryEntries(&picks);
    else
      m_pList->PutHistoryEntryFirst(text, -1, QString(), QString());
    StoreRecentNames();
  } else {
    ShowNameBoxText(text);
  }
  // The kind just shown becomes the priority in the workbench and in the browser.
  Workbench().SendCommand(kPriorityProject + kind);
  ApplyPriority(kind);
  return true;
}

bool CSymbFrame::EvaluateExpression(const QString& typed) {
  const std::string expression = BrowserExpression(typed.toStdString());
  CUiEvaluation* evaluation = Workbench().Evaluation();
  if (expression.empty() || !evaluation) {
    // A semicolon in input that cannot be evaluated earns a message; otherwise the refusal is
    // silent.
    if (typed.contains(';')) {
      Workbench().AppendOutput(0, Str(kOneExpressionOnly) + "\r\n");
      ShowMessagesWindow();
    }
    return false;
  }
  // The expression is assigned to a reserved result name, so "a+b" becomes that name followed by
  // "=a+b;" and its value can be fetched by name after the run.
  const std::string program = std::string(CUiEvaluation::kResultName) + "=" + expression + ";";
  // The order matters: the environment is run only if the program text was accepted, and asked for
  // only after the run.
  if (!evaluation->EvaluateProgramText(program, 1) || !evaluation->RunEvaluationEnvironment() ||
      !evaluation->Environment()) {
    ShowMessagesWindow();
    return false;
  }
  CSymbolHouse* house = evaluation->Environment()->m_pHouse.get();
  CVariable* v = house ? house->FindVariable(CUiEvaluation::kResultName) : nullptr;
  // The name is checked too, so a variable found under any other name is not taken for the result.
  if (!v || v->GetName() != CUiEvaluation::kResultName) {
    ShowMessagesWindow();
    return false;
  }
  bool shown = false;
  try {
    // The value takes the expression as its name before it is shown. If renaming gives null, v
    // stays the variable that was found.
    if (CVariable* renamed = house->RenameVariable(v, expression)) v = renamed;
    switch (v->m_nKind) {
      case tok::SCALAR_NAME:
        shown = DataWindows::ShowScalarsInSheet({v});
        if (shown) DataWindows::ShowScalarsInChart({v});
        break;
      // One call fills both sheet and graph for a table; the other kinds fill the chart only after
      // the sheet has succeeded.
      case tok::C2DTABLE_NAME: shown = DataWindows::ShowTableInSheetAndGraph(v); break;
      default:
        shown = DataWindows::ShowVariablesInSheet({v}, true, nullptr, 0);
        if (shown) DataWindows::ShowVariablesInChart({v}, true);
        break;
    }
  } catch (const CalcError&) {
    ShowMessagesWindow();
    return false;
  }
  // The entry that showing the value put first gives way to the
  // expression, marked as one.
  VariableListModel& model = m_pList->model();
  // After "a+b" the top row may read "a+b"; it is replaced by "a+b = ?", the form OnEntryChosen
  // recognises. A top row with another name stays.
  if (model.TextRowCount() > 0 && model.TextAt(0) == Q(v->GetName())) model.RemoveRowAt(0);
  m_pList->PutHistoryEntryFirst(Q(expression) + " = ?", -1, QString(), QString());
  StoreRecentNames();
  // The entry is kept even when nothing could be shown, so the expression can be picked again.
  return shown;
}
