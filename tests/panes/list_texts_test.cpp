// The variable lists' texts by mode and column, their images, their sort
// orders and the helpers that collect the chosen rows.
#include <gtest/gtest.h>

#include "lang/ModelRecord.h"
#include "panes/logic/ListCollect.h"
#include "panes/logic/VariableListSort.h"
#include "panes/logic/VariableListTexts.h"
#include "pane_fixtures.h"

namespace {

// A null row becomes "-", so a gap in a collection shows up in the comparison instead of crashing
// the test.
std::vector<std::string> Names(const std::vector<CVariable*>& rows) {
  std::vector<std::string> out;
  for (const CVariable* v : rows) out.push_back(v ? v->GetName() : "-");
  return out;
}

TEST(ListTexts, NumbersFollowTheDigitsOption) {
  struct Case {
    double value;
    // Counts significant digits, not decimals: 2.5 with 3 gives "2.50" and 1234.5678 with 6 gives
    // "1234.57". With 0 the value is rounded to a whole number.
    int digits;
    const char* text;
  } cases[] = {
      {2.5, 3, "2.50"}, {2.45, 0, "2"}, {2.5, 0, "3"},
      // Whole numbers round half away from zero on both sides, as the
      // tips and the grid show them.
      {-2.7, 0, "-3"},  {-2.5, 0, "-3"}, {1234.5678, 6, "1234.57"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNumberText(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

TEST(ListTexts, DataColumnsByKind) {
  CSymbolHouse house;
  auto gdp = MakeMatrix("GDP", 3, 4, &house, TimePeriod(1990, 1, 1992, 1, 1), "real output");
  gdp->m_iListItem = 7;
  gdp->m_Source.m_strFileName = "data/gdp.xls";
  // Sheet, row and column are stored from zero and shown from one, so 0, 2 and 4 here read
  // Sheet=1, Row=3, Column=5 in the file column.
  gdp->m_Source.m_iSheet = 0;
  gdp->m_Source.m_iRow = 2;
  gdp->m_Source.m_iColumn = 4;
  auto x = MakeScalar("X", 2.5, &house);
  x->m_Source.m_strFileName = "x.txt";
  ListTextSettings s;
  s.floatNum = 3;
  EXPECT_EQ(DataListText(gdp.get(), 0, s), "GDP");
  EXPECT_EQ(DataListText(gdp.get(), 1, s), "real output");
  EXPECT_EQ(DataListText(gdp.get(), 2, s), "7");
  // Column 3 depends on the kind: a matrix shows rows*columns, while the scalar below shows its
  // value, cut to the three digits set in floatNum.
  EXPECT_EQ(DataListText(gdp.get(), 3, s), "3*4");
  EXPECT_EQ(DataListText(gdp.get(), 4, s), "1990");
  EXPECT_EQ(DataListText(gdp.get(), 5, s), "1992");
  EXPECT_EQ(DataListText(gdp.get(), 7, s), "data/gdp.xls, Sheet=1, Row=3, Column=5");
  EXPECT_EQ(DataListText(x.get(), 3, s), "2.50");
  EXPECT_EQ(DataListText(x.get(), 1, s), "");
  // Only the file name was set for x, so its text stops there, without the sheet, row and column
  // that gdp shows.
  EXPECT_EQ(DataListText(x.get(), 7, s), "x.txt");
  // A variable of no house shows nothing.
  x->m_pOwner = nullptr;
  EXPECT_EQ(DataListText(x.get(), 0, s), "");
  // More attribute titles move the file column.
  s.attributeTitleCount = 5;
  // With five titles the same file text is asked for at column 8 instead of 7, so callers can't
  // treat the file column's index as fixed.
  EXPECT_EQ(DataListText(gdp.get(), 8, s), "data/gdp.xls, Sheet=1, Row=3, Column=5");
}

TEST(ListTexts, CompletionAndModelColumns) {
  CSymbolHouse house;
  auto m = MakeMatrix("M", 3, 4, &house);
  ListTextSettings s;
  EXPECT_EQ(CompletionListText(m.get(), 1, s), "Matirx [3*4]");
  auto f = MakeVariable("LOG", tok::FUNCTION, &house);
  f->m_strDescription = "natural logarithm";
  EXPECT_EQ(CompletionListText(f.get(), 0, s), "LOG");
  EXPECT_EQ(CompletionListText(f.get(), 1, s), "Function");
  EXPECT_EQ(CompletionListText(f.get(), 2, s), "natural logarithm");
  // A matrix outside a model shows only its name in the model list.
  EXPECT_EQ(ModelListText(m.get(), 0, s), "M");
  EXPECT_EQ(ModelListText(m.get(), 2, s), "");

  ModelRecord model("Klein", "base", nullptr);
  model.m_iModelIndex = 4;
  // The model columns reach the model through the matrix's labels, not through the variable. The
  // record lives on the test's stack and the labels only point at it.
  m->GetMatrix()->labels()->m_pModel = &model;
  m->GetMatrix()->labels()->m_dModelValue = 0.05;
  m->m_iModelRole = 2;
  EXPECT_EQ(ModelListText(m.get(), 3, s), "Klein");
  EXPECT_EQ(ModelListText(m.get(), 4, s), "base");
  EXPECT_EQ(ModelListText(m.get(), 6, s), "0.0500000");  // a forecast shows the adjustment as it is
  model.m_SimulationSettings.SimulationType = 1;
  // Simulation type 1 turns the same stored 0.05 into a percentage: 0.05 * 100 is shown as
  // 5.00000%. Both forms carry six significant digits.
  EXPECT_EQ(ModelListText(m.get(), 6, s), "5.00000%");
}

TEST(ListTexts, ImagesOfModelSeries) {
  CSymbolHouse house;
  auto m = MakeMatrix("Y", 2, 1, &house);
  EXPECT_EQ(VariableImage(m.get()), 4);
  ModelRecord model("M", "c", nullptr);
  model.m_iModelIndex = 4;
  m->GetMatrix()->labels()->m_pModel = &model;
  m->m_iModelRole = 2;
  EXPECT_EQ(VariableImage(m.get()), 19);
  m->m_iModelRole = 1;
  EXPECT_EQ(VariableImage(m.get()), 20);
  // With role 0 the image falls back to that of a plain matrix, although the labels still point at
  // the model. The link alone doesn't change the image; the role must be 1 or 2 here.
  m->m_iModelRole = 0;
  EXPECT_EQ(VariableImage(m.get()), 4);
  EXPECT_EQ(VariableImage(MakeScalar("s", 1, &house).get()), 13);
}

TEST(ListSort, DataListByTextsNamesAndOrder) {
  CSymbolHouse house;
  std::vector<std::unique_ptr<CVariable>> owned;
  owned.push_back(MakeMatrix("b", 2, 1, &house, TimePeriod(), "same"));
  owned.push_back(MakeMatrix("A", 2, 1, &house, TimePeriod(), "same"));
  owned.push_back(MakeMatrix("c", 2, 1, &house, TimePeriod(), "first"));
  for (int i = 0; i < 3; ++i) owned[static_cast<std::size_t>(i)]->m_iListItem = i + 1;
  std::vector<CVariable*> rows = Raw(owned);
  ListTextSettings s;
  // Equal notes fall back to the names without case.
  SortVariableRows(rows, kListProject, 1, true, s);
  // "first" sorts before "same", which puts c on top. The two equal notes are then settled by
  // name, and A comes before b because case is ignored.
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"c", "A", "b"}));
  SortVariableRows(rows, kListProject, 1, false, s);
  // Descending order turns the tie on names round as well, so the result is the exact reverse of
  // the ascending one and not just the notes swapped.
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"b", "A", "c"}));
  // The order column restores the insertion order.
  SortVariableRows(rows, kListProject, 2, true, s);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"b", "A", "c"}));
  // A two-digit number shows that the order column compares numbers: 1, 3, 10 gives b, c, A,
  // whereas as text "10" would come before "3".
  owned[1]->m_iListItem = 10;
  SortVariableRows(rows, kListProject, 2, true, s);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"b", "c", "A"}));
}

TEST(ListSort, ReportRowsByFields) {
  std::vector<std::string> rows = {"b=2=282", "a=10=270"};
  SortReportRows(rows, 1, true);
  // Field 1 is compared as a number, so 2 stays ahead of 10; a text comparison would swap the
  // rows.
  EXPECT_EQ(rows, (std::vector<std::string>{"b=2=282", "a=10=270"}));
  SortReportRows(rows, 0, true);
  EXPECT_EQ(rows, (std::vector<std::string>{"a=10=270", "b=2=282"}));
  SortReportRows(rows, 0, false);
  EXPECT_EQ(rows, (std::vector<std::string>{"b=2=282", "a=10=270"}));
  // The number and the kind are taken from the right end, so a name may itself contain an equals
  // sign: "x=y=3=288" splits into x=y, 3 and 288.
  const ReportRow row = ParseReportRowText("x=y=3=288");
  EXPECT_EQ(row.name, "x=y");
  EXPECT_EQ(row.number, 3);
  EXPECT_EQ(row.kind, 288);
}

TEST(ListCollectHelpers, GroupsByTheFirstPick) {
  CSymbolHouse house;
  std::vector<std::unique_ptr<CVariable>> owned;
  owned.push_back(MakeScalar("s1", 1, &house));
  owned.push_back(MakeMatrix("m1", 2, 1, &house, TimePeriod(1990, 1, 1991, 1, 1)));
  owned.push_back(MakeScalar("s2", 2, &house));
  owned.push_back(MakeMatrix("m2", 2, 1, &house));
  ListPicks picks;
  ASSERT_TRUE(CollectSelectedVariables(Raw(owned), true, false, picks));
  EXPECT_EQ(Names(picks.variables), (std::vector<std::string>{"s1", "s2"}));
  // The same picks object is used again and must hold this call's rows only: s1 and s2 from the
  // call before are gone, not added to.
  ASSERT_TRUE(CollectSelectedVariables(Raw(owned), false, false, picks));
  EXPECT_EQ(Names(picks.variables), (std::vector<std::string>{"m1", "m2"}));
  EXPECT_EQ(picks.names, (std::vector<std::string>{"m1", "m2"}));
  // The flag separates dated from undated matrices: m1 was made with a period and m2 with the
  // default one. Scalars are left out either way.
  ASSERT_TRUE(CollectMatrices(Raw(owned), true, nullptr, false, picks));
  EXPECT_EQ(Names(picks.variables), (std::vector<std::string>{"m1"}));
  ASSERT_TRUE(CollectMatrices(Raw(owned), false, nullptr, false, picks));
  EXPECT_EQ(Names(picks.variables), (std::vector<std::string>{"m2"}));
  // A row without a variable ends a collection with nothing.
  std::vector<CVariable*> broken = Raw(owned);
  // The null goes in after s1, so a valid scalar is met first. Still the result must be empty, and
  // m2, left in picks by the previous call, must be cleared too.
  broken.insert(broken.begin() + 1, nullptr);
  EXPECT_FALSE(CollectSelectedVariables(broken, true, false, picks));
  EXPECT_TRUE(picks.variables.empty());
  EXPECT_EQ(JoinedNames(Raw(owned)), "s1, m1, s2, m2");
  // The statement takes only the matrices as regressors and skips s1 and s2, while JoinedNames
  // above lists rows of both kinds in their order.
  EXPECT_EQ(RegressionStatementText("", "", "Y", Raw(owned)), "  Y = m1, m2;");
}

}  // namespace
