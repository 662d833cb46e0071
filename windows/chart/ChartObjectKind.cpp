/*
 * Carries charts between RTF objects and the text formats of the rich-text editor. Read decodes
 * the object's data into a chart and stores it in the format's properties; Write takes the chart
 * out of those properties, encodes it again and adds a PNG picture. Sizes are pixels in the format
 * and twips in the object, 15 to a pixel.
 */
#include "windows/chart/ChartObjectKind.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "windows/chart/ChartPainting.h"
#include "windows/chart/EmbeddedChart.h"
#include "windows/logic/EmbeddedChartData.h"

namespace {

constexpr double kTwipsPerPixel = 15.0;  // 96 pixels an inch

// Bytes as RTF hex digits, in lines of 128.
std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2 + bytes.size() / 64 + 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 64 == 0) out += "\r\n";
    const auto c = static_cast<unsigned char>(bytes[i]);
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string PngOf(const ChartModel& model, const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is filled before anything is drawn.
  image.fill(Qt::white);
  {
    // The block ends the painter before the image is saved.
    QPainter painter(&image);
    RenderChartModel(model, painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

int ChartObjectKind::ObjectType() const { return kChartObjectType; }

bool ChartObjectKind::Accepts(const rtf::EmbeddedObject& object) const {
  return object.kind == rtf::EmbeddedObject::kObject && object.className == kChartObjectClass;
}

bool ChartObjectKind::Read(const rtf::EmbeddedObject& object, QTextCharFormat& format) {
  std::string name, error;
  ChartModel model;
  // A damaged chart stays as the object it came as (kept and written back).
  if (!DecodeEmbeddedChart(object.data, name, model, error)) return false;
  QSizeF size(kChartBaseWidth, kChartBaseHeight);
  // Both sides must be positive, or the base size stands in for both; 7200 twips become 480
  // pixels.
  if (object.widthTwips > 0 && object.heightTwips > 0)
    size = QSizeF(object.widthTwips / kTwipsPerPixel, object.heightTwips / kTwipsPerPixel);
  const QTextCharFormat chart = ChartObjectFormat(model, QString::fromStdString(name), size);
  // Only these three properties are copied, so whatever else the caller set in the format stays.
  for (int property : {kChartDataProperty, kChartNameProperty, kChartSizeProperty})
    format.setProperty(property, chart.property(property));
  return true;
}

bool ChartObjectKind::Write(const QTextCharFormat& format, rtf::EmbeddedObject& object) {
  const std::optional<ChartModel> model = ChartOfFormat(format);
  // Without a chart in the format the object is left untouched.
  if (!model) return false;
  QSizeF size = format.property(kChartSizeProperty).toSizeF();
  if (!size.isValid() || size.isEmpty()) size = QSizeF(kChartBaseWidth, kChartBaseHeight);
  // The picture needs whole pixels, but the twips come from the unrounded size: 480.4 pixels give
  // a picture 480 wide and an object of 7206 twips.
  const QSize pixels(static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())));
  const int w = static_cast<int>(std::lround(size.width() * kTwipsPerPixel));
  const int h = static_cast<int>(std::lround(size.height() * kTwipsPerPixel));
  const std::string data = EncodeEmbeddedChart(format.property(kChartNameProperty).toString().toStdString(), *model);
  const std::string png = PngOf(*model, pixels);
  // Starts from an empty object, so no field of an earlier one survives.
  object = rtf::EmbeddedObject{};
  object.kind = rtf::EmbeddedObject::kObject;
  object.className = kChartObjectClass;
  object.data = data;
  object.pictureFormat = "png";
  object.pictureData = png;
  object.widthTwips = w;
  object.heightTwips = h;
  // Hex opens with a line break, which ends the control word before it; without it the first
  // digits of the picture would run into the number after pichgoal. The picw and pich values are
  // pixels, the others twips.
  object.group = "{\\object\\objemb{\\*\\objclass " + std::string(kChartObjectClass) + "}\\objw" + std::to_string(w) +
                 "\\objh" + std::to_string(h) + "{\\*\\objdata" + Hex(data) + "\r\n}{\\result{\\pict\\pngblip\\picw" +
                 std::to_string(pixels.width()) + "\\pich" + std::to_string(pixels.height()) + "\\picwgoal" +
                 std::to_string(w) + "\\pichgoal" + std::to_string(h) + Hex(png) + "\r\n}}}";
  return true;
}

QObject* ChartObjectKind::Handler() { return ChartTextObject::Instance(); }

void RegisterChartObjectKind() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  embedded::RegisterKind(std::make_shared<ChartObjectKind>());
}
