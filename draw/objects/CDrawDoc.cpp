/*
 * Keeps a drawing model and a graphics scene in step. The document observes its model: an added,
 * changed, removed or reordered object is mirrored at once by its item, which points at the
 * object, paints it and is found through m_items. A load runs with the observer off, and the items
 * are then built in one go. Saving stamps the summary, writes the file and puts the old summary
 * back if the write fails. The dialogs change the model or the summary, and views learn of changes
 * by signals.
 */
#include "draw/objects/CDrawDoc.h"

#include <QColorDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include "app/shell/ProjectDocument.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "draw/logic/DrawMessages.h"
#include "draw/logic/DrawingFile.h"
#include "draw/logic/ObjectTextLayout.h"
#include "draw/objects/CPageNumberDlg.h"
#include "draw/objects/CSummaryInfoSheet.h"
#include "editor/richtext/RichPrinter.h"
#include "host/HostTypes.h"
#include "matrix/SymbolHouse.h"
#include "util/DocumentKind.h"

namespace {

// The project's list of program files, which holds drawings too.
constexpr int kProgramList = 2;
constexpr int kUntitled = 61443;

QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// --- items

DrawObjectItem::DrawObjectItem(CDrawObj* obj, CDrawDoc* doc) : m_pObj(obj), m_pDoc(doc) {
  m_bounds = PaintBounds(*obj);
}

void DrawObjectItem::Refresh() {
  const QRectF bounds = PaintBounds(*m_pObj);
  if (bounds != m_bounds) {
    // Qt has to hear of a new area before boundingRect() returns it; otherwise the old area would
    // not be repainted and would keep traces.
    prepareGeometryChange();
    m_bounds = bounds;
  }
  update();
}

void DrawObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
  // A view paints through its viewport; anything else (printing, pictures)
  // paints as the printer does.
  const DrawPaintSource* source = widget ? dynamic_cast<const DrawPaintSource*>(widget->parentWidget()) : nullptr;
  // The item leaves itself out instead of being hidden, since other views share the scene and
  // still show the object.
  if (source && !source->PaintsObject(m_pObj)) return;
  const PaintContext context = source ? source->PaintContextOf() : m_pDoc->printContext();
  PaintDrawObject(*painter, *m_pObj, context, &m_chart);
}

// --- the document

CDrawDoc::CDrawDoc(QObject* parent) : Document(parent), m_pScene(std::make_unique<QGraphicsScene>()) {
  m_pScene->setItemIndexMethod(QGraphicsScene::NoIndex);
  // The scene has to exist before the observer is set and the page size changes: a notification
  // would reach LayoutChanged(), which uses it.
  m_model.SetObserver(this);
  UpdatePageSize();
  m_pScene->setSceneRect(QRectF(0, 0, GetSize().cx, GetSize().cy));
}

CDrawDoc::~CDrawDoc() {
  // Detached first, so that DeleteAll() does not call ObjectRemoved() on a document being
  // destroyed. The items go next, while the objects they point at still exist.
  m_model.SetObserver(nullptr);
  m_items.clear();
  m_pScene->clear();
  m_model.DeleteAll();
}

DrawObjectItem* CDrawDoc::ItemOf(const CDrawObj* obj) const {
  auto it = m_items.find(obj);
  return it == m_items.end() ? nullptr : it->second;
}

PaintContext CDrawDoc::printContext() const {
  PaintContext context;
  context.zoom = 1.0;
  context.printing = true;
  context.tableHeaderRows = TableHeaderRows();
  return context;
}

int CDrawDoc::TableHeaderRows() const {
  const CSymbolHouse* house = Workbench().ProjectData();
  // Without project data three titles are assumed. The leading :: below calls the free function;
  // the bare name would find this member.
  const int titles = house ? static_cast<int>(house->m_aAttributeTitles.size()) : 3;
  return ::TableHeaderRows(Workbench().Options().m_iLevelIndex, titles);
}

void CDrawDoc::ObjectChanged(CDrawObj* object) {
  if (DrawObjectItem* item = ItemOf(object)) item->Refresh();
}

void CDrawDoc::ObjectAdded(CDrawObj* object) {
  auto* item = new DrawObjectItem(object, this);
  // The list's head paints first: new heads go below, new tails above.
  const bool atHead = m_model.Count() > 1 && m_model.Objects().front().get() == object;
  // Z values grow outward from the first item's 0, so adding at either end renumbers nothing:
  // after one item at 0, a tail gets 1, the next tail 2 and a head -1.
  if (m_items.empty()) {
    m_zHead = m_zTail = 0;
  } else if (atHead) {
    m_zHead -= 1;
  } else {
    m_zTail += 1;
  }
  item->setZValue(m_items.empty() ? 0 : (atHead ? m_zHead : m_zTail));
  m_items[object] = item;
  m_pScene->addItem(item);
}

void CDrawDoc::ObjectRemoved(CDrawObj* object) {
  // Sent while the object and its item still exist, so that a view can use both when it drops the
  // object.
  emit objectRemoved(object);
  auto it = m_items.find(object);
  if (it == m_items.end()) return;
  DrawObjectItem* item = it->second;
  m_items.erase(it);
  // removeItem() hands the item back to the caller, who then has to delete it.
  m_pScene->removeItem(item);
  delete item;
}

void CDrawDoc::OrderChanged() {
  // The head lies lowest: three objects get 0, 1 and 2, which leaves m_zHead at 0 and m_zTail at 2
  // for the next ObjectAdded().
  double z = 0;
  for (const auto& obj : m_model.Objects())
    if (DrawObjectItem* item = ItemOf(obj.get())) item->setZValue(z++);
  m_zHead = 0;
  m_zTail = z - 1;
}

void CDrawDoc::LayoutChanged() {
  m_pScene->setSceneRect(QRectF(0, 0, GetSize().cx, GetSize().cy));
  m_pScene->update();
  emit pagesChanged();
}

void CDrawDoc::Modified() {
  if (!m_bLoading) SetModifiedFlag(true);
}

void CDrawDoc::RebuildItems() {
  // The scene owns the items and its clear() deletes them; the map is emptied first so that it
  // holds no dangling pointers.
  m_items.clear();
  m_pScene->clear();
  m_zHead = m_zTail = 0;
  double z = 0;
  for (const auto& obj : m_model.Objects()) {
    auto* item = new DrawObjectItem(obj.get(), this);
    item->setZValue(z);
    m_zTail = z++;
    m_items[obj.get()] = item;
    m_pScene->addItem(item);
  }
}

void CDrawDoc::UpdateAllViews(QObject* sender, int hint, const void* what) { emit viewsUpdated(sender, hint, what); }

// --- new, open and save

void CDrawDoc::OnNewDocument() {
  m_model.m_pSummary = std::make_unique<CDocSummaryInfo>();
  CDocSummaryInfo& summary = *m_model.m_pSummary;
  summary.StartEditClock();
  summary.StampCreated();
  summary.SetPageCountProperty(1);
  summary.SetText(CDocSummaryInfo::kAppName, kAppName);
  // Filling in the summary is no edit by the user: an untouched new drawing closes without a
  // question from SaveModified().
  SetModifiedFlag(false);
}

void CDrawDoc::ShowError(const QString& text) {
  m_strLastError = text;
  ShowMessageBox(text, kIconExclamation);
}

bool CDrawDoc::OnOpenDocument(const QString& path) {
  WaitCursor wait;
  // The editing clock runs from the opening; the stored time adds to it.
  auto summary = std::make_unique<CDocSummaryInfo>();
  summary->StartEditClock();
  m_model.m_pSummary = std::move(summary);
  std::string error;
  std::vector<std::string> notes;
  m_bLoading = true;
  // With no observer the load sends no ObjectAdded(); RebuildItems() makes the items afterwards.
  m_model.SetObserver(nullptr);
  const bool read = LoadDrawingFile(path.toStdString(), m_model, error, notes);
  m_model.SetObserver(this);
  m_bLoading = false;
  if (!read) {
    ShowError(FromUtf8(drawmsg::Text(drawmsg::kCannotOpen, path.toUtf8().constData(), error.c_str())));
    return false;
  }
  for (const std::string& note : notes) Workbench().AppendOutput(0, FromUtf8(note) + "\n");
  RebuildItems();
  LayoutChanged();
  SetPathName(path);
  SetModifiedFlag(false);
  // Only a file that opened joins the project.
  if (ProjectDocument* project = Workbench().Project()) project->UpdateFileList(path, kProgramList, Workbench().OpenNormally());
  return true;
}

bool CDrawDoc::OnSaveDocument(const QString& path) {
  WaitCursor wait;
  // The summary is stamped on a copy; the drawing takes it only when the
  // file was written.
  const CDocSummaryInfo before = *m_model.m_pSummary;
  // Stamped in place, because SaveDrawingFile() gets the whole model; `before` holds the values to
  // return to.
  CDocSummaryInfo& summary = *m_model.m_pSummary;
  summary.StampSaved();
  summary.IncrementRevision();
  summary.SetText(CDocSummaryInfo::kLastAuthor, summary.GetText(CDocSummaryInfo::kAuthor));
  // The time is added before the clock restarts; the other order would add a span that has only
  // just begun.
  summary.AddEditTime();
  summary.StartEditClock();
  std::string error;
  if (!SaveDrawingFile(path.toStdString(), m_model, error)) {
    *m_model.m_pSummary = before;
    ShowError(FromUtf8(drawmsg::Text(drawmsg::kCannotSave, path.toUtf8().constData(), error.c_str())));
    return false;
  }
  m_strLastError.clear();
  return true;
}

// Asks first, then writes under the name left in `name`. With replace false it writes a copy: the
// document keeps its path and modified flag, and the recent list is not touched, but the project
// still hears of the new file.
bool CDrawDoc::DoSave(const QString& path, bool replace) {
  int type = kDocDrawing;
  QString name;
  bool saveAs = path.isEmpty();
  if (!Workbench().PromptForSaveName(*this, type, name, saveAs, path.isEmpty() ? GetTitle() : path, replace))
    return false;
  if (!OnSaveDocument(name)) return false;
  if (replace) {
    SetPathName(name);
    SetModifiedFlag(false);
    Workbench().AddToRecentFileList(kProgramList, name);
  }
  if (ProjectDocument* project = Workbench().Project()) project->UpdateFileList(name, kProgramList, true);
  return true;
}

bool CDrawDoc::SaveModified() {
  if (!IsModified()) return true;
  const QString name = GetTitle().isEmpty() ? Str(kUntitled) : GetTitle();
  const int answer = ShowMessageBox(cformat(Str(64023), qUtf8Printable(name)), kBoxYesNoCancel | kIconExclamation);
  if (answer == kAnswerCancel) return false;
  // A save that fails or is called off returns false just as Cancel does, so the caller can stop
  // before the changes are lost.
  if (answer == kAnswerYes) return DoFileSave();
  return true;
}

// --- pages

void CDrawDoc::SetPageCount(int across, int down) {
  m_model.SetPageCount(across, down);
  UpdateAllViews(nullptr, 0);
}

void CDrawDoc::UpdatePageSize() {
  DrawSize size = DrawingModel::kDefaultPage;
  // The paper of the printer the page setup chose (the system's default
  // at first); without a printer the letter page.
  if (!QPrinterInfo::availablePrinters().isEmpty()) {
    // Millimetres lose their fraction and are turned into hundredths of an inch by 1000 / 254: A4,
    // 210 x 297, gives about 827 x 1169. pageSize() is the paper itself, without the layout's
    // orientation.
    const QSizeF mm = ApplicationPrinter().pageLayout().pageSize().size(QPageSize::Millimeter);
    if (mm.width() > 0 && mm.height() > 0)
      size = {MulDiv(static_cast<int>(mm.width()), 1000, 254), MulDiv(static_cast<int>(mm.height()), 1000, 254)};
  }
  m_model.SetPageSize(size);
}

// --- commands

void CDrawDoc::OnPaperColor() {
  const ColorRef c = m_model.m_crPaper;
  const QColor chosen = QColorDialog::getColor(QColor(RedOf(c), GreenOf(c), BlueOf(c)), Workbench().MainWindow());
  // An invalid colour means that the dialog was cancelled.
  if (!chosen.isValid()) return;
  m_model.SetPaperColor(MakeColorRef(chosen.red(), chosen.green(), chosen.blue()));
  UpdateAllViews(nullptr, 0);
}

void CDrawDoc::OnSummaryInfo() {
  // The sheet writes into the summary itself when accepted, so only the flag is left to set.
  CSummaryInfoSheet sheet(*m_model.m_pSummary, Workbench().MainWindow());
  if (sheet.exec() == QDialog::Accepted) SetModifiedFlag(true);
}

void CDrawDoc::OnPageCount() {
  CPageNumberDlg dialog(Workbench().MainWindow());
  dialog.m_nAcross = m_model.m_nPagesAcross;
  dialog.m_nDown = m_model.m_nPagesDown;
  if (dialog.exec() == QDialog::Accepted) {
    SetPageCount(dialog.m_nAcross, dialog.m_nDown);
    SetModifiedFlag(true);
  }
}

// True means that the id belongs to the document, even if its dialog was cancelled or the save
// failed. 57603 saves under the current path; 57604 passes an empty one and so asks for a name.
bool CDrawDoc::handleCommand(int id) {
  switch (id) {
    case 20013: OnPaperColor(); return true;
    case 20017: OnSummaryInfo(); return true;
    case 33037: OnPageCount(); return true;
    case 57603: DoFileSave(); return true;
    case 57604: DoSave(QString(), true); return true;
    default: return false;
  }
}

// Lists the same ids as handleCommand(); a new command needs a case in both.
bool CDrawDoc::updateCommand(int id, CommandState& state) {
  switch (id) {
    case 20013:
    case 20017:
    case 33037:
    case 57603:
    case 57604:
      state.enabled = true;
      return true;
    default:
      return false;
  }
}
