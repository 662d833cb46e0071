/*
 * Checks two small helpers with tables: one normalises names, the other counts set and clear flags
 * in a byte vector.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "util/NamesAndFlags.h"

namespace {

// Blanks inside a name stay, and bytes of multi-byte UTF-8 characters pass through unchanged.
TEST(NamesAndFlagsTest, NormalizeNameTrimsAndUpperCasesAsciiLetters) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"  gdp_x\t", "GDP_X"},
      {"\r\nMixed Case 1\n", "MIXED CASE 1"},
      {"", ""},
      {" \t ", ""},
      {"\xe5\x9b\xbd\xe5\x86\x85gdp", "\xe5\x9b\xbd\xe5\x86\x85GDP"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9T\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeName(c.text), c.name) << c.text;
}

// Set and clear counts add up to the vector's size; a null vector counts as empty.
TEST(NamesAndFlagsTest, FlagCounts) {
  const struct {
    std::vector<std::uint8_t> flags;
    unsigned int set;
    unsigned int clear;
  } cases[] = {
      {{1, 0, 1, 1}, 3, 1},
      {{}, 0, 0},
      {{0, 0}, 0, 2},
      {{1}, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountSetFlags(&c.flags), c.set);
    EXPECT_EQ(CountClearFlags(&c.flags), c.clear);
  }
  EXPECT_EQ(CountSetFlags(nullptr), 0u);
  EXPECT_EQ(CountClearFlags(nullptr), 0u);
}

}  // namespace
