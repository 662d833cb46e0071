/*
 * Keeps the views of a drawing in a vertical splitter of horizontal row splitters. No row or
 * column counts are stored: they are read back from the splitters, so splitting and joining only
 * move, add or delete widgets. Each view's activated signal updates the remembered active view,
 * and commands, zoom and focus are then directed through that view. A command goes to the view,
 * then to the document, then to the frame's own switch. The frame is made the document's parent,
 * which is how the opening functions at the end get from a document to its window.
 */
#include "draw/view/CSplitFrame.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/shell/DocumentManager.h"
#include "app/shell/Workbench.h"
#include "app/ui/Str.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CDrawView.h"
#include "draw/view/DrawMenus.h"

namespace {

constexpr int kUntitled = 61443;
constexpr int kCloseCommand = 57602;
// The smallest pane of the splitters, in pixels.
constexpr int kMinimumPane = 10;

QSplitter* NewSplitter(Qt::Orientation orientation, QWidget* parent) {
  auto* splitter = new QSplitter(orientation, parent);
  // Dragging a handle stops at a pane's minimum size instead of hiding the pane.
  splitter->setChildrenCollapsible(false);
  splitter->setHandleWidth(5);
  return splitter;
}

}  // namespace

CSplitFrame::CSplitFrame(CDrawDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc) {
  setObjectName("CSplitFrame");
  // An accepted close destroys the frame, and its child document with it.
  setAttribute(Qt::WA_DeleteOnClose);
  // Ownership passes here; OpenNewDrawingWindow also relies on this parent to find the frame.
  doc->setParent(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_pRows = NewSplitter(Qt::Vertical, this);
  layout->addWidget(m_pRows);
  QSplitter* row = NewSplitter(Qt::Horizontal, m_pRows);
  m_pRows->addWidget(row);
  CDrawView* first = NewView();
  row->addWidget(first);
  m_pActiveView = first;
  setFocusProxy(first);
  connect(doc, &Document::titleChanged, this, &CSplitFrame::OnUpdateFrameTitle);
  OnUpdateFrameTitle();
  resize(640, 480);
}

CSplitFrame::~CSplitFrame() = default;

Document* CSplitFrame::viewDocument() const { return m_pDocument; }

CDrawView* CSplitFrame::NewView() {
  // Made without a parent: the splitter that the caller adds it to takes it over.
  auto* view = new CDrawView(m_pDocument);
  view->setMinimumSize(kMinimumPane, kMinimumPane);
  connect(view, &CDrawView::activated, this, [this, view] {
    m_pActiveView = view;
    setFocusProxy(view);
  });
  return view;
}

QSplitter* CSplitFrame::RowSplitter(int row) const {
  return row < m_pRows->count() ? qobject_cast<QSplitter*>(m_pRows->widget(row)) : nullptr;
}

int CSplitFrame::RowCount() const { return m_pRows->count(); }

// The first row speaks for all: SplitColumns adds a view to every row and SplitRows copies this
// count, so the rows stay equally long.
int CSplitFrame::ColumnCount() const { return RowSplitter(0) ? RowSplitter(0)->count() : 0; }

std::vector<CDrawView*> CSplitFrame::Views() const {
  std::vector<CDrawView*> views;
  for (int r = 0; r < RowCount(); ++r)
    if (QSplitter* row = RowSplitter(r))
      for (int c = 0; c < row->count(); ++c)
        if (auto* view = qobject_cast<CDrawView*>(row->widget(c))) views.push_back(view);
  return views;
}

CDrawView* CSplitFrame::GetActiveView() const {
  // The QPointer turns null when its view is deleted, and the first view then stands in.
  if (m_pActiveView) return m_pActiveView;
  const std::vector<CDrawView*> views = Views();
  return views.empty() ? nullptr : views.front();
}

bool CSplitFrame::SplitRows() {
  if (RowCount() >= 2) return false;
  QSplitter* row = NewSplitter(Qt::Horizontal, m_pRows);
  const int columns = ColumnCount();
  // The new row gets as many views as the first, so splitting a frame of two columns gives four
  // views.
  for (int c = 0; c < columns; ++c) row->addWidget(NewView());
  m_pRows->addWidget(row);
  // A height of 400 gives two rows of 200; a height of 12 gives 10 each, the minimum, rather than
  // 6.
  const int half = std::max(kMinimumPane, m_pRows->height() / 2);
  m_pRows->setSizes({half, half});
  for (CDrawView* view : Views()) view->show();
  return true;
}

bool CSplitFrame::SplitColumns() {
  if (ColumnCount() >= 2) return false;
  for (int r = 0; r < RowCount(); ++r) {
    QSplitter* row = RowSplitter(r);
    row->addWidget(NewView());
    const int half = std::max(kMinimumPane, row->width() / 2);
    row->setSizes({half, half});
  }
  for (CDrawView* view : Views()) view->show();
  return true;
}

bool CSplitFrame::Unsplit() {
  const std::vector<CDrawView*> views = Views();
  if (views.size() < 2) return false;
  CDrawView* keep = GetActiveView();
  QSplitter* first = RowSplitter(0);
  // The kept view may sit in the second row or column. It is moved to the front of the first row
  // before anything is deleted, or it would go down with its row.
  keep->setParent(nullptr);
  first->insertWidget(0, keep);
  for (CDrawView* view : views)
    if (view != keep) delete view;
  while (RowCount() > 1) delete m_pRows->widget(1);
  // Taking a widget out of its parent hides it, so it has to be shown again.
  keep->show();
  m_pActiveView = keep;
  setFocusProxy(keep);
  keep->setFocus();
  return true;
}

CSplitFrame* CSplitFrame::FrameOf(QWidget* widget) {
  // The search starts at the widget itself, so a frame finds itself; null gives null.
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (auto* frame = qobject_cast<CSplitFrame*>(w)) return frame;
  return nullptr;
}

CSplitFrame* CSplitFrame::ActiveFrame() {
  QWidget* child = Workbench().ActiveChildFrame();
  if (auto* frame = qobject_cast<CSplitFrame*>(child)) return frame;
  // In the main window's area the active child can be the subwindow wrapped around the frame.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(child)) return qobject_cast<CSplitFrame*>(sub->widget());
  return nullptr;
}

void CSplitFrame::OnUpdateFrameTitle() {
  const QString title = m_pDocument->GetTitle();
  // Qt shows the "[*]" as the modified mark only while setWindowModified is true.
  setWindowTitle((title.isEmpty() ? Str(kUntitled) : title) + "[*]");
  setWindowModified(m_pDocument->IsModified());
}

bool CSplitFrame::handleCommand(int id) {
  // Commands from the menus reach the active view first, then the document.
  CDrawView* view = GetActiveView();
  // When the view has the focus, neither it nor the document is asked here, and only the frame's
  // own commands below are handled.
  if (view && !view->hasFocus()) {
    if (view->handleCommand(id)) return true;
    if (m_pDocument->handleCommand(id)) return true;
  }
  switch (id) {
    // The split commands count as handled even when there was nothing to split or join.
    case kCmdSplitRows: SplitRows(); return true;
    case kCmdSplitColumns: SplitColumns(); return true;
    case kCmdUnsplit: Unsplit(); return true;
    case kCloseCommand:
      // The subwindow is closed rather than the frame, so no empty subwindow remains; it closes
      // the frame inside it, and closeEvent still gets its say.
      if (QWidget* sub = parentWidget(); qobject_cast<QMdiSubWindow*>(sub)) sub->close();
      else close();
      return true;
    default: return false;
  }
}

bool CSplitFrame::updateCommand(int id, CommandState& state) {
  CDrawView* view = GetActiveView();
  if (view && !view->hasFocus()) {
    if (view->updateCommand(id, state)) return true;
    if (m_pDocument->updateCommand(id, state)) return true;
  }
  switch (id) {
    case kCmdSplitRows: state.enabled = RowCount() < 2; return true;
    case kCmdSplitColumns: state.enabled = ColumnCount() < 2; return true;
    case kCmdUnsplit: state.enabled = Views().size() > 1; return true;
    // Handled, with the state left as it came in.
    case kCloseCommand: return true;
    default: return false;
  }
}

double CSplitFrame::zoomFactor() const {
  CDrawView* view = GetActiveView();
  return view ? view->zoom() : 1.0;
}

void CSplitFrame::setZoomFactor(double factor) {
  if (CDrawView* view = GetActiveView()) view->SetZoom(static_cast<float>(factor));
}

void CSplitFrame::ResizeForPages() {
  const DrawingModel& drawing = m_pDocument->model();
  m_pDocument->SetPageCount(drawing.m_nPagesAcross, drawing.m_nPagesDown);
}

void CSplitFrame::NotifyFromBar(QWidget*, int, int) {
  if (CDrawView* view = GetActiveView()) view->setFocus();
}

void CSplitFrame::closeEvent(QCloseEvent* event) {
  // False from SaveModified keeps the window, and with it the document, open.
  if (!m_pDocument->SaveModified()) {
    event->ignore();
    return;
  }
  event->accept();
}

// --- opening windows

CSplitFrame* OpenNewDrawingWindow() {
  if (CDocManager* documents = Workbench().Documents()) {
    Document* doc = documents->OpenNewDocument(kSlotDrawing);
    auto* drawing = qobject_cast<CDrawDoc*>(doc);
    return drawing ? qobject_cast<CSplitFrame*>(drawing->parent()) : nullptr;
  }
  // Without the application's documents (a window test) the window opens
  // on its own.
  CDrawDoc* drawing = OpenDrawingWindow(QString());
  return drawing ? qobject_cast<CSplitFrame*>(drawing->parent()) : nullptr;
}

CSplitFrame* OpenModelStructureDrawing(const ModelRecord* model) {
  CSplitFrame* frame = OpenNewDrawingWindow();
  if (!frame) return nullptr;
  // Paints the new window at once, without waiting for the event loop, before the diagram is
  // drawn.
  frame->repaint();
  if (CDrawView* view = frame->GetActiveView()) view->DrawModelStructure(model);
  return frame;
}
