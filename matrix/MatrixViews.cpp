/*
 * Pins a matrix and hands out raw pointers into its column-after-column storage. The base
 * constructor checks the matrix and takes shared access, setting engaged_ only when both succeed;
 * the derived constructors test that flag before touching elements, and the destructor gives the
 * access back. Element access goes through a table of column starts, while the other views are a
 * start with a count, or a start, stride and end. RaiseError can return in a silent environment,
 * so refusals leave null pointers or yield a scratch cell.
 */
#include "matrix/MatrixViews.h"

#include <algorithm>
#include <exception>
#include <string>

#include "matrix/RaiseError.h"

namespace {

constexpr char kSizeError[] =
    "Rows and cols should be greater than 0, current rows = %d, cols =%d";

// The time point (as a one-point period) of a row number of a dated matrix;
// rows before the start wrap back into earlier years.
TimePeriod TimePointOfRow(const TimePeriod& period, std::int64_t row) {
  // Row 1 is the start of the period. For quarters from 1980.2, row 3 gives k = 4, whose remainder
  // 0 means the last quarter of the year before: 1980.4. Row 0 first becomes row 4 of a start one
  // year earlier, so k = 5 and the result is 1980.1.
  const std::int64_t f = period.frequency;
  std::int64_t year = period.startYear;
  std::int64_t sub = 1;
  if (f == 1) {
    year += row - 1;
  } else {
    if (row <= 0) {
      const std::int64_t back = -row;
      year -= back / f + 1;
      row = f - back % f;
    }
    const std::int64_t k = period.startSub + row - 1;
    year += k / f;
    sub = k % f;
    if (sub == 0) {
      sub = f;
      year -= 1;
    }
  }
  const auto y = static_cast<std::int32_t>(year);
  const auto s = static_cast<std::int32_t>(sub);
  return TimePeriod(y, s, y, s, period.frequency);
}

}  // namespace

// ---------------------------------------------------------------- MatrixReference

MatrixReference::MatrixReference(Matrix& m) : matrix_(&m) {
  // The result is kept rather than acted on at once, so that the watchdog is still asked for
  // access to an invalid matrix.
  const bool valid = m.check_valid();
  // A destroyed matrix is held exclusively: taking access growls.
  if (!m.watchdog().get_shared()) return;
  // Access granted on an invalid matrix is handed back, so engaged_ means both valid and held.
  if (!valid) {
    m.watchdog().release_shared();
    return;
  }
  engaged_ = true;
}

MatrixReference::~MatrixReference() noexcept(false) {
  if (!engaged_) return;
  // The matrix became invalid while bound, so no access is released. The error may throw, hence
  // noexcept(false), but it is skipped while another exception unwinds, since a second one would
  // end the process.
  if (!matrix_->IsValid()) {
    if (std::uncaught_exceptions() == 0) matrix_->invalid_reference();
    return;
  }
  matrix_->watchdog().release_shared();
}

// ---------------------------------------------------------------- MatrixDirectAccess

MatrixDirectAccess::MatrixDirectAccess(Matrix& m)
    : MatrixReference(m), DimSpec(static_cast<const DimSpec&>(m)), labels_(m.labels()) {
  if (!engaged_) return;
  // A single column needs no table on the heap: index_ points at the member that holds its start.
  if (ncols == 1) {
    single_column_ = m.data();
    index_ = &single_column_;
    return;
  }
  index_store_.reset(new double*[static_cast<std::size_t>(ncols)]);
  // With 3 rows, column 2 starts at element 6.
  for (std::int32_t j = 0; j < ncols; ++j)
    index_store_[j] = m.data() + static_cast<std::int64_t>(j) * nrows;
  index_ = index_store_.get();
}

double& MatrixDirectAccess::out_of_bounds(std::int32_t row, std::int32_t col) {
  // Cleared on each call, so a value written through an earlier out-of-range reference is not read
  // back.
  scratch_ = 0.0;
  if (index_ == nullptr) return scratch_;  // the binding itself was refused
  const std::int64_t r = static_cast<std::int64_t>(row) - row_lwb;
  const std::int64_t c = static_cast<std::int64_t>(col) - col_lwb;
  if (r < 0 || r >= nrows) {
    if (labels_ == nullptr) {
      RaiseError("Row index %d is out of Matrix boundaries [%d,%d]", row, row_lwb,
                 row_upper_bound());
    } else if (labels_->m_TimePeriod.frequency < 1) {
      RaiseError("%s, Row index %d is out of Matrix boundaries [%d,%d]",
                 matrix().display_name().c_str(), row, row_lwb, row_upper_bound());
    } else {
      const TimePeriod& period = labels_->m_TimePeriod;
      RaiseError("%s, Time index %s is out of Matrix's time period %s",
                 matrix().display_name().c_str(),
                 TimePointOfRow(period, row).FormatStart().c_str(), period.Format().c_str());
    }
    return scratch_;
  }
  if (c < 0 || c >= ncols) {
    if (labels_ == nullptr)
      RaiseError("Col index %d is out of Matrix boundaries [%d,%d]", col, col_lwb,
                 col_upper_bound());
    else
      RaiseError("%s, Col index %d is out of Matrix boundaries [%d,%d]",
                 matrix().display_name().c_str(), col, col_lwb, col_upper_bound());
  }
  return scratch_;
}

// ---------------------------------------------------------------- views

MatrixColumnView::MatrixColumnView(Matrix& m, std::int32_t col) : MatrixReference(m) {
  if (!engaged_) return;
  if (m.rows() < 1) {
    RaiseError(kSizeError, m.rows(), 1);
    return;
  }
  nrows = m.rows();
  ncols = 1;
  row_lwb = m.row_lwb;
  col_lwb = col;
  // The shape is already set here, but after a refusal first_ stays null and count_ 0, so a loop
  // over count() does nothing.
  if (col < m.col_lwb || col > m.col_upper_bound()) {
    m.print_info();
    RaiseError("Column #%d is not within the above matrix", col);
    return;
  }
  first_ = m.data() + static_cast<std::int64_t>(col - m.col_lwb) * m.rows();
  count_ = m.rows();
}

MatrixRowView::MatrixRowView(Matrix& m, std::int32_t row) : MatrixReference(m) {
  if (!engaged_) return;
  if (m.cols() < 1) {
    RaiseError(kSizeError, 1, m.cols());
    return;
  }
  nrows = 1;
  ncols = m.cols();
  row_lwb = row;
  col_lwb = m.col_lwb;
  if (row < m.row_lwb || row > m.row_upper_bound()) {
    m.print_info();
    RaiseError("Row #%d is not within the above matrix", row);
    return;
  }
  if (m.rows() < 1) {
    RaiseError("Failed assertion \n");
    return;
  }
  // In a 3 by 2 matrix the second row visits elements 1 and 4, then steps to 7, past the end at 6.
  // Walks must therefore test for less than end(), not for equality.
  stride_ = m.rows();
  first_ = m.data() + (row - m.row_lwb);
  end_ = m.data() + m.element_count();
}

MatrixDiagView::MatrixDiagView(Matrix& m) : MatrixReference(m) {
  if (!engaged_) return;
  const std::int32_t n = std::min(m.rows(), m.cols());
  if (n < 1) {
    RaiseError(kSizeError, n, n);
    return;
  }
  nrows = ncols = n;
  if (m.rows() + 1 <= 1) {
    RaiseError("Failed assertion \n");
    return;
  }
  stride_ = m.rows() + 1;
  first_ = m.data();
  // One past the last diagonal element: for 3 rows and 4 columns the stride is 4, the walk visits
  // 0, 4 and 8, and the end is 9.
  end_ = first_ + static_cast<std::int64_t>(n - 1) * stride_ + 1;
}
