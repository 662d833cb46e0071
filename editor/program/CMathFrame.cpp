/*
 * Hosts one program view and its document in an MDI window and carries the window's placement
 * between sessions. The constructor reads the placement from the profile, resizes and moves keep
 * it current, and the destructor writes it back. Activation publishes the frame to the workbench,
 * and destruction hands that role on. A close must pass two gates, a busy program and unsaved
 * changes, before the document is closed.
 */
#include "editor/program/CMathFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <cstdint>

#include "app/logic/Profile.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "editor/program/CMathDoc.h"
#include "editor/program/CMathView.h"
#include "editor/program/ProgramOutline.h"
#include "editor/richtext/CWordPadDoc.h"
#include "host/HostTypes.h"

namespace {

constexpr char kSection[] = "ChildFrameOptions";

// The rectangle as the profile keeps it: left, top, right, bottom.
struct StoredRect {
  // All zeros stand for no placement: LoadPlacement turns them into an empty rectangle and drops
  // it.
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

QRect ScreenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? QRect(QPoint(0, 0), screen->size()) : QRect(0, 0, 1024, 768);
}

}  // namespace

CMathFrame::CMathFrame(std::unique_ptr<CMathDoc> doc, CMathView* view, QWidget* parent)
    : QMdiSubWindow(parent), m_pDocument(std::move(doc)), m_pView(view) {
  setObjectName("CMathFrame");
  setAttribute(Qt::WA_DeleteOnClose);
  LoadPlacement();
  if (view) {
    setWidget(view);
    if (CWordPadDoc* doc = view->GetDocument()) {
      connect(doc, &Document::titleChanged, this, &CMathFrame::OnUpdateFrameTitle);
    }
  }
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
    if (now & Qt::WindowActive) OnActivated();
    m_bMaximized = (now & Qt::WindowMaximized) != 0;
  });
  OnUpdateFrameTitle();
}

CMathFrame::~CMathFrame() {
  SavePlacement();
  // The current program frame becomes another program window's, or none.
  if (Workbench().GetPane(kProgramFramePane) == this || Workbench().GetPane(kProgramFramePane) == nullptr) {
    CMathFrame* next = nullptr;
    if (QMdiArea* area = mdiArea()) {
      // The list runs from the earliest activated to the latest, so without a break the last
      // match, the most recently used frame of the same kind, wins.
      for (QMdiSubWindow* frame : area->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        auto* program = qobject_cast<CMathFrame*>(frame);
        if (program && program != this && program->m_nWindowKind == m_nWindowKind) next = program;
      }
    }
    Workbench().SetCurrentFrame(kProgramFramePane, next);
  }
  // The view needs its document until it is gone.
  delete m_pView.data();
  // Left to implicit destruction, the document would go first, as the base class deletes its child
  // widgets after the members.
  m_pDocument.reset();
}

void CMathFrame::LoadPlacement() {
  Profile& profile = Workbench().Settings();
  m_bMaximized = profile.GetProfileInt(kSection, "Maximized", 0) != 0;
  StoredRect stored;
  // The stored right and bottom lie one past the edge, while QRect corners are inclusive: left 100
  // and right 500 give corner 499 and width 400.
  m_rectPlacement = ReadProfileRecord(profile, kSection, "FrameRect", stored)
                        ? QRect(QPoint(stored.left, stored.top), QPoint(stored.right - 1, stored.bottom - 1))
                        : QRect();
  // A missing record ends here too, since its empty rectangle intersects nothing. On a screen 1920
  // wide, a left edge at 1915 leaves 5 pixels and fails the test.
  const QRect visible = m_rectPlacement.intersected(ScreenRect());
  if (visible.width() < 10 || visible.height() < 10) {
    // A placement off the screen is dropped: the window comes maximized.
    m_rectPlacement = QRect();
    m_bMaximized = true;
    profile.WriteProfileInt(kSection, "Maximized", 1);
  }
}

void CMathFrame::SavePlacement() {
  Profile& profile = Workbench().Settings();
  profile.WriteProfileInt(kSection, "Maximized", m_bMaximized ? 1 : 0);
  StoredRect stored;
  if (!m_rectPlacement.isNull()) {
    stored.left = m_rectPlacement.left();
    stored.top = m_rectPlacement.top();
    stored.right = m_rectPlacement.right() + 1;
    stored.bottom = m_rectPlacement.bottom() + 1;
  }
  WriteProfileRecord(profile, kSection, "FrameRect", stored);
}

void CMathFrame::OnUpdateFrameTitle() {
  CWordPadDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
  QString title = doc ? doc->GetTitle() : QString();
  if (title.isEmpty()) title = Str(61443);
  if (doc && doc->IsModified()) title += '*';
  setWindowTitle(title);
}

void CMathFrame::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  // Kept in global coordinates, because LoadPlacement compares the rectangle with the screen.
  m_rectPlacement = QRect(mapToGlobal(QPoint(0, 0)), size());
  m_bMaximized = isMaximized();
}

void CMathFrame::moveEvent(QMoveEvent* event) {
  QMdiSubWindow::moveEvent(event);
  m_rectPlacement = QRect(mapToGlobal(QPoint(0, 0)), size());
}

void CMathFrame::OnActivated() {
  Workbench().SetCurrentFrame(kProgramFramePane, this);
  if (m_pView) {
    // The project tree follows the active program window.
    NotifyProgramActivated(m_pView->DocumentName());
    m_pView->setFocus();
  }
}

void CMathFrame::closeEvent(QCloseEvent* event) {
  if (m_pView && m_pView->IsBusy()) {
    // The program of this window runs or waits at a stop point: the user
    // may end it; the window closes once the run has unwound.
    if (ShowMessageBox(Str(64270), kIconQuestion | kBoxYesNo, this) == kAnswerYes) m_pView->CancelRunAndClose();
    // Refused even after a yes: the run still uses the view, and FinishRun closes the frame later
    // through a zero timer.
    event->ignore();
    return;
  }
  CWordPadDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
  // Asked before OnCloseDocument, so that a refusal leaves the document open along with its
  // window.
  if (doc && !doc->SaveModified()) {
    event->ignore();
    return;
  }
  if (doc) doc->OnCloseDocument();
  QMdiSubWindow::closeEvent(event);
}
