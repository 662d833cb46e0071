/*
 * Fills a combo with the point sizes of a face and converts between the shown points and twips, a
 * twentieth of a point. FillSizeList keeps each size's twips as item data, which sizeAt reads
 * back.
 */
#include "app/bars/CToolBarComboBox.h"

#include <QFontDatabase>
#include <QLineEdit>

#include "app/logic/FormatBarRules.h"

CToolBarComboBox::CToolBarComboBox(QWidget* parent) : CBarComboBase(parent) {}

void CToolBarComboBox::FillSizeList(const QString& faceName) {
  clear();
  if (faceName.trimmed().isEmpty()) return;
  std::vector<SizeEntry> sizes;
  if (QFontDatabase::isSmoothlyScalable(faceName) || QFontDatabase::isScalable(faceName)) {
    sizes = StandardSizeList();
  } else {
    for (int points : QFontDatabase::pointSizes(faceName)) InsertSize(sizes, points * 20);
  }
  for (const SizeEntry& size : sizes) addItem(QString::fromStdString(size.text), size.twips);
  // Adding to an empty combo selects its first entry, so the choice is cleared.
  setCurrentIndex(-1);
}

int CToolBarComboBox::GetSizeTwips() const { return SizeTextToTwips(GetCurrentText().toStdString()); }

void CToolBarComboBox::SetSizeTwips(int twips) {
  if (twips != GetSizeTwips()) SetCurrentText(QString::fromStdString(TwipsToPointString(twips)), true);
  m_nLastSize = twips;
}

int CToolBarComboBox::sizeAt(int index) const { return itemData(index).toInt(); }
