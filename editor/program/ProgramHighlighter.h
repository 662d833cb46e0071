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
#include <array>
#include <functional>
#include <string_view>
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
  // the block is coloured again when they change.
  void SetBlockOverlays(const QTextBlock& block, std::vector<Overlay> overlays);

  // The category of each character of a block as last coloured (tests and
  // the screenshots read it).
  static int KindAt(const QTextBlock& block, int offset);

  // The colours of the options (colour-menu ids), as SetCategoryColors wants them.
  static std::array<QColor, kEditKindCount> ColorsOfOptions(const std::array<std::int32_t, kEditKindCount>& ids);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  bool IsLastLineOfText() const;
  bool QuoteFollows() const;

  std::array<QColor, kEditKindCount> m_colors;
  std::array<QTextCharFormat, kEditKindCount> m_formats;
  std::function<bool(std::string_view)> m_isDataName;
  std::vector<EditSpan> m_spans;
};
