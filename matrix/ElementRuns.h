#pragma once
// Runs of matrix elements that element-wise operations walk: a contiguous
// group (a whole matrix or one column) and a strided collection (a row or
// the diagonal). Division by zero is not checked here (IEEE results).
#include <cstdint>

class Matrix;
class MatrixColumnView;
class MatrixRowView;
class MatrixDiagView;

class ElementGroup {
 public:
  ElementGroup(double* begin, double* end) : begin_(begin), end_(end) {}

  // All elements of m in storage order (invalid m raises the invalid-reference error
  // and gives an empty group).
  static ElementGroup ElementGroupOfMatrix(Matrix& m);
  static ElementGroup ElementGroupOfColumn(const MatrixColumnView& view);

  double* begin() const { return begin_; }
  double* end() const { return end_; }
  std::int64_t size() const { return end_ - begin_; }

  void assign_value(double v);
  void add_value(double v);
  void subtract_value(double v);
  void multiply_value(double v);
  // Element by element with another group of the same size; a different
  // size raises "%s\n." with "Two groups of elements to operate on have
  // different sizes" before anything is changed.
  void assign(const ElementGroup& other);
  void add(const ElementGroup& other);
  void subtract(const ElementGroup& other);
  void multiply(const ElementGroup& other);
  void divide(const ElementGroup& other);
  // 0.0 for an empty group.
  double sum() const;

 private:
  bool same_size(const ElementGroup& other) const;
  double* begin_;
  double* end_;
};

class StrideCollection {
 public:
  StrideCollection(double* begin, double* end, std::int32_t stride)
      : begin_(begin), end_(end), stride_(stride < 1 ? 1 : stride) {}

  static StrideCollection StrideCollectionOfRow(const MatrixRowView& view);
  static StrideCollection StrideCollectionOfDiag(const MatrixDiagView& view);

  double* begin() const { return begin_; }
  double* end() const { return end_; }
  std::int32_t stride() const { return stride_; }
  // Elements the walk visits.
  std::int64_t size() const;

  void assign_value(double v);
  void add_value(double v);
  void subtract_value(double v);
  void multiply_value(double v);
  // Walked in step with another collection until either ends; when one has
  // elements left, "%s\n." with "stride collections have different number
  // of elements" is raised after the common part was changed.
  void assign(const StrideCollection& other);
  void add(const StrideCollection& other);
  void subtract(const StrideCollection& other);
  void multiply(const StrideCollection& other);

 private:
  template <class Op>
  void combine(const StrideCollection& other, Op op);
  double* begin_;
  double* end_;
  std::int32_t stride_;
};
