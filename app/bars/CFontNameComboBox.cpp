/*
 * Fills a combo with the installed font families and finds their descriptors again by row or by
 * text. EnumerateFonts collects faces from Qt's font database, filters them by character set and
 * hands them to SetFaces, which sorts them and rebuilds the list and m_entries together. Row i and
 * m_entries[i] must remain the same face, because lookups use one index for both.
 */
#include "app/bars/CFontNameComboBox.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

int CFontNameComboBox::s_nBaseCharHeight = 0;

namespace {

// Holds just the descriptor's flags, written by SetFaces and read by the delegate's paint.
constexpr int kDescriptorRole = Qt::UserRole + 1;
constexpr std::uint8_t kChineseCharSet = 134;

// Entries of outline faces carry a small mark before their name, as the
// list has always shown them.
class FaceItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // 15 is the height of the mark, so small fonts do not cut it off: heights 12, 15 and 18 give a
    // row of 18.
    size.setHeight(std::max({size.height(), 15, CFontNameComboBox::s_nBaseCharHeight}));
    return size;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shifted = option;
    // The mark covers pixels 2 to 17, so text starting at 22 clears it. The fill below takes the
    // unshifted rectangle, since the base class paints only the shifted one.
    shifted.rect.setLeft(option.rect.left() + 22);
    painter->save();
    painter->fillRect(option.rect, option.state & QStyle::State_Selected ? option.palette.highlight()
                                                                          : option.palette.base());
    painter->restore();
    QStyledItemDelegate::paint(painter, shifted, index);
    const std::uint32_t flags = index.data(kDescriptorRole).toUInt();
    if (!(flags & (kTrueTypeFont | kDeviceFont))) return;
    painter->save();
    const QRect glyph(option.rect.left() + 2, option.rect.top() + (option.rect.height() - 15) / 2, 16, 15);
    QFont font = painter->font();
    font.setPixelSize(10);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(flags & kTrueTypeFont ? QColor(0, 0, 160) : QColor(96, 96, 96));
    painter->drawText(glyph, Qt::AlignCenter, flags & kTrueTypeFont ? QStringLiteral("T") : QStringLiteral("D"));
    painter->restore();
  }
};

}  // namespace

std::vector<FontDesc> DatabaseFaces(bool forPrinter) {
  std::vector<FontDesc> faces;
  for (const QString& family : QFontDatabase::families()) {
    const bool outline = QFontDatabase::isSmoothlyScalable(family);
    if (!forPrinter && !outline && !QFontDatabase::isScalable(family)) continue;  // bitmap faces
    FontDesc face;
    face.name = family.toStdString();
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    const bool chinese = systems.contains(QFontDatabase::SimplifiedChinese);
    face.charSet = chinese ? kChineseCharSet : 0;
    if (!systems.isEmpty()) face.script = QFontDatabase::writingSystemName(chinese ? QFontDatabase::SimplifiedChinese
                                                                                   : systems.first()).toStdString();
    face.pitchAndFamily = QFontDatabase::isFixedPitch(family) ? 1 : 2;
    // On screen an outline face gets kTrueTypeFont and a merely scalable one 0, hence no mark. For
    // the printer, kPrinterFont is added and a face without outlines counts as a device font.
    face.flags = (forPrinter ? kPrinterFont : 0) | (outline ? kTrueTypeFont : (forPrinter ? kDeviceFont : 0));
    faces.push_back(std::move(face));
  }
  return faces;
}

CFontNameComboBox::CFontNameComboBox(QWidget* parent) : CBarComboBase(parent) {
  setItemDelegate(new FaceItemDelegate(this));
}

void CFontNameComboBox::EnumerateFonts(bool forPrinter, std::uint8_t charSet) {
  std::vector<FontDesc> faces = DatabaseFaces(forPrinter);
  // Faces with character set 0 pass every filter: asking for 134 keeps those with 134 and those
  // with 0.
  if (charSet != kAnyCharSet)
    std::erase_if(faces, [charSet](const FontDesc& f) { return f.charSet != charSet && f.charSet != 0; });
  SetFaces(faces);
}

void CFontNameComboBox::SetFaces(const std::vector<FontDesc>& faces) {
  // Read before clear(), which would empty the edit field.
  const QString typed = GetCurrentText();
  std::vector<FontDesc> accepted;
  for (const FontDesc& face : faces)
    if (AcceptFace(face, true)) accepted.push_back(face);
  std::vector<FaceEntry> entries = BuildFaceEntries(accepted);
  // The list is sorted by the locale's collation of its texts.
  QCollator collator;
  std::vector<QString> texts;
  texts.reserve(entries.size());
  for (const FaceEntry& entry : entries) texts.push_back(QString::fromStdString(entry.text));
  std::vector<std::size_t> order(entries.size());
  // Indices are sorted instead of entries, so texts and entries stay aligned: texts B, A give the
  // order 1, 0, and row 0 takes entries[1].
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return collator.compare(texts[a], texts[b]) < 0; });
  m_entries.clear();
  m_entries.reserve(entries.size());
  clear();
  for (std::size_t i : order) {
    addItem(texts[i]);
    setItemData(count() - 1, entries[i].desc.flags, kDescriptorRole);
    m_entries.push_back(std::move(entries[i]));
  }
  setCurrentIndex(-1);
  if (!typed.isEmpty()) SetCurrentText(typed, false);
}

void CFontNameComboBox::SelectFaceName(const QString& face, std::uint8_t charSet) {
  const int found = FindFaceEntry(m_entries, face.toStdString(), charSet);
  if (found >= 0) {
    // Idle updates come through here repeatedly; a row and text that already match are left
    // untouched.
    if (found != currentIndex() || lineEdit()->text() != itemText(found)) {
      setCurrentIndex(found);
      lineEdit()->setText(itemText(found));
    }
    return;
  }
  SetCurrentText(face, true);
}

// The pointer leads into m_entries and is good only until the next SetFaces. Rows out of range, -1
// included, give null.
const FontDesc* CFontNameComboBox::descriptorAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return nullptr;
  return &m_entries[static_cast<std::size_t>(index)].desc;
}

// Compares the whole text, case included, so a typed beginning gives null until SetCurrentText has
// completed it.
const FontDesc* CFontNameComboBox::descriptorOfText(const QString& text) const {
  const std::string wanted = text.toStdString();
  for (const FaceEntry& entry : m_entries)
    if (entry.text == wanted) return &entry.desc;
  return nullptr;
}
