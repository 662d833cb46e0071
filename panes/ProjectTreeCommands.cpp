// What the user does with the nodes of the project tree: open and show by
// double-click or menu, copy and drag, rename and delete variables,
// release, reload and reopen files, open a file with the desktop's default
// program, and the context menus by node kind.
#include <QContextMenuEvent>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDrag>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include "app/commands/CommandRouter.h"
#include "app/shell/ProjectDocument.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/InfoTips.h"
#include "host/ProcessState.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/DataWindows.h"
#include "panes/PaneCommands.h"
#include "panes/PaneMenu.h"
#include "panes/logic/DefaultProgramRules.h"
#include "panes/logic/ResultIndex.h"
#include "panes/logic/VariableListTexts.h"
#include "util/DocumentKind.h"
#include "util/PathNames.h"

using namespace pane_cmd;

namespace {

constexpr int kTablesCaption = 61545;
constexpr int kReadError = 61531;
constexpr int kDeleteQuestion = 64032;

std::string Std(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Variable kinds only. Scalar and matrix group nodes are not included, so a caller that wants them
// must test for them as well.
bool IsShownKind(int kind) {
  return kind == tok::MATRIX_NAME || kind == tok::SCALAR_NAME || kind == tok::C4DTABLE_NAME ||
         kind == tok::C3DTABLE_NAME || kind == tok::C2DTABLE_NAME;
}

// The command id's distance from kReportFormatFirst is the key of the format. An id without a
// format gives null, the same value the plain show command passes.
const std::string* ReportFormat(int id) {
  const int n = id - kReportFormatFirst;
  auto& formats = Process().reportFormats;
  auto it = formats.find(n);
  return it != formats.end() ? &it->second : nullptr;
}

QString TabCaption(QTabWidget* tabs, int i) { return tabs && i < tabs->count() ? tabs->tabText(i) : QString(); }

}  // namespace

// ---------------------------------------------------------------- opening and showing

bool CLeftTreeCtrl::OpenSelectedItem(bool groupsToo) {
  // The result tells whether the node's kind was dealt with, not whether something appeared: a
  // table without a value or a file that fails to open still gives true. False means no selection,
  // a kind with no action here, or a matrix group when groupsToo is off.
  const TreeNodeId node = SelectedNode();
  if (!node) return false;
  const ProjectTree& t = tree();
  const TreeNode* n = t.Node(node);
  switch (t.GetItemKind(node)) {
    case tok::MATRIX_NAME:
      // The chart follows only when the sheet could be filled.
      if (ShowSelectionInSheet(false, nullptr)) ShowSelectionInGraph(node, false);
      return true;
    case kNodeMatrixGroup:
      if (!groupsToo) return false;
      if (ShowSelectionInSheet(false, nullptr)) ShowSelectionInGraph(node, false);
      return true;
    case tok::SCALAR_NAME:
    case kNodeScalarGroup:
      ShowSelectedScalars();
      return true;
    case tok::C4DTABLE_NAME:
    case tok::C3DTABLE_NAME:
      SelectTableTab();
      return true;
    case tok::C2DTABLE_NAME:
      if (n->variable && n->variable->HasValue()) DataWindows::ShowTableInSheetAndGraph(n->variable);
      return true;
    case kNodeProgramFile:
    case kNodeResultFile:
      OpenFileItem(node);
      return true;
    case kNodeResultMember: {
      // The member's parent is its result file, which has to be open before its pages can be
      // searched.
      if (!OpenFileItem(n->parent)) return true;
      // The result window's pages whose captions begin as the member's.
      const QString first = Q(n->text).left(1);
      QWidget* frame = Workbench().GetPane(10);
      auto* tabs = frame ? frame->findChild<QTabWidget*>() : nullptr;
      // The search goes on after a hit, so when several captions begin with the letter the last of
      // them stays in front. Case is ignored.
      if (tabs)
        for (int i = 0; i < tabs->count(); ++i)
          if (i != tabs->currentIndex() && tabs->tabText(i).startsWith(first, Qt::CaseInsensitive))
            tabs->setCurrentIndex(i);
      return true;
    }
    case kNodeProgramOutline1:
    case kNodeProgramOutline2:
    case kNodeResultOutline1:
    case kNodeResultOutline2: {
      // An outline mark may lie below another mark, so the climb goes on until it meets a file
      // node. The test for zero ends it when a node has no parent.
      TreeNodeId file = n->parent;
      while (file && t.GetItemKind(file) != kNodeProgramFile && t.GetItemKind(file) != kNodeResultFile)
        file = t.Node(file)->parent;
      // For outline nodes, data holds the character position of the mark in the file.
      if (QWidget* view = OpenFileItem(file)) ShowMarkPosition(n->data, view);
      return true;
    }
    default:
      return false;
  }
}

void CLeftTreeCtrl::SelectTableTab() {
  // The table page is looked for by its caption at position 1; if another page stands there,
  // position 2 is taken.
  if (CLeftTabCtrl* tabs = CLeftTabCtrl::LeftPane())
    tabs->SelectTab(tabs->Caption(1).compare(Str(kTablesCaption), Qt::CaseInsensitive) == 0 ? 1 : 2);
}

QWidget* CLeftTreeCtrl::OpenFileItem(TreeNodeId node) {
  const int kind = tree().GetItemKind(node);
  // Callers may pass a node of another kind and get null, as they do for an empty path or a failed
  // opening.
  if (kind != kNodeProgramFile && kind != kNodeResultFile) return nullptr;
  const QString path = Q(tree().AbsolutePathOf(node));
  if (path.isEmpty()) return nullptr;
  if (!Workbench().OpenFile(path)) return nullptr;
  // The view is found through the active child frame, so this relies on OpenFile having brought
  // the file's window to the front. For an MDI subwindow the view is the widget inside it.
  QWidget* frame = Workbench().ActiveChildFrame();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) return sub->widget();
  return frame;
}

void CLeftTreeCtrl::ShowMarkPosition(long long position, QWidget* view) {
  // A negative position stands for no place: the view then gets neither the caret nor the focus.
  if (position < 0 || !view) return;
  // A view that does not implement CaretPlacement is still given the focus, but nothing is moved
  // in it.
  if (auto* caret = dynamic_cast<CaretPlacement*>(view)) caret->showCharPosition(static_cast<int>(position));
  view->setFocus();
}

void CLeftTreeCtrl::ShowSelectedData(bool commonPeriod, const std::string* format) {
  // Takes the same routes as OpenSelectedItem but carries the period choice and the report format.
  // The format reaches the sheet of matrices only; scalars, tables and the chart are shown without
  // it. Result members and outline marks do nothing here.
  const TreeNodeId node = SelectedNode();
  const TreeNode* n = tree().Node(node);
  if (!n) return;
  switch (tree().GetItemKind(node)) {
    case tok::MATRIX_NAME:
    case kNodeMatrixGroup:
      if (ShowSelectionInSheet(commonPeriod, format)) ShowSelectionInGraph(node, commonPeriod);
      break;
    case tok::SCALAR_NAME:
    case kNodeScalarGroup:
      ShowSelectedScalars();
      break;
    case tok::C4DTABLE_NAME:
    case tok::C3DTABLE_NAME:
      SelectTableTab();
      break;
    case tok::C2DTABLE_NAME:
      if (n->variable && n->variable->HasValue()) DataWindows::ShowTableInSheetAndGraph(n->variable);
      break;
    case kNodeProgramFile:
    case kNodeResultFile:
      OpenFileItem(node);
      break;
    default:
      break;
  }
}

bool CLeftTreeCtrl::CollectSelectedVariables(TreeNodeId node) {
  // Node 0 means the current selection. True says that the node exists, not that variables were
  // found, so callers must also test the list for being empty. Without a node the former list
  // stays as it was.
  if (!node) node = SelectedNode();
  const TreeNode* n = tree().Node(node);
  if (!n) return false;
  m_selectedVariables.clear();
  // Tables are left out: the sheet and chart calls fed from this list get matrices, scalars and
  // parameter matrices.
  auto wanted = [](const CVariable* v) {
    return v && (v->m_nKind == tok::MATRIX_NAME || v->m_nKind == tok::SCALAR_NAME ||
                 v->m_nKind == tok::PARAM_MATRIX_NAME);
  };
  if (n->variable) {
    if (wanted(n->variable)) m_selectedVariables.push_back(n->variable);
    return true;
  }
  // Looks one level down. A group gives its own variables, but deeper descendants are not reached.
  for (TreeNodeId child : n->children)
    if (CVariable* v = tree().Node(child)->variable; wanted(v)) m_selectedVariables.push_back(v);
  return true;
}

bool CLeftTreeCtrl::ShowSelectionInSheet(bool commonPeriod, const std::string* format) {
  // An empty list counts as failure, which also keeps the callers from going on to the chart.
  if (!CollectSelectedVariables(0) || m_selectedVariables.empty()) return false;
  WaitCursor wait;
  return DataWindows::ShowVariablesInSheet(m_selectedVariables, commonPeriod, format, 0);
}

bool CLeftTreeCtrl::ShowSelectedScalars() {
  if (!CollectSelectedVariables(0) || m_selectedVariables.empty()) return false;
  return DataWindows::ShowScalarsInSheetAndGraph(m_selectedVariables);
}

void CLeftTreeCtrl::ShowSelectionInGraph(TreeNodeId node, bool commonPeriod) {
  // The chart pane is created if need be before the list is touched; without a pane there is
  // nothing to draw on.
  if (!Workbench().GetOrOpenPane(DataWindows::kChartPane)) return;
  if (!node) node = SelectedNode();
  const TreeNode* n = tree().Node(node);
  if (!n) return;
  // A single matrix replaces the list, and a group is collected anew, so the chart does not depend
  // on a sheet having been filled just before.
  if (n->variable) {
    if (IsMatrixKind(n->variable->m_nKind)) m_selectedVariables = {n->variable};
  } else {
    CollectSelectedVariables(node);
  }
  if (!m_selectedVariables.empty()) DataWindows::ShowVariablesInChart(m_selectedVariables, commonPeriod);
}

// ---------------------------------------------------------------- copy and drag

QString CLeftTreeCtrl::GetCopyData(TreeNodeId node, bool namesOnly) {
  // A null string means there is nothing to copy, and both callers test isNull for it: the
  // clipboard then keeps its contents and no drag begins.
  const int kind = tree().GetItemKind(node);
  if (kind != tok::SCALAR_NAME && kind != tok::MATRIX_NAME && kind != tok::C3DTABLE_NAME &&
      kind != tok::C2DTABLE_NAME)
    return QString();
  WaitCursor wait;
  // Copying also moves the selection to the node.
  SelectNode(node);
  CVariable* v = tree().Node(node)->variable;
  if (!v) return QString();
  if (namesOnly) return Q(v->GetName());
  // A scalar always counts as having data. A matrix needs a value, and a two-dimensional table
  // also needs the matrix inside its value. HasValue stands before GetValueAs so that an absent
  // value is not followed.
  const bool hasData = kind == tok::SCALAR_NAME || (IsMatrixKind(kind) && v->HasValue()) ||
                       (kind == tok::C2DTABLE_NAME && v->HasValue() && v->GetValueAs<C2DTable>()->m_pMatrix);
  // Without data the bare name is returned, with no line end; text with data below ends in a
  // newline.
  if (!hasData) return Q(v->GetName());
  // The text comes from the same builder as the information tips and follows their settings, with
  // forTip switched off.
  VariableTipRequest request;
  request.forTip = false;
  request.force = true;
  return Q(GetVariableTipText(v, request, InfoTips::Instance().Settings(), nullptr).text) + "\n";
}

void CLeftTreeCtrl::startDrag(Qt::DropActions) {
  const TreeNodeId node = SelectedNode();
  if (!node) return;
  m_bDragging = true;
  // Shift is read once as the drag starts and settles both the text and the drop action offered.
  const bool namesOnly = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  Workbench().SetStatusText(namesOnly ? "Dragging Variable Names ... (Release Shift key to get data also)"
                                      : "Dragging Data ... (Press Shift key to get variable names only)");
  const QString text = GetCopyData(node, namesOnly);
  if (!text.isNull()) {
    auto* data = new QMimeData;
    data->setText(text);
    // The drag object takes over the mime data, and Qt disposes of the drag itself when it is
    // finished, so neither is deleted here.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // This call returns when the drag has ended, so m_bDragging stays set for its whole length.
    drag->exec(namesOnly ? Qt::LinkAction : Qt::CopyAction);
  }
  m_bDragging = false;
}

// ---------------------------------------------------------------- delete, release, reload

void CLeftTreeCtrl::DeleteSelectedVariable() {
  const TreeNodeId node = SelectedNode();
  const TreeNode* n = tree().Node(node);
  // The variable is kept apart from its node, because the node is deleted before the variable is.
  CVariable* v = n ? n->variable : nullptr;
  if (!v) {
    setFocus();
    return;
  }
  // Tables are refused before the question is asked.
  if (IsTableKind(v->m_nKind)) {
    ShowMessageBox("Table can not be deleted.", kBoxOk, this);
    setFocus();
    return;
  }
  const QString question = Str(kDeleteQuestion);
  if (ShowMessageBox(question + "\n\n" + Q(v->GetName()) + "?", kBoxYesNo | kIconQuestion, this) != kAnswerYes)
    return;
  // The list and the tree let go of the variable first. Both work with its pointer, so it must
  // still exist while they remove their rows.
  if (CLeftListCtrl* list = CLeftListCtrl::ProjectList()) list->RemoveVariableItem(v);
  tree().DeleteItemAndEmptyParents(node);
  // A variable that belongs to a house is removed by that house; one without an owner is deleted
  // here.
  if (CSymbolHouse* house = v->m_pOwner)
    house->RemoveVariable(v, 0);
  else
    delete v;
  setFocus();
}

void CLeftTreeCtrl::ReleaseSelectedFile() {
  const TreeNodeId node = SelectedNode();
  // The path is shown in the question and then handed on with the node. Nothing is released unless
  // the answer is Yes.
  const QString path = Q(tree().AbsolutePathOf(node));
  if (ShowMessageBox(Str(62036) + "\n\n" + path, kBoxYesNo | kIconQuestion, this) == kAnswerYes)
    ReleaseFile(node, path, true);
}

void CLeftTreeCtrl::ReloadSelectedFile() {
  const TreeNodeId node = SelectedNode();
  const QString path = Q(tree().AbsolutePathOf(node));
  // Turns the node kind into the project's list number, the reverse of TreeKindOfList in the
  // installer: 1 for data, 2 for programs, 3 for results. Other kinds leave without a reload.
  int list = 0;
  switch (tree().GetItemKind(node)) {
    case kNodeDataFile: list = 1; break;
    case kNodeProgramFile: list = 2; break;
    case kNodeResultFile: list = 3; break;
    default: return;
  }
  if (ProjectDocument* project = Workbench().Project()) project->ReloadChangedFile(list, path);
}

void CLeftTreeCtrl::OpenOtherFile() {
  // The open command is sent for the kinds named here; for others the call ends silently.
  switch (tree().GetItemKind(SelectedNode())) {
    case kNodeDataCategory: case kNodeDataFile: case kNodeScalarGroup: case kNodeMatrixGroup:
    case tok::MATRIX_NAME: case tok::SCALAR_NAME: case tok::C4DTABLE_NAME: case tok::C3DTABLE_NAME:
    case tok::C2DTABLE_NAME: case kNodeProgramCategory: case kNodeProgramFile: case kNodeResultCategory:
    case kNodeResultFile:
      Workbench().SendCommand(kFileOpen);
      break;
    default:
      break;
  }
}

void CLeftTreeCtrl::OpenWithDefaultProgram() {
  const TreeNodeId node = SelectedNode();
  const TreeNode* n = tree().Node(node);
  if (!n) return;
  DefaultOpenRequest request;
  // A member's text is a path relative to its result file, the parent node. Files carry their own
  // absolute path.
  if (tree().GetItemKind(node) == kNodeResultMember) {
    const std::string cbr = tree().AbsolutePathOf(n->parent);
    request.path = MakeAbsolutePath(cbr, MemberRelativePath(n->text));
    // A member lies in the result's own folder beside its index.
    const QFileInfo info(Q(cbr));
    // Dropping the last four characters removes an ending such as .cbr: for /p/run1.cbr the member
    // is expected in /p/run1/. The ending must therefore be four characters long, dot included.
    request.confineFolder = Std(info.absolutePath() + "/" + info.fileName().chopped(4) + "/");
  } else {
    request.path = tree().AbsolutePathOf(node);
  }
  if (request.path.empty()) return;
  // Without a project the folder keeps its default value.
  if (ProjectDocument* project = Workbench().Project()) request.projectFolder = Std(project->ProjectFolder());
  const QString path = Q(request.path);
  // The verdict comes before the desktop is called. kOpen goes straight on, kAskFirst goes on
  // after a Yes, and the other three end with a message.
  switch (JudgeDefaultOpen(request)) {
    case DefaultOpenVerdict::kMissing:
      ShowMessageBox(Str(kReadError) + path, kIconExclamation, this);
      return;
    case DefaultOpenVerdict::kNotADocument:
    case DefaultOpenVerdict::kOutsideFolder:
      ShowMessageBox(cformat(Str(64037), qUtf8Printable(path)), kIconExclamation, this);
      return;
    case DefaultOpenVerdict::kAskFirst:
      if (ShowMessageBox(cformat(Str(64038), qUtf8Printable(path)), kBoxYesNo | kIconQuestion, this) != kAnswerYes)
        return;
      break;
    case DefaultOpenVerdict::kOpen:
      break;
  }
  // fromLocalFile is used rather than parsing the path as a URL, where characters such as # or ?
  // would have a meaning of their own.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    ShowMessageBox(Str(kReadError) + path, kIconExclamation, this);
    return;
  }
  // Reached only when the desktop accepted the file; a refusal has already returned above.
  if (ProjectDocument* project = Workbench().Project()) project->RememberFileTime(path, 1);
}

// ---------------------------------------------------------------- find

bool CLeftTreeCtrl::FindNext(const QString& text, bool matchCase, bool wholeWord) {
  // The tree has no search of its own: the variable list does the work, and without a list the
  // answer is false.
  CLeftListCtrl* list = CLeftListCtrl::ProjectList();
  if (!list) return false;
  return list->FindAndShow(text, matchCase, wholeWord);
}

// ---------------------------------------------------------------- commands

bool CLeftTreeCtrl::handleCommand(int id) {
  const TreeNodeId node = SelectedNode();
  // True means the command belongs to the tree, even if it had no effect on the selected node. The
  // methods called here mostly read the selection themselves, so the node must be selected before
  // the command is sent.
  switch (id) {
    case kShowData: ShowSelectedData(false, nullptr); return true;
    case kShowCommonData: ShowSelectedData(true, nullptr); return true;
    // The general report command passes no format; a particular one comes through the id range
    // handled under default.
    case kReportDisplay: ShowSelectedData(false, nullptr); return true;
    case kCopyData:
    case kCopyNames: {
      WaitCursor wait;
      const QString text = GetCopyData(node, id == kCopyNames);
      // A node that cannot be copied leaves the clipboard untouched.
      if (!text.isNull()) QGuiApplication::clipboard()->setText(text);
      return true;
    }
    case kRename: BeginRename(node); return true;
    case kDelete: DeleteSelectedVariable(); return true;
    case kRelease: ReleaseSelectedFile(); return true;
    case kReload: ReloadSelectedFile(); return true;
    case kOpenOtherFile: OpenOtherFile(); return true;
    case kOpenProject: Workbench().SendCommand(10087); return true;
    case kOpenWithDefault: OpenWithDefaultProgram(); return true;
    case kShowWindow: OpenSelectedItem(true); return true;
    case kFindAll:
    // These two are passed on to the workbench under the same id.
    case kGoToDefinition: Workbench().SendCommand(id); return true;
    case kDeleteListItems: {
      // A No still returns true, because the command has been dealt with.
      if (ShowMessageBox(Str(64033), kBoxYesNo | kIconInformation, this) != kAnswerYes) return true;
      CLeftListCtrl* list = CLeftListCtrl::ProjectList();
      // A result of exactly 1 gets the first message; another result, or a missing list, gets the
      // second.
      if (list && list->DeleteSelectedItems() == 1)
        ShowMessageBox(Str(64035), kBoxOk, this);
      else
        ShowMessageBox(Str(64036), kIconExclamation, this);
      return true;
    }
    default:
      // For example, kReportFormatFirst + 2 shows the data in the format stored under key 2.
      if (id >= kReportFormatFirst && id <= kReportFormatLast) {
        ShowSelectedData(false, ReportFormat(id));
        return true;
      }
      return false;
  }
}

bool CLeftTreeCtrl::updateCommand(int id, CommandState& state) {
  // With nothing selected the state comes from whatever kind GetItemKind gives for that node, so
  // no separate test is made here.
  const int kind = tree().GetItemKind(SelectedNode());
  switch (id) {
    case kCopyData:
      // The same three kinds for which ShowContextMenu turns on its copy row; keep the two in
      // step.
      state.enabled = kind == tok::MATRIX_NAME || kind == tok::SCALAR_NAME || kind == tok::C2DTABLE_NAME;
      return true;
    case kCopyNames:
      state.enabled = IsShownKind(kind);
      return true;
    case kRename:
    case kDelete:
      // Tables are excluded, in line with the refusal in DeleteSelectedVariable.
      state.enabled = kind == tok::MATRIX_NAME || kind == tok::SCALAR_NAME;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- context menu

void CLeftTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
  // In a scroll area this event comes from the viewport, so its position is already in the
  // coordinates that indexAt expects.
  ShowContextMenu(event->pos());
  event->accept();
}

void CLeftTreeCtrl::ShowContextMenu(const QPoint& viewportPos) {
  const QModelIndex index = indexAt(viewportPos);
  const QPoint global = viewport()->mapToGlobal(viewportPos);
  // Stays set while the menu runs. Each way out has to clear it, including the early return for
  // empty space.
  m_bMenuOpen = true;
  if (!index.isValid()) {
    // Empty space: the main window's file commands.
    std::vector<PaneMenuItem> file = {{kOpenProject, QString::fromUtf8("打开工程(&P)")},
                                      {kOpenOtherFile, QString::fromUtf8("打开其它数据文件(&O)")}};
    const int chosen = RunPaneMenu(file, global, this);
    // Sent straight to the workbench instead of through handleCommand, whose OpenOtherFile goes by
    // the kind of the selected node; here no node was hit.
    if (chosen == kOpenProject) Workbench().SendCommand(10087);
    if (chosen == kOpenOtherFile) Workbench().SendCommand(kFileOpen);
    m_bMenuOpen = false;
    return;
  }
  // The clicked node becomes the current one first, because handleCommand acts on the selection
  // and not on the click.
  setCurrentIndex(index);
  const TreeNodeId node = m_pModel->NodeOf(index);
  const int kind = tree().GetItemKind(node);
  const TreeNode* n = tree().Node(node);
  std::vector<PaneMenuItem> items;
  const QString open = QString::fromUtf8("用默认的程序打开(&E)");
  switch (kind) {
    case kNodeRoot:
      items = {{kOpenProject, QString::fromUtf8("打开工程(&P)")}};
      break;
    case kNodeDataCategory: case kNodeDataFile: case kNodeScalarGroup: case kNodeMatrixGroup: case kNodeOtherGroup:
    case tok::MATRIX_NAME: case tok::SCALAR_NAME: case tok::C4DTABLE_NAME: case tok::C3DTABLE_NAME:
    case tok::C2DTABLE_NAME: {
      // Rows start switched off where they depend on the node, and the tests below turn on those
      // that apply. An empty pair of braces has id 0 and becomes a separator.
      items = {{kOpenWithDefault, open, false},
               {},
               {kShowData, QString::fromUtf8("显示数据(&S)"), false},
               {kShowCommonData, QString::fromUtf8("显示共有时间段的数据(&C)"), false},
               {kReportDisplay, QString::fromUtf8("报表显示(&R)"), false},
               {},
               {kReload, QString::fromUtf8("再读(&L)"), false},
               {kRelease, QString::fromUtf8("释放(&R)"), false},
               {kOpenOtherFile, QString::fromUtf8("打开其它数据文件(&O)")},
               {},
               {kOpenProject, QString::fromUtf8("打开工程(&P)")},
               {},
               {kGoToDefinition, QString::fromUtf8("移动至定义行(&M)\tF12"), false},
               {},
               {kCopyData, QString::fromUtf8("数据的复制(&C)"), false},
               {kCopyNames, QString::fromUtf8("名字的复制(&N)"), false},
               {kRename, QString::fromUtf8("名字的更改(&G)\tF2"), false},
               {kDelete, QString::fromUtf8("删除(&X)\tDelete"), false},
               {},
               {kFindAll, QString::fromUtf8("全查(&D)...\tCtrl+Shift+F")}};
      auto enable = [&](int id) {
        // An id that is not in the menu is passed over.
        if (PaneMenuItem* item = FindMenuItem(items, id)) item->enabled = true;
      };
      if (IsShownKind(kind) || kind == kNodeScalarGroup || kind == kNodeMatrixGroup) enable(kShowData);
      // A common period needs at least two members to compare; with one child the row stays off.
      if (kind == kNodeMatrixGroup && tree().ChildCount(node) >= 2) enable(kShowCommonData);
      if (kind == tok::MATRIX_NAME || kind == tok::SCALAR_NAME || kind == tok::C2DTABLE_NAME) enable(kCopyData);
      // The pointer is tested because the variable's name goes into the menu text below.
      if (IsShownKind(kind) && n->variable) {
        enable(kCopyNames);
        enable(kGoToDefinition);
        // The name is put in front, so the part after the tab, which Qt shows as the shortcut,
        // stays at the end. A variable X gives X = ... followed by the usual text and F12.
        if (PaneMenuItem* item = FindMenuItem(items, kGoToDefinition))
          item->text = Q(n->variable->GetName()) + " = ..." + item->text;
      }
      if (kind == tok::MATRIX_NAME || kind == tok::SCALAR_NAME) {
        enable(kRename);
        enable(kDelete);
      } else {
        // Tables cannot be deleted; the item says so by being off.
        if (PaneMenuItem* item = FindMenuItem(items, kDelete)) item->enabled = false;
      }
      // Releasing, reloading and opening with the default program work on a whole file, so groups
      // and variables inside it do not get them.
      if (kind == kNodeDataFile) {
        enable(kRelease);
        enable(kReload);
        enable(kOpenWithDefault);
      }
      break;
    }
    case kNodeProgramCategory: case kNodeProgramFile:
    case kNodeResultCategory: case kNodeResultFile: {
      // Categories and files share one menu; reload and release are on for file nodes only, since
      // a category has no single file to act on.
      const bool program = kind == kNodeProgramCategory || kind == kNodeProgramFile;
      const bool file = kind == kNodeProgramFile || kind == kNodeResultFile;
      items = {{kOpenWithDefault, open, false},
               {},
               {kReload, QString::fromUtf8("再读(&L)"), file},
               {kRelease, QString::fromUtf8("释放(&R)"), file},
               {},
               {kOpenOtherFile, program ? QString::fromUtf8("打开其它程序文件(&O)") : QString::fromUtf8("打开其它结果文件(&O)")},
               {},
               {kOpenProject, QString::fromUtf8("打开工程(&P)")}};
      break;
    }
    case kNodeResultMember:
      // For a member, kShowWindow runs OpenSelectedItem, which opens the result file and turns to
      // the matching page.
      items = {{kOpenWithDefault, open}, {}, {kShowWindow, QString::fromUtf8("显示该窗口(&S)")}};
      break;
    case kNodeProgramOutline1: case kNodeProgramOutline2: case kNodeResultOutline1: case kNodeResultOutline2:
      // The same command on an outline mark opens its file and moves to the mark's position.
      items = {{kShowWindow, QString::fromUtf8("显示该书签的位置(&S)")}};
      break;
    // Other kinds leave the rows empty, and then no menu is shown.
    default:
      break;
  }
  if (!items.empty()) {
    const int chosen = RunPaneMenu(items, global, this);
    // An answer of 0 means the menu was closed without a choice. The menu flag is still set while
    // the command runs, along with the message boxes it may show.
    if (chosen) handleCommand(chosen);
  }
  m_bMenuOpen = false;
}
