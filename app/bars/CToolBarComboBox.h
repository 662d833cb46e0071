#pragma once
// The plain combo box of the tool bars (format bar, address bar, zoom
// bar). In the format bar it is also the point-size list of a face: sizes
// are shown in points and read and set in twips.
#include <QString>

#include "app/bars/CBarComboBase.h"

class CToolBarComboBox : public CBarComboBase {
  Q_OBJECT
 public:
  explicit CToolBarComboBox(QWidget* parent = nullptr);

  // The sizes of a face: a scalable face offers the standard sizes, a
  // bitmap face the sizes it has, ascending and each once. No face (or
  // an empty one) leaves the list empty.
  void FillSizeList(const QString& faceName);
  // The typed size (SizeTextToTwips): -1 empty, -2 not a number.
  int GetSizeTwips() const;
  // Shows a size (-1 none) unless the combo already shows it.
  void SetSizeTwips(int twips);
  int lastSizeTwips() const { return m_nLastSize; }
  // The size entries' twips, in list order (item data).
  int sizeAt(int index) const;

 private:
  int m_nLastSize = 0;
};
