/*
 * Turns the scanner's spans of a line into format ranges for its block, and carries the state a
 * line ends in to the next one, so that comments and strings can run over several lines. An edit
 * comes in through highlightBlock; a change of colours or a whole new text goes through
 * ColourBlocks, which writes the block layouts itself. Both rest on StateAfter, which leaves its
 * spans in m_spans for the next step, so no other scan may come between. Off screen, ColourBlocks
 * updates just the state, and the generation kept with a block tells ColourShownBlocks whether its
 * formats are still due. Suspend cuts the edit path and makes both range passes return at once
 * until the last Resume.
 */
#include "editor/program/ProgramHighlighter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <tuple>

#include "app/logic/OptionRecords.h"
#include "editor/richtext/ColorMenu.h"

namespace {

constexpr int kBlackId = 6010;

// What a block keeps between colourings: the category of each character
// and the formats of the whole-text pass with the text they were made for.
class BlockColors : public QTextBlockUserData {
 public:
  // The colouring whose formats the block's layout holds (0: none yet).
  int generation = 0;
  // One entry per character; -2 marks a character that no span covers.
  std::vector<signed char> kinds;
  // The text the overlay offsets refer to. Once the block's text differs, the overlays stay stored
  // but are not shown.
  QString overlayText;
  std::vector<ProgramHighlighter::Overlay> overlays;
};

// Null for a block not coloured yet. The cast is unchecked, so no other kind of user data may be
// put on this document's blocks.
BlockColors* ColorsOf(const QTextBlock& block) { return static_cast<BlockColors*>(block.userData()); }

// The block's overlays as format ranges, while its text is the one they
// were set on.
void AppendOverlays(const QTextBlock& block, std::vector<QTextLayout::FormatRange>& ranges) {
  const BlockColors* data = ColorsOf(block);
  if (!data || data->overlays.empty() || data->overlayText != block.text()) return;
  for (const ProgramHighlighter::Overlay& overlay : data->overlays) {
    QTextLayout::FormatRange range;
    range.start = overlay.start;
    range.length = overlay.length;
    range.format = overlay.format;
    ranges.push_back(range);
  }
}

// A cheap test that spares most lines the walk in IsLastLineOfText, which would otherwise run for
// each line scanned. A new scanner rule that depends on the last line needs its mark added here.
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
  // Looked up before the loop because any category may need it. If "others" is itself set to
  // Black, it and the other Black categories all get the menu's colour for that id.
  const QColor other = GetMenuColor(ids[kEditOther]);
  for (int k = 0; k < kEditKindCount; ++k) {
    const int id = ids[static_cast<std::size_t>(k)];
    // A category set to Black takes the colour of "others".
    colors[static_cast<std::size_t>(k)] = id == kBlackId ? other : GetMenuColor(id);
  }
  return colors;
}

void ProgramHighlighter::SetCategoryColors(const std::array<QColor, kEditKindCount>& colors) {
  // Equal colours cost nothing: no new generation and no new layout. While suspended the new
  // colours are stored all the same, and a last Resume that recolours shows them.
  if (colors == m_colors) return;
  m_colors = colors;
  for (int k = 0; k < kEditKindCount; ++k) {
    QTextCharFormat format;
    format.setForeground(m_colors[static_cast<std::size_t>(k)]);
    m_formats[static_cast<std::size_t>(k)] = format;
  }
  ColourBlocks(0, std::numeric_limits<int>::max());
}

bool ProgramHighlighter::SetBlockOverlays(const QTextBlock& block, std::vector<Overlay> overlays, bool redraw) {
  if (!block.isValid()) return false;
  BlockColors* data = ColorsOf(block);
  if (!data && overlays.empty()) return false;
  if (!data) {
    data = new BlockColors;
    // The block takes ownership of the data. A QTextBlock is a handle, so setting it through a
    // copy reaches the same block.
    QTextBlock(block).setUserData(data);
  }
  const QString text = block.text();
  auto same = [](const std::vector<Overlay>& a, const std::vector<Overlay>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].format != b[i].format) return false;
    return true;
  };
  // What the block shows now and what it is to show: only a difference
  // needs the block coloured again.
  const bool shownBefore = !data->overlays.empty() && data->overlayText == text;
  // Worked out before the move below empties the argument. Going from none to some, or from some
  // to none, is a change; so are two lists that differ. Old overlays made for another text count
  // as none, so replacing them by an empty list changes nothing and returns false.
  const bool changed = shownBefore != !overlays.empty() || (shownBefore && !same(data->overlays, overlays));
  data->overlays = std::move(overlays);
  data->overlayText = text;
  if (changed && redraw) rehighlightBlock(block);
  return changed;
}

// The blocks may come in any order: 12, 5 and 9 give one pass from 5 to 12, which colours the
// blocks between them too.
void ProgramHighlighter::RecolourBlocks(const std::vector<QTextBlock>& blocks) {
  if (IsSuspended() || blocks.empty()) return;  // the last Resume colours everything
  // One pass from the first to the last, which lays the text out once.
  int first = blocks.front().blockNumber(), last = first;
  for (const QTextBlock& block : blocks) {
    first = std::min(first, block.blockNumber());
    last = std::max(last, block.blockNumber());
  }
  ColourBlocks(first, last);
}

// Unhooks the base class's own slot from the document, so edits no longer reach highlightBlock.
// Only the outermost call does this; nested ones just count.
void ProgramHighlighter::Suspend() {
  if (m_nSuspended++ == 0 && document())
    QObject::disconnect(document(), SIGNAL(contentsChange(int,int,int)), this, SLOT(_q_reformatBlocks(int,int,int)));
}

// A call without a matching Suspend is ignored. With two Suspends open, the first Resume only
// lowers the count to 1 and its recolour argument has no effect; the second reconnects the slot
// and decides about colouring.
void ProgramHighlighter::Resume(bool recolour) {
  if (m_nSuspended == 0 || --m_nSuspended > 0 || !document()) return;
  QObject::connect(document(), SIGNAL(contentsChange(int,int,int)), this, SLOT(_q_reformatBlocks(int,int,int)));
  if (recolour) ColourBlocks(0, std::numeric_limits<int>::max());
}

// Gives -2 for a block without data or an offset outside the coloured text, the same value as for
// a character in no span. A block off screen still answers from its last full colouring, since a
// state-only pass leaves the kinds alone.
int ProgramHighlighter::KindAt(const QTextBlock& block, int offset) {
  const BlockColors* data = ColorsOf(block);
  if (!data || offset < 0 || offset >= static_cast<int>(data->kinds.size())) return -2;
  return data->kinds[static_cast<std::size_t>(offset)];
}

// Blank lines after the block do not count: if blocks 8 and 9 of ten are blank, block 7 is the
// last line, and block 6 is not unless 7 is blank as well. The block's own text is not looked at.
bool ProgramHighlighter::IsLastLineOfText(const QTextBlock& block) const {
  // Walked from the end: only the blank lines at the end are looked at.
  const int current = block.blockNumber();
  for (QTextBlock b = document()->lastBlock(); b.isValid() && b.blockNumber() > current; b = b.previous())
    if (!b.text().trimmed().isEmpty()) return false;
  return true;
}

// May search to the end of the document, so StateAfter hands it to the scanner as a callback to be
// run on demand rather than calling it for each line.
bool ProgramHighlighter::QuoteFollows(const QTextBlock& block) const {
  const QTextBlock next = block.next();
  if (!next.isValid()) return false;
  return !document()->find(QStringLiteral("\""), next.position()).isNull();
}

int ProgramHighlighter::ColourOf(const QTextBlock& block, int previousState, std::vector<QTextLayout::FormatRange>& ranges) {
  BlockColors* data = ColorsOf(block);
  if (!data) {
    data = new BlockColors;
    QTextBlock(block).setUserData(data);
  }
  const QString text = block.text();
  // Has to come first: it fills m_spans, which both the kinds and the ranges below are made from.
  const int end = StateAfter(block, previousState);
  data->kinds.assign(static_cast<std::size_t>(text.size()), -2);
  // Spans must lie within the text, as the fill does no range check of its own.
  for (const EditSpan& span : m_spans)
    std::fill_n(data->kinds.begin() + span.start, span.length, static_cast<signed char>(span.kind));
  RangesOfSpans(block, ranges);
  return end;
}

void ProgramHighlighter::RangesOfSpans(const QTextBlock& block, std::vector<QTextLayout::FormatRange>& ranges) const {
  ranges.clear();
  int covered = 0;  // characters before it have their format
  // QTextBlock::length counts the paragraph separator, which takes no colour.
  const int length = block.length() - 1;
  auto add = [&ranges](int from, int count, const QTextCharFormat& format) {
    QTextLayout::FormatRange range;
    range.start = from;
    range.length = count;
    range.format = format;
    ranges.push_back(range);
  };
  // Fills the gaps between spans, which must come in order of their start. With a length of 10 and
  // spans at 2 (3 long) and 6 (2 long), the ranges start at 0, 2, 5, 6 and 8, with lengths 2, 3,
  // 1, 2 and 2; those at 0, 5 and 8 have the colour of "others".
  for (const EditSpan& span : m_spans) {
    if (span.start > covered) add(covered, span.start - covered, m_formats[kEditOther]);
    add(span.start, span.length, m_formats[static_cast<std::size_t>(span.kind)]);
    // The maximum keeps a span that ends inside an earlier one from moving the mark back and
    // colouring the rest as a gap.
    covered = std::max(covered, span.start + span.length);
  }
  if (covered < length) add(covered, length - covered, m_formats[kEditOther]);
  // Later ranges win: a colour the user set shows over the category's.
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid() || !HasOwnColour(fragment.charFormat())) continue;
    QTextCharFormat own;
    own.setForeground(fragment.charFormat().foreground());
    add(fragment.position() - block.position(), fragment.length(), own);
  }
}

// A black the user chose cannot be told from the default, so the category's colour shows over it.
bool ProgramHighlighter::HasOwnColour(const QTextCharFormat& format) {
  if (!format.hasProperty(QTextFormat::ForegroundBrush)) return false;
  const QBrush brush = format.foreground();
  return brush.style() != Qt::NoBrush && brush.color() != QColor(Qt::black);
}

void ProgramHighlighter::WriteColoursInto(QTextDocument& copy) {
  QTextDocument* doc = document();
  // Positions of this document are used in the copy as they are, so both must have the same number
  // of characters.
  if (!doc || copy.characterCount() != doc->characterCount()) return;
  std::vector<QTextLayout::FormatRange> ranges;
  QTextCursor cursor(&copy);
  cursor.beginEditBlock();
  // The state is carried in a local variable from the first block on, so the result does not
  // depend on the states stored in the blocks, which may be out of date after a Suspend.
  int state = -1;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    state = StateAfter(block, state);
    RangesOfSpans(block, ranges);
    AppendOverlays(block, ranges);
    // Ranges are written in order, so a user's colour and then the overlays land on top of the
    // category's. The test for one property lets a black format through when it also carries
    // something else, such as bold.
    for (const QTextLayout::FormatRange& range : ranges) {
      // Black is the text's own colour: written only where it is the user's.
      if (range.format.hasProperty(QTextFormat::ForegroundBrush) && !HasOwnColour(range.format) &&
          range.format.properties().size() == 1)
        continue;
      cursor.setPosition(block.position() + range.start);
      cursor.setPosition(block.position() + range.start + range.length, QTextCursor::KeepAnchor);
      // Merging keeps the font and the other properties the copy already has.
      cursor.mergeCharFormat(range.format);
    }
  }
  cursor.endEditBlock();
}

void ProgramHighlighter::RemoveWrittenColours() {
  QTextDocument* doc = document();
  if (!doc) return;
  const bool undo = doc->isUndoRedoEnabled();
  const bool modified = doc->isModified();
  // Turning undo off also empties the undo stack, so this belongs right after a text is read,
  // before the user edits it.
  doc->setUndoRedoEnabled(false);
  QTextCursor cursor(doc);
  int state = -1;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    state = StateAfter(block, state);
    // A copy, because the format changes below can set off highlightBlock when colouring is not
    // suspended, and its scan overwrites m_spans.
    const std::vector<EditSpan> spans = m_spans;
    auto categoryAt = [&spans](int offset) {
      for (const EditSpan& span : spans)
        if (offset >= span.start && offset < span.start + span.length) return span.kind;
      return static_cast<int>(kEditOther);
    };
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || !fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush)) continue;
      const QColor colour = fragment.charFormat().foreground().color();
      const int from = fragment.position() - block.position();
      for (int k = from; k < from + fragment.length();) {
        // A run of characters of one category with that category's colour.
        const int kind = categoryAt(k);
        int end = k + 1;
        while (end < from + fragment.length() && categoryAt(end) == kind) ++end;
        if (m_colors[static_cast<std::size_t>(kind)] == colour) {
          QTextCharFormat format = fragment.charFormat();
          format.clearForeground();
          cursor.setPosition(block.position() + k);
          cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
          // Sets the whole format instead of merging, since a merge cannot take a property away.
          cursor.setCharFormat(format);
        }
        k = end;
      }
    }
  }
  doc->setUndoRedoEnabled(undo);
  // Changing formats marks the document modified, so the flag from before is put back.
  doc->setModified(modified);
}

void ProgramHighlighter::highlightBlock(const QString& text) {
  std::vector<QTextLayout::FormatRange> ranges;
  // The base class goes on to the next block when this state differs from the one stored before,
  // which is how an opened comment reaches the lines below.
  setCurrentBlockState(ColourOf(currentBlock(), previousBlockState(), ranges));
  for (const QTextLayout::FormatRange& range : ranges) setFormat(range.start, range.length, range.format);
  BlockColors* data = ColorsOf(currentBlock());
  if (data) data->generation = m_nGeneration;
  if (data && !data->overlays.empty() && data->overlayText == text) {
    for (const Overlay& overlay : data->overlays) {
      // setFormat replaces what is there, so each character's format is read, merged and set
      // again: a bold overlay on a blue name gives bold blue. The second bound stops an overlay
      // that runs past the end of the text.
      for (int k = overlay.start; k < overlay.start + overlay.length && k < text.size(); ++k) {
        QTextCharFormat merged = format(k);
        merged.merge(overlay.format);
        setFormat(k, 1, merged);
      }
    }
  }
}

int ProgramHighlighter::StateAfter(const QTextBlock& block, int previousState) {
  const QString text = block.text();
  EditLineContext context;
  context.lastLine = MayNeedLastLine(text) && IsLastLineOfText(block);
  context.quoteFollows = [this, block] { return QuoteFollows(block); };
  if (m_isDataName) context.isDataName = m_isDataName;
  // Any other value, such as the -1 before the first block, starts the line in code.
  const EditLineState start = previousState == kLineInBlockComment || previousState == kLineInString
                                  ? static_cast<EditLineState>(previousState)
                                  : kLineInCode;
  m_spans.clear();
  // A view into text's buffer without a copy; text has to live until the scan returns.
  const std::u16string_view line(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
  return ScanEditLine(line, start, context, m_spans);
}

// Reads the stored state of the block before, so blocks must be taken in order with that state up
// to date. The caller marks the text dirty when this returns true.
bool ProgramHighlighter::ApplyColours(QTextBlock block, std::vector<QTextLayout::FormatRange>& ranges) {
  const QTextBlock previous = block.previous();
  const int state = ColourOf(block, previous.isValid() ? previous.userState() : -1, ranges);
  AppendOverlays(block, ranges);
  BlockColors* data = ColorsOf(block);
  if (data) data->generation = m_nGeneration;
  block.setUserState(state);
  QTextLayout* layout = block.layout();
  const bool laidOut = layout->lineCount() > 0;
  layout->setFormats(QList<QTextLayout::FormatRange>(ranges.begin(), ranges.end()));
  return laidOut;
}

void ProgramHighlighter::ColourBlocks(int firstBlock, int lastBlock) {
  QTextDocument* doc = document();
  if (!doc || IsSuspended()) return;
  QTextBlock block = doc->findBlockByNumber(std::max(0, firstBlock));
  if (!block.isValid()) return;
  // The colours change for every block from here: the ones on screen take
  // them now, the others when they come on screen (ColourShownBlocks), so
  // a long text is not laid out or given formats line by line.
  ++m_nGeneration;
  // Without a function telling what is on screen, all blocks count as shown.
  int shownFirst = 0, shownLast = std::numeric_limits<int>::max();
  if (m_shownBlocks) std::tie(shownFirst, shownLast) = m_shownBlocks();
  int from = -1, to = -1;
  std::vector<QTextLayout::FormatRange> ranges;
  // The blocks of the range, and after them as long as their start state
  // changes; the text is laid out once at the end.
  for (; block.isValid(); block = block.next()) {
    const int number = block.blockNumber();
    const int before = block.userState();
    int state = before;
    if (number >= shownFirst && number <= shownLast) {
      // A block not laid out yet takes its formats when it is.
      if (ApplyColours(block, ranges)) {
        if (from < 0) from = block.position();
        to = block.position() + block.length();
      }
      state = block.userState();
    } else {
      const QTextBlock previous = block.previous();
      // Leaves the block's generation and kinds as they are, which is what makes ColourShownBlocks
      // pick it up later.
      state = StateAfter(block, previous.isValid() ? previous.userState() : -1);
      block.setUserState(state);
    }
    // Past the range, the pass goes on until a block ends in the state it had before. If block 10
    // is the last and now opens a comment, block 11 is scanned as well, and so on to where the
    // comment closes or the text ends.
    if (number >= lastBlock && state == before) break;
  }
  // One stretch from the first to the last block that was laid out: blocks at 100 and at 140 with
  // a length of 20 give 100 and 60.
  if (from >= 0) doc->markContentsDirty(from, to - from);
}

void ProgramHighlighter::ColourShownBlocks(int firstBlock, int lastBlock) {
  QTextDocument* doc = document();
  // The flag turns away a call that comes in while this one is still running, for instance from a
  // repaint during the new layout.
  if (!doc || IsSuspended() || m_bColouringShown) return;
  m_bColouringShown = true;
  int from = -1, to = -1;
  std::vector<QTextLayout::FormatRange> ranges;
  for (QTextBlock block = doc->findBlockByNumber(std::max(0, firstBlock)); block.isValid() && block.blockNumber() <= lastBlock;
       block = block.next()) {
    const BlockColors* data = ColorsOf(block);
    // The generation is not raised here, so scrolling back over blocks already coloured does no
    // work.
    if (data && data->generation == m_nGeneration) continue;
    if (!ApplyColours(block, ranges)) continue;
    if (from < 0) from = block.position();
    to = block.position() + block.length();
  }
  if (from >= 0) doc->markContentsDirty(from, to - from);
  m_bColouringShown = false;
}
