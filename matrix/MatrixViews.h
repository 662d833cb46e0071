#pragma once
// Objects that look into a matrix without copying it: the bound-checked
// element access and the views on one column, one row or the diagonal.
// Each holds shared access on the matrix's watchdog while it lives, so the
// matrix cannot be reallocated or destroyed under it.
#include <cstdint>
#include <memory>

#include "matrix/Matrix.h"

// Binds one matrix: checks its validity and takes shared access; releases it
// on destruction. A view refused at construction looks at nothing.
class MatrixReference {
 public:
  explicit MatrixReference(Matrix& m);
  ~MatrixReference() noexcept(false);
  MatrixReference(const MatrixReference&) = delete;
  MatrixReference& operator=(const MatrixReference&) = delete;

  Matrix& matrix() const { return *matrix_; }

 protected:
  Matrix* matrix_;
  bool engaged_ = false;  // shared access taken
};

// Indexed access to every element, counted from the lower bounds.
class MatrixDirectAccess : public MatrixReference, public DimSpec {
 public:
  explicit MatrixDirectAccess(Matrix& m);

  // The element at row and col; checks rows first, then columns. Outside
  // the bounds the error names the time point for a dated matrix, and when
  // the error returns the result is a scratch cell of this access.
  double& element(std::int32_t row, std::int32_t col) {
    const std::int64_t r = static_cast<std::int64_t>(row) - row_lwb;
    const std::int64_t c = static_cast<std::int64_t>(col) - col_lwb;
    if (r < 0 || r >= nrows || c < 0 || c >= ncols || index_ == nullptr)
      return out_of_bounds(row, col);
    return index_[c][r];
  }
  double& operator()(std::int32_t row, std::int32_t col) { return element(row, col); }

  MatrixLabels* labels() const { return labels_; }

 private:
  double& out_of_bounds(std::int32_t row, std::int32_t col);

  MatrixLabels* labels_;
  double** index_ = nullptr;                // entry j: first element of column j
  std::unique_ptr<double*[]> index_store_;  // not used for one column
  double* single_column_ = nullptr;
  double scratch_ = 0.0;
};

// One column: contiguous elements.
class MatrixColumnView : public MatrixReference, public DimSpec {
 public:
  // col is counted from the column lower bound; outside, the matrix is
  // described and "Column #%d is not within the above matrix" raised.
  MatrixColumnView(Matrix& m, std::int32_t col);

  double* first() const { return first_; }
  // Elements the view reaches (0 when the view was refused).
  std::int32_t count() const { return count_; }

 private:
  double* first_ = nullptr;
  std::int32_t count_ = 0;
};

// One row: a walk with the stride of the matrix's row count.
class MatrixRowView : public MatrixReference, public DimSpec {
 public:
  // row is counted from the row lower bound; outside, the matrix is
  // described and "Row #%d is not within the above matrix" raised.
  MatrixRowView(Matrix& m, std::int32_t row);

  double* first() const { return first_; }
  double* end() const { return end_; }
  std::int32_t stride() const { return stride_; }

 private:
  double* first_ = nullptr;
  double* end_ = nullptr;  // equals first_ when the view was refused
  std::int32_t stride_ = 1;
};

// The diagonal (0,0), (1,1), ... of the smaller of rows and cols.
class MatrixDiagView : public MatrixReference, public DimSpec {
 public:
  explicit MatrixDiagView(Matrix& m);

  double* first() const { return first_; }
  double* end() const { return end_; }
  std::int32_t stride() const { return stride_; }

 private:
  double* first_ = nullptr;
  double* end_ = nullptr;
  std::int32_t stride_ = 1;
};
