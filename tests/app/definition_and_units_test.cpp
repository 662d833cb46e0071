/*
 * Checks the text helpers behind definition entries and typed lengths through tables of input and
 * expected result. The definition tests cover writing an entry and reading it back, finding the
 * name at a caret, and which names may be defined. The length tests convert between text and
 * twips, with the unit names loaded afresh in each test.
 */
#include <gtest/gtest.h>

#include "util/DefinitionLine.h"
#include "app/logic/LengthUnits.h"

namespace {

TEST(DefinitionLine, FormatsAndParsesTheEntry) {
  std::string entry = FormatDefinitionLine("strEqua", "name", "/work/p.txt", -1, 42);
  EXPECT_EQ(entry, "strEqua;          ----> File= name ; Path= /work/p.txt ; Line=-1 ; Pos=42");
  std::string path;
  int position = 0;
  ASSERT_TRUE(ParseDefinitionLineEntry(entry, path, position));
  EXPECT_EQ(path, "/work/p.txt");
  EXPECT_EQ(position, 42);
  EXPECT_FALSE(ParseDefinitionLineEntry("no definition here", path, position));
}

// The caret counts characters, not UTF-8 bytes: in the U+2029 case, 7 is the end of "m". A caret
// past the end still finds the name. In the alphabet case the name starts 20 characters before
// caret 25, at "f".
TEST(DefinitionLine, NamesAroundTheCaretStopAtDelimiters) {
  struct Case {
    const char* text;
    int caret;
    const char* name;
  };
  for (const Case& c : {Case{"GDP=X+1", 3, "GDP"}, Case{"GDP=X+1", 5, "X"}, Case{"a (cons) b", 4, "cons"},
                        Case{"   ", 1, ""}, Case{"x", 9, "x"}, Case{"收入=1", 1, "收入"},
                        Case{"abcdefghijklmnopqrstuvwxyz", 25, "fghijklmnopqrstuvwxyz"},
                        // Rich text's line and object marks end names as line feeds do.
                        Case{"chart\u2029m = 1", 7, "m"}, Case{"a\uFFFCb", 2, "b"}, Case{"b\u2028c", 0, "b"}}) {
    EXPECT_EQ(NameAroundCaret(c.text, c.caret), c.name) << c.text << " @" << c.caret;
  }
}

TEST(DefinitionLine, OffersOnlyNamesThatCanBeDefined) {
  EXPECT_EQ(DefinitionLookupName("GDP = 1"), "GDP");
  EXPECT_EQ(DefinitionLookupName("=x"), "=x");
  EXPECT_TRUE(CanBeDefinedName("_x"));
  EXPECT_TRUE(CanBeDefinedName("收入"));
  EXPECT_FALSE(CanBeDefinedName("1x"));
  EXPECT_FALSE(CanBeDefinedName(""));
}

// A unit in the text overrides the one passed in, which applies only to bare numbers: -0.25 with
// unit 0, the inch, is -0.25 * 1440 = -360. The table takes 568 twips to the centimetre, so 2.5 cm
// is 1420.
TEST(LengthUnits, ParsesTypedLengths) {
  LengthUnitTable units = LoadUnitNames();
  struct Case {
    const char* text;
    int unit;
    bool ok;
    int twips;
  };
  for (const Case& c : {Case{"2.5cm", 0, true, 1420}, Case{"1 inch", 1, true, 1440},
                        Case{"-0.25", 0, true, -360}, Case{"3 INCHES", 2, true, 4320},
                        Case{"12 pt", 0, true, 240}, Case{"2 furlongs", 0, false, 0},
                        Case{"", 0, false, 0}, Case{"cm", 1, false, 0}}) {
    int twips = 0;
    EXPECT_EQ(ParseLengthText(units, c.unit, c.text, twips), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(twips, c.twips) << c.text;
    }
  }
}

TEST(LengthUnits, FormatsWithoutTrailingZeroDecimals) {
  LengthUnitTable units = LoadUnitNames();
  EXPECT_EQ(FormatLengthText(units, 0, 1440, 2), "1\"");
  EXPECT_EQ(FormatLengthText(units, 1, 1420, 2), "2.5 cm");
  EXPECT_EQ(FormatLengthText(units, 0, 1439, 2), "1\"");  // rounding carries into the integer
  EXPECT_EQ(FormatLengthText(units, 2, 250, 1), "12.5 pt");
}

}  // namespace
