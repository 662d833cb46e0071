/*
 * Turns a document into RTF text in two walks: the first numbers the fonts and colours, the second
 * writes the body that refers to those numbers. WriteRtf makes a Writer for a single call; Build
 * fills the tables, writes the header from them, then goes through paragraphs and runs, emitting
 * format words where a format differs from the one before. All output goes to one string, and a
 * shared flag tells Text whether a control word still waits for its closing blank. Code that
 * appends to the string directly has to keep that flag right itself.
 */
#include "services/rtf/RtfWriter.h"

#include <map>
#include <tuple>

namespace rtf {

namespace {

// Runs share a font table entry only when name, character set and pitch all match. The defaulted
// comparison gives the ordering that a map key needs.
struct FontKey {
  std::string name;
  int charSet;
  int pitchAndFamily;
  auto operator<=>(const FontKey&) const = default;
};

// Keeps only a reference to the document, which must outlive it, and gives its output away at the
// end of Build, so one Writer serves one Build.
class Writer {
 public:
  explicit Writer(const Document& doc) : m_doc(doc) {}
  std::string Build();

 private:
  void CollectTables();
  void Word(const char* word) {
    m_out += '\\';
    m_out += word;
    m_delimit = true;
  }
  void Word(const char* word, int value) {
    m_out += '\\';
    m_out += word;
    m_out += std::to_string(value);
    m_delimit = true;
  }
  void Text(std::u16string_view text);
  void Unicode(char16_t c);
  void Paragraph(const ParaFormat& p);
  void Characters(const CharFormat& f);
  int FontIndex(const CharFormat& f) const;
  // Throws for a colour that was not collected, so CollectTables has to test the same has-flags as
  // Characters.
  int ColorIndex(Rgb color) const { return m_colors.at(color); }

  const Document& m_doc;
  std::string m_out;
  bool m_delimit = false;   // a control word was written last: text needs a blank first
  std::map<FontKey, int> m_fonts;
  // Points at keys inside m_fonts; map nodes stay where they are when others are added, so the
  // pointers remain valid.
  std::vector<const FontKey*> m_fontOrder;
  std::map<Rgb, int> m_colors;
  std::vector<Rgb> m_colorOrder;
};

// Numbers fonts from 0 and colours from 1 in order of first use. The default font is added first
// because \deff0 names entry 0; colours start at 1 because entry 0 of the colour table is the
// empty, automatic one.
void Writer::CollectTables() {
  FontKey def{m_doc.defaultFontName, m_doc.defaultCharSet, 0};
  auto addFont = [this](const FontKey& key) {
    auto [it, added] = m_fonts.emplace(key, static_cast<int>(m_fonts.size()));
    if (added) m_fontOrder.push_back(&it->first);
  };
  addFont(def);
  auto addColor = [this](Rgb color) {
    if (m_colors.emplace(color, static_cast<int>(m_colors.size()) + 1).second)
      m_colorOrder.push_back(color);
  };
  for (const rtf::Paragraph& p : m_doc.paragraphs)
    for (const Run& r : p.runs) {
      if (!r.format.fontName.empty())
        addFont(FontKey{r.format.fontName, r.format.charSet, r.format.pitchAndFamily});
      if (r.format.hasColor) addColor(r.format.color);
      if (r.format.hasBackground) addColor(r.format.background);
    }
}

int Writer::FontIndex(const CharFormat& f) const {
  if (f.fontName.empty()) return 0;
  auto it = m_fonts.find(FontKey{f.fontName, f.charSet, f.pitchAndFamily});
  return it == m_fonts.end() ? 0 : it->second;
}

void Writer::Unicode(char16_t c) {
  // \uN takes a signed 16-bit number.
  const int n = c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c);
  m_out += "\\u";
  m_out += std::to_string(n);
  m_out += '?';
  m_delimit = false;
}

void Writer::Text(std::u16string_view text) {
  for (char16_t c : text) {
    switch (c) {
      case u'\\': m_out += "\\\\"; m_delimit = false; continue;
      case u'{': m_out += "\\{"; m_delimit = false; continue;
      case u'}': m_out += "\\}"; m_delimit = false; continue;
      case u'\t': Word("tab"); continue;
      case kLineBreak: Word("line"); continue;
      case kPageBreak: Word("page"); continue;
      case 0x00A0: m_out += "\\~"; m_delimit = false; continue;
      case 0x2011: m_out += "\\_"; m_delimit = false; continue;
      default: break;
    }
    if (c < 0x20) continue;  // other control characters have no RTF form
    if (c >= 0x80) {
      Unicode(c);
      continue;
    }
    // Without this blank, bold followed by "old" would read as the control word "\bold". A reader
    // swallows exactly one blank, so text that itself starts with a blank keeps it.
    if (m_delimit) {
      m_out += ' ';
      m_delimit = false;
    }
    m_out += static_cast<char>(c);
  }
}

// \pard puts every paragraph property back to its default, so only values that differ from it need
// a word.
void Writer::Paragraph(const ParaFormat& p) {
  Word("pard");
  switch (p.alignment) {
    case Alignment::kLeft: break;
    case Alignment::kRight: Word("qr"); break;
    case Alignment::kCenter: Word("qc"); break;
    case Alignment::kJustify: Word("qj"); break;
  }
  if (p.firstLineIndent) Word("fi", p.firstLineIndent);
  if (p.leftIndent) Word("li", p.leftIndent);
  if (p.rightIndent) Word("ri", p.rightIndent);
  if (p.spaceBefore) Word("sb", p.spaceBefore);
  if (p.spaceAfter) Word("sa", p.spaceAfter);
  if (p.lineSpacing) {
    Word("sl", p.lineSpacing);
    Word("slmult", p.lineSpacingMultiple ? 1 : 0);
  }
  if (p.pageBreakBefore) Word("pagebb");
  // Kind and leader words apply to the next \tx, so the position goes last: a right tab with dots
  // at 9000 becomes "\tqr\tldot\tx9000".
  for (const TabStop& t : p.tabs) {
    switch (t.kind) {
      case TabStop::kLeft: break;
      case TabStop::kCenter: Word("tqc"); break;
      case TabStop::kRight: Word("tqr"); break;
      case TabStop::kDecimal: Word("tqdec"); break;
    }
    switch (t.leader) {
      case TabStop::kNone: break;
      case TabStop::kDots: Word("tldot"); break;
      case TabStop::kHyphens: Word("tlhyph"); break;
      case TabStop::kUnderline: Word("tlul"); break;
      case TabStop::kThick: Word("tlth"); break;
      case TabStop::kEquals: Word("tleq"); break;
    }
    Word("tx", t.position);
  }
  // The \* lets readers that do not know \pn skip the group. Decimal numbering from 3 gives
  // "{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta.}}"; the last literal closes both the inner group and
  // this one.
  if (p.numbering != Numbering::kNone) {
    m_out += "{\\*\\pn";
    switch (p.numbering) {
      case Numbering::kBullet: m_out += "\\pnlvlblt"; break;
      case Numbering::kDecimal: m_out += "\\pnlvlbody\\pndec"; break;
      case Numbering::kLowerLetter: m_out += "\\pnlvlbody\\pnlcltr"; break;
      case Numbering::kUpperLetter: m_out += "\\pnlvlbody\\pnucltr"; break;
      case Numbering::kLowerRoman: m_out += "\\pnlvlbody\\pnlcrm"; break;
      case Numbering::kUpperRoman: m_out += "\\pnlvlbody\\pnucrm"; break;
      case Numbering::kNone: break;
    }
    m_out += "\\pnstart" + std::to_string(p.numberingStart);
    m_out += p.numbering == Numbering::kBullet ? "{\\pntxtb\\'B7}}" : "{\\pntxta.}}";
    m_delimit = false;
  }
}

// \plain clears the character format first, so font 0 and the default size of 24 half-points can
// be left out. Bold text in font 2 at that size becomes "\plain\f2\b".
void Writer::Characters(const CharFormat& f) {
  Word("plain");
  const int font = FontIndex(f);
  if (font) Word("f", font);
  if (f.sizeHalfPoints != 24) Word("fs", f.sizeHalfPoints);
  if (f.bold) Word("b");
  if (f.italic) Word("i");
  if (f.underline) Word("ul");
  if (f.strike) Word("strike");
  if (f.script == CharFormat::kSuperscript) Word("super");
  if (f.script == CharFormat::kSubscript) Word("sub");
  if (f.hasColor) Word("cf", ColorIndex(f.color));
  if (f.hasBackground) Word("highlight", ColorIndex(f.background));
}

std::string Writer::Build() {
  CollectTables();
  m_out.reserve(1024 + m_doc.paragraphs.size() * 48);
  m_out += "{\\rtf1\\ansi\\ansicpg936\\deff0";
  if (m_doc.defaultTabWidth != 720) m_out += "\\deftab" + std::to_string(m_doc.defaultTabWidth);
  m_out += "{\\fonttbl";
  for (std::size_t i = 0; i < m_fontOrder.size(); ++i) {
    const FontKey& font = *m_fontOrder[i];
    static const char* const families[] = {"fnil",    "froman", "fswiss", "fmodern",
                                           "fscript", "fdecor"};
    // The high four bits choose the family and the low four the pitch: 0x31 gives family 3,
    // "fmodern", and "\fprq1". Families from 6 up fall back to "fnil".
    const int family = (font.pitchAndFamily >> 4) & 0x0F;
    m_out += "{\\f" + std::to_string(i) + "\\" + (family < 6 ? families[family] : "fnil");
    if (font.pitchAndFamily & 0x0F) m_out += "\\fprq" + std::to_string(font.pitchAndFamily & 0x0F);
    if (font.charSet >= 0) m_out += "\\fcharset" + std::to_string(font.charSet);
    m_delimit = true;
    // The name as UTF-16, each unit beyond ASCII as \uN.
    std::u16string name;
    for (std::size_t k = 0; k < font.name.size();) {
      unsigned char c = static_cast<unsigned char>(font.name[k]);
      char32_t cp = c;
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      if (extra) cp = c & (0x3F >> extra);
      ++k;
      for (int e = 0; e < extra && k < font.name.size(); ++e, ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(font.name[k]) & 0x3F);
      if (cp >= 0x10000) {
        cp -= 0x10000;
        name.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        name.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      } else {
        name.push_back(static_cast<char16_t>(cp));
      }
    }
    // A semicolon ends a font table entry, and the others are RTF syntax, so they are replaced
    // before the name is written.
    for (char16_t c : name)
      if (c == u';' || c == u'{' || c == u'}' || c == u'\\') c = u'_';
    Text(name);
    m_out += ";}";
    m_delimit = false;
  }
  m_out += "}\r\n";
  if (!m_colorOrder.empty()) {
    // The lone semicolon is entry 0, which is why the first collected colour is number 1.
    m_out += "{\\colortbl ;";
    for (Rgb c : m_colorOrder)
      m_out += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" +
               std::to_string((c >> 8) & 0xFF) + "\\blue" + std::to_string(c & 0xFF) + ";";
    m_out += "}\r\n";
  }
  // Word processors keep runs of blanks as they stand only in a file that
  // names its generator; without one, a second blank becomes a six-per-em
  // space.
  m_out += "{\\*\\generator Corbelline;}";
  m_out += "\\viewkind4\\uc1";
  m_delimit = true;

  const ParaFormat* lastPara = nullptr;
  CharFormat current;
  bool haveCurrent = false;
  for (const rtf::Paragraph& p : m_doc.paragraphs) {
    // Paragraph format carries over \par, so \pard is written only on a change. The run format
    // carries over too, which is why current lives outside this loop.
    if (!lastPara || !(*lastPara == p.format)) {
      Paragraph(p.format);
      lastPara = &p.format;
    }
    for (const Run& r : p.runs) {
      if (!haveCurrent || !(r.format == current)) {
        Characters(r.format);
        current = r.format;
        haveCurrent = true;
      }
      // An index beyond the object list writes nothing; the run's text is used only when the index
      // is negative.
      if (r.object >= 0 && static_cast<std::size_t>(r.object) < m_doc.objects.size()) {
        m_out += m_doc.objects[static_cast<std::size_t>(r.object)].group;
        m_delimit = false;
      } else if (r.object < 0) {
        Text(r.text);
      }
    }
    Word("par");
    m_out += "\r\n";
    // The line end already closes \par and is ignored as text, so the next paragraph needs no
    // blank.
    m_delimit = false;
  }
  m_out += "}\r\n";
  // m_out is a member, which a plain return would copy.
  return std::move(m_out);
}

}  // namespace

std::string WriteRtf(const Document& doc) { return Writer(doc).Build(); }

}  // namespace rtf
