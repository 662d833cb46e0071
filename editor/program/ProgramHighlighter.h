#pragma once
// The syntax colouring of a program text: a QSyntaxHighlighter whose
// blocks are coloured from the editor scanner's line records, so an edit
// is coloured again from its line on only as far as the lines' start
// states change (a block comment or string opened or closed), with no
// flicker and no undo step: colours are a layer over the text, never a
// change of its formats.
//
// Besides the colours, a block can carry character formats that the
// whole-text formatting computed for it (the format of a name's definition
// copied onto a later occurrence, bold endogenous variables); they hold
// while the block's text is what they were computed for.
#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/logic/EditScanner.h"

class ProgramHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  explicit ProgramHighlighter(QTextDocument* document);

  // The colour of each category (the options' colour ids turned into
  // colours, a Black category taking the colour of category 8).
  void SetCategoryColors(const std::array<QColor, kEditKindCount>& colors);
  const std::array<QColor, kEditKindCount>& CategoryColors() const { return m_colors; }
  // Whether an upper-case name is a name of the project's data.
  void SetDataNameTest(std::function<bool(std::string_view)> test) { m_isDataName = std::move(test); }

  struct Overlay {
    int start = 0;   // in block offsets
    int length = 0;
    QTextCharFormat format;
  };
  // The formats the whole-text pass computed for the block (empty: none);
  // true when that changes what the block shows, and then the block is
  // coloured again unless redraw is false (RecolourBlocks does it later).
  bool SetBlockOverlays(const QTextBlock& block, std::vector<Overlay> overlays, bool redraw = true);
  // Colours the blocks again: one by one, or all in one pass when many.
  void RecolourBlocks(const std::vector<QTextBlock>& blocks);
  // While a whole text is put in or many edits are made at once, the text
  // is not coloured edit by edit (each would lay the text out again); the
  // last Resume colours it in one pass (or, with recolour false, leaves
  // that to the caller). Nests.
  void Suspend();
  // Colours blocks first to last (and the ones after as far as their start
  // state changes) and lays the text out once. Of those, only the blocks
  // on screen take their formats now; the others keep their start states
  // up to date and take their formats when they are shown.
  void ColourBlocks(int firstBlock, int lastBlock);
  // The first and last block numbers on screen (the view tells; without it
  // every block counts as shown).
  void SetShownBlocks(std::function<std::pair<int, int>()> shown) { m_shownBlocks = std::move(shown); }
  // Gives the blocks first to last the current colours where they do not
  // have them yet (the view calls it before it paints them).
  void ColourShownBlocks(int firstBlock, int lastBlock);
  void Resume(bool recolour = true);
  bool IsSuspended() const { return m_nSuspended > 0; }

  // Writes the colours (and the whole-text pass's formats) into a copy of
  // the document as character formats, for the printer and the file
  // writer: the copy holds what the window shows. Colours the user gave
  // characters stay theirs.
  void WriteColoursInto(QTextDocument& copy);

  // The reverse, for a text read from a file written so: a character whose
  // colour is its category's loses it (the colouring shows it), so what
  // is typed after it does not take it up as a colour of its own. Makes
  // no undo step.
  void RemoveWrittenColours();

  // A colour of the user's own in a character format: set, and not the
  // text's default black (which the colouring gives "others").
  static bool HasOwnColour(const QTextCharFormat& format);

  // The category of each character of a block as last coloured (tests and
  // the screenshots read it).
  static int KindAt(const QTextBlock& block, int offset);

  // The colours of the options (colour-menu ids), as SetCategoryColors wants them.
  static std::array<QColor, kEditKindCount> ColorsOfOptions(const std::array<std::int32_t, kEditKindCount>& ids);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  bool IsLastLineOfText(const QTextBlock& block) const;
  bool QuoteFollows(const QTextBlock& block) const;
  // Computes the colours of a block from the state the block before ended
  // in: its categories (kept in its user data) and format ranges; returns
  // the state it ends in.
  int ColourOf(const QTextBlock& block, int previousState, std::vector<QTextLayout::FormatRange>& ranges);
  // The category ranges of the spans of the last StateAfter, gaps taking
  // the colour of "others"; then the user's own colours of the block over
  // them.
  void RangesOfSpans(const QTextBlock& block, std::vector<QTextLayout::FormatRange>& ranges) const;
  // The state a block ends in, without colouring it.
  int StateAfter(const QTextBlock& block, int previousState);
  // Colours one block from its predecessor's state into its layout; true
  // when the block was laid out already (it needs laying out again).
  bool ApplyColours(QTextBlock block, std::vector<QTextLayout::FormatRange>& ranges);

  std::array<QColor, kEditKindCount> m_colors;
  std::array<QTextCharFormat, kEditKindCount> m_formats;
  std::function<bool(std::string_view)> m_isDataName;
  std::function<std::pair<int, int>()> m_shownBlocks;
  std::vector<EditSpan> m_spans;
  int m_nSuspended = 0;
  // Bumped by every colouring of a range; a block whose layout holds an
  // older one is coloured again when shown.
  int m_nGeneration = 1;
  bool m_bColouringShown = false;
};
