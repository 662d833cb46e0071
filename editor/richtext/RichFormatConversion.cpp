/*
 * Translates between Qt's text formats and the character and paragraph records, whose mask says
 * which fields count. To describe a selection, a caller makes a full record of its first piece and
 * intersects it with the records of the rest; fields that differ lose their mask bit. In the other
 * direction only masked fields are applied, so mixed properties stay as they are in the text.
 * Lengths are twips in the records and layout units in Qt, and lists stand in for the numbering
 * field.
 */
#include "editor/richtext/RichFormatConversion.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <cstring>

#include "editor/richtext/ColorMenu.h"
#include "editor/richtext/RtfTextDocument.h"

namespace {

// Rounds to the nearest twip instead of cutting off, so a length that went through Units and came
// back slightly low still gives the same number.
int Twips(qreal units) { return static_cast<int>(std::lround(units * richtext::kTwipsPerUnit)); }
qreal Units(int twips) { return twips / richtext::kTwipsPerUnit; }

QString FaceOf(const CharFormatRecord& r) {
  // The length is bounded by the array, so a name that fills it without a closing NUL is not read
  // past its end.
  return QString::fromUtf8(r.szFaceName, static_cast<qsizetype>(strnlen(r.szFaceName, sizeof r.szFaceName)));
}

// Any numbering without a case of its own, plain Arabic included, becomes a decimal list.
QTextListFormat::Style ListStyle(std::int16_t numbering) {
  switch (numbering) {
    case ParaFormatRecord::kBullet: return QTextListFormat::ListDisc;
    case ParaFormatRecord::kLowerLetter: return QTextListFormat::ListLowerAlpha;
    case ParaFormatRecord::kUpperLetter: return QTextListFormat::ListUpperAlpha;
    case ParaFormatRecord::kLowerRoman: return QTextListFormat::ListLowerRoman;
    case ParaFormatRecord::kUpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDecimal;
  }
}

// The three bullet shapes share one value, so a circle or square list can't be told from a disc
// list in the record.
std::int16_t NumberingOf(const QTextList* list) {
  if (!list) return ParaFormatRecord::kNoNumbering;
  switch (list->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare: return ParaFormatRecord::kBullet;
    case QTextListFormat::ListLowerAlpha: return ParaFormatRecord::kLowerLetter;
    case QTextListFormat::ListUpperAlpha: return ParaFormatRecord::kUpperLetter;
    case QTextListFormat::ListLowerRoman: return ParaFormatRecord::kLowerRoman;
    case QTextListFormat::ListUpperRoman: return ParaFormatRecord::kUpperRoman;
    default: return ParaFormatRecord::kArabic;
  }
}

}  // namespace

CharFormatRecord RecordOfCharFormat(const QTextCharFormat& f, const QFont& defaultFont) {
  CharFormatRecord r;
  // A single format settles all these fields, so all their bits start set; IntersectCharFormat can
  // only take bits away.
  r.dwMask = cfm::kBold | cfm::kItalic | cfm::kUnderline | cfm::kStrikeOut | cfm::kSize | cfm::kColor |
             cfm::kFace | cfm::kCharSet | cfm::kSubscript | cfm::kSuperscript | cfm::kOffset;
  const rtf::CharFormat model = richtext::ModelCharFormat(f, defaultFont);
  if (model.bold) r.dwEffects |= cfe::kBold;
  if (model.italic) r.dwEffects |= cfe::kItalic;
  if (model.underline) r.dwEffects |= cfe::kUnderline;
  if (model.strike) r.dwEffects |= cfe::kStrikeOut;
  if (model.script == rtf::CharFormat::kSuperscript) r.dwEffects |= cfe::kSuperscript;
  if (model.script == rtf::CharFormat::kSubscript) r.dwEffects |= cfe::kSubscript;
  if (model.hasColor) {
    // The model keeps red in the high byte and the record keeps it in the low one, so the outer
    // bytes swap: 0x112233 becomes 0x332211.
    r.crTextColor = static_cast<ColorRef>((model.color >> 16) & 0xFF) | (model.color & 0xFF00) |
                    static_cast<ColorRef>((model.color & 0xFF) << 16);
  } else {
    r.dwEffects |= cfe::kAutoColor;
  }
  // A half-point is 10 twips: 12 points are 24 half-points and give 240, which CharFormatOfRecord
  // divides by 20 to get 12 again.
  r.yHeight = model.sizeHalfPoints * 10;
  // An unset character set is negative in the model and becomes 1, the default set;
  // CharFormatOfRecord sets no property for that value.
  r.bCharSet = static_cast<std::uint8_t>(model.charSet >= 0 ? model.charSet : 1);
  r.bPitchAndFamily = static_cast<std::uint8_t>(model.pitchAndFamily);
  SetFaceName(r.szFaceName, sizeof r.szFaceName, model.fontName.c_str());
  return r;
}

// Only the mask of shared changes; its values remain those of the first record and mean nothing
// where the bit is gone. A lost bit never returns, so the records of a selection can be folded in
// one after another.
void IntersectCharFormat(CharFormatRecord& shared, const CharFormatRecord& other) {
  const std::uint32_t effects[] = {cfe::kBold, cfe::kItalic, cfe::kUnderline, cfe::kStrikeOut,
                                   cfe::kSubscript, cfe::kSuperscript};
  const std::uint32_t masks[] = {cfm::kBold, cfm::kItalic, cfm::kUnderline, cfm::kStrikeOut,
                                 cfm::kSubscript, cfm::kSuperscript};
  for (int i = 0; i < 6; ++i)
    if ((shared.dwEffects & effects[i]) != (other.dwEffects & effects[i])) shared.dwMask &= ~masks[i];
  if (shared.yHeight != other.yHeight) shared.dwMask &= ~cfm::kSize;
  // Two automatic colours are equal whatever their crTextColor holds; the stored colours are
  // compared only when neither is automatic.
  if ((shared.dwEffects & cfe::kAutoColor) != (other.dwEffects & cfe::kAutoColor) ||
      (!(shared.dwEffects & cfe::kAutoColor) && shared.crTextColor != other.crTextColor))
    shared.dwMask &= ~cfm::kColor;
  // A character set belongs to its font, so differing faces drop both bits even if the set numbers
  // match.
  if (std::strncmp(shared.szFaceName, other.szFaceName, sizeof shared.szFaceName) != 0)
    shared.dwMask &= ~(cfm::kFace | cfm::kCharSet);
  if (shared.bCharSet != other.bCharSet) shared.dwMask &= ~cfm::kCharSet;
}

// Properties outside the mask are left unset, so merging the result into existing text changes
// nothing else.
QTextCharFormat CharFormatOfRecord(const CharFormatRecord& r) {
  QTextCharFormat f;
  if (r.dwMask & cfm::kBold) f.setFontWeight(r.dwEffects & cfe::kBold ? QFont::Bold : QFont::Normal);
  if (r.dwMask & cfm::kItalic) f.setFontItalic(r.dwEffects & cfe::kItalic);
  if (r.dwMask & cfm::kUnderline) f.setFontUnderline(r.dwEffects & cfe::kUnderline);
  if (r.dwMask & cfm::kStrikeOut) f.setFontStrikeOut(r.dwEffects & cfe::kStrikeOut);
  // Qt has one property for both scripts, so either bit is enough to set it. Superscript wins if
  // both effects are on, and with neither the text returns to the normal line.
  if (r.dwMask & (cfm::kSubscript | cfm::kSuperscript)) {
    f.setVerticalAlignment(r.dwEffects & cfe::kSuperscript ? QTextCharFormat::AlignSuperScript
                           : r.dwEffects & cfe::kSubscript ? QTextCharFormat::AlignSubScript
                                                           : QTextCharFormat::AlignNormal);
  }
  // Qt requires a point size above zero, so a zero or negative height leaves the size unset.
  if ((r.dwMask & cfm::kSize) && r.yHeight > 0) f.setFontPointSize(r.yHeight / 20.0);
  if (r.dwMask & cfm::kColor) {
    if (r.dwEffects & cfe::kAutoColor)
      f.setForeground(QBrush());  // no brush: the view's text colour
    else
      f.setForeground(ColorOfColorRef(r.crTextColor));
  }
  if (r.dwMask & cfm::kFace) {
    const QString face = FaceOf(r);
    // An empty name would ask for a nameless font, so the text's own family is left in place.
    if (!face.isEmpty()) f.setFontFamilies(QStringList{face});
  }
  if ((r.dwMask & cfm::kCharSet) && r.bCharSet != 1) f.setProperty(richtext::kCharSet, int{r.bCharSet});
  return f;
}

ParaFormatRecord RecordOfBlock(const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  ParaFormatRecord r;
  r.dwMask = ParaFormatRecord::kStartIndent | ParaFormatRecord::kRightIndent | ParaFormatRecord::kOffset |
             ParaFormatRecord::kAlignment | ParaFormatRecord::kTabStops | ParaFormatRecord::kNumbering;
  const int left = Twips(f.leftMargin());
  const int first = Twips(f.textIndent());
  // The record gives the first line's indent and the distance from there to the following lines. A
  // hanging paragraph with a left margin of 720 and a text indent of -360 gets a start of 360 and
  // an offset of 360.
  r.dxStartIndent = left + first;
  r.dxOffset = -first;
  r.dxRightIndent = Twips(f.rightMargin());
  // The alignment value may include vertical flags, which are masked off first; with no other
  // match the paragraph counts as left-aligned.
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  r.wAlignment = (a & Qt::AlignJustify)                      ? ParaFormatRecord::kJustify
                 : (a & Qt::AlignHCenter)                    ? ParaFormatRecord::kCenter
                 : (a & (Qt::AlignRight | Qt::AlignTrailing)) ? ParaFormatRecord::kRight
                                                             : ParaFormatRecord::kLeft;
  const QList<QTextOption::Tab> tabs = f.tabPositions();
  // Tabs beyond the record's fixed array are left out, and the count is reduced to match.
  r.cTabCount = static_cast<std::int16_t>(std::min<qsizetype>(tabs.size(), ParaFormatRecord::kMaxTabStops));
  for (int i = 0; i < r.cTabCount; ++i) r.rgxTabs[static_cast<std::size_t>(i)] = Twips(tabs[i].position);
  r.wNumbering = NumberingOf(block.textList());
  return r;
}

void IntersectParaFormat(ParaFormatRecord& shared, const ParaFormatRecord& other) {
  if (shared.dxStartIndent != other.dxStartIndent) shared.dwMask &= ~ParaFormatRecord::kStartIndent;
  if (shared.dxOffset != other.dxOffset) shared.dwMask &= ~ParaFormatRecord::kOffset;
  if (shared.dxRightIndent != other.dxRightIndent) shared.dwMask &= ~ParaFormatRecord::kRightIndent;
  if (shared.wAlignment != other.wAlignment) shared.dwMask &= ~ParaFormatRecord::kAlignment;
  if (shared.wNumbering != other.wNumbering) shared.dwMask &= ~ParaFormatRecord::kNumbering;
  bool sameTabs = shared.cTabCount == other.cTabCount;
  // Positions are compared only while the counts agree, so neither array is read beyond the tabs
  // both records declare.
  for (int i = 0; sameTabs && i < shared.cTabCount; ++i)
    sameTabs = shared.rgxTabs[static_cast<std::size_t>(i)] == other.rgxTabs[static_cast<std::size_t>(i)];
  if (!sameTabs) shared.dwMask &= ~ParaFormatRecord::kTabStops;
}

// Changes every block from the one at start through the one holding end, even if end is that
// block's first position. If end lies past the document, last is invalid and never matches, so the
// walk goes on to the final block.
void ApplyParaFormat(QTextDocument& doc, int start, int end, const ParaFormatRecord& r) {
  QTextBlock last = doc.findBlock(std::max(start, end));
  QTextList* list = nullptr;
  for (QTextBlock b = doc.findBlock(start); b.isValid(); b = b.next()) {
    // Qt's left margin depends on start and offset together, so the field that is not masked has
    // to come from the block. With a current start and offset of 360 each and a masked offset of
    // 0, the margin becomes 360 and the text indent 0.
    const ParaFormatRecord current = RecordOfBlock(b);
    QTextBlockFormat f = b.blockFormat();
    int startIndent = current.dxStartIndent;
    int offset = current.dxOffset;
    if (r.dwMask & ParaFormatRecord::kStartIndent) startIndent = r.dxStartIndent;
    if (r.dwMask & ParaFormatRecord::kOffset) offset = r.dxOffset;
    f.setLeftMargin(Units(startIndent + offset));
    f.setTextIndent(Units(-offset));
    if (r.dwMask & ParaFormatRecord::kRightIndent) f.setRightMargin(Units(r.dxRightIndent));
    if (r.dwMask & ParaFormatRecord::kAlignment) {
      switch (r.wAlignment) {
        case ParaFormatRecord::kRight: f.setAlignment(Qt::AlignRight); break;
        case ParaFormatRecord::kCenter: f.setAlignment(Qt::AlignHCenter); break;
        case ParaFormatRecord::kJustify: f.setAlignment(Qt::AlignJustify); break;
        default: f.setAlignment(Qt::AlignLeft); break;
      }
    }
    if (r.dwMask & ParaFormatRecord::kTabStops) {
      QList<QTextOption::Tab> tabs;
      // The count is clamped to the array before indexing, and stops at zero or below are skipped.
      for (int i = 0; i < std::clamp<int>(r.cTabCount, 0, ParaFormatRecord::kMaxTabStops); ++i)
        if (r.rgxTabs[static_cast<std::size_t>(i)] > 0)
          tabs << QTextOption::Tab(Units(r.rgxTabs[static_cast<std::size_t>(i)]), QTextOption::LeftTab);
      f.setTabPositions(tabs);
      // The leaders go with the old stops and would otherwise be applied to the new ones.
      f.clearProperty(richtext::kTabLeaders);
    }
    QTextCursor cursor(b);
    // This has to precede the list work: f still carries the block's old list membership, and
    // setting it afterwards would undo the change.
    cursor.setBlockFormat(f);
    if (r.dwMask & ParaFormatRecord::kNumbering) {
      if (r.wNumbering == ParaFormatRecord::kNoNumbering) {
        if (QTextList* own = b.textList()) own->remove(b);
        // Read again because leaving the list has altered the block's format; f is out of date by
        // now.
        QTextBlockFormat plain = b.blockFormat();
        // Taking a block out of a list leaves the list's indent on the block, so it is cleared to
        // bring the text back to its own margin.
        plain.setIndent(0);
        plain.setObjectIndex(-1);
        cursor.setBlockFormat(plain);
      } else if (list) {
        if (b.textList() != list) {
          if (QTextList* own = b.textList()) own->remove(b);
          list->add(b);
        }
      } else {
        QTextListFormat lf;
        lf.setStyle(ListStyle(r.wNumbering));
        lf.setIndent(1);
        // A first block already in a list of this style keeps it, so numbering that began above
        // the range continues. A circle list differs from the disc style asked for and is replaced
        // by a new list.
        if (QTextList* own = b.textList(); own && own->format().style() == lf.style())
          list = own;
        else
          list = cursor.createList(lf);
      }
    }
    // Tested after the work is done, so the last block is changed too.
    if (b == last) break;
  }
}
