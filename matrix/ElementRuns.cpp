/*
 * Applies arithmetic in place to matrix elements through raw pointers into the matrix's own
 * storage. ElementGroup walks neighbouring elements and StrideCollection walks elements a fixed
 * distance apart; neither owns or copies the data, so the storage must outlive them. The two treat
 * unequal sizes differently: a group checks before it writes, while a stride collection changes
 * the common part first and then raises the error.
 */
#include "matrix/ElementRuns.h"

#include "matrix/Matrix.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"

// ---------------------------------------------------------------- ElementGroup

ElementGroup ElementGroup::ElementGroupOfMatrix(Matrix& m) {
  if (!m.check_valid()) return ElementGroup(nullptr, nullptr);
  return ElementGroup(m.data(), m.data() + m.element_count());
}

ElementGroup ElementGroup::ElementGroupOfColumn(const MatrixColumnView& view) {
  return ElementGroup(view.first(), view.first() + view.count());
}

// Raises the error itself, so callers just return on false and leave their elements untouched.
bool ElementGroup::same_size(const ElementGroup& other) const {
  if (size() == other.size()) return true;
  RaiseError("%s\n.", "Two groups of elements to operate on have different sizes");
  return false;
}

void ElementGroup::assign_value(double v) {
  for (double* p = begin_; p < end_; ++p) *p = v;
}
void ElementGroup::add_value(double v) {
  for (double* p = begin_; p < end_; ++p) *p += v;
}
void ElementGroup::subtract_value(double v) {
  for (double* p = begin_; p < end_; ++p) *p -= v;
}
void ElementGroup::multiply_value(double v) {
  for (double* p = begin_; p < end_; ++p) *p *= v;
}

void ElementGroup::assign(const ElementGroup& other) {
  if (!same_size(other)) return;
  const double* q = other.begin_;
  for (double* p = begin_; p < end_; ++p, ++q) *p = *q;
}
void ElementGroup::add(const ElementGroup& other) {
  if (!same_size(other)) return;
  const double* q = other.begin_;
  for (double* p = begin_; p < end_; ++p, ++q) *p += *q;
}
void ElementGroup::subtract(const ElementGroup& other) {
  if (!same_size(other)) return;
  const double* q = other.begin_;
  for (double* p = begin_; p < end_; ++p, ++q) *p -= *q;
}
void ElementGroup::multiply(const ElementGroup& other) {
  if (!same_size(other)) return;
  const double* q = other.begin_;
  for (double* p = begin_; p < end_; ++p, ++q) *p *= *q;
}
void ElementGroup::divide(const ElementGroup& other) {
  if (!same_size(other)) return;
  const double* q = other.begin_;
  for (double* p = begin_; p < end_; ++p, ++q) *p /= *q;
}

// Adds plainly in storage order, so the rounding of the total depends on that order.
double ElementGroup::sum() const {
  double total = 0.0;
  for (const double* p = begin_; p < end_; ++p) total += *p;
  return total;
}

// ---------------------------------------------------------------- StrideCollection

StrideCollection StrideCollection::StrideCollectionOfRow(const MatrixRowView& view) {
  return StrideCollection(view.first(), view.end(), view.stride());
}

StrideCollection StrideCollection::StrideCollectionOfDiag(const MatrixDiagView& view) {
  return StrideCollection(view.first(), view.end(), view.stride());
}

std::int64_t StrideCollection::size() const {
  if (end_ <= begin_) return 0;
  // Rounds up, because a last partial stride still begins with an element. A run of 7 doubles with
  // stride 3 gives (7 + 2) / 3 = 3, the offsets 0, 3 and 6.
  return (end_ - begin_ + stride_ - 1) / stride_;
}

// Pointers advance by whole strides only while they stay before the end, so
// a walk never forms an address past its run.
namespace {
inline bool Step(double*& p, double* end, std::int32_t stride) {
  // A remainder equal to the stride also stops the walk, since the step would land on the end
  // itself. In a run of 7 with stride 3, offset 3 has 4 left and moves to 6, where 1 is left and
  // the walk stops.
  if (end - p <= stride) return false;
  p += stride;
  return true;
}
}  // namespace

void StrideCollection::assign_value(double v) {
  // The do loop writes before it tests, so an empty run has to leave here.
  if (begin_ >= end_) return;
  double* p = begin_;
  do *p = v;
  while (Step(p, end_, stride_));
}
void StrideCollection::add_value(double v) {
  if (begin_ >= end_) return;
  double* p = begin_;
  do *p += v;
  while (Step(p, end_, stride_));
}
void StrideCollection::subtract_value(double v) {
  if (begin_ >= end_) return;
  double* p = begin_;
  do *p -= v;
  while (Step(p, end_, stride_));
}
void StrideCollection::multiply_value(double v) {
  if (begin_ >= end_) return;
  double* p = begin_;
  do *p *= v;
  while (Step(p, end_, stride_));
}

// Shared walk of the pairwise operations; op changes its first argument, the element of this
// collection. The strides may differ, so a row can be combined with a diagonal.
template <class Op>
void StrideCollection::combine(const StrideCollection& other, Op op) {
  const std::int64_t mine = size();
  const std::int64_t theirs = other.size();
  const std::int64_t common = mine < theirs ? mine : theirs;
  double* p = begin_;
  const double* q = other.begin_;
  for (std::int64_t k = 0; k < common; ++k) {
    op(*p, *q);
    // No step follows the last pair, which keeps both pointers inside their runs.
    if (k + 1 < common) {
      p += stride_;
      q += other.stride_;
    }
  }
  // Raised after the loop: with 3 elements against 5, the first 3 have already been changed.
  if (mine != theirs)
    RaiseError("%s\n.", "stride collections have different number of elements");
}

void StrideCollection::assign(const StrideCollection& other) {
  combine(other, [](double& a, double b) { a = b; });
}
void StrideCollection::add(const StrideCollection& other) {
  combine(other, [](double& a, double b) { a += b; });
}
void StrideCollection::subtract(const StrideCollection& other) {
  combine(other, [](double& a, double b) { a -= b; });
}
void StrideCollection::multiply(const StrideCollection& other) {
  combine(other, [](double& a, double b) { a *= b; });
}
