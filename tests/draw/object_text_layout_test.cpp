// Where an object's text goes: its name line by line, the format text, the
// table of its rows with header rows, skipped rows and cut fields.
#include <gtest/gtest.h>

#include "draw/logic/ObjectTextLayout.h"

namespace {

// Every character 10 units wide; lines 20 high.
ObjectTextInput Input(DrawRect position) {
  ObjectTextInput in;
  // The top edge comes before the bottom one and y falls going down the page, so {0, 0, 300, -200}
  // is 300 wide and 200 high.
  in.position = position;
  in.lineHeight = 20;
  in.width = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };
  return in;
}

std::vector<std::string> Texts(const ObjectTextLayout& layout) {
  std::vector<std::string> texts;
  for (const TextPiece& p : layout.pieces) texts.push_back(p.text);
  return texts;
}

TEST(ObjectTextLayout, MarginsFollowTheZoom) {
  // The results match twice the zoom cut to a whole number: 2 x 0.25 = 0.5 gives 0.
  EXPECT_EQ(ObjectTextMargin(0.25), 0);
  EXPECT_EQ(ObjectTextMargin(0.5), 1);
  EXPECT_EQ(ObjectTextMargin(1.0), 2);
  EXPECT_EQ(ObjectFontHeight(10, 0.5), 10);
}

TEST(ObjectTextLayout, NameLinesAndTheFormatBelowThem) {
  ObjectTextInput in = Input({0, 0, 300, -200});
  // Covers three clean-ups: a tab turns into a blank, trailing blanks go, and an overlong line
  // ends in a star. The last line is 39 characters, 390 units; the 29 kept, star included, take
  // 290 of the 300.
  in.name = "GDP\tgrowth  \nCPI\nan overlong line of text here to be cut";
  in.format = "1990";
  const ObjectTextLayout layout = LayoutObjectText(in);
  ASSERT_TRUE(layout.drawn);
  const std::vector<std::string> expected = {"GDP growth", "CPI", "an overlong line of text her*", "1990"};
  EXPECT_EQ(Texts(layout), expected);
  EXPECT_EQ(layout.pieces[0], (TextPiece{"GDP growth", 3, -3}));
  EXPECT_EQ(layout.pieces[1].y, -23);
  // The format is centred: 40 units wide, it starts at 3 + 129 = 132.
  EXPECT_EQ(layout.pieces[3], (TextPiece{"1990", 3 + (298 - 40) / 2, -1 - 20 - 15}));
}

TEST(ObjectTextLayout, TablesWithHeaderAndSkippedRows) {
  std::vector<std::string> rows;
  // Each cell ends with a line break, so every row has three columns.
  for (int r = 0; r < 10; ++r) rows.push_back("r" + std::to_string(r) + "a\nb\nc\n");
  ObjectTextInput in = Input({0, 0, 300, -400});
  // The input holds only a pointer, so the vector must outlive the layout call.
  in.rows = &rows;
  in.headerRows = 3;
  in.skipRows = 2;
  const ObjectTextLayout layout = LayoutObjectText(in);
  // Ten rows less the two skipped, three pieces each; 8 x 20 = 160 units fit easily into 400.
  ASSERT_EQ(layout.pieces.size(), 8u * 3);
  // Three equal columns of 294 / 3 units.
  EXPECT_EQ(layout.pieces[1].x, 3 + 98);
  EXPECT_EQ(layout.pieces[2].x, 3 + 2 * 98);
  // Rows 3 and 4 are skipped: row 5 follows row 2.
  EXPECT_EQ(layout.pieces[9].text, "r5a");
  // Piece 9 opens the fourth visible row, three line heights down: -1 - 60 - 5 = -66.
  EXPECT_EQ(layout.pieces[9].y, -1 - 3 * 20 - 5);
  // Header rows are not counted, nor is one further row: 8 - 3 - 1 = 4.
  EXPECT_EQ(layout.rowsShown, 8 - 3 - 1);
}

TEST(ObjectTextLayout, AFirstRowWithoutALineBreakIsOneColumn) {
  std::vector<std::string> rows = {"title", "value", "more"};
  ObjectTextInput in = Input({0, 0, 300, -200});
  in.rows = &rows;
  in.headerRows = 1;
  const ObjectTextLayout layout = LayoutObjectText(in);
  EXPECT_EQ(Texts(layout), (std::vector<std::string>{"title", "value", "more"}));
  EXPECT_EQ(layout.rowsShown, 3 - 1 - 1);
}

TEST(ObjectTextLayout, SmallAreas) {
  std::vector<std::string> rows = {"GDP\n", "1\n"};
  // At 20 units a line, two rows would need 40 of the 30 available.
  ObjectTextInput tiny = Input({0, 0, 300, -30});
  tiny.rows = &rows;
  const ObjectTextLayout one = LayoutObjectText(tiny);
  EXPECT_EQ(Texts(one), std::vector<std::string>{"GDP"}) << "only the first row fits";
  ObjectTextInput none = Input({0, 0, 2, -2});
  none.name = "x";
  EXPECT_FALSE(LayoutObjectText(none).drawn);
  EXPECT_EQ(LastTableStartRow(10, 3), 5);
  EXPECT_EQ(LastTableStartRow(4, 3), 0);
}

}  // namespace
