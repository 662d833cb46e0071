// The key-word house: key words, named constants and built-in functions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <variant>

#include "host/ProcessState.h"
#include "lang/BuiltinFunctions.h"
#include "lang/KeyWords.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Changes ASCII letters only, by a fixed offset, so the result does not depend on the C locale and
// other bytes stay as they are. The distinct-name test uses the result as its key, so two
// spellings that differ only in case count as one name.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The table ends at the first row with a null spelling, and that row is not counted. A table
// without such a row would be read past its end.
int CountRows(const KeywordRow* row) {
  int n = 0;
  for (; row->spelling; ++row) ++n;
  return n;
}

// Every key word reaches the house with kind 0 and its token as its value,
// in any letter case, keeping its spelling for display.
TEST(KeyWordHouseTest, EveryKeyWordIsFoundInAnyCase) {
  // The loop below passes on whatever rows it finds, so a dropped or added key word shows only in
  // this count.
  EXPECT_EQ(CountRows(KeywordTable()), 107);
  for (const KeywordRow* row = KeywordTable(); row->spelling; ++row) {
    SCOPED_TRACE(row->spelling);
    // For a row spelled "Const" this looks up "Const", "CONST" and "const"; all three must lead to
    // an entry that still gives its name as "Const".
    for (const std::string& spelling : {std::string(row->spelling), Upper(row->spelling),
                                        Lower(row->spelling)}) {
      CVariable* entry = FindKeyWordEntry(spelling);
      // A missing entry ends the test here, because the lines after it read through the pointer.
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->m_nKind, 0);
      EXPECT_EQ(entry->GetValue().AsInt32(), row->token);
      EXPECT_EQ(entry->GetName(), row->spelling);
    }
  }
  // A mixed spelling that the three forms of the loop do not cover.
  EXPECT_EQ(FindKeyWordEntry("cONST")->GetName(), "Const");
  EXPECT_EQ(FindKeyWordEntry("head")->GetValue().AsInt32(), tok::HEAD);
  // The lookup takes whole words: a key word with a letter after it is not found.
  EXPECT_EQ(FindKeyWordEntry("IfX"), nullptr);
  EXPECT_EQ(FindKeyWordEntry(" If"), nullptr);  // the scanner's words carry no blanks
}

TEST(KeyWordHouseTest, NamedConstants) {
  int rows = 0;
  for (const NamedConstantRow* row = NamedConstantTable(); row->name; ++row) ++rows;
  // This counts rows, not names. Two names stand twice, so the 61 rows give the house 59
  // constants.
  EXPECT_EQ(rows, 61);
  struct Case {
    const char* name;
    int value;
  } cases[] = {
      {"CBS_PARTIAL", 1},        {"cbs_when_lack_x_use_last", 12}, {"CBR_B", 1},
      {"CBR_RHO", 15},           {"CBR_T_OF_RHO", 16},             {"Cbr_Tss", 25},
      {"CBC_AXIS_W", 3},         {"CBC_TRANSPOSE_YES", 0},         {"CBC_TRANSPOSE_NOT", 1},
      {"CBC_DATA_MODEL", 2},     {"CBC_TRUE", 1},                  {"CBC_FALSE", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVariable* entry = FindKeyWordEntry(c.name);
    ASSERT_NE(entry, nullptr);
    // Constants carry the kind of a number, where key words carry kind 0; the kind tells an
    // entry's integer value from a token.
    EXPECT_EQ(entry->m_nKind, tok::DOUBLE);
    EXPECT_EQ(entry->GetValue().AsInt32(), c.value);
  }
}

// The three tables share no name, and a row standing twice keeps one entry:
// a fresh house filled from the tables holds one variable per distinct name.
TEST(KeyWordHouseTest, OneEntryPerDistinctName) {
  std::set<std::string> names;
  int declarations = 0;
  for (const KeywordRow* row = KeywordTable(); row->spelling; ++row, ++declarations)
    names.insert(Upper(row->spelling));
  for (const NamedConstantRow* row = NamedConstantTable(); row->name; ++row, ++declarations)
    names.insert(Upper(row->name));
  // Two different ends are in play: the number of groups is fixed by kBuiltinGroupCount, while the
  // rows inside a group run up to a null name.
  const BuiltinFunctionRow* const* groups = BuiltinFunctionGroups();
  for (int g = 0; g < kBuiltinGroupCount; ++g)
    for (const BuiltinFunctionRow* row = groups[g]; row->name; ++row, ++declarations)
      names.insert(Upper(row->name));
  EXPECT_EQ(declarations, 107 + 61 + 56);
  // Of 224 rows, 222 names remain after the two repeats. A name shared by two tables, even in
  // another letter case, would bring the set below 222.
  EXPECT_EQ(names.size(), 107u + 59u + 56u);  // CBR_RHO and CBR_T_OF_RHO stand twice

  // The count is taken on a house of its own, which holds just what FillKeyWordHouse puts into it.
  CSymbolHouse house;
  FillKeyWordHouse(house);
  std::size_t entries = 0;
  // The comparison adds 1 for a key with a variable and 0 for a key whose variable is null, so
  // empty places do not count as entries.
  for (const auto& [key, variable] : house.m_mapVariables) entries += variable != nullptr;
  EXPECT_EQ(entries, names.size());
}

// Groups in registration order, each row of its group's call form; ids
// 1 to 58 once each, without 19 and 20.
TEST(BuiltinFunctionTableTest, GroupsAndIds) {
  // Both arrays run parallel to BuiltinFunctionGroups: index g picks the group, its kind and its
  // size. A change in the order of the groups has to be made here too.
  const int groupKinds[] = {tok::FUNCTIONSTR, tok::FUNCTION0, tok::FUNCTION,
                            tok::FUNCTION_INT, tok::FUNCTION2, tok::FUNCTION3};
  const int groupSizes[] = {2, 8, 23, 1, 8, 14};
  std::set<int> ids;
  const BuiltinFunctionRow* const* groups = BuiltinFunctionGroups();
  for (int g = 0; g < kBuiltinGroupCount; ++g) {
    int n = 0;
    for (const BuiltinFunctionRow* row = groups[g]; row->name; ++row, ++n) {
      SCOPED_TRACE(row->name);
      EXPECT_EQ(row->kind, groupKinds[g]);
      // insert reports false for an id seen before, in this group or an earlier one.
      EXPECT_TRUE(ids.insert(row->id).second);
      // Pointers are compared, so the lookup has to return the table's own row and not an equal
      // copy.
      EXPECT_EQ(FindBuiltinFunction(row->id), row);
    }
    EXPECT_EQ(n, groupSizes[g]);
  }
  // With 1 as the lowest id, 58 as the highest, and 19 and 20 absent, 56 distinct ids leave no
  // other gap: 58 - 2 = 56.
  EXPECT_EQ(ids.size(), 56u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 58);
  EXPECT_EQ(ids.count(19) + ids.count(20), 0u);
  EXPECT_EQ(FindBuiltinFunction(19), nullptr);
}

// Each function's entry carries its call form, id and description.
TEST(BuiltinFunctionTableTest, EntriesOfTheHouse) {
  struct Case {
    const char* name;
    int kind;
    int id;
    const char* description;
  } cases[] = {
      {"sin", tok::FUNCTION, 1, "(x)"},
      {"SQRT", tok::FUNCTION, 12, "F(x)=x^(1/2)"},
      {"DLogNormal", tok::FUNCTION, 22, ""},
      {"DLogOfNormal", tok::FUNCTION, 23, "F(x)=－sqr(x)/2－log(2*PI)/2"},
      {"dfnormal", tok::FUNCTION, 57, "F(p), return x so that accumulated prob of DNormal(f) is p, where f=(-oo,x]"},
      {"Now", tok::FUNCTIONSTR, 24, "()"},
      {"Date", tok::FUNCTIONSTR, 25, "()"},
      {"Second", tok::FUNCTION0, 33, "()"},
      {"SRnd", tok::FUNCTION_INT, 34, "(x)"},
      {"DFChiSquare", tok::FUNCTION2, 56, "F(p,k), return x so that accumulated prob of DChiSquare(f,k) is p, where f=(-oo,x]"},
      {"DFFDistribution", tok::FUNCTION3, 55, "F(p,m,n), return x so that accumulated prob of DFDistrution(x,m,n) is p, where f=(-oo,x]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVariable* entry = FindKeyWordEntry(c.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_nKind, c.kind);
    EXPECT_EQ(entry->m_iFunctionId, c.id);
    // Descriptions are compared character for character, including the wide minus signs of
    // DLogOfNormal, so this source must keep its encoding.
    EXPECT_EQ(entry->m_strDescription, c.description);
  }
}

// get_if gives null when the entry holds another call form, and the slot itself may be empty; both
// cases return NAN. NAN fails the comparisons of the callers, so a missing routine shows as a
// failed check and not as a crash.
double Call(const char* name, double x) {
  BuiltinRoutine r = BuiltinRoutineOf(FindKeyWordEntry(name));
  auto* f = std::get_if<BuiltinOneArgRoutine>(&r);
  return f && *f ? (*f)(x) : NAN;
}

// The order of the arguments matters: Pow with 2 and 10 must give 1024, and swapped it would give
// 100.
double Call(const char* name, double x, double a) {
  BuiltinRoutine r = BuiltinRoutineOf(FindKeyWordEntry(name));
  auto* f = std::get_if<BuiltinTwoArgRoutine>(&r);
  return f && *f ? (*f)(x, a) : NAN;
}

// The Int rows fix its edge cases: it cuts towards zero (-2.7 gives -2, where rounding down would
// give -3), and both 3e9, too large for 32 bits, and NAN give -2147483648.
TEST(BuiltinFunctionTableTest, StandardRoutinesThroughTheHouse) {
  struct Case {
    const char* name;
    double x;
    double expected;
  } one[] = {
      {"Int", -2.7, -2},          {"Int", 2.9, 2},         {"Int", 3e9, -2147483648.0},
      {"Int", NAN, -2147483648.0}, {"sqr", 3, 9},          {"SQR", -3, 9},
      {"Abs", -1.5, 1.5},         {"Exp10", 2, 100},       {"Exp10", -1, 0.1},
      {"Log", std::exp(2.0), 2},  {"Log10", 1000, 3},      {"Sqrt", 2.25, 1.5},
      {"Sin", 0, 0},              {"ACos", 1, 0},
  };
  for (const Case& c : one) {
    SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.x) + ")");
    // The tolerance grows with the expected value but never falls below 1e-12: for 100 it is
    // 1e-10, for 0.1 it stays 1e-12.
    EXPECT_NEAR(Call(c.name, c.x), c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
  }
  struct Case2 {
    const char* name;
    double x, a, expected;
  } two[] = {
      {"Min", 3, 3, 3}, {"Max", 3, 3, 3}, {"Min", 1, 2, 1}, {"Max", 1, 2, 2}, {"Pow", 2, 10, 1024},
  };
  for (const Case2& c : two) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call(c.name, c.x, c.a), c.expected);
  }
  // Not built yet: the distributions leave their slot empty.
  BuiltinRoutine gamma = BuiltinRoutineOf(FindKeyWordEntry("DGamma"));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(gamma));
}

TEST(BuiltinFunctionTableTest, RandomNumbersRepeatAfterASeed) {
  BuiltinRoutine seedRoutine = BuiltinRoutineOf(FindKeyWordEntry("SRnd"));
  BuiltinRoutine rndRoutine = BuiltinRoutineOf(FindKeyWordEntry("rnd"));
  auto seed = std::get<BuiltinIntRoutine>(seedRoutine);
  auto rnd = std::get<BuiltinNoArgRoutine>(rndRoutine);
  // This check also does the first seeding, so it must stay before the draws. The cast cuts 7.9 to
  // 7, and the routine returns the seed it was given.
  EXPECT_EQ(seed(static_cast<std::int32_t>(7.9)), 7);
  std::vector<double> first;
  for (int i = 0; i < 100; ++i) first.push_back(rnd());
  // Seeding again with the same 7 must bring back the 100 numbers just drawn, in the same order.
  seed(7);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(rnd(), first[static_cast<std::size_t>(i)]);
    EXPECT_GE(first[static_cast<std::size_t>(i)], 0);
    EXPECT_LE(first[static_cast<std::size_t>(i)], 32767);
  }
}

TEST(BuiltinFunctionTableTest, GrowthFunctionsRefuseScalars) {
  Process().Reset();
  for (const char* name : {"Dot", "Delt", "DotFreq", "DeltFreq"}) {
    SCOPED_TRACE(name);
    // An empty slot fails here as well, since Call would then return NAN without throwing.
    EXPECT_THROW(Call(name, 1.0), CalcError);
  }
}

TEST(BuiltinFunctionTableTest, ClockFields) {
  auto call = [](const char* name) {
    return std::get<BuiltinNoArgRoutine>(BuiltinRoutineOf(FindKeyWordEntry(name)))();
  };
  EXPECT_GE(call("Year"), 2000);
  EXPECT_GE(call("Month"), 1);
  EXPECT_LE(call("Month"), 12);
  EXPECT_LE(call("Week"), 6);
  EXPECT_LE(call("Hour"), 23);
  // The bound is 60 and not 59, which leaves room for a leap second as the C library's tm_sec
  // does.
  EXPECT_LE(call("Second"), 60);
}

}  // namespace
