// The shared helpers of the matrix evaluators: element operations on
// matrices made here, operation subtypes and classes, set-indexed names,
// expression terms, numbered name ranges, dot products and vector resizing.
#include <gtest/gtest.h>

#include <memory>

#include "eval/DefinitionChooser.h"
#include "eval/DotProduct.h"
#include "eval/ElementOperations.h"
#include "eval/MatrixExpress.h"
#include "eval/OperationSubtypes.h"
#include "host/ProcessState.h"
#include "matrix_expr_fixture.h"

namespace {

// Operands here come from Make and belong to kept_, so the raw pointers a test passes to a helper
// stay good until the test object is destroyed. Where a helper may end in a run error the call
// goes through RunInRunFunction, which clears error_ first, so an empty error_ afterwards means
// the call came through.
class MatrixHelpersTest : public MatrixExpressionTest {
 protected:
  // A matrix kept by the test (not a variable).
  Matrix* Make(int rows, int cols, TimePeriod period = TimePeriod{}, double start = 1) {
    auto m = std::make_unique<Matrix>(rows, cols);
    // Elements lie column by column and count up from start: a 3x1 matrix with start 4 holds 4, 5,
    // 6, and a 2x2 one with start 1 holds 1, 2 in its first column and 3, 4 in its second.
    for (int k = 0; k < m->element_count(); ++k) m->data()[k] = start + k;
    m->labels()->m_TimePeriod = period;
    // Growth of the vector moves the unique_ptrs but not the matrices behind them, so pointers
    // returned by earlier calls remain valid.
    kept_.push_back(std::move(m));
    return kept_.back().get();
  }
  std::vector<std::unique_ptr<Matrix>> kept_;
};

TEST_F(MatrixHelpersTest, QuarterlyOperandsAlignOnTheCommonStart) {
  // The row counts must agree with the periods: 1990Q1 to 1995Q4 is 24 quarters, and 1992Q1 to
  // 2000Q4 below is 36.
  Matrix* a = Make(24, 1, TimePeriod{1990, 1, 1995, 4, 4});
  Matrix* b = Make(36, 1, TimePeriod{1992, 1, 2000, 4, 4}, 1000);
  // The overlap runs from 1992Q1 to 1995Q4, which is 16 rows. It starts 8 rows into a but at row 0
  // of b, so the first sum is 9 + 1000 and the last, from a's row 23 and b's row 15, is 24 + 1015.
  const RunValue r = MatrixElementOperation(*env_, a, b, 0, nullptr);
  ASSERT_NE(r.GetMatrix(), nullptr);
  EXPECT_EQ(r.IsNewMatrix(), 1);
  EXPECT_EQ(r.GetMatrix()->rows(), 16);
  EXPECT_EQ(r.GetMatrix()->labels()->m_TimePeriod, (TimePeriod{1992, 1, 1995, 4, 4}));
  EXPECT_EQ(r.GetMatrix()->data()[0], a->data()[8] + b->data()[0]);
  EXPECT_EQ(r.GetMatrix()->data()[15], a->data()[23] + b->data()[15]);
}

TEST_F(MatrixHelpersTest, ColumnCountsMustDivide) {
  // The wider column count has to be a multiple of the narrower one, whichever side it is on: 6
  // over 2 leaves nothing, while 5 over 2 and 3 over 2 leave 1 and are refused.
  struct Case {
    int colsA, colsB;
    bool balanced;
  } cases[] = {{2, 6, true}, {6, 2, true}, {2, 5, false}, {3, 2, false}, {1, 4, true}};
  for (const Case& c : cases) {
    for (int op = 0; op < 4; ++op) {
      RunValue value;
      const bool ran = RunInRunFunction([&] {
        // Make counts from 1, so op 3 meets no zero divisor here and the column counts alone
        // decide whether the run ends.
        value = MatrixElementOperation(*env_, Make(3, c.colsA), Make(3, c.colsB), op, nullptr);
      });
      EXPECT_EQ(ran, c.balanced) << c.colsA << " " << c.colsB << " op " << op;
      if (!c.balanced) {
        // The wording speaks of division, yet the same text is expected for all four operations.
        EXPECT_EQ(error_, "Un balanced matrix division.");
      } else {
        EXPECT_EQ(value.GetMatrix()->cols(), std::max(c.colsA, c.colsB));
      }
    }
  }
}

TEST_F(MatrixHelpersTest, AttributeFieldsAreMerged) {
  Matrix* a = Make(2, 1);
  Matrix* b = Make(2, 1);
  // Field 3 differs in letter case alone and field 4 differs in substance. The first keeps the
  // left operand's spelling, the second joins both texts with a dot.
  SetArrayField(a->labels()->m_ColumnTexts, 0, 3, "Bank");
  SetArrayField(b->labels()->m_ColumnTexts, 0, 3, "bank");
  SetArrayField(a->labels()->m_ColumnTexts, 0, 4, "Bank");
  SetArrayField(b->labels()->m_ColumnTexts, 0, 4, "Office");
  const Matrix* r = MatrixElementOperation(*env_, a, b, 2, nullptr).GetMatrix();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(GetArrayField(r->labels()->m_ColumnTexts, 0, 3), "Bank");
  EXPECT_EQ(GetArrayField(r->labels()->m_ColumnTexts, 0, 4), "Bank.Office");
}

// The last argument of MatrixElementOperation names an operand whose storage may take the result.
// Each case is run without it and then with it, and both results must agree in labels and values;
// comparing pointers shows whether the storage was really reused.
TEST_F(MatrixHelpersTest, AFreshOperandOfTheResultsShapeTakesTheResult) {
  const TimePeriod undated{};
  const TimePeriod from1990{1990, 1, 1993, 1, 1};
  // The operand must already have the result's rows, columns and period. With a 4x2 and b 4x1 the
  // result is 4x2, so a can take it and b cannot; undated operands of 4 and 6 rows give 4 rows, so
  // again just a fits. For 1990-1993 against 1991-1994 the overlap is three years, and the fresh b
  // does not fit.
  struct Case {
    int rowsA, colsA;
    TimePeriod periodA;
    int rowsB, colsB;
    TimePeriod periodB;
    char fresh;  // 'a', 'b' or '=' (b is a itself)
    int op;
    // Under the strict option a division is not written into the fresh divisor, even though b then
    // holds 1 to 4 and no zero.
    bool strict;
    // A lower bound of 0 instead of 1 is enough to rule out reuse, although the shape fits.
    int rowBound;  // of the fresh operand
    bool inPlace;
  } cases[] = {
      {4, 1, undated, 4, 1, undated, 'b', 0, false, 1, true},
      {4, 1, undated, 4, 1, undated, 'a', 1, false, 1, true},
      {4, 2, undated, 4, 1, undated, 'a', 2, false, 1, true},
      {4, 1, undated, 4, 2, undated, 'b', 1, false, 1, true},
      {4, 2, undated, 4, 1, undated, 'b', 2, false, 1, false},
      {4, 1, from1990, 4, 1, TimePeriod{1991, 1, 1994, 1, 1}, 'b', 0, false, 1, false},
      {4, 1, from1990, 4, 1, from1990, 'b', 0, false, 1, true},
      {4, 1, undated, 6, 1, undated, 'a', 0, false, 1, true},
      {4, 1, undated, 6, 1, undated, 'b', 0, false, 1, false},
      {4, 1, undated, 4, 1, undated, 'b', 3, false, 1, true},
      {4, 1, undated, 4, 1, undated, 'a', 3, false, 1, true},
      {4, 1, undated, 4, 1, undated, 'b', 3, true, 1, false},
      {4, 1, undated, 4, 1, undated, '=', 0, false, 1, false},
      {4, 1, undated, 4, 1, undated, 'b', 0, false, 0, false},
      {4, 1, undated, 4, 1, undated, 'b', 7, false, 1, false},
  };
  // Puts the name, labels, periods, shape and lower bound into one string, so that one comparison
  // covers them and a failure prints them. Elements are compared separately.
  const auto describe = [](const Matrix* m) {
    std::string out = m->GetName() + ";";
    for (const std::string& text : m->labels()->m_ColumnTexts) out += text + ";";
    for (const std::string& text : m->labels()->m_RowNames) out += text + ";";
    for (std::uint16_t code : m->labels()->m_ColumnCodes) out += std::to_string(code) + ";";
    out += m->labels()->m_TimePeriod.Format() + m->labels()->m_LastWrittenPeriod.Format();
    return out + std::to_string(m->rows()) + "x" + std::to_string(m->cols()) + "@" +
           std::to_string(m->row_lower_bound());
  };
  for (const Case& c : cases) {
    std::string made[2];
    std::vector<double> values[2];
    for (int withFresh = 0; withFresh < 2; ++withFresh) {
      // Operands are built anew in each pass, because an operation done in place overwrites one of
      // them and would spoil the other pass.
      Matrix* a = Make(c.rowsA, c.colsA, c.periodA, 1);
      Matrix* b = c.fresh == '=' ? a : Make(c.rowsB, c.colsB, c.periodB, c.strict ? 1 : 0);  // 0: a zero divisor
      a->labels()->m_LastWrittenPeriod = from1990;
      a->labels()->m_ColumnTexts = {"a\nnote a\n\nBank\n", "a2\n\n\nOffice\n"};
      if (b != a) b->labels()->m_ColumnTexts = {"b\nnote b\n\nbank\nNorth\n", "b2\n"};
      Matrix* fresh = c.fresh == 'a' || c.fresh == '=' ? a : b;
      // The name, row names and column codes set here are marks on the fresh operand. If a result
      // written in place wrongly kept one that a new matrix does not get, made[1] would differ
      // from made[0].
      fresh->set_name("F");
      fresh->labels()->m_RowNames = {"r\n"};
      fresh->labels()->m_ColumnCodes = {7, 7};
      fresh->row_lwb = c.rowBound;
      // With the option off, op 3 over b's values 0, 1, 2, 3 yields a value for the zero divisor
      // instead of a run error, so the call still returns true.
      Process().options.calcErrorStrict = c.strict ? 1 : 0;
      const std::string before = describe(fresh);
      const std::vector<double> freshValues = Elements(fresh);
      RunValue r;
      Matrix* given = withFresh ? fresh : nullptr;
      ASSERT_TRUE(RunInRunFunction([&] { r = MatrixElementOperation(*env_, a, b, c.op, nullptr, given); })) << error_;
      Process().options.calcErrorStrict = 1;
      ASSERT_NE(r.GetMatrix(), nullptr);
      EXPECT_EQ(r.IsNewMatrix(), 1);
      made[withFresh] = describe(r.GetMatrix());
      values[withFresh] = Elements(r.GetMatrix());
      const bool wasTaken = r.GetMatrix() == fresh;
      // In the first pass withFresh is 0, so the expected value is false whatever the case says:
      // an operand that was not offered must not be reused.
      EXPECT_EQ(wasTaken, withFresh && c.inPlace) << c.fresh << c.op << " rows " << c.rowsA << "," << c.rowsB;
      // An operand that was not taken must come out untouched, labels and values alike. This also
      // covers the '=' case, where writing into a would destroy b as well.
      if (!wasTaken) {
        EXPECT_EQ(describe(fresh), before);
        EXPECT_EQ(Elements(fresh), freshValues);
      }
    }
    // Written in place or not, the result is the same.
    EXPECT_EQ(made[1], made[0]) << c.fresh << c.op;
    EXPECT_EQ(values[1], values[0]) << c.fresh << c.op;
  }
}

TEST_F(MatrixHelpersTest, ScalarOperationInPlaceOrOnACopy) {
  Matrix* m = Make(2, 1);
  // The 1 before the last argument asks for a copy. The order of the calls matters: m must still
  // hold 1, 2 after this one for the in-place call below to give -1, -2.
  const RunValue copied = MatrixScalarOperation(*env_, -1.0, m, 2, nullptr, 1, 0);
  EXPECT_NE(copied.GetMatrix(), m);
  EXPECT_EQ(copied.IsNewMatrix(), 1);
  EXPECT_EQ(Elements(m), (std::vector<double>{1, 2}));
  // With 0 in that place the result is m itself, and IsNewMatrix reports 0 because no matrix was
  // made.
  const RunValue inPlace = MatrixScalarOperation(*env_, -1.0, m, 2, nullptr, 0, 0);
  EXPECT_EQ(inPlace.GetMatrix(), m);
  EXPECT_EQ(inPlace.IsNewMatrix(), 0);
  EXPECT_EQ(Elements(m), (std::vector<double>{-1, -2}));
  // Without a matrix there is no run error to catch; the failure is reported through messageId
  // beside a null matrix.
  const RunValue none = MatrixScalarOperation(*env_, 1.0, nullptr, 0, nullptr, 1, 0);
  EXPECT_EQ(none.GetMatrix(), nullptr);
  EXPECT_EQ(none.messageId, kMatrixCalculationFailedId);
}

TEST_F(MatrixHelpersTest, OperationSubtypesOfOperandTypes) {
  ProgramNode matrix, scalar, other;
  matrix.type = 142;
  scalar.type = 82;
  other.type = 70;
  // The order of the operands counts: operation 2 gives 184 for matrix and scalar but 178 for
  // scalar and matrix. In rows with an error text the subtype is not compared, and the number
  // closing the text tells the refusals apart.
  struct Case {
    int resultType;
    ProgramNode* left;
    ProgramNode* right;
    int operation;
    int subtype;
    const char* error;
  } cases[] = {
      {142, &matrix, &scalar, 2, 184, ""},   {142, &scalar, &matrix, 2, 178, ""},
      {142, &matrix, &matrix, 3, 189, ""},   {142, &matrix, &scalar, 8, 191, ""},
      {142, &matrix, &matrix, 14, 200, ""},  {142, &scalar, &matrix, 7, 203, ""},
      {142, &matrix, &scalar, 11, 173, ""},  {82, &scalar, &scalar, 0, 111, ""},
      {82, &scalar, &matrix, 0, 0, "derivative operation not defined yet 18"},
      {142, &other, &matrix, 1, 1, "derivative operation not defined yet 14"},
      {142, &matrix, &matrix, 5, 5, "derivative operation not defined yet 17"},
      {142, nullptr, &matrix, 0, 0, "derivative operation not defined yet 12"},
      {70, &scalar, &scalar, 0, 0, "derivative operation not defined yet 23"},
  };
  for (const Case& c : cases) {
    // A call that ends in a run error never reaches the assignment, so subtype keeps -1 and is
    // checked just for rows without an error text.
    int subtype = -1;
    RunInRunFunction([&] { subtype = GetOperationSubtype(c.resultType, c.left, c.right, c.operation); });
    EXPECT_EQ(error_, c.error) << c.operation;
    if (!*c.error) {
      EXPECT_EQ(subtype, c.subtype) << c.operation;
    }
  }
  // One matrix operand makes the combination a matrix, and a null operand is passed over in favour
  // of the other.
  EXPECT_EQ(CombineDerivNodeTypes(&scalar, &matrix), 142);
  EXPECT_EQ(CombineDerivNodeTypes(&scalar, &scalar), 82);
  EXPECT_EQ(CombineDerivNodeTypes(nullptr, &matrix), 142);
}

TEST_F(MatrixHelpersTest, OperationClasses) {
  struct Case {
    int subtype, operationClass;
  } cases[] = {{176, 0}, {187, 1}, {113, 2}, {185, 3}, {175, 5}, {171, 7}, {191, 8}, {232, 9},
               {174, 10}, {103, 11}, {146, 12}, {203, 13}, {202, 14}, {133, 15}, {194, 16}, {193, 17}, {92, 21}};
  for (const Case& c : cases) EXPECT_EQ(GetOperationClassOfSubtype(c.subtype, 0), c.operationClass) << c.subtype;
  // The same subtype 92 gave class 21 in the table with 0 as second argument; with 1 it ends the
  // run instead.
  RunInRunFunction([&] { GetOperationClassOfSubtype(92, 1); });
  EXPECT_EQ(error_, "operation not defined yet, type =92");
}

TEST_F(MatrixHelpersTest, SetIndexedNamesExpand) {
  auto makeSet = [&](const std::string& name, std::vector<std::string> members, std::string current = "") {
    Declare(name, tok::SET_NAME);
    // The last member is 1 when a current element was given and 0 otherwise. With a current
    // element the set stands for that one alone: Loop holds BJ and SH but expands to SH.
    auto* set = new SetValue{std::move(members), current, current.empty() ? 0 : 1};
    Var(name)->FreeValue();
    Var(name)->StoreValue(VariableValue(static_cast<const void*>(set)));
  };
  makeSet("Region", {"BJ", "SH"});
  makeSet("S", {"1", "2"});
  makeSet("T", {"x", "y"});
  makeSet("Loop", {"BJ", "SH"}, "SH");
  makeSet("Empty", {});
  // With several sets the rightmost varies fastest, so A.[S].[T] runs 1.x, 1.y, 2.x, 2.y. An index
  // written with & is joined by a dot too. A name without a set gives one empty string, not its
  // own text, and a set without members is a run error.
  struct Case {
    const char* name;
    std::vector<std::string> expected;
    const char* error;
  } cases[] = {
      {"GDP.[Region]", {"GDP.BJ", "GDP.SH"}, ""},
      {"GDP.[Loop]", {"GDP.SH"}, ""},
      {"A.[S].[T]", {"A.1.x", "A.1.y", "A.2.x", "A.2.y"}, ""},
      {"A&[S]", {"A.1", "A.2"}, ""},
      {"GDP", {""}, ""},
      {"GDP.[Empty]", {}, "Set_Name has 0 element"},
  };
  for (const Case& c : cases) {
    // The indexes are part of the variable's name, and GetSetElementNames gets nothing but the
    // variable to work from.
    CVariable* v = env_->m_pHouse->CreateVariable(c.name, tok::MATRIX_NAME);
    std::vector<std::string> names;
    RunInRunFunction([&] { GetSetElementNames(v, names); });
    EXPECT_EQ(error_, c.error) << c.name;
    if (!*c.error) {
      EXPECT_EQ(names, c.expected) << c.name;
    }
  }
}

TEST_F(MatrixHelpersTest, AdditiveTermsWithCodes) {
  Define("A", {{1}});
  Define("B", {{1}});
  Define("C", {{1}});
  ProgramNode* expression = MatrixItem("A - B + C");
  ASSERT_NE(expression, nullptr);
  std::vector<ExpressionTerm> terms;
  ASSERT_TRUE(CollectExpressionTerms(terms, expression, 0, true));
  // Three operands and the two operators between them make five entries, in source order.
  ASSERT_EQ(terms.size(), 5u);
  std::vector<std::string> texts;
  // An entry without a node is an operator given by its code: the minus before B appears as 1 and
  // the plus before C as 0.
  for (const ExpressionTerm& t : terms) texts.push_back(t.node ? env_->GetNodeSourceText(t.node) : std::to_string(t.code));
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "1", "B", "0", "C"}));
}

TEST_F(MatrixHelpersTest, NumberedRangesOfNames) {
  // The numbers strictly between the two ends come in rising order and the written end comes last,
  // so X4 to X1 appends X2, X3, X1. A leading zero, or a start without a number, leaves just the
  // end. Prefixes match without regard to case: y1 to Y3 builds y2 in the start's spelling and
  // keeps Y3 as written.
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> appended;
  } cases[] = {
      {"X1", "X4", {"X2", "X3", "X4"}},
      {"X4", "X1", {"X2", "X3", "X1"}},
      {"X01", "X4", {"X4"}},
      {"GDP", "GDP3", {"GDP3"}},
      {"y1", "Y3", {"y2", "Y3"}},
  };
  for (const Case& c : cases) {
    // ExpandSetRange has no parameter for the start and reads it from the list, so it goes in
    // first and is erased before the comparison.
    std::vector<std::string> members{c.from};
    ExpandSetRange(members, c.to);
    members.erase(members.begin());
    EXPECT_EQ(members, c.appended) << c.from << " " << c.to;
  }
}

TEST_F(MatrixHelpersTest, DotProductNeedsOneShape) {
  Matrix* a = Make(3, 1);
  Matrix* b = Make(3, 1, TimePeriod{}, 4);
  EXPECT_EQ(DotProduct(*a, *b), 1 * 4 + 2 * 5 + 3 * 6);
  // Both vectors still have three rows; a different lower bound alone makes them incompatible.
  b->row_lwb = 2;
  double value = -1;
  RunInRunFunction([&] { value = DotProduct(*a, *b); });
  EXPECT_EQ(error_, "The matrices above are incompatible");
}

TEST_F(MatrixHelpersTest, VectorResize) {
  // The new size is hi - lo + 1. Elements keep their position, not their index: bounds 3 to 6
  // relabel 1, 2, 3, 4 without moving them. Growing to 6 adds zeros and shrinking to 3 drops the
  // tail. Bounds 5 to 4 give size 0, which is refused with the vector left as it was.
  struct Case {
    int lo, hi;
    int rows, lower;
    std::vector<double> elements;
    const char* error;
  } cases[] = {
      {1, 3, 3, 1, {1, 2, 3}, ""},
      {1, 6, 6, 1, {1, 2, 3, 4, 0, 0}, ""},
      {3, 6, 4, 3, {1, 2, 3, 4}, ""},
      {5, 4, 4, 1, {1, 2, 3, 4}, "can't resize vector to a non-positive number of elems\n."},
  };
  for (const Case& c : cases) {
    Matrix* v = Make(4, 1);
    RunInRunFunction([&] { ResizeVector(*v, c.lo, c.hi); });
    EXPECT_EQ(error_, c.error);
    EXPECT_EQ(v->rows(), c.rows);
    EXPECT_EQ(v->row_lower_bound(), c.lower);
    EXPECT_EQ(Elements(v), c.elements);
  }
}

TEST_F(MatrixHelpersTest, FrameOfTheEvaluator) {
  // A null node gives a value without a matrix rather than a run error.
  EXPECT_EQ(RunMatrixExpress(*env_, nullptr).GetMatrix(), nullptr);
  ProgramNode unknown;
  unknown.type = 142;
  for (int subtype : {142, 153, 196, 344}) {
    unknown.subtype = subtype;
    RunInRunFunction([&] { RunMatrixExpress(*env_, &unknown); });
    EXPECT_EQ(error_, "missing code for matrix node type " + std::to_string(subtype));
  }
  EXPECT_FALSE(RegisterMatrixSubtype(142, nullptr));
  EXPECT_FALSE(RegisterMatrixSubtype(344, nullptr));
}

TEST_F(MatrixHelpersTest, NamesAreCutToTheCurrentPeriod) {
  // The current period is six years, 1995 through 2000. The elements of Long and Late equal their
  // own years, so the expected lists show directly which rows survive.
  env_->m_pHouse->m_tpCommon = TimePeriod{1995, 1, 2000, 1, 1};
  env_->m_bTimeChecked = 1;
  Define("Long", {{1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1998, 1999, 2000, 2001, 2002, 2003, 2004, 2005}},
         TimePeriod{1990, 1, 2005, 1, 1});
  Define("Late", {{1998, 1999, 2000, 2001}}, TimePeriod{1998, 1, 2001, 1, 1});
  Matrix* same = Define("Same", {{1, 2, 3, 4, 5, 6}}, TimePeriod{1995, 1, 2000, 1, 1});
  Matrix* plain = Define("Plain", {{1, 2}});
  EXPECT_EQ(Elements(EvalMatrix("Long").GetMatrix()), (std::vector<double>{1995, 1996, 1997, 1998, 1999, 2000}));
  // Late starts after the current period does, so it is cut at its end but not filled up at its
  // start: three rows, 1998 to 2000.
  EXPECT_EQ(Elements(EvalMatrix("Late").GetMatrix()), (std::vector<double>{1998, 1999, 2000}));
  EXPECT_EQ(EvalMatrix("Late").GetMatrix()->labels()->m_TimePeriod, (TimePeriod{1998, 1, 2000, 1, 1}));
  // Where nothing has to be cut, because the period is equal or the matrix is undated, the
  // variable's own matrix comes back and not a copy. Code that writes into an evaluated name would
  // therefore change the variable.
  EXPECT_EQ(EvalMatrix("Same").GetMatrix(), same);
  EXPECT_EQ(EvalMatrix("Plain").GetMatrix(), plain);
  // A matrix name that was declared but never given a value yields a new matrix with one row for
  // each year of the current period.
  Declare("Empty", tok::MATRIX_NAME);
  const RunValue placeholder = EvalMatrix("Empty");
  ASSERT_NE(placeholder.GetMatrix(), nullptr) << error_;
  EXPECT_EQ(placeholder.IsNewMatrix(), 1);
  EXPECT_EQ(placeholder.GetMatrix()->rows(), 6);
}

}  // namespace

namespace {

class MatrixScopesTest : public MatrixExpressionTest {};

TEST_F(MatrixScopesTest, NamesInDataScopes) {
  // X exists twice, in the project and in the program's house. The plain name finds the house's
  // own matrix, scope number 0 the project's and number 1 the house's again, told apart by
  // pointer.
  project_.DeclareVariable("X", tok::MATRIX_NAME);
  auto projectMatrix = std::make_unique<Matrix>(1, 1);
  projectMatrix->data()[0] = 7;
  Matrix* projectX = projectMatrix.release();
  project_.GetVariable("X")->StoreValue(VariableValue(static_cast<const void*>(projectX)));
  Matrix* ownX = Define("X", {{1}});
  // Both names are declared so that the texts below parse without errors; what fails is the lookup
  // at run time.
  Declare("MyModel", tok::MODEL_NAME);
  Declare("MyCase", tok::SUB_NAME);
  EXPECT_EQ(EvalMatrix("X").GetMatrix(), ownX);
  EXPECT_EQ(EvalMatrix("X @ [# 0]").GetMatrix(), projectX) << error_;
  EXPECT_EQ(EvalMatrix("X @ [# 1]").GetMatrix(), ownX) << error_;
  struct Failure {
    const char* expression;
    const char* error;
  } failures[] = {
      {"X @ MyModel[MyCase]", "Model Case of MyModel[MyCase] not found"},
      {"X @ Model[# 2]", "Model index 2 not found in total 0 models"},
      {"$", "$ can only be used in table-making."},
  };
  for (const Failure& f : failures) {
    EvalMatrix(f.expression);
    EXPECT_EQ(error_, f.error) << f.expression;
  }
}

TEST_F(MatrixScopesTest, DollarIsTheColumnOfTheTableMakingMatrix) {
  Matrix* m = Define("M", {{1, 2}, {3, 4}});
  // The column number counts from 1, so 2 means the elements that start at data()[rows], here 3
  // and 4. The guard has to be in place before "$" is evaluated, as the test above shows that name
  // failing without it.
  TableMakingGuard guard(m, 2);
  const Matrix* column = EvalMatrix("$").GetMatrix();
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->cols(), 1);
  ASSERT_EQ(column->rows(), m->rows());
  for (int r = 0; r < m->rows(); ++r) EXPECT_EQ(column->data()[r], m->data()[m->rows() + r]);
}

}  // namespace

namespace {

class DefinitionChooserTest : public MatrixExpressionTest {};

TEST_F(DefinitionChooserTest, NewestDefinitionOfTheChainAndTheChoice) {
  Define("A", {{1}});
  Define("B", {{1}});
  // A is defined twice in one text, and the search from the chain head must give the later
  // definition, A = |3|.
  const std::string text = "A = |1|; B = |2|; A = |3|;";
  env_->m_strProgramText = text;
  Parse(text);
  ASSERT_EQ(Errors(), 0);
  ProgramNode* found = FindDefiningNode(Var("A"), env_->NodeChainHead());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(env_->GetNodeSourceText(found), "A = |3|");
  EXPECT_EQ(FindDefiningNode(nullptr, env_->NodeChainHead()), nullptr);

  // Two compiled files define A: the chooser sees the last candidate first.
  env_->m_aSourceFiles = {"/p/main.prg"};
  env_->m_CompiledFiles["/p/main.prg"] = env_->NodeChainHead();
  // Both paths lead to the same node chain, so A has two candidate lines but either one stands for
  // the same node.
  env_->m_CompiledFiles["/p/other.prg"] = env_->NodeChainHead();
  std::vector<std::string> shown;
  ProgramNode* chosen = ChooseDefinition(*env_, Var("A"), [&](const std::vector<std::string>& lines) {
    shown = lines;
    return 1;
  });
  ASSERT_EQ(shown.size(), 2u);
  // rfind with position 0 tests for a prefix, which leaves the line number at the end of the text
  // open.
  EXPECT_EQ(shown[0].rfind("A = |3|;          ----> File= main.prg ; Path= /p/main.prg ; Line=", 0), 0u) << shown[0];
  EXPECT_EQ(chosen, found);
  // An answer of -1 means that nothing was chosen and gives null.
  EXPECT_EQ(ChooseDefinition(*env_, Var("A"), [](const std::vector<std::string>&) { return -1; }), nullptr);
  env_->m_CompiledFiles.erase("/p/other.prg");
  // With one candidate left there is nothing to ask, so a null chooser is accepted and the
  // definition is returned directly.
  EXPECT_EQ(ChooseDefinition(*env_, Var("A"), nullptr), found);
}

}  // namespace
