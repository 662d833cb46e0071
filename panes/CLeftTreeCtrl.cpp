/*
 * Drives the project tree as a Qt view over a ProjectTreeModel, whose ProjectTree holds the nodes;
 * the methods translate between node ids, view indexes and calls on that tree. The constructor
 * gives the tree callbacks for document kinds, file listing, program outlines and result members,
 * then builds the root, so the tree can ask this widget for a file's children. Expansion travels
 * both ways, from the view into the tree and from the model's requests into the view. Releasing a
 * data file takes its variables out of the symbol house together with their nodes. Keys act on the
 * selected node unless a name is being edited.
 */
#include "panes/CLeftTreeCtrl.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/shell/ProjectDocument.h"
#include "app/shell/Workbench.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "host/Host.h"
#include "host/RegularFile.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/PaneKeys.h"
#include "panes/logic/OutlineScan.h"
#include "panes/logic/ResultIndex.h"
#include "panes/logic/VariableRename.h"
#include "util/DocumentKind.h"
#include "util/PathNames.h"

namespace {

constexpr int kDataCategoryText = 62031;
constexpr int kProgramCategoryText = 62032;
constexpr int kResultCategoryText = 62033;

std::string Std(const QString& s) { return s.toStdString(); }

// The root shows the project's path once it has one and its title until then; without a project
// the text is empty.
QString RootText() {
  ProjectDocument* project = Workbench().Project();
  if (!project) return QString();
  return project->GetPathName().isEmpty() ? project->GetProjectTitle() : project->GetPathName();
}

}  // namespace

CLeftTreeCtrl::CLeftTreeCtrl(QWidget* parent) : QTreeView(parent), m_pModel(new ProjectTreeModel(this)) {
  setObjectName("projectTree");
  setAccessibleName(Str(61498));
  setModel(m_pModel);
  setHeaderHidden(true);
  setUniformRowHeights(true);
  // No click or key opens an editor by itself; BeginRename calls edit() after the model has agreed
  // that the node can be renamed.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  // Move events must arrive with no button pressed, or hovering would go unnoticed.
  setMouseTracking(true);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  header()->setStretchLastSection(true);
  m_tipTimer.setSingleShot(true);
  connect(&m_tipTimer, &QTimer::timeout, this, &CLeftTreeCtrl::ShowHoverTip);
  connect(this, &QTreeView::expanded, this, &CLeftTreeCtrl::OnExpanded);
  connect(this, &QTreeView::collapsed, this, &CLeftTreeCtrl::OnCollapsed);
  // When this changes the view's state, the view emits expanded or collapsed, so the tree's own
  // flag follows through OnExpanded and OnCollapsed.
  connect(m_pModel, &ProjectTreeModel::expandRequested, this, [this](const QModelIndex& index, bool on) {
    if (index.isValid()) setExpanded(index, on);
  });
  connect(m_pModel, &ProjectTreeModel::selectRequested, this, [this](const QModelIndex& index) {
    if (index.isValid()) {
      setCurrentIndex(index);
      scrollTo(index);
    }
  });
  // The model hands an edited name back through this, and the result says whether the rename was
  // accepted.
  m_pModel->renameVariable = [this](TreeNodeId node, const QString& text) { return RenameVariableNode(node, text); };

  ProjectTree& t = tree();
  t.documentKind = [](const std::string& path) { return GetDocumentKind(path); };
  // List 1 is the data files' list, the number ReleaseFile also uses for them. Without a project
  // no file counts as listed.
  t.isFileListed = [](const std::string& path) {
    ProjectDocument* project = Workbench().Project();
    return project && project->FileList(1).contains(QString::fromStdString(path));
  };
  t.buildProgramOutline = [this](TreeNodeId node, const std::string& path) {
    ScanProgramFile(QString::fromStdString(path), node);
  };
  t.buildResultMembers = [this](TreeNodeId node, const std::string& path) {
    InsertResultMembers(QString::fromStdString(path), node);
  };
  // Comes last so that the root is built with the model, the signals and the callbacks already in
  // place.
  InitProjectTree();
}

// The model is a child object and outlives this body, so the observer is detached before the view
// is taken apart.
CLeftTreeCtrl::~CLeftTreeCtrl() {
  // The variables the nodes name stay with their house.
  tree().SetObserver(nullptr);
}

bool CLeftTreeCtrl::InitProjectTree() {
  tree().ResetProjectRoot(Std(RootText()), Std(Str(kDataCategoryText)), Std(Str(kProgramCategoryText)),
                          Std(Str(kResultCategoryText)));
  // Variables and node ids remembered from the old tree mean nothing after the reset.
  m_selectedVariables.clear();
  m_hoverNode = 0;
  if (auto* tabs = CLeftTabCtrl::LeftPane()) tabs->SelectTab(0);
  return true;
}

// A failed insertion is reported here but still returned as node 0, so callers have to test the
// result.
TreeNodeId CLeftTreeCtrl::InsertFileItem(const QString& path, int kind) {
  const TreeNodeId node = tree().InsertFileItem(Std(path), kind);
  if (!node) Host().MessageBox("Failed to insert " + Std(path) + " to tree list", kBoxOk, 0);
  return node;
}

TreeNodeId CLeftTreeCtrl::FindFileItem(const QString& name) const { return tree().FindFileItem(Std(name)); }

TreeNodeId CLeftTreeCtrl::InsertVariableItem(TreeNodeId file, CVariable* variable) {
  return tree().InsertVariableItem(file, variable);
}

void CLeftTreeCtrl::DeleteItemAndEmptyParents(TreeNodeId node) { tree().DeleteItemAndEmptyParents(node); }

// The node is looked up by the variable's address; a variable without a node changes nothing.
void CLeftTreeCtrl::DeleteVariableNode(const CVariable* variable) {
  if (const TreeNodeId node = tree().FindVariableNode(variable)) tree().DeleteItemAndEmptyParents(node);
}

void CLeftTreeCtrl::RefreshProjectTitles() {
  const std::string root = Std(RootText());
  const TreeNode* node = tree().Node(tree().Root());
  // An unchanged title leaves the tree untouched.
  if (node && node->text == root) return;
  tree().RefreshProjectTitles(root);
}

QString CLeftTreeCtrl::GetSelectedName() const { return QString::fromStdString(tree().SelectedName()); }

TreeNodeId CLeftTreeCtrl::SelectedNode() const { return m_pModel->NodeOf(currentIndex()); }

void CLeftTreeCtrl::SelectNode(TreeNodeId node) {
  const QModelIndex index = m_pModel->IndexOf(node);
  if (!index.isValid()) return;
  setCurrentIndex(index);
  scrollTo(index);
}

// The tree keeps its own expansion flag, which this and OnCollapsed hold in step with the view.
void CLeftTreeCtrl::OnExpanded(const QModelIndex& index) { tree().SetExpanded(m_pModel->NodeOf(index), true); }

void CLeftTreeCtrl::OnCollapsed(const QModelIndex& index) { tree().SetExpanded(m_pModel->NodeOf(index), false); }

// ---------------------------------------------------------------- release

void CLeftTreeCtrl::ReleaseFile(TreeNodeId file, const QString& path, bool removeFromProject) {
  WaitCursor wait;
  ProjectTree& t = tree();
  if (!t.Exists(file)) return;
  SelectNode(file);
  const int kind = t.GetItemKind(file);
  int list = 0;
  if (kind == kNodeDataFile) {
    list = 1;
    CSymbolHouse* house = Workbench().ProjectData();
    // Group by group, from the last variable, re-reading the tree after
    // each removal: a table's removal takes its node (and its children's)
    // along.
    while (t.Exists(file) && t.ChildCount(file) > 0) {
      const TreeNodeId group = t.ChildAt(file, t.ChildCount(file) - 1);
      while (t.Exists(group) && t.ChildCount(group) > 0) {
        const TreeNodeId node = t.ChildAt(group, t.ChildCount(group) - 1);
        CVariable* variable = t.Node(node)->variable;
        if (variable && house) house->RemoveVariable(variable, node);
        // RemoveVariable may already have deleted the node. If it has not, or there is no variable
        // or house, the node must go here, or the loop would meet the same last child forever.
        if (t.Exists(node)) t.DeleteNode(node);
      }
      if (t.Exists(group)) t.DeleteNode(group);
    }
  } else if (kind == kNodeProgramFile) {
    list = 2;
  } else if (kind == kNodeResultFile) {
    list = 3;
  } else {
    // Nodes that are not files end here, even with removeFromProject set.
    return;
  }
  // Up to here only a data file has lost anything, namely its variables; its node and its place in
  // the project stay.
  if (!removeFromProject) return;
  if (t.Exists(file)) t.DeleteNode(file);
  if (ProjectDocument* project = Workbench().Project()) {
    project->UpdateFileList(path, list, false);
    project->SetModifiedFlag(true);
  }
}

// ---------------------------------------------------------------- outlines and members

void CLeftTreeCtrl::RefreshFileChildren(TreeNodeId node, const QString& given, const std::vector<OutlineMark>& marks,
                                        long long caret) {
  // Painting is off while children are replaced. An early return added below would leave the view
  // frozen.
  setUpdatesEnabled(false);
  if (!node) {
    QString path = given;
    if (path.endsWith(".cbr", Qt::CaseInsensitive)) {
      // A result file's outline hangs on its summary node, so the path is rewritten to that node's
      // text: for "run.cbr" the last four characters go and the bracket part becomes
      // "[run\Summary.rtf]".
      const QString t = QFileInfo(path).fileName().chopped(4);
      path = Str(61515) + "[" + t + "\\Summary.rtf]";
    }
    node = FindFileItem(path);
  }
  // The leading :: reaches the free function; plain lookup would stop at this member of the same
  // name.
  if (node) ::RefreshFileChildren(tree(), node, marks, caret);
  setUpdatesEnabled(true);
}

void CLeftTreeCtrl::ScanProgramFile(const QString& path, TreeNodeId node) {
  // The file's kind and size are looked at before anything opens it.
  const QFileInfo info(path);
  if (!IsRegularFile(Std(path)) || info.size() > kMaxOutlineFileBytes) return;
  std::string text;
  if (!Host().ReadProgramText(Std(path), text)) return;
  // The earlier limit counts bytes on disk, this one the UTF-16 units of the converted text.
  if (QString::fromStdString(text).size() > kMaxOutlineTextChars) return;
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  // Cuts trailing white space: in "a;" plus a line end the last kept character is at 1, so erasing
  // starts at 2. Blank text gives npos and is emptied whole.
  text.erase(end == std::string::npos ? 0 : end + 1);
  RefreshFileChildren(node, path, ScanOutlineMarks(text), -1);
}

void CLeftTreeCtrl::InsertResultMembers(const QString& path, TreeNodeId node) {
  // A result index that cannot be read leaves the file without members.
  std::string bytes;
  FileRefusal refusal;
  if (!ReadDocumentFile(Std(path), DocumentFile::kResultIndex, bytes, refusal)) return;
  const ResultIndex index = ReadResultIndex(bytes);
  ResultMemberCaptions captions{Std(Str(61515)), Std(Str(61548)), Std(Str(61517)), Std(Str(61545)), Std(Str(61516)),
                                {Std(Str(63026)), Std(Str(63027)), Std(Str(63028)), Std(Str(63029))}};
  const QFileInfo info(path);
  const std::vector<ResultMember> members = ResultMembers(Std(info.fileName()), index, captions);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const TreeNodeId member = tree().AppendChild(node, members[i].text, members[i].image);
    if (i == 0) {
      // The summary carries the outline of the summary text.
      const QString folder = info.absolutePath() + "/" + info.fileName().chopped(4) + "/";
      // Both spellings matter where file names are case-sensitive. The capitalised one is taken
      // without a test, since ScanProgramFile itself turns away a path that is no regular file.
      const QString summary = QFileInfo::exists(folder + "summary.rtf") ? folder + "summary.rtf" : folder + "Summary.rtf";
      ScanProgramFile(summary, member);
    }
  }
}

// ---------------------------------------------------------------- rename

void CLeftTreeCtrl::BeginRename(TreeNodeId node) {
  // A node that cannot be renamed only beeps and leaves the selection where it was.
  const QModelIndex index = m_pModel->IndexOf(node);
  if (!index.isValid() || !m_pModel->IsRenameable(node)) {
    QApplication::beep();
    return;
  }
  setCurrentIndex(index);
  edit(index);
}

bool CLeftTreeCtrl::RenameVariableNode(TreeNodeId node, const QString& text) {
  const TreeNode* n = tree().Node(node);
  // A variable without an owner has no house to be renamed in, so the edit is refused.
  if (!n || !n->variable || !n->variable->m_pOwner) return false;
  return RenameHouseVariable(n->variable, Std(text), true) != 0;
}

void CLeftTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The base class closes the editor first; taking the focus afterwards lets the tree's own keys
  // work again.
  QTreeView::closeEditor(editor, hint);
  setFocus();
}

// ---------------------------------------------------------------- keys and mouse

// The pane's own keys while no name is being edited.
bool CLeftTreeCtrl::event(QEvent* event) {
  if (state() != QAbstractItemView::EditingState && TakePaneOwnKey(event)) return true;
  return QTreeView::event(event);
}

void CLeftTreeCtrl::keyPressEvent(QKeyEvent* event) {
  // While a name is edited, Delete, Enter and F2 must not act on the node.
  if (state() == QAbstractItemView::EditingState) {
    QTreeView::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_F2: {
      const TreeNodeId node = SelectedNode();
      const int kind = tree().GetItemKind(node);
      if (kind == tok::MATRIX_NAME || kind == tok::SCALAR_NAME) {
        BeginRename(node);
        event->accept();
        return;
      }
      QApplication::beep();
      break;
    }
    case Qt::Key_Delete:
      handleCommand(33054);
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter may open groups too, while a double-click passes false and leaves them to the base
      // class. If nothing opens, the key goes on to QTreeView.
      if (OpenSelectedItem(true)) {
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  QTreeView::keyPressEvent(event);
}

void CLeftTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // OpenSelectedItem works on the current node, so the node under the pointer has to become
  // current first.
  if (index.isValid()) setCurrentIndex(index);
  if (index.isValid() && OpenSelectedItem(false)) {
    event->accept();
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void CLeftTreeCtrl::mousePressEvent(QMouseEvent* event) {
  if (CSymbolHouse* house = Workbench().ProjectData()) {
    const TimePeriod& period = house->m_tpCommon;
    // A start year below 1 leaves the status pane alone; 1990 and 2020 give "T=[1990 To 2020]".
    if (period.startYear >= 1)
      Workbench().SetStatusPane1Text(QString("T=[%1 To %2]").arg(period.startYear).arg(period.endYear));
  }
  QTreeView::mousePressEvent(event);
}

void CLeftTreeCtrl::focusInEvent(QFocusEvent* event) {
  Workbench().SetLastFocusedView(this);
  QTreeView::focusInEvent(event);
}
