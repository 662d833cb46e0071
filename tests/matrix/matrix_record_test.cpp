/*
 * Checks the binary form of a matrix byte by byte, in both directions. A full record holds the
 * column and row counts, the column texts line by line, five period numbers and then the elements;
 * a bare record holds just the last two. One stored 108-byte fixture serves the write, read and
 * truncation tests, which step over its first kTextBlockEnd bytes to get the bare form. TextBlock
 * and Int32Bytes build expected bytes by hand, so the text cases do not rest on the writer they
 * check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "matrix/MatrixRecord.h"
#include "matrix_test_support.h"

namespace {

using MatrixRecord = MatrixKernelTest;

std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream in(std::string(CB_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Lays out each value as four bytes, lowest first, whatever the byte order of the machine: 1 gives
// 01 00 00 00. The cast to unsigned comes before the shift, so -1 gives four FF bytes.
std::vector<std::uint8_t> Int32Bytes(std::initializer_list<std::int32_t> values) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t v : values)
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
  return bytes;
}

// Bytes of the fixture: a 3 x 2 quarterly matrix 1990.2-1990.4 with the
// column texts "GDP\nnote a\n" and "CPI\n".
constexpr std::size_t kTextBlockEnd = 8 + 4 * 5 + 3 + 3 + 6;  // counts, five lengths, text bytes
// Stored column by column, so 1.5, -2.0 and 3.25 form the first column. 1e-300 is too small for a
// float and would turn into 0 if the record narrowed its numbers.
const std::vector<double> kValues{1.5, -2.0, 3.25, 10.0, 20.0, 1e-300};

TEST_F(MatrixRecord, FullRecordMatchesTheFixture) {
  const std::vector<std::uint8_t> fixture = ReadFixture("matrix_record_quarterly.bin");
  ASSERT_EQ(fixture.size(), 108u);
  Matrix m(3, 2);
  std::copy(kValues.begin(), kValues.end(), m.data());
  m.labels()->m_ColumnTexts = {"GDP\nnote a\n", "  CPI \n"};  // written trimmed
  m.labels()->m_TimePeriod = TimePeriod(1990, 2, 1990, 4, 4);
  CMemoryFile file;
  ASSERT_TRUE(m.write_binary(file, true));
  EXPECT_EQ(file.bytes(), fixture);

  // Without the flag the counts and texts are left out: 108 - 40 = 68 bytes remain, 20 for the
  // period and 48 for six doubles.
  CMemoryFile bare;
  ASSERT_TRUE(m.write_binary(bare, false));
  EXPECT_EQ(bare.bytes(), std::vector<std::uint8_t>(fixture.begin() + kTextBlockEnd, fixture.end()));
}

TEST_F(MatrixRecord, BareRecordIsReadIntoAPreparedMatrix) {
  const std::vector<std::uint8_t> fixture = ReadFixture("matrix_record_quarterly.bin");
  CMemoryFile file(std::vector<std::uint8_t>(fixture.begin() + kTextBlockEnd, fixture.end()));
  Matrix m(3, 2);
  ASSERT_TRUE(m.read_binary(file));
  EXPECT_EQ(file.GetBytesLeft(), 0u);
  EXPECT_EQ(Elements(m), kValues);
  EXPECT_EQ(m.labels()->m_TimePeriod, TimePeriod(1990, 2, 1990, 4, 4));
}

// The bytes of a column-text block: each entry a length and its bytes; an
// empty entry is the length 0, a missing one the ending -1.
std::vector<std::uint8_t> TextBlock(const std::vector<std::optional<std::string>>& entries) {
  std::vector<std::uint8_t> bytes;
  for (const auto& entry : entries) {
    const auto length = Int32Bytes({entry ? static_cast<std::int32_t>(entry->size()) : -1});
    bytes.insert(bytes.end(), length.begin(), length.end());
    if (entry) bytes.insert(bytes.end(), entry->begin(), entry->end());
  }
  return bytes;
}

// Texts go out across the columns, one line at a time, and the first column alone decides where
// they stop: its first empty line gives the -1, even if the second column has more lines. A
// shorter second column is filled up with zero lengths.
TEST_F(MatrixRecord, TextBlockEdgeCases) {
  const std::string long300(300, 'x');
  std::string wide;  // 300 two-byte characters: the cut keeps 260 whole ones
  for (int k = 0; k < 300; ++k) wide += "\xC3\xA9";
  const auto none = std::nullopt;
  const struct {
    const char* what;
    CStringArray texts;
    std::vector<std::optional<std::string>> block;
  } cases[] = {
      {"no texts", {}, {none}},
      {"empty first column ends at once", {"\n", "B\n"}, {none}},
      {"blank line counts as empty", {"A\n   \n", "B\nb1\n"}, {"A", "B", none}},
      {"second column shorter", {"A\na1\na2\n", "B\n"}, {"A", "B", "a1", "", "a2", "", none}},
      {"first column decides the lines", {"A\n", "B\nb1\nb2\n"}, {"A", "B", none}},
      {"300 bytes cut to 260", {long300 + "\n", "B\n"}, {long300.substr(0, 260), "B", none}},
      {"cut by characters, never inside one", {wide + "\n", ""}, {wide.substr(0, 520), "", none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Matrix m(1, 2);
    m.labels()->m_ColumnTexts = c.texts;
    CMemoryFile file;
    ASSERT_TRUE(m.write_binary(file, true));
    std::vector<std::uint8_t> expected = Int32Bytes({2, 1});
    const auto block = TextBlock(c.block);
    expected.insert(expected.end(), block.begin(), block.end());
    // The period of a new matrix in record order: both years, both subperiods, then the periods
    // per year.
    const auto tail = Int32Bytes({-1, -1, 1, 1, 0});
    expected.insert(expected.end(), tail.begin(), tail.end());
    // Two untouched elements follow, and 0.0 is eight zero bytes.
    expected.resize(expected.size() + 2 * sizeof(double), 0);
    EXPECT_EQ(file.bytes(), expected);
  }
}

TEST_F(MatrixRecord, TruncatedRecordIsRefusedBeforeReading) {
  const std::vector<std::uint8_t> fixture = ReadFixture("matrix_record_quarterly.bin");
  const std::vector<std::uint8_t> bare(fixture.begin() + kTextBlockEnd, fixture.end());
  // No bytes at all, one byte short of the period, a period without elements, and one byte short
  // of the whole.
  for (std::size_t keep : {std::size_t{0}, std::size_t{19}, std::size_t{20}, bare.size() - 1}) {
    SCOPED_TRACE(keep);
    CMemoryFile file(std::vector<std::uint8_t>(bare.begin(), bare.begin() + keep));
    Matrix m(3, 2);
    const std::string message = Raised([&] { m.read_binary(file); });
    EXPECT_EQ(message, "The matrix record is truncated: 68 bytes needed, " + std::to_string(keep) +
                           " bytes left");
    // The size is checked before anything is consumed, so a refusal leaves file position, elements
    // and period as they were.
    EXPECT_EQ(file.position(), 0u);
    EXPECT_EQ(Elements(m), std::vector<double>(6, 0.0));
    EXPECT_EQ(m.labels()->m_TimePeriod, TimePeriod());
  }
  GoSilent();
  CMemoryFile shortFile(std::vector<std::uint8_t>(bare.begin(), bare.begin() + 30));
  Matrix m(3, 2);
  EXPECT_FALSE(m.read_binary(shortFile));
}

}  // namespace
