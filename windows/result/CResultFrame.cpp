/*
 * Keeps a result window's document, run-log view and tab pages together, tracks which such window
 * is current and decides whether one may close. The constructor puts the view on tab 0 and enters
 * the frame in a shared list; title and text changes then lead to OnUpdateFrameTitle, window
 * activation to MakeCurrent. Closing passes the run checks before the document is closed, and the
 * destructor leaves the list before it takes pages and view down.
 */
#include "windows/result/CResultFrame.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

#include "app/shell/RunResults.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "lang/Environment.h"
#include "panes/CLeftTabCtrl.h"
#include "windows/forms/CurrentFrameList.h"
#include "windows/forms/OwnDocumentFrame.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultView.h"

namespace {

CurrentFrameList<CResultFrame>& Frames() {
  static CurrentFrameList<CResultFrame> frames(10);
  return frames;
}

// The tab control makes the report pages of a result window by kind.
const bool kPageCreatorsSet = [] {
  // Runs during static initialisation, so the creators stand before any window asks for a page.
  // Each lambda copies kind because it outlives the loop.
  for (int kind = kResultVariablePage; kind <= kReportPage; ++kind)
    CLeftTabCtrl::SetPageCreator(kind, [kind](CLeftTabCtrl&, QWidget* parent, QString& caption) -> QWidget* {
      auto* page = new CReportFrame(kind, parent);
      caption = page->Caption();
      return page;
    });
  return true;
}();

}  // namespace

CResultFrame::CResultFrame(std::unique_ptr<CResultDoc> doc, QWidget* parent)
    : QTabWidget(parent), m_pDoc(std::move(doc)) {
  setObjectName("CResultFrame");
  setAccessibleName(QString::fromUtf8("结果窗口"));
  setAttribute(Qt::WA_DeleteOnClose);
  setTabPosition(QTabWidget::South);
  setDocumentMode(true);
  m_pView = new CResultView(m_pDoc.get(), this);
  m_pView->SetFrame(this);
  addTab(m_pView, Str(61515));
  setCurrentIndex(0);
  m_pTabCtrl = new CLeftTabCtrl(this, CLeftTabCtrl::kResultPaneId);
  Frames().Add(this);
  MakeCurrent();
  connect(m_pDoc.get(), &Document::titleChanged, this, &CResultFrame::OnUpdateFrameTitle);
  // Only a change to modified reaches the document: text that becomes unmodified again does not
  // clear a flag set for another reason. The title is refreshed either way.
  connect(m_pView->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
    if (modified) m_pDoc->SetModifiedFlag(true);
    OnUpdateFrameTitle();
  });
  OnUpdateFrameTitle();
}

CResultFrame::~CResultFrame() {
  // A successor is sought while this frame is still listed; closeEvent does the same, but a frame
  // can also be deleted without being closed.
  FindOtherResultFrame();
  Frames().Remove(this);
  // The pages list the view's variables: they go before the view and its
  // environment.
  for (int kind = kResultVariablePage; kind <= kVariableGenerationPage; ++kind)
    delete m_pTabCtrl->PageOfKind(kind);
  // The view holds a bare pointer to the document. Left to the base class's child clean-up, it
  // would go after m_pDoc and outlive its document.
  delete m_pView;
  m_pView = nullptr;
}

Document* CResultFrame::viewDocument() const { return m_pDoc.get(); }

QMdiSubWindow* CResultFrame::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QList<CResultFrame*> CResultFrame::AllFrames() { return Frames().All(); }

CResultFrame* CResultFrame::LastActivated() { return Frames().Current(); }

// Gives null for a kind outside the report pages, and for a missing page when open is false.
// Page(16, true) is null too: the variable-generation page is reached through TabControl().
CReportFrame* CResultFrame::Page(int kind, bool open) {
  if (kind < kResultVariablePage || kind > kReportPage) return nullptr;
  if (auto* page = qobject_cast<CReportFrame*>(m_pTabCtrl->PageOfKind(kind))) return page;
  return open ? qobject_cast<CReportFrame*>(m_pTabCtrl->CreatePane(kind)) : nullptr;
}

QWidget* CResultFrame::ResultPage(int kind, bool open) { return Page(kind, open); }

void CResultFrame::MakeCurrent() { Frames().MakeCurrent(this, m_bWatchingSubWindow); }

bool CResultFrame::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed; it still goes on to the base class.
  if (watched == SubWindow() && event->type() == QEvent::WindowActivate) MakeCurrent();
  return QTabWidget::eventFilter(watched, event);
}

void CResultFrame::FindOtherResultFrame() {
  // Of the other result windows only a shown one takes over.
  Frames().FindOther(this, [](CResultFrame* frame) { return frame->isVisible(); });
}

// The fallback name and the "*" go into a local copy, so the document's own title never carries
// them.
void CResultFrame::OnUpdateFrameTitle() {
  QString title = m_pDoc ? m_pDoc->GetTitle() : QString();
  if (m_pDoc && title.isEmpty()) title = Str(61443);
  if (m_pDoc && m_pDoc->IsModified()) title += "*";
  setWindowTitle(title);
}

// Does nothing once the document has a path. The program's title is cut at its first dot:
// "sales.v2.prg" gives "Result - sales". Without a usable source view the title is plain "Result".
void CResultFrame::TitleUntitledRun(const CEnvironment& environment) {
  if (!m_pDoc || !m_pDoc->GetPathName().isEmpty()) return;
  QString title = "Result";
  if (environment.m_hSourceView && m_pView->m_pSourceView)
    if (auto* view = dynamic_cast<DocumentView*>(m_pView->m_pSourceView.data()))
      if (Document* doc = view->viewDocument()) title += " - " + doc->GetTitle().section('.', 0, 0);
  m_pDoc->SetTitle(title);
}

void CResultFrame::closeEvent(QCloseEvent* event) {
  // The program window decides first whether a run that writes into this
  // log may be ended; a run of this log's own environment keeps it open.
  if (!MayCloseRunLog(*m_pView)) {
    event->ignore();
    return;
  }
  if (m_pView->IsOwnRunWorking()) {
    ShowMessageBox(Str(63106), kIconExclamation, this);
    event->ignore();
    return;
  }
  if (!CloseOwnDocument(m_pDoc.get())) {
    event->ignore();
    return;
  }
  FindOtherResultFrame();
  event->accept();
  // Listeners still find a live frame here: WA_DeleteOnClose deletes it only after this handler
  // has returned.
  emit closed();
}

// A result is not saved while its run still writes into it.
bool CResultFrame::handleCommand(int id) {
  return HandleOwnDocumentCommand(m_pDoc.get(), id, m_pView->IsOwnRunWorking());
}

bool CResultFrame::updateCommand(int id, CommandState& state) {
  return UpdateOwnDocumentCommand(m_pDoc.get(), id, state, m_pView->IsOwnRunWorking());
}
