#pragma once
// Where the text of a drawing object goes: the object's name as lines of
// text, its report format centred below them, or its text rows as a table
// of equal columns with header rows, rows skipped by the table scrolling,
// and fields cut with "*" where a column is too narrow.
//
// The layout works in the units the text is painted in: drawing
// coordinates times the zoom (1 when printing), y up; a piece's point is
// the top-left of its text. Widths come from the caller's font.
#include <functional>
#include <string>
#include <vector>

#include "draw/logic/DrawTypes.h"

struct TextPiece {
  std::string text;  // UTF-8
  int x = 0;
  int y = 0;
  friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

struct ObjectTextInput {
  DrawRect position;          // drawing coordinates
  int penWidth = 1;           // the outline's width
  double zoom = 1.0;          // 1 when printing
  std::string name;
  std::string format;
  const std::vector<std::string>* rows = nullptr;
  int skipRows = 0;
  int headerRows = 3;         // H
  int lineHeight = 20;        // h: the font's line height at this zoom
  // The width of a text in the font.
  std::function<int(const std::string&)> width;
};

struct ObjectTextLayout {
  bool drawn = false;         // false: the area is empty
  DrawRect area;              // the text area, y up (top > bottom)
  std::vector<TextPiece> pieces;
  int rowsShown = 0;          // the page step of table scrolling
};

// The font's height for a point size at a zoom: trunc(2 x size x zoom).
int ObjectFontHeight(int pointSize, double zoom);
// Margin of the text inside the area: 0 up to 25 %, 1 up to 50 %, else 2.
int ObjectTextMargin(double zoom);
ObjectTextLayout LayoutObjectText(const ObjectTextInput& input);
// The table's header rows for the information level g and the number of
// attribute titles: max(g, 2) + 1, at most the titles.
int TableHeaderRows(int level, int titleCount);
// The last start row the table keys can reach (0 when negative).
int LastTableStartRow(int rowCount, int headerRows);
