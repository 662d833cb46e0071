/*
 * Builds the popup menu that picks a colour by id, and converts colours between menu ids, QColor
 * and packed ColorRef values. The menu lays its entries out from the id range, taking a label and
 * a drawn swatch for each, and stores the id in the action's data. The swatch gets its fill from
 * the same lookup that callers use for a stored id, so menu and text agree on the colour.
 */
#include "editor/richtext/ColorMenu.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "app/ui/Str.h"
#include "app/ui/PopupMenu.h"

namespace {

struct MenuColor {
  int id;
  const char* name;
  QRgb rgb;
};

// The standard sixteen colours in the menu's order.
constexpr MenuColor kColors[16] = {
    {6010, "Black", qRgb(0, 0, 0)},         {6011, "Maroon", qRgb(128, 0, 0)},
    {6012, "Green", qRgb(0, 128, 0)},       {6013, "Olive", qRgb(128, 128, 0)},
    {6014, "Navy", qRgb(0, 0, 128)},        {6015, "Purple", qRgb(128, 0, 128)},
    {6016, "Teal", qRgb(0, 128, 128)},      {6017, "Gray", qRgb(128, 128, 128)},
    {6018, "Silver", qRgb(192, 192, 192)},  {6019, "Red", qRgb(255, 0, 0)},
    {6020, "Lime", qRgb(0, 255, 0)},        {6021, "Yellow", qRgb(255, 255, 0)},
    {6022, "Blue", qRgb(0, 0, 255)},        {6023, "Fuchsia", qRgb(255, 0, 255)},
    {6024, "Aqua", qRgb(0, 255, 255)},      {6025, "White", qRgb(255, 255, 255)},
};

// The string table comes first, so a translated name wins; the built-in English names step in when
// it yields nothing. An id outside the menu gives a null string.
QString ColorName(int id) {
  const QString text = Str(id);
  if (!text.isEmpty()) return text;
  if (id == kAutomaticColorId) return QStringLiteral("Automatic");
  for (const MenuColor& c : kColors)
    if (c.id == id) return QString::fromLatin1(c.name);
  return QString();
}

// The swatch of an entry: a 40 by 12 rectangle outlined in the text colour.
QIcon Swatch(int id) {
  QPixmap pixmap(40, 14);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QApplication::palette().color(QPalette::WindowText));
  painter.setBrush(GetMenuColor(id));
  // A one-pixel outline reaches one pixel past the given width and height, so 39 by 12 from (0, 1)
  // covers columns 0 to 39 and rows 1 to 13 and just fits the 40 by 14 pixmap.
  painter.drawRect(0, 1, 39, 12);
  return QIcon(pixmap);
}

}  // namespace

// The palette is asked at each call, so a result for the automatic colour should not be kept
// across a theme change.
QColor GetMenuColor(int colorId) {
  for (const MenuColor& c : kColors)
    if (c.id == colorId) return QColor(c.rgb);
  return QApplication::palette().color(QPalette::Text);
}

// Red goes in the lowest byte: Maroon (128, 0, 0) becomes 0x000080 and Navy (0, 0, 128) becomes
// 0x800000. Alpha is dropped.
ColorRef ColorRefOf(const QColor& color) {
  return static_cast<ColorRef>(color.red()) | (static_cast<ColorRef>(color.green()) << 8) |
         (static_cast<ColorRef>(color.blue()) << 16);
}

QColor ColorOfColorRef(ColorRef color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

CColorPopupMenu::CColorPopupMenu(bool withFormatting, QWidget* parent) : QMenu(parent) {
  setObjectName("CColorPopupMenu");
  if (withFormatting) {
    // The text holds label and shortcut parted by a tab. Without a tab the second section is empty
    // and the action gets no shortcut.
    const QString text = Str(6028);
    QAction* act = addAction(text.section('\t', 0, 0));
    act->setShortcut(QKeySequence(text.section('\t', 1)));
    act->setData(kStartFormattingId);
    addSeparator();
  }
  // This counts through the ids, so they must stay contiguous, with the automatic colour last.
  for (int id = kFirstColorId; id <= kAutomaticColorId; ++id) {
    QAction* act = addAction(Swatch(id), ColorName(id));
    act->setData(id);
  }

}

int CColorPopupMenu::Track(bool withFormatting, QWidget* parent, const QPoint& globalPos) {
  return ExecPopupMenu(new CColorPopupMenu(withFormatting, parent), globalPos);
}
