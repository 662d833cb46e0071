// The drawing view's clipboard, drag and drop and insertion: objects go to
// the clipboard in the "CB Drawer" form beside a picture and a text of the
// selection (and a single chart in the chart's own form too); pasted or
// dropped data becomes objects again, a text a rectangle named by it, a
// picture a picture item; charts are inserted empty or filled from a
// matrix.
#include <QPointer>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QImageReader>
#include <QInputDialog>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/WaitCursor.h"
#include "draw/logic/DrawMessages.h"
#include "draw/logic/DrawingFile.h"
#include "draw/view/CDrawView.h"
#include "windows/chart/ChartMime.h"
#include "windows/logic/ChartFileCodec.h"
#include "windows/logic/ChartFill.h"
#include "app/ui/DialogOwner.h"
#include "app/ui/FileDialogs.h"

namespace {

// The side, in drawing units, of the square made for a pasted text.
constexpr int kPastedTextSize = 100;

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
// The length is passed along, so zero bytes in binary data do not cut it short.
std::string StdBytes(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }

void ShowCreateFailed() {
  ShowMessageBox(QString::fromStdString(drawmsg::Text(drawmsg::kCannotCreateObject)), kIconExclamation);
}

std::vector<const CDrawObj*> ConstObjects(const std::vector<CDrawObj*>& objects) {
  return std::vector<const CDrawObj*>(objects.begin(), objects.end());
}

// The local picture files among dropped or pasted URLs.
QImage ImageOfUrls(const QMimeData* data) {
  if (!data->hasUrls()) return {};
  // The first local file that decodes wins. Other URLs and unreadable files are passed over, and a
  // null image means that none was found.
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    QImageReader reader(url.toLocalFile());
    QImage image = reader.read();
    if (!image.isNull()) return image;
  }
  return {};
}

// Falls back to 96 dots per inch when there is no screen.
double ScreenDpiX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

// --- copy

QImage CDrawView::SelectionPicture() {
  if (m_selected.empty()) return {};
  QRect bounds;
  // The union is built in window pixels, so the picture has the current zoom.
  for (CDrawObj* obj : m_selected) bounds |= mapFromScene(PaintBounds(*obj)).boundingRect();
  // Only the part of the selection inside the window is pictured. The border of one pixel turns a
  // box of 40 x 20 into 42 x 22.
  bounds &= viewport()->rect();
  bounds.adjust(-1, -1, 1, 1);
  if (bounds.width() <= 0 || bounds.height() <= 0) return {};
  QImage image(bounds.size(), QImage::Format_RGB32);
  // The flag is up only while render runs, and has to be down again before the window's next
  // paint.
  m_bSelectionOnly = true;
  {
    // The inner scope ends the painter before the image is handed out.
    QPainter painter(&image);
    render(&painter, QRectF(image.rect()), bounds);
  }
  m_bSelectionOnly = false;
  viewport()->update();
  return image;
}

void CDrawView::CopySelection() {
  if (m_selected.empty()) return;
  WaitCursor wait;
  const std::vector<const CDrawObj*> objects = ConstObjects(m_selected);
  std::string bytes, error;
  // Encoding comes before the clipboard is touched, so a failure leaves its old contents in place.
  if (!EncodeClipboardObjects(objects, bytes, error)) {
    ShowMessageBox(QString::fromStdString(error), kIconExclamation);
    return;
  }
  auto* data = new QMimeData;
  data->setData(kDrawerMime, Bytes(bytes));
  if (const ChartModel* chart = SelectedChart()) data->setData(kChartMimeType, Bytes(EncodeChartModel(*chart)));
  const QImage picture = SelectionPicture();
  if (!picture.isNull()) data->setImageData(picture);
  data->setText(QString::fromStdString(SelectionText(objects)));
  // The clipboard takes ownership of the data.
  QApplication::clipboard()->setMimeData(data);
}

// --- paste

bool CDrawView::CanPaste() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && AcceptsDrop(data);
}

bool CDrawView::AcceptsDrop(const QMimeData* data) const {
  // Text counts only without URLs, since a list of files can also read as text. Such a list is
  // accepted only if one of its files decodes as a picture, which means this test may read files.
  return data->hasFormat(kDrawerMime) || data->hasFormat(kChartMimeType) || data->hasImage() ||
         !ImageOfUrls(data).isNull() || (data->hasText() && !data->hasUrls());
}

void CDrawView::PasteClipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return;
  // Cleared first, so that the selection afterwards holds just what was pasted.
  Select(nullptr);
  PasteFrom(data, GetVisibleOrigin(), false);
  m_pDocument->SetModifiedFlag(true);
  m_pDocument->UpdateAllViews(nullptr, 2, &m_selected);
}

// The forms are tried from the richest to the plainest, because CopySelection offers several at
// once: objects, then a chart, then text, then a picture. Text gives way to an image when the data
// has both. The point is used by all but the object form.
void CDrawView::PasteFrom(const QMimeData* data, DrawPoint at, bool atDropPoint) {
  DrawingModel& drawing = m_pDocument->model();
  if (data->hasFormat(kDrawerMime)) {
    std::vector<std::unique_ptr<CDrawObj>> objects;
    bool linksRead = false;
    std::string error;
    // Everything is decoded before the first object is added, so bad data adds nothing to the
    // drawing.
    if (!DecodeClipboardObjects(StdBytes(data->data(kDrawerMime)), objects, linksRead, error)) {
      ShowMessageBox(QString::fromStdString(error), kIconExclamation);
      return;
    }
    // The objects keep their places (a drop too: the data carries them).
    for (auto& obj : objects) Select(drawing.Add(std::move(obj), true), true);
    return;
  }
  if (data->hasFormat(kChartMimeType)) {
    ChartModel chart;
    std::string error;
    if (!DecodeChartModel(StdBytes(data->data(kChartMimeType)), chart, error)) {
      ShowCreateFailed();
      return;
    }
    // Starts as an empty rectangle at the point; MoveTo below gives it its size once the extent is
    // known.
    auto obj = std::make_unique<CDrawOleObj>(DrawRect(at, at), DefaultAttributes());
    auto item = std::make_unique<CDrawItem>();
    item->kind = CDrawItem::Kind::kChart;
    item->chart = std::move(chart);
    obj->SetItem(std::move(item));
    obj->m_bChart = 1;
    const DrawAttributes defaults = DefaultAttributes();
    // A factor of zero or less counts as 1, so the chart cannot come out without a size.
    const float fx = defaults.chartWidthFactor > 0 ? defaults.chartWidthFactor : 1.0f;
    const float fy = defaults.chartHeightFactor > 0 ? defaults.chartHeightFactor : 1.0f;
    const DrawSize extent{static_cast<int>(kChartNaturalCx * fx), static_cast<int>(kChartNaturalCy * fy)};
    // The extent is HIMETRIC and the position is in drawing units, hence the conversion. The
    // bottom is at.y minus the height because y points up.
    obj->MoveTo(DrawRect(at.x, at.y, at.x + HimetricToDrawing(extent.cx), at.y - HimetricToDrawing(extent.cy)));
    obj->m_sizeExtent = extent;
    Select(drawing.Add(std::move(obj), true), true);
    return;
  }
  if (data->hasText() && !data->hasUrls() && !data->hasImage()) {
    // The point is the top-left corner: at (50, -20) the square reaches to x 150 and y -120.
    auto rect = std::make_unique<CDrawRect>(
        DrawRect(at.x, at.y, at.x + kPastedTextSize, at.y - kPastedTextSize), DefaultAttributes());
    rect->m_nShapeKind = kShapeRectangle;
    // The whole text becomes the name, line breaks included.
    rect->m_strName = data->text().toStdString();
    Select(drawing.Add(std::move(rect), true));
    return;
  }
  // Image data goes before files; a null image from either ends in the message below.
  QImage image = data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : ImageOfUrls(data);
  if (image.isNull()) {
    ShowCreateFailed();
    return;
  }
  Select(InsertPicture(image, at), true);
  (void)atDropPoint;
}

CDrawOleObj* CDrawView::InsertPicture(const QImage& image, DrawPoint at) {
  const std::string dib = DibOfImage(image);
  // Returns before anything is added, so the drawing is unchanged.
  if (dib.empty()) return nullptr;
  // The picture keeps its size on the screen it came from.
  const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : ScreenDpiX();
  const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : ScreenDpiX();
  // There are 2540 HIMETRIC units to an inch: 192 pixels at 96 dpi are two inches, so 5080.
  // Fractions are cut off.
  const int cx = static_cast<int>(image.width() * 2540.0 / dpiX);
  const int cy = static_cast<int>(image.height() * 2540.0 / dpiY);
  auto obj = std::make_unique<CDrawOleObj>(DrawRect(at, at), DefaultAttributes());
  auto item = std::make_unique<CDrawItem>();
  item->kind = CDrawItem::Kind::kForeign;
  const std::string userType = "Picture";
  item->storage = PictureItemStorage(dib, cx, cy, userType);
  item->pictureDib = dib;
  item->userType = userType;
  obj->SetItem(std::move(item));
  obj->MoveTo(DrawRect(at.x, at.y, at.x + HimetricToDrawing(cx), at.y - HimetricToDrawing(cy)));
  obj->m_sizeExtent = {cx, cy};
  // The model takes over the object. The cast holds because the object added was made as a
  // CDrawOleObj above.
  return static_cast<CDrawOleObj*>(m_pDocument->model().Add(std::move(obj), true));
}

// --- insertion

CDrawOleObj* CDrawView::InsertChartObject(const QString& name, const Matrix* matrix, const GraphOptions& options,
                                          const QString& title) {
  WaitCursor wait;
  const DrawPoint at = GetVisibleOrigin();
  const DrawAttributes defaults = DefaultAttributes();
  auto obj = std::make_unique<CDrawOleObj>(DrawRect(at, at), defaults);
  obj->m_nShapeKind = 0;
  obj->m_strName = name.toStdString();
  obj->m_bChart = 1;
  auto item = std::make_unique<CDrawItem>();
  item->kind = CDrawItem::Kind::kChart;
  ChartFillSettings settings;
  settings.labelLevel = Workbench().Options().m_iLevelIndex;
  // InitChart sets the chart up first; the matrix, if there is one, is filled into that.
  ChartFiller(item->chart, options, settings).InitChart();
  // A failed fill returns before Add: the drawing gets no half-made chart, and the object is freed
  // with its pointer.
  if (matrix && !SetChartDataFromMatrix(item->chart, *matrix, options, title.toStdString(), settings)) return nullptr;
  obj->SetItem(std::move(item));
  const float fx = defaults.chartWidthFactor > 0 ? defaults.chartWidthFactor : 1.0f;
  const float fy = defaults.chartHeightFactor > 0 ? defaults.chartHeightFactor : 1.0f;
  // The extent as the factors give it; the position follows from it.
  const DrawSize extent{static_cast<int>(kChartNaturalCx * fx), static_cast<int>(kChartNaturalCy * fy)};
  obj->MoveTo(DrawRect(at.x, at.y, at.x + HimetricToDrawing(extent.cx), at.y - HimetricToDrawing(extent.cy)));
  obj->m_sizeExtent = extent;
  auto* added = static_cast<CDrawOleObj*>(m_pDocument->model().Add(std::move(obj), true));
  // Selected without a repaint of its own: the caller opens its sheet.
  m_selected.push_back(added);
  // The list keeps the order and the set answers IsSelected, so both have to be changed together.
  m_selectedSet.insert(added);
  return added;
}

void CDrawView::InsertOleObject() {
  // What can be embedded here: a new chart, or a picture from a file.
  const QStringList kinds{QString::fromUtf8("图表"), QString::fromUtf8("图片文件...")};
  bool ok = false;
  // Qt's own dialogs belong to the main window: this view may go while one
  // is up, and would delete it a second time.
  QPointer<CDrawView> self(this);
  const QString kind = QInputDialog::getItem(DialogOwner(this), QString::fromUtf8("插入新的插件"),
                                             QString::fromUtf8("插件类型:"), kinds, 0, false, &ok);
  // The dialog runs its own event loop, in which the view may be deleted; nothing of the view may
  // be used before this test.
  if (!ok || !self) return;
  if (kind == kinds[0]) {
    const QString none;
    // No matrix and no names: the chart is only initialised, not filled.
    CDrawOleObj* chart = InsertChartObject(none, nullptr, Workbench().Options().m_resultGraph, none);
    if (!chart) {
      ShowCreateFailed();
      return;
    }
    // Inserted objects are not selected; the new chart's sheet opens.
    RemoveFromSelection(chart);
    Select(chart);
    OnEditProperties();
    Select(nullptr);
    return;
  }
  const QString path = AskOpenFileName(DialogOwner(this), kind, QString::fromUtf8("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
  // The file dialog can outlive the view too, so the pointer is tested again.
  if (path.isEmpty() || !self) return;
  QImageReader reader(path);
  const QImage image = reader.read();
  // An unreadable file and an image that gives no picture end in the same message. Unlike in
  // PasteFrom, the new picture is not passed to Select.
  if (image.isNull() || !InsertPicture(image, GetVisibleOrigin())) ShowCreateFailed();
}

// --- drag and drop

namespace {

// The object's size and the cursor's offset inside it, HIMETRIC, from a
// descriptor; false without one.
bool GetDescriptorInfo(const QMimeData* data, QSize& size, QSize& offset) {
  // Both are zeroed first, because the callers ignore the result and go on with the sizes.
  size = offset = QSize(0, 0);
  if (!data->hasFormat(CDrawView::kDescriptorMime)) return false;
  const QByteArray b = data->data(CDrawView::kDescriptorMime);
  // The last field read starts at byte 36 and ends at byte 39, so 40 bytes are the least that will
  // do.
  if (b.size() < 40) return false;
  // Reads four bytes, lowest first, whatever the machine's own order: 10 27 00 00 (hex) gives
  // 10000.
  auto at = [&b](int i) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[i + k]);
    return static_cast<int>(v);
  };
  size = QSize(at(24), at(28));
  offset = QSize(at(32), at(36));
  return true;
}

// At 96 dpi, 2540 units (an inch) give 96 pixels and 1270 give 48; fractions are cut off.
int HimetricToPixels(int himetric, double dpi) { return static_cast<int>(himetric * dpi / 2540.0); }

}  // namespace

QRect CDrawView::DropFeedback(const QPoint& at) const {
  // The cursor holds the object at the offset, so the top-left corner lies that far up and left of
  // it.
  const QPoint p = at - QPoint(m_sizeDropOffset.width(), m_sizeDropOffset.height());
  QRect r(p, m_sizeDropObject);
  // Data without a size still gets a visible mark: a box of 0 x 0 becomes one of 4 x 4 around the
  // point.
  if (r.width() == 0 || r.height() == 0) r.adjust(-2, -2, 2, 2);
  return r;
}

void CDrawView::dragEnterEvent(QDragEnterEvent* event) {
  // Remembered for the whole drag, so the moves need not look into the data again.
  m_bDropAccepted = AcceptsDrop(event->mimeData());
  if (!m_bDropAccepted) {
    event->ignore();
    return;
  }
  QSize size, offset;
  // Without a descriptor the sizes stay zero, and DropFeedback shows its small box.
  GetDescriptorInfo(event->mimeData(), size, offset);
  const double dpi = ScreenDpiX();
  m_sizeDropObject = QSize(HimetricToPixels(size.width(), dpi), HimetricToPixels(size.height(), dpi));
  m_sizeDropOffset = QSize(HimetricToPixels(offset.width(), dpi), HimetricToPixels(offset.height(), dpi));
  event->acceptProposedAction();
  // The enter event goes through the move rules at once, so the outline and the action are right
  // before the mouse moves, and those rules can still refuse it.
  dragMoveEvent(event);
}

void CDrawView::dragMoveEvent(QDragMoveEvent* event) {
  if (!m_bDropAccepted) {
    event->ignore();
    return;
  }
  const QPoint at = event->position().toPoint();
  const QRect feedback = DropFeedback(at);
  const Qt::KeyboardModifiers keys = event->modifiers();
  const bool both = (keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier);
  // Refused while Ctrl and Shift are held together, or when no part of the outline would fall
  // inside the window.
  if (!feedback.intersects(viewport()->rect()) || both) {
    if (m_pDropFeedback) m_pDropFeedback->hide();
    event->ignore();
    return;
  }
  // Ctrl shows a copy, anything else a move; this is only what the drag displays.
  event->setDropAction((keys & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
  // Made on first need as a child of the viewport, then hidden and shown again for later drags.
  if (!m_pDropFeedback) m_pDropFeedback = new QRubberBand(QRubberBand::Rectangle, viewport());
  m_pDropFeedback->setGeometry(feedback);
  m_pDropFeedback->show();
}

void CDrawView::dragLeaveEvent(QDragLeaveEvent* event) {
  if (m_pDropFeedback) m_pDropFeedback->hide();
  event->accept();
}

void CDrawView::dropEvent(QDropEvent* event) {
  // Hidden before any test, so a refused drop leaves no outline behind.
  if (m_pDropFeedback) m_pDropFeedback->hide();
  // The data of the drop itself is tested again, not just the answer from the start of the drag.
  if (!m_bDropAccepted || !AcceptsDrop(event->mimeData())) {
    event->ignore();
    return;
  }
  QSize size, offset;
  GetDescriptorInfo(event->mimeData(), size, offset);
  const double dpi = ScreenDpiX();
  // The object's corner, not the cursor, is the place to insert: with an offset of 1270 each way
  // at 96 dpi, a drop at (200, 100) inserts at (152, 52).
  const QPoint p = event->position().toPoint() -
                   QPoint(HimetricToPixels(offset.width(), dpi), HimetricToPixels(offset.height(), dpi));
  // As in PasteClipboard, the old selection goes first, because PasteFrom mostly adds to it.
  Select(nullptr);
  PasteFrom(event->mimeData(), ClientToDrawing(p), true);
  m_pDocument->SetModifiedFlag(true);
  m_pDocument->UpdateAllViews(nullptr, 0);
  // A copy is inserted whatever the drag showed.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}
