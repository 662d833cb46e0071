#pragma once
// The face combo of the format bar: the font families of the screen (or of
// the printer, which on this system offers the same families), sorted by
// the locale's collation, each entry with its descriptor and a mark for
// scalable outline faces.
#include <QString>
#include <vector>

#include "app/bars/CBarComboBase.h"
#include "app/logic/FormatBarRules.h"

class CFontNameComboBox : public CBarComboBase {
  Q_OBJECT
 public:
  explicit CFontNameComboBox(QWidget* parent = nullptr);

  // Rebuilds the list from the font database for a character set
  // (kAnyCharSet: every face); forPrinter marks the faces as printer
  // faces. The typed text is kept.
  void EnumerateFonts(bool forPrinter, std::uint8_t charSet);
  // Rebuilds the list from given faces (the font database's or a test's).
  void SetFaces(const std::vector<FontDesc>& faces);
  // Chooses the entry of a face in a character set (kAnyCharSet: any);
  // a face that is not listed is put into the edit field as it stands.
  void SelectFaceName(const QString& face, std::uint8_t charSet);
  // The descriptor of entry i, null outside the list.
  const FontDesc* descriptorAt(int index) const;
  // The descriptor of the face the edit field names exactly, or null.
  const FontDesc* descriptorOfText(const QString& text) const;

  // The item height of the list: at least 15 pixels, else the height of
  // the bar's base character.
  static int s_nBaseCharHeight;

 private:
  std::vector<FaceEntry> m_entries;  // in list order
};

// The faces the font database offers: one per family, the outline ones
// marked kTrueTypeFont, bitmap faces left out of the screen's list,
// character set 134 for families that write Chinese, else 0.
std::vector<FontDesc> DatabaseFaces(bool forPrinter);
