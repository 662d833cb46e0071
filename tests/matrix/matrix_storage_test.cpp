/*
 * Pins down how matrices and vectors hold their elements: column by column, numbered from movable
 * lower bounds, with a labels record beside them. Views and direct access register with the
 * matrix's watchdog while they live, and reshaping or destroying the matrix meanwhile is refused
 * or reported. Errors take two routes, and both are tested: normally a message box is shown and
 * CalcError thrown, which Raised turns into a text; after GoSilent the failing call returns and
 * must still leave the matrix usable. Several cases compare exact message and stderr texts, so
 * rewording one breaks them.
 */
#include <gtest/gtest.h>

#include <new>

#include "matrix/ElementRuns.h"
#include "matrix/MatrixViews.h"
#include "matrix_test_support.h"

namespace {

using MatrixStorage = MatrixKernelTest;

TEST_F(MatrixStorage, SizesBelowOneAreRefused) {
  EXPECT_EQ(Raised([] { Vector v(0); }),
            "Rows and cols should be greater than 0, current rows = 0, cols =1");
  EXPECT_EQ(Raised([] { Matrix m(3, -2); }),
            "Rows and cols should be greater than 0, current rows = 3, cols =-2");
  EXPECT_EQ(Raised([] { DimSpec d(0, 0); }),
            "Rows and cols should be greater than 0, current rows = 0, cols =0");
  // When the error returns, the counts are taken as 1.
  boxes().clear();
  // From here errors return instead of throwing, so the constructor has to finish with a usable 1
  // x 3 matrix.
  GoSilent();
  Matrix m(0, 3);
  EXPECT_TRUE(m.IsValid());
  EXPECT_EQ(m.rows(), 1);
  EXPECT_EQ(m.cols(), 3);
  EXPECT_EQ(m.element_count(), 3);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(MatrixStorage, NewMatrixIsZeroedWithDefaultLabels) {
  Matrix m(2, 3);
  EXPECT_TRUE(m.IsValid());
  EXPECT_EQ(m.element_count(), 6);
  EXPECT_EQ(Elements(m), std::vector<double>(6, 0.0));
  EXPECT_STREQ(m.name(), "");
  ASSERT_NE(m.labels(), nullptr);
  EXPECT_TRUE(m.owns_labels());
  EXPECT_EQ(m.labels()->m_ColumnCodes, CWordArray{2});
  EXPECT_TRUE(m.labels()->m_ColumnTexts.empty());
  EXPECT_TRUE(m.labels()->m_RowNames.empty());
  EXPECT_EQ(m.labels()->m_TimePeriod, TimePeriod(-1, 1, -1, 1, 0));
  EXPECT_EQ(m.labels()->m_bTableFlag, 1);
}

// kUnsetElements may leave the elements with unspecified contents, so the test writes all of them
// before reading any. Shape, name and labels must match those of an ordinary matrix.
TEST_F(MatrixStorage, UnsetMatrixHasTheShapeAndLabelsOfAZeroedOne) {
  const struct {
    int rows, cols;
  } shapes[] = {{1, 1}, {2, 3}, {1000, 1}, {3, 700}};
  for (const auto& shape : shapes) {
    Matrix zeroed(shape.rows, shape.cols);
    Matrix unset(shape.rows, shape.cols, kUnsetElements);
    EXPECT_TRUE(unset.IsValid());
    EXPECT_TRUE(unset.IsSameSpan(zeroed)) << shape.rows << "x" << shape.cols;
    EXPECT_EQ(unset.element_count(), zeroed.element_count());
    EXPECT_STREQ(unset.name(), "");
    ASSERT_NE(unset.labels(), nullptr);
    EXPECT_TRUE(unset.owns_labels());
    EXPECT_EQ(unset.labels()->m_ColumnCodes, CWordArray{2});
    EXPECT_TRUE(unset.labels()->m_ColumnTexts.empty());
    EXPECT_EQ(unset.labels()->m_TimePeriod, TimePeriod(-1, 1, -1, 1, 0));
    // Every element can be written and read back, and a copy has them all.
    for (int k = 0; k < unset.element_count(); ++k) unset.data()[k] = k + 0.5;
    const Matrix copy(unset);
    EXPECT_EQ(Elements(copy), Elements(unset));
  }
  EXPECT_EQ(Raised([] { Matrix m(0, 2, kUnsetElements); }),
            "Rows and cols should be greater than 0, current rows = 0, cols =2");
}

// Element access outside the bounds of a 3 x 2 matrix whose rows are
// undated, named, or dated.
struct BoundCase {
  const char* what;
  // Selects how the test prepares the labels. Kinds 2 and 3 make the message give a time point
  // instead of a row number; column errors keep the plain form.
  int labelKind;  // 0 no labels record, 1 undated named "GDP", 2 quarterly, 3 yearly
  int row, col;
  const char* message;
};

// A dated row is turned back into a time point by counting from the start of the period. With row
// 1 at 2000.1, row 0 is 1999.4, row -3 is 1999.1 and row -4 is 1998.4, so the year must borrow
// correctly below the start as well as carry above the end.
TEST_F(MatrixStorage, BoundMessagesNameRowsColumnsAndTimePoints) {
  const BoundCase cases[] = {
      {"row before, no labels", 0, 0, 1, "Row index 0 is out of Matrix boundaries [1,3]"},
      {"column after, no labels", 0, 1, 3, "Col index 3 is out of Matrix boundaries [1,2]"},
      {"row after, undated", 1, 4, 1, "GDP, Row index 4 is out of Matrix boundaries [1,3]"},
      {"column before, undated", 1, 2, 0, "GDP, Col index 0 is out of Matrix boundaries [1,2]"},
      {"row checked before column", 1, 9, 9, "GDP, Row index 9 is out of Matrix boundaries [1,3]"},
      {"quarter before start", 2, 0, 1,
       "GDP, Time index [1999.4] is out of Matrix's time period [2000.1 To 2000.3 #4]"},
      {"two quarters before", 2, -1, 1,
       "GDP, Time index [1999.3] is out of Matrix's time period [2000.1 To 2000.3 #4]"},
      {"five quarters before", 2, -4, 1,
       "GDP, Time index [1998.4] is out of Matrix's time period [2000.1 To 2000.3 #4]"},
      {"quarter after end", 2, 4, 1,
       "GDP, Time index [2000.4] is out of Matrix's time period [2000.1 To 2000.3 #4]"},
      {"next year", 2, 6, 2,
       "GDP, Time index [2001.2] is out of Matrix's time period [2000.1 To 2000.3 #4]"},
      {"dated column", 2, 1, 5, "GDP, Col index 5 is out of Matrix boundaries [1,2]"},
      {"year before", 3, 0, 1, "GDP, Time index [1989] is out of Matrix's time period [1990 To 1992]"},
      {"year after", 3, 4, 1, "GDP, Time index [1993] is out of Matrix's time period [1990 To 1992]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Matrix m(3, 2);
    // The messages take their prefix from the first line of the first column's text, not from this
    // name.
    m.set_name("not the display name");
    m.labels()->m_ColumnTexts = {"GDP\nnote\n", "CPI\n"};
    // Comes after the texts are set, because from here on there is no labels record to write to.
    if (c.labelKind == 0) m.SetLabels(nullptr, false);
    if (c.labelKind == 2) m.labels()->m_TimePeriod = TimePeriod(2000, 1, 2000, 3, 4);
    if (c.labelKind == 3) m.labels()->m_TimePeriod = TimePeriod(1990, 1, 1992, 1, 1);
    MatrixDirectAccess access(m);
    EXPECT_EQ(Raised([&] { access.element(c.row, c.col); }), c.message);
  }
}

TEST_F(MatrixStorage, AccessCountsFromTheLowerBounds) {
  Matrix m(2, 3);
  m.row_lwb = 0;
  m.col_lwb = 5;
  {
    MatrixDirectAccess access(m);
    access.element(0, 5) = 1.0;
    access.element(1, 5) = 2.0;
    // Offsets are row 1 - 0 = 1 and column 7 - 5 = 2, so with two rows this is element 2 * 2 + 1 =
    // 5, the last one.
    access.element(1, 7) = 6.0;
  }
  EXPECT_EQ(Elements(m), (std::vector<double>{1, 2, 0, 0, 0, 6}));
  EXPECT_EQ(Raised([&] {
              MatrixDirectAccess access(m);
              access.element(2, 5);
            }),
            ", Row index 2 is out of Matrix boundaries [0,1]");  // labels without a name
}

// In silent mode element() still returns a reference, and the caller still writes through it. That
// write must land outside the matrix's own elements.
TEST_F(MatrixStorage, SilentBoundErrorsNeverTouchTheElements) {
  GoSilent();
  Matrix m(2, 2);
  MatrixDirectAccess access(m);
  // The last row is the smallest int, spelled as a difference because 2147483648 does not fit an
  // int. Subtracting the lower bound 1 from it would overflow, so a bound check built on that
  // difference could let it through.
  for (auto [row, col] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-2147483647 - 1, 1}}) {
    access.element(row, col) = 99.0;
  }
  EXPECT_EQ(Elements(m), std::vector<double>(4, 0.0));
  Vector v(2);
  v.element(5) = 7.0;
  v.element(-2147483647 - 1) = 7.0;
  EXPECT_EQ(Elements(v), std::vector<double>(2, 0.0));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(MatrixStorage, VectorElementIsCountedFromItsLowerBound) {
  Vector v(3);
  v.row_lwb = 0;
  v.element(0) = 4.0;
  v.element(2) = 5.0;
  EXPECT_EQ(Elements(v), (std::vector<double>{4, 0, 5}));
  EXPECT_EQ(Raised([&] { v.element(3); }), "Requested element 3 is out of Vector boundaries [0,2]");
}

// Each living view adds one to the watchdog count. Changing the layout would leave views pointing
// at old places, so resize and move_row_or_col assert that nobody is looking in.
TEST_F(MatrixStorage, WatchdogRefusesReshapingWhileViewsLookIn) {
  Matrix m(3, 4);
  {
    MatrixRowView row(m, 2);
    MatrixColumnView column(m, 1);
    EXPECT_EQ(m.watchdog().count(), 2);
    EXPECT_EQ(Raised([&] { m.resize(3, 4); }), "");  // same size: nothing to do
    EXPECT_EQ(Raised([&] { m.resize(4, 4); }), "Failed assertion \n");
    EXPECT_EQ(Raised([&] { m.move_row_or_col(1, 0, 1); }), "Failed assertion \n");
    EXPECT_EQ(m.rows(), 3);
  }
  // Both views gave up their access at the end of the block, so the same resize now goes through.
  EXPECT_EQ(m.watchdog().count(), 0);
  m.resize(4, 4);
  EXPECT_EQ(m.rows(), 4);
}

TEST_F(MatrixStorage, DestroyingWhileAViewLooksInGrowls) {
  // The matrix is built in a local buffer so that its destructor can be called by hand and the
  // validity code and count it leaves behind can be examined.
  alignas(Matrix) unsigned char place[sizeof(Matrix)];
  Matrix* m = new (place) Matrix(2, 2);
  // Made with new so that the test chooses when the view ends, which is after the matrix has been
  // destroyed.
  auto* view = new MatrixRowView(*m, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Raised([&] { m->~Matrix(); }), "The program is terminated due to a reason above");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "RWWatchDog growls at destroying\nwhile the guarded object is shared among 1 views\n");
  EXPECT_EQ(m->validity_code(), 0);
  // -1 marks exclusive access, taken by the destructor and not given back. That is why the later
  // view is told that the object is exclusively held.
  EXPECT_EQ(m->watchdog().count(), -1);
  // The late view finds the matrix invalid.
  EXPECT_EQ(Raised([&] { delete view; }).rfind("An operation attempted on an invalid matrix reference: 0x", 0),
            0u);
  // A view made later (errors returning) growls and takes no access.
  GoSilent();
  testing::internal::CaptureStderr();
  { MatrixColumnView late(*m, 1); }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "RWWatchDog growls at get_shared\nwhile the guarded object is being exclusively held\n");
  EXPECT_EQ(m->watchdog().count(), -1);
}

TEST_F(MatrixStorage, ViewsRefuseNumbersOutsideTheMatrix) {
  Matrix m(3, 4);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Raised([&] { MatrixColumnView v(m, 5); }), "Column #5 is not within the above matrix");
  EXPECT_EQ(Raised([&] { MatrixRowView v(m, 0); }), "Row #0 is not within the above matrix");
  // The refused view already holds its access when it describes the matrix.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nMatrix 1:3x1:4  is shared among 1 views\n\nMatrix 1:3x1:4  is shared among 1 views\n");
  // A refused constructor must hand its shared access back before the exception leaves, or the
  // matrix could not be resized afterwards.
  EXPECT_EQ(m.watchdog().count(), 0);
}

TEST_F(MatrixStorage, ViewsWalkTheirElements) {
  Matrix m(2, 5);
  FillColumns(m, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}});
  {
    MatrixDiagView diag(m);
    EXPECT_EQ(diag.rows(), 2);
    // A 2 x 5 matrix has min(2, 5) = 2 diagonal elements, here 1 and 4. They become 0 before the
    // row is scaled, so row 2 turns from 2, 0, 6, 8, 10 into 20, 0, 60, 80, 100.
    StrideCollection d = StrideCollection::StrideCollectionOfDiag(diag);
    EXPECT_EQ(d.size(), 2);
    d.assign_value(0.0);
    MatrixRowView row(m, 2);
    StrideCollection::StrideCollectionOfRow(row).multiply_value(10.0);
    MatrixColumnView column(m, 5);
    EXPECT_EQ(ElementGroup::ElementGroupOfColumn(column).sum(), 9.0 + 100.0);
  }
  EXPECT_EQ(Elements(m), (std::vector<double>{0, 20, 3, 0, 5, 60, 7, 80, 9, 100}));
}

TEST_F(MatrixStorage, MakeUnitOnAnyShape) {
  Matrix m(2, 3);
  // Element 4 is row 1 of column 3, off the diagonal, so make_unit has to clear old contents as
  // well as set the ones.
  m.data()[4] = 5.0;
  m.make_unit();
  EXPECT_EQ(Elements(m), (std::vector<double>{1, 0, 0, 1, 0, 0}));
}

TEST_F(MatrixStorage, ResizeKeepsTheOverlap) {
  Matrix m(2, 3);
  FillColumns(m, {{1, 2}, {3, 4}, {5, 6}});
  m.row_lwb = 0;
  m.set_name("kept");
  m.resize(3, 2);
  // The shared 2 x 2 corner stays at its row and column, not at its place in memory: the third
  // column is dropped and each remaining column gets a zero as its new third row.
  EXPECT_EQ(Elements(m), (std::vector<double>{1, 2, 0, 3, 4, 0}));
  EXPECT_EQ(m.row_lwb, 0);
  EXPECT_STREQ(m.name(), "kept");
  EXPECT_EQ(Raised([&] { m.resize(0, 2); }),
            "The number of matrix cols and rows has got to be positive\n.");
  EXPECT_EQ(m.rows(), 3);
}

TEST_F(MatrixStorage, MoveRowOrColumnClosesTheGap) {
  const struct {
    // The flag is 1 for rows and 0 for columns. The index counts from 0 whatever the lower bounds,
    // and shift is the signed distance to the new place: row 0 moved by 2 turns each column 1, 2,
    // 3 into 2, 3, 1, the others closing up.
    int rowsFlag, index, shift;
    std::vector<double> expected;
  } cases[] = {
      {1, 0, 2, {2, 3, 1, 5, 6, 4, 8, 9, 7}},
      {1, 2, -1, {1, 3, 2, 4, 6, 5, 7, 9, 8}},
      {0, 2, -2, {7, 8, 9, 1, 2, 3, 4, 5, 6}},
      {0, 0, 1, {4, 5, 6, 1, 2, 3, 7, 8, 9}},
      {0, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rowsFlag << " " << c.index << " " << c.shift);
    Matrix m(3, 3);
    FillColumns(m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    m.move_row_or_col(c.rowsFlag, c.index, c.shift);
    EXPECT_EQ(Elements(m), c.expected);
  }
  Matrix m(3, 3);
  // Row 1 + 2 would be row 3, past the last index 2, and is refused rather than clipped.
  EXPECT_EQ(Raised([&] { m.move_row_or_col(1, 1, 2); }), "Failed assertion \n");
}

TEST_F(MatrixStorage, CopyIsDeepWithTheEmptyName) {
  Matrix source(2, 2);
  FillColumns(source, {{1, 2}, {3, 4}});
  source.set_name("named");
  source.row_lwb = 0;
  MatrixLabels& labels = *source.labels();
  labels.m_ColumnTexts = {"A\n", "B\n"};
  labels.m_RowNames = {"r1\n", "r2\n"};
  labels.m_TimePeriod = TimePeriod(2000, 1, 2000, 2, 4);
  labels.m_LastWrittenPeriod = TimePeriod(2000, 2, 2000, 2, 4);
  labels.m_ModelPeriod = TimePeriod(1999, 1, 2000, 2, 4);
  labels.m_ColumnCodes = {0, 1};
  labels.m_bTableFlag = 0;

  Matrix copy(source);
  // Changed after the copy was made, so shared storage would show up as 100 in the copy.
  source.data()[0] = 100.0;
  EXPECT_STREQ(copy.name(), "");
  EXPECT_EQ(copy.row_lwb, 0);
  EXPECT_EQ(Elements(copy), (std::vector<double>{1, 2, 3, 4}));
  ASSERT_NE(copy.labels(), source.labels());
  EXPECT_EQ(copy.labels()->m_ColumnTexts, labels.m_ColumnTexts);
  EXPECT_EQ(copy.labels()->m_RowNames, labels.m_RowNames);
  EXPECT_EQ(copy.labels()->m_TimePeriod, labels.m_TimePeriod);
  EXPECT_EQ(copy.labels()->m_LastWrittenPeriod, labels.m_LastWrittenPeriod);
  EXPECT_EQ(copy.labels()->m_ColumnCodes, labels.m_ColumnCodes);
  // The model period and the table flag are not carried over; both have their defaults in the
  // copy, unlike the other labels checked here.
  EXPECT_EQ(copy.labels()->m_ModelPeriod, TimePeriod());
  EXPECT_EQ(copy.labels()->m_bTableFlag, 1);
}

TEST_F(MatrixStorage, PrintInfoDescribesBoundsNameAndWatchdog) {
  Matrix m(3, 4);
  m.set_name("X");
  m.row_lwb = 0;
  testing::internal::CaptureStderr();
  // Bounds print as first:last for rows and then columns, so three rows counted from 0 read 0:2.
  m.print_info();
  {
    MatrixColumnView a(m, 1), b(m, 2);
    m.print_info();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nMatrix 0:2x1:4 X is not engaged\n\nMatrix 0:2x1:4 X is shared among 2 views\n");
}

}  // namespace
