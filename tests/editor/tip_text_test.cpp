// The texts of information tips by the kind of the variable, the one-line
// summaries, the chart placeholder, and the matrix tip table: row labels,
// groups, columns, growth figures, paging and the common-period cut.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/logic/MatrixTipTable.h"
#include "editor/logic/RegressionOutput.h"
#include "editor/logic/VariableTipText.h"
#include "estim/RegressEquation.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

// Builds variables, matrices and tables with predictable contents and compares the tip texts,
// one-line summaries and matrix tables made from them. Variable and MatrixVariable make the input;
// Lines and LinesStartingWith cut a table's text into rows so that single labels and figures can
// be checked. ChartCalls counts what it is asked to draw. Tests start from a fresh Settings() and
// often change it in place, so a setting altered early in a test stays in force for its later
// checks.
TipSettings Settings() {
  TipSettings s;
  s.attributeTitles = {"变量名", "注释", "单位", "资料来源", "等式", "文件"};
  return s;
}

// The variable gets a name and a kind but no value, which is itself a case under test: a matrix
// kind without a value has its own text.
std::unique_ptr<CVariable> Variable(const std::string& name, int kind) {
  auto v = std::make_unique<CVariable>();
  v->m_strName = name;
  v->m_nKind = kind;
  return v;
}

std::unique_ptr<CVariable> MatrixVariable(const std::string& name, int rows, int cols, TimePeriod period) {
  auto v = Variable(name, tok::MATRIX_NAME);
  auto* m = new Matrix(rows, cols);
  // Column-major fill: row r of column c holds 100 + r + 1000 * c, so a figure tells where it came
  // from. 104 is the fifth row of the first column, 5100 the first row of the sixth.
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) m->data()[c * rows + r] = 100 + r + 1000 * c;
  m->labels()->m_TimePeriod = period;
  for (int c = 0; c < cols; ++c) m->labels()->m_ColumnTexts.push_back("C" + std::to_string(c + 1) + "\nnote\nunit\n");
  v->StoreValue(VariableValue(m));
  return v;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string line;
  // Empty lines inside the text are kept, because the test of yearly groups counts them; a final
  // line break adds no extra line.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The value lines of a table: those that start with a time point or row label.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  // With position 0, rfind can match only at the start, so a prefix found further along a line
  // does not count.
  for (const std::string& line : Lines(text))
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

struct ChartCalls : TipChartTarget {
  int scalars = 0, variables = 0, tables = 0, matrices = 0;
  std::string title;
  void ShowScalars(const std::vector<CVariable*>&) override { ++scalars; }
  void ShowVariables(const std::vector<CVariable*>&) override { ++variables; }
  void ShowTable(const C2DTable&) override { ++tables; }
  void ShowMatrix(const Matrix&, const std::string& t) override {
    ++matrices;
    title = t;
  }
};

TEST(TipText, ModesAndForce) {
  auto x = Variable("X", tok::SCALAR_NAME);
  x->SetScalar(3.14159);
  TipSettings s = Settings();
  s.tipData = s.tipGraph = s.tipDefine = false;
  // All three modes are off, so an ordinary request gives nothing; the second flag forces the text
  // in the next check.
  EXPECT_TRUE(GetVariableTipText(x.get(), {true, false, false}, s, nullptr).text.empty());
  EXPECT_EQ(GetVariableTipText(x.get(), {true, true, false}, s, nullptr).text, "X = 3.14159");
  s.tipData = true;
  s.tipsOn = false;
  EXPECT_TRUE(GetVariableTipText(x.get(), {true, false, false}, s, nullptr).text.empty());
  EXPECT_TRUE(GetVariableTipText(nullptr, {true, true, false}, s, nullptr).text.empty());
}

TEST(TipText, ByKind) {
  TipSettings s = Settings();
  auto x = Variable("X", tok::SCALAR_NAME);
  x->SetScalar(3.14159);
  // floatNum counts significant digits, not decimals: 4 turns 3.14159 into 3.142. At 0 the value
  // becomes a whole number with halves rounded away from zero, so 2.5 gives 3 where printf's %.0f
  // gives 2.
  s.floatNum = 4;
  EXPECT_EQ(GetVariableTipText(x.get(), {}, s, nullptr).text, "X = 3.142");
  x->SetScalar(2.5);
  s.floatNum = 0;
  EXPECT_EQ(GetVariableTipText(x.get(), {}, s, nullptr).text, "X = 3");
  x->SetScalar(-2.7);
  EXPECT_EQ(GetVariableTipText(x.get(), {}, s, nullptr).text, "X = -3") << "negatives round away from zero";

  auto keyword = Variable("LOG", tok::FUNCTION);
  keyword->StoreValue(VariableValue(reinterpret_cast<BuiltinFunctionAddress>(&Settings)));
  EXPECT_EQ(GetVariableTipText(keyword.get(), {}, s, nullptr).text, "Keyword [LOG]\nPress F1 for help.");
  auto declared = Variable("M", tok::MATRIX_NAME);
  EXPECT_EQ(GetVariableTipText(declared.get(), {}, s, nullptr).text,
            "变量名 : M. \n类型: MATRIX_NAME \n值: NULL(没有)");

  auto set = Variable("S", tok::SET_NAME);
  // The test keeps this pointer after StoreValue: changing the loop state through it below must
  // show in the next text without storing the set again.
  auto* members = new SetValue{{"a", "b"}, "", 0};
  set->StoreValue(VariableValue(members));
  EXPECT_EQ(GetVariableTipText(set.get(), {}, s, nullptr).text,
            "Set Name: S\n==================\n 1.  a\n 2.  b\n------------------");
  members->m_bLooping = 1;
  members->m_strCurrentMember = "b";
  EXPECT_EQ(GetVariableTipText(set.get(), {}, s, nullptr).text,
            "Set Name: S\n==================\nLooping at [b]\n------------------\n 1.  a\n 2.  b\n------------------");
  EXPECT_EQ(GetVariableSummary(set.get(), s), "Set Name S | Looping at [b] | a\nb");

  auto text = Variable("T", tok::STRING_NAME);
  static const char kValue[] = "hello";
  text->LendValue(VariableValue(kValue));
  EXPECT_EQ(GetVariableTipText(text.get(), {}, s, nullptr).text, "T = \"hello\"");
  EXPECT_EQ(GetVariableSummary(text.get(), s), "hello");
}

TEST(TipText, ChartModeDrawsAndReturnsThePlaceholder) {
  TipSettings s = Settings();
  s.tipGraph = true;
  auto x = Variable("X", tok::SCALAR_NAME);
  x->SetScalar(1);
  ChartCalls chart;
  // With the third flag set and tipGraph on, the target draws the value and the text is only blank
  // space, 20 lines of 80 characters.
  const VariableTipResult result = GetVariableTipText(x.get(), {true, false, true}, s, &chart);
  EXPECT_EQ(chart.scalars, 1);
  EXPECT_TRUE(result.charted);
  const std::vector<std::string> lines = Lines(result.text);
  ASSERT_EQ(lines.size(), 20u);
  for (const std::string& line : lines) EXPECT_EQ(line, std::string(80, ' '));

  auto m = MatrixVariable("GDP", 4, 1, TimePeriod(1990, 1, 1993, 1, 1));
  GetVariableTipText(m.get(), {true, false, true}, s, &chart);
  EXPECT_EQ(chart.variables, 1);
}

TEST(TipText, RegressionEquations) {
  auto eq = std::make_unique<CRegressEquation>();
  eq->m_strEquation = "[1990 To 2000] Y = C + X";
  eq->m_strFittedEquation = "Y = 1.2 + 0.5*X";
  eq->m_strTLine = "t: (2.1) (3.4)";
  eq->m_strSummary = "R2=0.9";
  eq->m_pYY = std::make_unique<Matrix>(3, 2);
  eq->m_pE = std::make_unique<Matrix>(3, 1);
  auto v = Variable("EQ", tok::REGRESS_EQ_NAME);
  // release hands the equation to the variable; raw remains for comparing addresses, since the
  // output look-up returns the equation's own matrices, not copies.
  CRegressEquation* raw = eq.release();
  v->StoreValue(VariableValue(raw));
  TipSettings s = Settings();
  EXPECT_EQ(GetVariableTipText(v.get(), {}, s, nullptr).text,
            "[1990 To 2000] Y = C + X\n\nY = 1.2 + 0.5*X;\n\n//t: (2.1) (3.4)\n//R2=0.9\n");
  EXPECT_EQ(GetVariableSummary(v.get(), s), "R2=0.9");
  s.tipGraph = true;
  s.regressionChart = 1;
  ChartCalls chart;
  GetVariableTipText(v.get(), {true, false, true}, s, &chart);
  EXPECT_EQ(chart.matrices, 1);
  EXPECT_EQ(chart.title, "误差图\nR2=0.9\n");

  // The regression outputs: missing ones give nothing, other kinds nothing at all.
  EXPECT_EQ(GetRegressionOutputMatrix(v.get(), 32980), raw->m_pYY.get());
  EXPECT_EQ(GetRegressionOutputMatrix(v.get(), 32981), raw->m_pE.get());
  EXPECT_EQ(GetRegressionOutputMatrix(v.get(), 32987), nullptr) << "no covariance object";
  EXPECT_EQ(GetRegressionOutputMatrix(v.get(), 32979), nullptr);
  auto scalar = Variable("X", tok::SCALAR_NAME);
  scalar->SetScalar(1);
  for (int id = 32980; id <= 32988; ++id) EXPECT_EQ(GetRegressionOutputMatrix(scalar.get(), id), nullptr);
}

TEST(TipSummary, MatricesAndTables) {
  TipSettings s = Settings();
  auto m = MatrixVariable("GDP", 12, 2, TimePeriod(1990, 1, 1992, 4, 4));
  // The summary cuts the note at the @, so only "real" is shown. The last of the 12 rows holds 100
  // + 11 = 111 and 1111, printed with six digits.
  m->GetMatrix()->labels()->m_ColumnTexts[0] = "GDP\nreal@x\nbillion\n";
  EXPECT_EQ(GetVariableSummary(m.get(), s),
            "GDP: real; billion; [1990.1 To 1992.4 #4]; [Last Row = 111.000, 1111.00]");
  auto plain = MatrixVariable("A", 2, 3, TimePeriod());
  // Without a period the summary gives the size instead, and without column texts nothing stands
  // between the colon and the semicolon.
  plain->GetMatrix()->labels()->m_ColumnTexts.clear();
  EXPECT_EQ(GetVariableSummary(plain.get(), s), "A:; [Rows=2, Cols=3]; [Last Row = 101.000, 1101.00, 2101.00]");

  auto table = Variable("T", tok::C2DTABLE_NAME);
  auto* sheet = new C2DTable();
  sheet->ReplaceMatrix(new Matrix(2, 3));
  // Axis name 0 is printed as ColName and axis name 1 as RowName, so swapping the two indexes
  // would change the summary.
  sheet->m_strAxisNames[0] = "Year";
  sheet->m_strAxisNames[1] = "Region";
  table->StoreValue(VariableValue(sheet));
  EXPECT_EQ(GetVariableSummary(table.get(), s), "T; 2维表... [Rows= 2, Cols=3]; [ColName=Year, RowName=Region]");
}

TEST(MatrixTipTable, QuarterlyRowsGroupedByYear) {
  auto v = MatrixVariable("GDP", 12, 1, TimePeriod(1990, 1, 1992, 4, 4));
  const MatrixTipTable table = FormatMatrixTipText(v->GetMatrix(), 0, true, false, Settings());
  const std::vector<std::string> lines = Lines(table.text);
  std::vector<std::string> points;
  int firstValue = -1, lastValue = -1;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].rfind("199", 0) == 0) {
      points.push_back(lines[i].substr(0, 6));
      if (firstValue < 0) firstValue = i;
      lastValue = i;
    }
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points.front(), "1990.1");
  EXPECT_EQ(points[4], "1991.1");
  EXPECT_EQ(points.back(), "1992.4");
  // 12 rows in three groups: two empty lines between them.
  EXPECT_EQ(lastValue - firstValue + 1, 14);
  // The four quarters of 1990 come first, so the line after them is the blank one; it may be empty
  // or hold spaces.
  EXPECT_TRUE(lines[firstValue + 4].find_first_not_of(' ') == std::string::npos);
  EXPECT_FALSE(table.morePages);
}

TEST(MatrixTipTable, ColumnsAreCutAtSixAndLongMatricesGiveNothing) {
  auto wide = MatrixVariable("W", 3, 10, TimePeriod(1990, 1, 1992, 1, 1));
  const MatrixTipTable table = FormatMatrixTipText(wide->GetMatrix(), 0, true, false, Settings());
  // Six of the ten columns are printed, then three dots. Column 6 holds 5100 to 5102 and column 7
  // holds 6100 to 6102, so the leading digits tell them apart.
  for (const std::string& line : LinesStartingWith(table.text, "199")) {
    EXPECT_TRUE(line.size() >= 4 && line.compare(line.size() - 4, 4, " ...") == 0) << line;
    EXPECT_EQ(line.find(" 610"), std::string::npos) << "column 7 is not shown";
    EXPECT_NE(line.find(" 510"), std::string::npos) << "column 6 is";
  }
  auto tall = MatrixVariable("L", 1001, 1, TimePeriod());
  EXPECT_TRUE(FormatMatrixTipText(tall->GetMatrix(), 0, true, false, Settings()).text.empty());
  auto fits = MatrixVariable("L", 1000, 1, TimePeriod());
  EXPECT_FALSE(FormatMatrixTipText(fits->GetMatrix(), 0, true, false, Settings()).text.empty());
}

TEST(MatrixTipTable, CommonPeriodShowsOnlyItsRows) {
  auto v = MatrixVariable("GDP", 12, 1, TimePeriod(1990, 1, 1992, 4, 4));
  TipSettings s = Settings();
  s.commonPeriodOn = true;
  s.commonPeriod = TimePeriod(1991, 1, 1991, 4, 4);
  const std::vector<std::string> rows = LinesStartingWith(FormatMatrixTipText(v->GetMatrix(), 0, false, false, s).text, "199");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.front().substr(0, 6), "1991.1");
  EXPECT_NE(rows.front().find("104.000"), std::string::npos) << "row 5 of the matrix";
}

TEST(MatrixTipTable, GrowthComparesWithTheLaggedValue) {
  auto v = MatrixVariable("M", 14, 1, TimePeriod(1990, 1, 1991, 2, 12));
  TipSettings s = Settings();
  s.growOption = 1;
  s.floatNum = 4;
  std::vector<std::string> rows = LinesStartingWith(FormatMatrixTipText(v->GetMatrix(), 0, false, false, s).text, "199");
  ASSERT_EQ(rows.size(), 14u);
  // Option 1 compares with the row before. The first row has none and carries the label with the
  // lag instead; the second gives (101 - 100) / 100 = 1 percent.
  EXPECT_NE(rows[0].find("100.0 (增长1)"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("101.0 ( 1.000)"), std::string::npos) << rows[1];
  // Option 2 takes the period's 12 points a year as the lag, and later rows without a value that
  // far back get empty brackets.
  s.growOption = 2;
  rows = LinesStartingWith(FormatMatrixTipText(v->GetMatrix(), 0, false, false, s).text, "199");
  EXPECT_NE(rows[0].find("(增长12)"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("101.0 (      )"), std::string::npos) << rows[1];
  // The rate is the compound average per month: 112 against 100 over 12 months gives 1.12 to the
  // power 1/12, less 1, which is 0.9489 percent and not 12.
  EXPECT_NE(rows[12].find("112.0 ( 0.9489)"), std::string::npos) << "same month a year before: " << rows[12];
}

TEST(MatrixTipTable, PagesOfTwentySixLines) {
  auto v = MatrixVariable("P", 100, 1, TimePeriod());
  TipSettings s = Settings();
  // Returns the first row number on the requested page and the page really shown, or -1 if no line
  // begins with a digit from 1 to 9. morePages must hold on the last page as well: it tells that
  // there are several pages, not that another follows.
  auto firstRow = [&](int page) {
    s.rowPage = page;
    const MatrixTipTable table = FormatMatrixTipText(v->GetMatrix(), 0, true, false, s);
    EXPECT_TRUE(table.morePages);
    for (const std::string& line : Lines(table.text)) {
      const std::size_t at = line.find_first_not_of(' ');
      if (at != std::string::npos && line[at] >= '1' && line[at] <= '9') return std::make_pair(std::stoi(line), table.page);
    }
    return std::make_pair(-1, table.page);
  };
  EXPECT_EQ(firstRow(0).first, 1);
  // A far too large page is held to the last one, whose number comes back in second, while that
  // number plus 1 wraps round to the first page.
  const auto last = firstRow(999);
  EXPECT_GT(last.first, 80) << "999 shows the last page";
  EXPECT_EQ(firstRow(last.second + 1).first, 1) << "past the last page comes the first";
}

TEST(MatrixTipTable, UndatedRowsAreNumbered) {
  auto v = MatrixVariable("U", 3, 1, TimePeriod());
  const std::string text = FormatMatrixTipText(v->GetMatrix(), 0, false, false, Settings()).text;
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, 2), "1 ");
  EXPECT_EQ(lines[3].substr(0, 2), "3 ");
}

}  // namespace
