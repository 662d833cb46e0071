#include "editor/program/ProgramHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>

#include "app/logic/OptionRecords.h"
#include "editor/richtext/ColorMenu.h"

namespace {

constexpr int kBlackId = 6010;

// What a block keeps between colourings: the category of each character
// and the formats of the whole-text pass with the text they were made for.
class BlockColors : public QTextBlockUserData {
 public:
  std::vector<signed char> kinds;
  QString overlayText;
  std::vector<ProgramHighlighter::Overlay> overlays;
};

BlockColors* ColorsOf(const QTextBlock& block) { return static_cast<BlockColors*>(block.userData()); }

bool MayNeedLastLine(const QString& text) {
  return text.startsWith('#') || text.contains(QLatin1String("//")) || text.contains(QLatin1String("!!"));
}

}  // namespace

ProgramHighlighter::ProgramHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
  std::array<std::int32_t, kEditKindCount> ids{};
  const ::CategoryColors defaults = DefaultCategoryColors();
  std::copy(defaults.begin(), defaults.end(), ids.begin());
  m_colors = ColorsOfOptions(ids);
  for (int k = 0; k < kEditKindCount; ++k) m_formats[static_cast<std::size_t>(k)].setForeground(m_colors[static_cast<std::size_t>(k)]);
}

std::array<QColor, kEditKindCount> ProgramHighlighter::ColorsOfOptions(
    const std::array<std::int32_t, kEditKindCount>& ids) {
  std::array<QColor, kEditKindCount> colors;
  const QColor other = GetMenuColor(ids[kEditOther]);
  for (int k = 0; k < kEditKindCount; ++k) {
    const int id = ids[static_cast<std::size_t>(k)];
    // A category set to Black takes the colour of "others".
    colors[static_cast<std::size_t>(k)] = id == kBlackId ? other : GetMenuColor(id);
  }
  return colors;
}

void ProgramHighlighter::SetCategoryColors(const std::array<QColor, kEditKindCount>& colors) {
  if (colors == m_colors) return;
  m_colors = colors;
  for (int k = 0; k < kEditKindCount; ++k) {
    QTextCharFormat format;
    format.setForeground(m_colors[static_cast<std::size_t>(k)]);
    m_formats[static_cast<std::size_t>(k)] = format;
  }
  rehighlight();
}

void ProgramHighlighter::SetBlockOverlays(const QTextBlock& block, std::vector<Overlay> overlays) {
  if (!block.isValid()) return;
  BlockColors* data = ColorsOf(block);
  if (!data && overlays.empty()) return;
  if (!data) {
    data = new BlockColors;
    QTextBlock(block).setUserData(data);
  }
  const QString text = block.text();
  auto same = [](const std::vector<Overlay>& a, const std::vector<Overlay>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].format != b[i].format) return false;
    return true;
  };
  if (data->overlayText == text && same(data->overlays, overlays)) return;
  data->overlays = std::move(overlays);
  data->overlayText = text;
  rehighlightBlock(block);
}

int ProgramHighlighter::KindAt(const QTextBlock& block, int offset) {
  const BlockColors* data = ColorsOf(block);
  if (!data || offset < 0 || offset >= static_cast<int>(data->kinds.size())) return -2;
  return data->kinds[static_cast<std::size_t>(offset)];
}

bool ProgramHighlighter::IsLastLineOfText() const {
  for (QTextBlock b = currentBlock().next(); b.isValid(); b = b.next())
    if (!b.text().trimmed().isEmpty()) return false;
  return true;
}

bool ProgramHighlighter::QuoteFollows() const {
  const QTextBlock next = currentBlock().next();
  if (!next.isValid()) return false;
  return !document()->find(QStringLiteral("\""), next.position()).isNull();
}

void ProgramHighlighter::highlightBlock(const QString& text) {
  BlockColors* data = ColorsOf(currentBlock());
  if (!data) {
    data = new BlockColors;
    setCurrentBlockUserData(data);
  }
  EditLineContext context;
  context.lastLine = MayNeedLastLine(text) && IsLastLineOfText();
  context.quoteFollows = [this] { return QuoteFollows(); };
  if (m_isDataName) context.isDataName = m_isDataName;
  const int previous = previousBlockState();
  const EditLineState start = previous == kLineInBlockComment || previous == kLineInString
                                  ? static_cast<EditLineState>(previous)
                                  : kLineInCode;
  m_spans.clear();
  const std::u16string_view line(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
  const EditLineState end = ScanEditLine(line, start, context, m_spans);
  setCurrentBlockState(end);

  // Everything takes the colour of "others", then each record its own.
  data->kinds.assign(static_cast<std::size_t>(text.size()), -2);
  if (!text.isEmpty()) setFormat(0, static_cast<int>(text.size()), m_formats[kEditOther]);
  for (const EditSpan& span : m_spans) {
    setFormat(span.start, span.length, m_formats[static_cast<std::size_t>(span.kind)]);
    std::fill_n(data->kinds.begin() + span.start, span.length, static_cast<signed char>(span.kind));
  }
  if (!data->overlays.empty() && data->overlayText == text) {
    for (const Overlay& overlay : data->overlays) {
      for (int k = overlay.start; k < overlay.start + overlay.length && k < text.size(); ++k) {
        QTextCharFormat merged = format(k);
        merged.merge(overlay.format);
        setFormat(k, 1, merged);
      }
    }
  }
}
