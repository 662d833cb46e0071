// The information tip over a drawing: long scalar texts broken before
// their parentheses, long texts cut with a mark, the widening line.
#include <gtest/gtest.h>

#include "draw/logic/DrawTipText.h"

namespace {

constexpr int kScalar = 282;
constexpr int kMatrix = 270;
constexpr int kTable3D = 287;
const std::string kWide = "\r\n" + std::string(48, ' ');

TEST(DrawTipText, ScalarTextsBreakBeforeParenthesesAfterColumnFifty) {
  std::string text(120, 'x');
  text[60] = '(';
  text[115] = '(';
  EXPECT_EQ(FrameTipText(text, kScalar),
            text.substr(0, 60) + "\r\n" + text.substr(60, 55) + "\r\n" + text.substr(115));
  // Fifty characters or fewer, or no parenthesis past column 50: one line.
  std::string shortText = "x = 1 (a)";
  EXPECT_EQ(FrameTipText(shortText, kScalar), shortText);
  std::string early(80, 'y');
  early[10] = '(';
  EXPECT_EQ(FrameTipText(early, kScalar), early);
}

TEST(DrawTipText, LongTextsAreCutAndMostKindsWidened) {
  struct Case {
    std::string text;
    int kind;
    std::string expected;
  };
  const std::string big(6000, 'a');
  const Case cases[] = {
      {"", kMatrix, ""},
      {"M\tvalue", kMatrix, "M\tvalue" + kWide},
      {"M. Press F1 for help", kMatrix, "M. Press F1 for help"},
      {big, kMatrix, big.substr(0, kDrawTipLimit) + "\r\n... ... ..." + kWide},
      {big, kTable3D, big.substr(0, kDrawTipLimit)},
      {"s = 2", kScalar, "s = 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameTipText(c.text, c.kind), c.expected) << c.text.substr(0, 20);
  // A cut never splits a character.
  const std::string wide = std::string(kDrawTipLimit - 1, 'a') + "\xE5\x9B\xBE";
  EXPECT_EQ(FrameTipText(wide, kTable3D), std::string(kDrawTipLimit - 1, 'a'));
}

}  // namespace
