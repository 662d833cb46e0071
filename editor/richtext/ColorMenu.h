#pragma once
// The colour menu: seventeen entries 6010 to 6026, each a swatch with the
// colour's name. The same ids are the colour values the options store;
// GetMenuColor turns one into a colour (6026 "Automatic" is the window-text
// colour of the moment).
#include <QColor>
#include <QMenu>

#include "app/logic/OptionRecords.h"

inline constexpr int kFirstColorId = 6010;
inline constexpr int kAutomaticColorId = 6026;
inline constexpr int kStartFormattingId = 6027;

// The colour of a colour id; the window-text colour for 6026 and for ids
// outside the menu.
QColor GetMenuColor(int colorId);

// 0x00BBGGRR, as the character format records keep colours.
ColorRef ColorRefOf(const QColor& color);
QColor ColorOfColorRef(ColorRef color);

class CColorPopupMenu : public QMenu {
  Q_OBJECT
 public:
  // withFormatting: the first entry starts the automatic formatting (6027)
  // and a separator follows it.
  explicit CColorPopupMenu(bool withFormatting, QWidget* parent = nullptr);

  // Shows such a menu under parent at a global point and returns the
  // chosen id, 0 when none was chosen or the menu went with its window.
  static int Track(bool withFormatting, QWidget* parent, const QPoint& globalPos);
};
