// The generated parser tables: sizes of the automaton and the symbol names
// that error messages print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "matrix/TokenCodes.h"
#include "lang/grammar.h"

TEST(GrammarTables, AutomatonSizes) {
  const GrammarTableSizes sizes = GetGrammarTableSizes();
  // 622 productions plus the parser's own start rule, and the five of the
  // SAVEDATA list of matrix expressions and scalar names.
  EXPECT_EQ(sizes.rules, 623 + 5);
  // Named tokens 258-422, NEG, 24 character tokens, end, error, undefined.
  EXPECT_EQ(sizes.tokens, 193);
  // 83 nonterminals plus the parser's own start symbol, and the two of the
  // SAVEDATA list.
  EXPECT_EQ(sizes.nonterminals, 84 + 2);
  // 1570 states in the counting of generators that end the automaton with two
  // more states after the end of input (a "$ go to" chain before "accept");
  // the current generator accepts on shifting the end, two states fewer.
  // The SAVEDATA list adds five states.
  EXPECT_EQ(sizes.states, 1570 - 2 + 5);
  EXPECT_EQ(sizes.maxTokenCode, 423);
}

TEST(GrammarTables, TokenNamesAreTheGrammarsOwn) {
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {tok::DOUBLE, "DOUBLE"},         {tok::BLANK_NAME, "BLANK_NAME"}, {tok::quoted_string, "quoted_string"},
      {tok::PLUSPLUS, "PLUSPLUS"},     {'%', "'%'"},                    {';', "';'"},
      {'@', "'@'"},                    {423, "NEG"},
  };
  for (const auto& c : cases) {
    const char* name = GrammarTokenName(c.code);
    ASSERT_NE(name, nullptr) << c.code;
    EXPECT_EQ(std::string(name), c.name) << c.code;
  }
  EXPECT_EQ(GrammarTokenName(424), nullptr);
}

// The report bison writes beside the generated parser lists the states
// with conflicts; all are shift/reduce conflicts that precedence settles
// or that default to shifting.
TEST(GrammarTables, ConflictsAsPinned) {
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path report = exe.parent_path().parent_path() / "generated" / "lang" / "grammar.output";
  std::ifstream in(report);
  if (!in) GTEST_SKIP() << "no parser report at " << report;
  const std::regex conflicts(R"(^State (\d+) conflicts: (\d+) (shift/reduce|reduce/reduce))");
  int shiftReduce = 0, reduceReduce = 0;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, conflicts)) (m[3] == "shift/reduce" ? shiftReduce : reduceReduce) += std::stoi(m[2]);
  }
  EXPECT_EQ(shiftReduce, 15);
  EXPECT_EQ(reduceReduce, 0);
}
