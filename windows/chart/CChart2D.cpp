/*
 * Draws a chart model through two caches: a picture laid out from the model, and an image of that
 * picture's base in device pixels, over which the overlay is painted on each paint. A model change
 * marks the picture stale; the next paint or coordinate conversion lays it out again, which in
 * turn marks the image stale. While the batch flag is set, paints keep the old picture and no
 * repaint is requested. Mouse events leave as signals with numeric button and shift codes.
 */
#include "windows/chart/CChart2D.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "windows/logic/ChartFileCodec.h"

namespace {

// The codes are bits and add up: left and middle held together give 5.
int ButtonCode(Qt::MouseButtons buttons) {
  int code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
  int code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

}  // namespace

CChart2D::CChart2D(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // Qt then does not erase the background before a paint, so paintEvent must cover the whole
  // window; the white-filled base image does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(20, 20);
}

CChart2D::~CChart2D() = default;

void CChart2D::ModelChanged() {
  // Set inside a batch too, so that the layout is redone once the batch is over. The signal below
  // also goes out during a batch.
  m_bPictureStale = true;
  if (!m_model.batched) update();
  emit modelChanged();
}

void CChart2D::OverlayChanged() {
  // Neither cache is marked stale, so an overlay change costs no new layout.
  if (!m_model.batched) update();
}

void CChart2D::SetBatch(bool on) {
  m_model.batched = on;
  // The flag does not count nested batches: the first call with false ends the batch, lays the
  // chart out and emits modelChanged.
  if (!on) ModelChanged();
}

void CChart2D::SetMouseEditing(bool on) {
  m_model.mouseEditing = on;
  m_model.borderStyle = on ? 6 : 0;
  m_model.borderWidth = on ? 8 : 0;
  ModelChanged();
}

void CChart2D::EnsurePicture() {
  // The size test catches a window that was resized since the last layout.
  if (!m_bPictureStale && m_picture.size() == QSizeF(size())) return;
  m_picture.Build(m_model, QSizeF(size()));
  m_bPictureStale = false;
  m_bBaseStale = true;
}

bool CChart2D::PixelToData(int group, const QPoint& point, double& x, double& y) {
  if (width() <= 0 || height() <= 0) return false;
  EnsurePicture();
  return m_picture.PixelToData(group, QPointF(point), x, y);
}

bool CChart2D::DataToPixel(int group, double x, double y, QPointF& point) {
  if (width() <= 0 || height() <= 0) return false;
  EnsurePicture();
  return m_picture.DataToPixel(group, x, y, point);
}

bool CChart2D::SaveChartFile(const QString& path, QString* error) const {
  std::string why;
  const bool ok = ::SaveChartFile(path.toStdString(), m_model, why);
  if (!ok && error) *error = QString::fromStdString(why);
  return ok;
}

bool CChart2D::LoadChartFile(const QString& path, QString* error) {
  std::string why;
  // Read into a separate model, so that a failed load leaves the shown chart as it was.
  ChartModel loaded;
  if (!::LoadChartFile(path.toStdString(), loaded, why)) {
    if (error) *error = QString::fromStdString(why);
    return false;
  }
  // Batching and mouse editing are states of this window and are not taken from the file.
  loaded.batched = false;
  loaded.mouseEditing = m_model.mouseEditing;
  m_model = std::move(loaded);
  ModelChanged();
  return true;
}

void CChart2D::CopyChart(const CChart2D& source) {
  const bool editing = m_model.mouseEditing;
  m_model = source.m_model;
  m_model.batched = false;
  m_model.mouseEditing = editing;
  ModelChanged();
}

void CChart2D::RenderTo(QPainter& painter, const QRectF& target) const {
  ChartModel copy = m_model;
  // The border marks mouse editing on screen and has no place in a print or an image.
  copy.borderStyle = copy.borderWidth = 0;
  RenderChartModel(copy, painter, target);
}

QImage CChart2D::ToImage(const QSize& size) const {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderTo(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

void CChart2D::paintEvent(QPaintEvent*) {
  // Within a batch the chart shows what it showed before the change.
  if (!m_model.batched) EnsurePicture();
  const qreal ratio = devicePixelRatioF();
  // The image is measured in device pixels: a 400 x 300 window at ratio 1.5 needs 600 x 450. A
  // changed ratio therefore forces a redraw even when the window keeps its size.
  if (m_bBaseStale || m_base.size() != size() * ratio) {
    m_base = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_base.setDevicePixelRatio(ratio);
    m_base.fill(Qt::white);
    QPainter base(&m_base);
    m_picture.RenderBase(base, rect());
    m_bBaseStale = false;
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), m_base);
  m_picture.RenderOver(painter, rect());
}

void CChart2D::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_bPictureStale = true;
}

void CChart2D::mousePressEvent(QMouseEvent* event) {
  if (m_model.mouseEditing && event->button() == Qt::RightButton) {
    emit propertyEditRequested();
    return;
  }
  const QPoint p = event->position().toPoint();
  // Here button() names the one button that went down; mouseMoveEvent uses buttons(), the set of
  // those held, so a move can report 3 for left and right.
  emit chartMouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void CChart2D::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit chartMouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void CChart2D::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit chartMouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void CChart2D::mouseDoubleClickEvent(QMouseEvent*) { emit chartDoubleClick(); }
