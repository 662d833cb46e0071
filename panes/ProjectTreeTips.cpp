// Hovering over the project tree: the node's description goes to the
// status bar at once; after the tip delay a variable is shown in the
// information tip (its data, chart or definitions by the tip mode), a
// file or category by its summary.
#include <QApplication>
#include <QMouseEvent>

#include "app/shell/ProjectDocument.h"
#include "app/shell/Workbench.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/InfoTips.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/logic/ResultIndex.h"
#include "util/PathNames.h"
#include "util/TextCase.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Pointer movement in pixels, on either axis, that still counts as resting.
constexpr int kHoverSlack = 10;
}  // namespace

// Picks the text by node kind. *variable is cleared first, so a caller can tell a variable node by
// a non-null result. For a variable, summary takes precedence over the definition mode, and force
// is passed on with the full tip request.
QString CLeftTreeCtrl::GetItemTipText(TreeNodeId node, CVariable** variable, bool summary, bool force) {
  if (variable) *variable = nullptr;
  const TreeNode* n = tree().Node(node);
  if (!n) return {};
  ProjectDocument* project = Workbench().Project();
  const int kind = tree().GetItemKind(node);
  switch (kind) {
    case kNodeRoot:
      return project ? project->GetSummaryText(0) : QString();
    case kNodeDataCategory:
    case kNodeProgramCategory:
    case kNodeResultCategory:
      return project ? project->GetSummaryText(kind) : QString();
    case kNodeDataFile: {
      // Counts the nodes two levels below the file, not the groups directly under it.
      QString text = Q(tree().AbsolutePathOf(node)) + QString("\r\n[Total = %1]").arg(tree().GrandchildCount(node));
      // DisplayText starts with the node's own text, so cutting that length leaves the mark alone:
      // with "a.dat" the first 5 characters go, and trimmed() removes the two spaces before the
      // mark.
      if (n->state != FileState::kLoaded) text += "\r\n" + m_pModel->DisplayText(node).mid(Q(n->text).size()).trimmed();
      return text;
    }
    case kNodeProgramFile:
    case kNodeResultFile: {
      const std::string path = tree().AbsolutePathOf(node);
      // When the label already is the full path, an empty text avoids repeating it.
      return EqualIgnoringCase(path, n->text) ? QString() : Q(path);
    }
    case kNodeResultMember:
      return Q(MakeAbsolutePath(tree().AbsolutePathOf(n->parent), MemberRelativePath(n->text)));
    case kNodeScalarGroup:
    case kNodeMatrixGroup:
    case kNodeOtherGroup:
      return QString("Total = %1").arg(tree().ChildCount(node));
    case tok::MATRIX_NAME:
    case tok::SCALAR_NAME:
    case tok::C4DTABLE_NAME:
    case tok::C3DTABLE_NAME:
    case tok::C2DTABLE_NAME: {
      CVariable* v = n->variable;
      // Handed over before any text is made, so the caller gets the variable even if the text
      // turns out empty.
      if (variable) *variable = v;
      if (!v) return {};
      const TipSettings settings = InfoTips::Instance().Settings();
      if (summary) return Q(GetVariableSummary(v, settings));
      if (settings.tipDefine) return Workbench().DefinitionText(Q(v->GetName()));
      VariableTipRequest request;
      request.force = force;
      return Q(GetVariableTipText(v, request, settings, nullptr).text);
    }
    default:
      return {};
  }
}

void CLeftTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
  QTreeView::mouseMoveEvent(event);
  // Moves with a button held down belong to a drag or a selection and start no hover.
  if (event->buttons() == Qt::NoButton) HoverAt(event->position().toPoint(), event->globalPosition().toPoint());
}

void CLeftTreeCtrl::HoverAt(const QPoint& viewportPos, const QPoint& globalPos) {
  IWorkbench& bench = Workbench();
  if (bench.IsCalculationRunning() || m_bDragging) return;
  const TreeNodeId node = m_pModel->NodeOf(indexAt(viewportPos));
  if (!node) {
    bench.SetStatusText(QString());
    return;
  }
  const QPoint d = globalPos - m_hoverPos;
  // Skips the same node, and also a different node while the pointer is within the slack on both
  // axes. From (100, 100), a move to (110, 95) is ignored, while (111, 100) goes on if the node
  // differs.
  if (node == m_hoverNode || (std::abs(d.x()) <= kHoverSlack && std::abs(d.y()) <= kHoverSlack)) return;
  // Set before the tip checks below, so the status bar is filled even when tips are switched off.
  bench.SetStatusText(GetItemTipText(node, nullptr, true, false));
  InfoTips& tips = InfoTips::Instance();
  // Leaves m_hoverNode as it was, so a later move over this node can still start a tip.
  if (tips.IsCursorNearTipWindow() || !bench.TipsOn()) return;
  m_hoverNode = node;
  m_hoverPos = globalPos;
  tips.Hide();
  // The delay is held in seconds and the timer takes milliseconds; starting it again restarts the
  // wait.
  m_tipTimer.start(tips.m_nTipDelaySeconds * 1000);
}

void CLeftTreeCtrl::ShowHoverTip() {
  // The node may have been removed, or a drag or menu begun, while the timer ran.
  if (m_bDragging || m_bMenuOpen || !tree().Exists(m_hoverNode)) return;
  InfoTips& tips = InfoTips::Instance();
  const TipSettings settings = tips.Settings();
  if (!settings.tipsOn || !settings.AnyMode()) return;
  CVariable* variable = nullptr;
  const QString text = GetItemTipText(m_hoverNode, &variable, false, false);
  if (variable) {
    const TreeNodeId node = m_hoverNode;
    if (settings.tipDefine)
      tips.ShowDefinitionNow(this, Q(variable->GetName()), m_hoverPos);
    else
      tips.ShowNow(this, variable, m_hoverPos, [this, node]() -> CVariable* {
        // The callback keeps the id rather than the pointer and looks the variable up afresh, so
        // it answers null once the node is gone.
        const TreeNode* n = tree().Node(node);
        return n ? n->variable : nullptr;
      });
    return;
  }
  if (!text.isEmpty()) tips.ShowText(this, text, m_hoverPos);
}

void CLeftTreeCtrl::ShowMiniInfo() {
  // Forgetting the hover node lets the next move over it count as new, though the slack test still
  // applies.
  m_hoverNode = 0;
  const TreeNodeId node = SelectedNode();
  const TreeNode* n = tree().Node(node);
  CVariable* variable = n ? n->variable : nullptr;
  InfoTips& tips = InfoTips::Instance();
  // The tip is placed at the lower left corner of the current row, in screen coordinates.
  const QPoint at = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
  if (variable)
    tips.ShowNow(this, variable, at, [this, node]() -> CVariable* {
      const TreeNode* found = tree().Node(node);
      return found ? found->variable : nullptr;
    });
  // TipProduced is asked only when there was a variable to show; without a variable or a tip, the
  // user hears a beep.
  if (!variable || !tips.TipProduced()) QApplication::beep();
}
