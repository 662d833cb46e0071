/*
 * Converts in both directions between the RTF model and a QTextDocument. Towards Qt,
 * FillTextDocument and InsertModel hand the model to a ModelInserter, which writes paragraph by
 * paragraph through one cursor and builds formats with BlockFormatOf and CharFormatOf. Back from
 * Qt, ModelOfTextDocument walks blocks and fragments and uses ParaFormatOf and ModelCharFormat.
 * The two directions mirror each other field by field, including the user properties, so a change
 * to one converter needs its counterpart changed too.
 */
#include "editor/richtext/RtfTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <unordered_map>

#include "editor/richtext/EmbeddedObjectKinds.h"

namespace richtext {

namespace {

// Rounds to the nearest twip, so a length that went through Units comes back as the same integer:
// 100 twips become 6.67 units and then 100 again.
int Twips(qreal units) { return static_cast<int>(std::lround(units * kTwipsPerUnit)); }
qreal Units(int twips) { return twips / kTwipsPerUnit; }

// The model packs a colour as 0xRRGGBB, so 0xFF8000 gives red 255, green 128, blue 0. RgbOf packs
// it the same way and drops any alpha.
QColor ColorOf(rtf::Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
rtf::Rgb RgbOf(const QColor& c) {
  return (static_cast<rtf::Rgb>(c.red()) << 16) | (static_cast<rtf::Rgb>(c.green()) << 8) |
         static_cast<rtf::Rgb>(c.blue());
}

// kNone would end up as decimal here, so ModelInserter::Numbering deals with it before asking for
// a style.
QTextListFormat::Style ListStyleOf(rtf::Numbering n) {
  switch (n) {
    case rtf::Numbering::kBullet: return QTextListFormat::ListDisc;
    case rtf::Numbering::kLowerLetter: return QTextListFormat::ListLowerAlpha;
    case rtf::Numbering::kUpperLetter: return QTextListFormat::ListUpperAlpha;
    case rtf::Numbering::kLowerRoman: return QTextListFormat::ListLowerRoman;
    case rtf::Numbering::kUpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDecimal;
  }
}

// The model has a single bullet kind, so circle and square lists come back as discs after a round
// trip.
rtf::Numbering NumberingOf(QTextListFormat::Style style) {
  switch (style) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare: return rtf::Numbering::kBullet;
    case QTextListFormat::ListLowerAlpha: return rtf::Numbering::kLowerLetter;
    case QTextListFormat::ListUpperAlpha: return rtf::Numbering::kUpperLetter;
    case QTextListFormat::ListLowerRoman: return rtf::Numbering::kLowerRoman;
    case QTextListFormat::ListUpperRoman: return rtf::Numbering::kUpperRoman;
    default: return rtf::Numbering::kDecimal;
  }
}

QTextBlockFormat BlockFormatOf(const rtf::ParaFormat& p) {
  QTextBlockFormat f;
  switch (p.alignment) {
    case rtf::Alignment::kLeft: f.setAlignment(Qt::AlignLeft); break;
    case rtf::Alignment::kRight: f.setAlignment(Qt::AlignRight); break;
    case rtf::Alignment::kCenter: f.setAlignment(Qt::AlignHCenter); break;
    case rtf::Alignment::kJustify: f.setAlignment(Qt::AlignJustify); break;
  }
  // Zero lengths are left unset to keep the format small; Qt reports an unset margin or indent as
  // 0, so ParaFormatOf still reads back the same value.
  if (p.leftIndent) f.setLeftMargin(Units(p.leftIndent));
  if (p.rightIndent) f.setRightMargin(Units(p.rightIndent));
  if (p.firstLineIndent) f.setTextIndent(Units(p.firstLineIndent));
  if (p.spaceBefore) f.setTopMargin(Units(p.spaceBefore));
  if (p.spaceAfter) f.setBottomMargin(Units(p.spaceAfter));
  // The sign and the multiple flag choose the rule: -300 is an exact height of 20 units, 360 with
  // the flag is 150 percent (240 being single spacing), and 360 without it is a minimum of 24
  // units. Zero leaves Qt's single spacing.
  if (p.lineSpacing) {
    if (p.lineSpacing < 0)
      f.setLineHeight(Units(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    else if (p.lineSpacingMultiple)
      f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else
      f.setLineHeight(Units(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    // ParaFormatOf prefers these raw values to Qt's line height, which spares them a conversion
    // through units or percent.
    f.setProperty(kLineSpacingTwips, p.lineSpacing);
    f.setProperty(kLineSpacingMultiple, p.lineSpacingMultiple);
  }
  if (!p.tabs.empty()) {
    QList<QTextOption::Tab> tabs;
    // Runs parallel to tabs, one entry for each stop, because ParaFormatOf pairs the two lists by
    // index. It is stored only when some stop has a leader.
    QList<QVariant> leaders;
    bool anyLeader = false;
    for (const rtf::TabStop& t : p.tabs) {
      QTextOption::TabType type = t.kind == rtf::TabStop::kRight    ? QTextOption::RightTab
                                  : t.kind == rtf::TabStop::kCenter ? QTextOption::CenterTab
                                  : t.kind == rtf::TabStop::kDecimal ? QTextOption::DelimiterTab
                                                                     : QTextOption::LeftTab;
      tabs << QTextOption::Tab(Units(t.position), type, t.kind == rtf::TabStop::kDecimal ? QChar('.') : QChar());
      leaders << static_cast<int>(t.leader);
      anyLeader = anyLeader || t.leader != rtf::TabStop::kNone;
    }
    f.setTabPositions(tabs);
    if (anyLeader) f.setProperty(kTabLeaders, leaders);
  }
  // A start of 1 is not stored, since ParaFormatOf assumes 1 when the property is missing.
  if (p.numbering != rtf::Numbering::kNone && p.numberingStart != 1)
    f.setProperty(kNumberingStart, p.numberingStart);
  if (p.pageBreakBefore) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  return f;
}

// Numbering belongs to the QTextList and not to the block format, so the caller passes the block's
// list, or null for a paragraph outside any list.
rtf::ParaFormat ParaFormatOf(const QTextBlockFormat& f, const QTextList* list) {
  rtf::ParaFormat p;
  // The mask removes the vertical flags. Left has no branch of its own: the model's initial
  // alignment stays when none of the tests match.
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignJustify)
    p.alignment = rtf::Alignment::kJustify;
  else if (a & Qt::AlignHCenter)
    p.alignment = rtf::Alignment::kCenter;
  else if (a & (Qt::AlignRight | Qt::AlignTrailing))
    p.alignment = rtf::Alignment::kRight;
  p.leftIndent = Twips(f.leftMargin());
  p.rightIndent = Twips(f.rightMargin());
  p.firstLineIndent = Twips(f.textIndent());
  p.spaceBefore = Twips(f.topMargin());
  p.spaceAfter = Twips(f.bottomMargin());
  const int heightType = f.lineHeightType();
  // With single height the stored spacing properties are ignored, so they count only while the
  // block still has a line height of another type.
  if (heightType != QTextBlockFormat::SingleHeight) {
    if (f.hasProperty(kLineSpacingTwips)) {
      p.lineSpacing = f.intProperty(kLineSpacingTwips);
      p.lineSpacingMultiple = f.boolProperty(kLineSpacingMultiple);
    } else if (heightType == QTextBlockFormat::ProportionalHeight) {
      // Reverses the percent rule of BlockFormatOf for formats that carry no raw value: 150
      // percent gives 360.
      p.lineSpacing = static_cast<int>(std::lround(f.lineHeight() * 240.0 / 100.0));
      p.lineSpacingMultiple = true;
    } else if (heightType == QTextBlockFormat::FixedHeight) {
      // The minus sign marks an exact height in the model; a minimum height stays positive.
      p.lineSpacing = -Twips(f.lineHeight());
    } else if (heightType == QTextBlockFormat::MinimumHeight) {
      p.lineSpacing = Twips(f.lineHeight());
    }
  }
  const QList<QTextOption::Tab> tabs = f.tabPositions();
  const QList<QVariant> leaders = f.property(kTabLeaders).toList();
  for (qsizetype i = 0; i < tabs.size(); ++i) {
    rtf::TabStop t;
    t.position = Twips(tabs[i].position);
    t.kind = tabs[i].type == QTextOption::RightTab    ? rtf::TabStop::kRight
             : tabs[i].type == QTextOption::CenterTab ? rtf::TabStop::kCenter
             : tabs[i].type == QTextOption::DelimiterTab ? rtf::TabStop::kDecimal
                                                         : rtf::TabStop::kLeft;
    // The list is empty when no stop had a leader, so the index is checked and such stops keep the
    // model's initial leader.
    if (i < leaders.size()) t.leader = static_cast<rtf::TabStop::Leader>(leaders[i].toInt());
    p.tabs.push_back(t);
  }
  if (list) {
    p.numbering = NumberingOf(list->format().style());
    p.numberingStart = f.hasProperty(kNumberingStart) ? f.intProperty(kNumberingStart) : 1;
  }
  p.pageBreakBefore = (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
  return p;
}

// Inserts runs and blocks; lists of consecutive paragraphs with the same
// numbering are one QTextList.
class ModelInserter {
 public:
  explicit ModelInserter(QTextCursor& cursor) : m_cursor(cursor) {}

  // With firstJoinsBlock the first paragraph adds only its runs, and the cursor's block keeps its
  // own format and list. Otherwise the first paragraph formats the block the cursor is already in,
  // so no empty block is left in front of the text.
  void Insert(const rtf::Document& model, bool firstJoinsBlock) {
    bool first = true;
    for (const rtf::Paragraph& p : model.paragraphs) {
      if (first && firstJoinsBlock) {
        first = false;
        m_list = nullptr;
      } else {
        const QTextBlockFormat block = BlockFormatOf(p.format);
        if (first) {
          m_cursor.setBlockFormat(block);
          first = false;
        } else {
          // The new block takes the character format of its first run, or a plain one if the
          // paragraph is empty. Numbering must come after this, because it works on the block the
          // cursor is in.
          m_cursor.insertBlock(block, p.runs.empty() ? QTextCharFormat() : Format(p.runs.front().format));
        }
        Numbering(p.format.numbering);
      }
      for (const rtf::Run& r : p.runs) {
        // A run with an object index stands for one object and its text is not used. If the index
        // lies beyond the model's objects the run is skipped altogether, since the text branch
        // accepts negative indexes only.
        if (r.object >= 0 && static_cast<std::size_t>(r.object) < model.objects.size()) {
          m_cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                              embedded::FormatOfObject(model.objects[static_cast<std::size_t>(r.object)],
                                                       Format(r.format)));
        } else if (r.object < 0 && !r.text.empty()) {
          m_cursor.insertText(QString::fromUtf16(r.text.data(), static_cast<qsizetype>(r.text.size())),
                              Format(r.format));
        }
      }
    }
  }

 private:
  // Searches at most eight kept formats in order and drops the oldest when a ninth is needed. The
  // returned reference is valid only until the next call, because erasing and appending move the
  // entries; callers use it at once and must not keep it.
  const QTextCharFormat& Format(const rtf::CharFormat& f) {
    // Runs mostly repeat a few formats: the last ones are kept made.
    for (const auto& [model, format] : m_cache)
      if (model == f) return format;
    if (m_cache.size() >= 8) m_cache.erase(m_cache.begin());
    m_cache.emplace_back(f, CharFormatOf(f));
    return m_cache.back().second;
  }

  // A plain paragraph or another numbering kind ends the current list. Two decimal paragraphs, a
  // plain one and a third decimal one therefore make two lists, and the last paragraph is the
  // first item of the second.
  void Numbering(rtf::Numbering n) {
    if (n == rtf::Numbering::kNone) {
      m_list = nullptr;
      return;
    }
    if (m_list && m_listKind == n) {
      m_list->add(m_cursor.block());
      return;
    }
    QTextListFormat format;
    format.setStyle(ListStyleOf(n));
    format.setIndent(1);
    m_list = m_cursor.createList(format);
    m_listKind = n;
  }

  QTextCursor& m_cursor;
  std::vector<std::pair<rtf::CharFormat, QTextCharFormat>> m_cache;
  // The list of the paragraph before, null when that one had no numbering; m_listKind has meaning
  // only while this is set.
  QTextList* m_list = nullptr;
  rtf::Numbering m_listKind = rtf::Numbering::kNone;
};

}  // namespace

// Weight, italic, underline and strikeout are written even when off. Left unset, they would be
// filled in from the document's default font, by Qt's layout and by ModelCharFormat alike.
QTextCharFormat CharFormatOf(const rtf::CharFormat& c) {
  QTextCharFormat f;
  if (!c.fontName.empty()) f.setFontFamilies(QStringList{QString::fromStdString(c.fontName)});
  if (c.charSet >= 0) f.setProperty(kCharSet, c.charSet);
  if (c.pitchAndFamily) f.setProperty(kPitchAndFamily, c.pitchAndFamily);
  // The model counts in half points: 21 is a size of 10.5.
  f.setFontPointSize(c.sizeHalfPoints / 2.0);
  f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(c.italic);
  f.setFontUnderline(c.underline);
  f.setFontStrikeOut(c.strike);
  if (c.script == rtf::CharFormat::kSuperscript) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (c.script == rtf::CharFormat::kSubscript) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (c.hasColor) f.setForeground(ColorOf(c.color));
  if (c.hasBackground) f.setBackground(ColorOf(c.background));
  return f;
}

// Produces a complete model format: what the Qt format does not set is taken from defaultFont,
// while colours that are not set stay marked as absent.
rtf::CharFormat ModelCharFormat(const QTextCharFormat& f, const QFont& defaultFont) {
  rtf::CharFormat c;
  const QStringList families = f.fontFamilies().toStringList();
  c.fontName = (families.isEmpty() ? defaultFont.family() : families.front()).toStdString();
  c.charSet = f.hasProperty(kCharSet) ? f.intProperty(kCharSet) : -1;
  c.pitchAndFamily = f.intProperty(kPitchAndFamily);
  qreal points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultFont.pointSizeF();
  // Qt reports a point size of -1 for a font whose size was set in pixels, so 12 points stand in
  // for it.
  if (points <= 0) points = 12;
  c.sizeHalfPoints = static_cast<int>(std::lround(points * 2));
  // Weights above Medium count as bold, so a DemiBold text is bold in the model and returns to Qt
  // as Bold.
  c.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() > QFont::Medium : defaultFont.bold();
  c.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont.italic();
  // Either property means the format decides for itself, so an explicit "not underlined" wins over
  // an underlined default font.
  c.underline = f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle)
                    ? f.fontUnderline()
                    : defaultFont.underline();
  c.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont.strikeOut();
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) c.script = rtf::CharFormat::kSuperscript;
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) c.script = rtf::CharFormat::kSubscript;
  // A brush of style NoBrush paints nothing, so it counts as having no colour even though the
  // property is set.
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
    c.hasColor = true;
    c.color = RgbOf(f.foreground().color());
  }
  if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
    c.hasBackground = true;
    c.background = RgbOf(f.background().color());
  }
  return c;
}

void FillTextDocument(const rtf::Document& model, QTextDocument& doc) {
  // Remembered so that a document whose undo was off before stays that way afterwards.
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  const qreal margin = doc.documentMargin();
  doc.clear();
  doc.setDocumentMargin(margin);
  embedded::RegisterHandlers(doc);
  // Without a page size the layout leaves the insertion alone; given back
  // afterwards, it lays the whole text out afresh, a step at a time.
  const QSizeF page = doc.pageSize();
  doc.setPageSize(QSizeF(0, 0));
  {
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    ModelInserter(cursor).Insert(model, false);
    cursor.endEditBlock();
  }
  doc.setPageSize(page);
  doc.setUndoRedoEnabled(undo);
}

// The edit block makes the whole paste a single undo step. The handlers are registered first, so
// the document knows the embedded objects by the time they are inserted.
void InsertModel(const rtf::Document& model, QTextCursor& cursor) {
  if (QTextDocument* doc = cursor.document()) embedded::RegisterHandlers(*doc);
  cursor.beginEditBlock();
  ModelInserter(cursor).Insert(model, true);
  cursor.endEditBlock();
}

rtf::Document ModelOfTextDocument(const QTextDocument& doc, int start, int end) {
  rtf::Document model;
  const QFont defaultFont = doc.defaultFont();
  model.defaultFontName = defaultFont.family().toStdString();
  // The character count includes the separator that ends the last block, which is not text: a
  // document holding "ab" counts 3, so last is 2. Start and end are then clamped so that start
  // never exceeds end.
  const int last = doc.characterCount() - 1;
  if (end < 0 || end > last) end = last;
  if (start < 0) start = 0;
  if (start > end) start = end;
  // A long text has few distinct formats: each is turned into the model's
  // once, by the document's index of the format.
  std::unordered_map<int, rtf::CharFormat> formats;
  // A block that begins exactly at end is still taken, as an empty paragraph, which preserves the
  // break before it: in "ab", break, "cd", the range [0, 3) gives "ab" and an empty paragraph.
  for (QTextBlock b = doc.findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
    rtf::Paragraph p;
    p.format = ParaFormatOf(b.blockFormat(), b.textList());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int at = fragment.position();
      // Clips the fragment to the range: one at 10 with length 5 and the range [12, 14) gives fs
      // 12 and fe 14, so two characters from offset 2 are taken.
      const int fs = std::max(at, start);
      const int fe = std::min(at + fragment.length(), end);
      if (fs >= fe) continue;
      const QString whole = fragment.text();
      const QString text = fs == at && fe - fs == whole.size() ? whole : whole.mid(fs - at, fe - fs);
      const int index = fragment.charFormatIndex();
      auto known = formats.find(index);
      if (known == formats.end()) known = formats.emplace(index, ModelCharFormat(fragment.charFormat(), defaultFont)).first;
      const rtf::CharFormat& cf = known->second;
      if (fragment.charFormat().objectType() != 0) {
        const QTextCharFormat format = fragment.charFormat();
        // Neighbouring characters of equal format share one fragment, so a fragment can hold
        // several objects and each character gets its own run. Characters for which no object can
        // be made are left out.
        for (QChar ch : text) {
          rtf::EmbeddedObject object;
          if (ch == QChar::ObjectReplacementCharacter && embedded::ObjectOfFormat(format, object)) {
            model.objects.push_back(std::move(object));
            p.runs.push_back(rtf::Run{std::u16string(1, rtf::kObjectCharacter), cf,
                                      static_cast<int>(model.objects.size()) - 1});
          }
        }
        continue;
      }
      std::u16string chars(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
      // A picture that Qt inserted itself (no object of ours) has no RTF
      // form of its own here; its character is left out.
      std::erase(chars, rtf::kObjectCharacter);
      if (chars.empty()) continue;
      // Different Qt formats can give the same model format, so neighbouring text is joined into
      // one run here. An object's run is never extended, since its text stands for the object
      // alone.
      if (!p.runs.empty() && p.runs.back().object < 0 && p.runs.back().format == cf)
        p.runs.back().text += chars;
      else
        p.runs.push_back(rtf::Run{std::move(chars), cf, -1});
    }
    model.paragraphs.push_back(std::move(p));
  }
  // Keeps the rule that the result has at least one paragraph.
  if (model.paragraphs.empty()) model.paragraphs.emplace_back();
  return model;
}

}  // namespace richtext
