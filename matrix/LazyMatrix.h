#pragma once
// Promises: small objects that stand for a product, an inverse or a
// transpose and are computed straight into the storage of the matrix built
// from them (Matrix(const MatrixPromise&)). A promise does not own its
// operands; they must outlive it.
#include <cstdint>

#include "matrix/Matrix.h"

class MatrixPromise : public DimSpec {
 public:
  // rows = row_upper - row_lower + 1, likewise cols; counts below 1 raise the
  // size error of DimSpec (and are taken as 1).
  MatrixPromise(std::int32_t row_lower, std::int32_t row_upper, std::int32_t col_lower,
                std::int32_t col_upper);
  MatrixPromise(const MatrixPromise& other) = default;  // dimensions and labels pointer
  virtual ~MatrixPromise() = default;

  // Writes the promised values into m, which has the promised dimensions.
  virtual void fill_in(Matrix& m) const = 0;

  MatrixLabels* labels = nullptr;  // copied with the dimensions; not owned
};

// a * b: rows of a x cols of b, row bound of a, column bound of b.
class MatrixProductPromise : public MatrixPromise {
 public:
  MatrixProductPromise(const Matrix& a, const Matrix& b);
  void fill_in(Matrix& m) const override;
  static MatrixProductPromise MatrixProductPromiseCopy(const MatrixProductPromise& p) {
    return p;
  }
  const Matrix& left() const { return *a_; }
  const Matrix& right() const { return *b_; }

 private:
  const Matrix* a_;
  const Matrix* b_;
};

// The inverse of a (its dimensions and labels pointer); singular is an error.
class MatrixInversePromise : public MatrixPromise {
 public:
  explicit MatrixInversePromise(const Matrix& a);
  void fill_in(Matrix& m) const override;

 private:
  const Matrix* a_;
};

// The transpose of a: counts and lower bounds exchanged.
class MatrixTransposePromise : public MatrixPromise {
 public:
  explicit MatrixTransposePromise(const Matrix& a);
  void fill_in(Matrix& m) const override;

 private:
  const Matrix* a_;
};
