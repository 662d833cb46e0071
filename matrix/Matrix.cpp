// Storage, names, shape and diagnostics of matrices.
#include "matrix/Matrix.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

#include "util/StringArrayFields.h"
#include "matrix/LargeBlocks.h"
#include "matrix/LazyMatrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"

namespace {

constexpr char kSizeError[] =
    "Rows and cols should be greater than 0, current rows = %d, cols =%d";
constexpr char kTooLarge[] = "Matrix too large: %d rows x %d cols is more than %lld elements";
constexpr char kNotPositive[] = "The number of matrix cols and rows has got to be positive";

// Errors are not raised out of a destructor while another exception
// unwinds the stack (that would end the program).
bool Unwinding() { return std::uncaught_exceptions() > 0; }

}  // namespace

// ---------------------------------------------------------------- DimSpec

bool CheckMatrixSize(std::int32_t rows, std::int32_t cols) {
  if (rows >= 1 && cols >= 1) return true;
  RaiseError(kSizeError, rows, cols);
  return false;
}

DimSpec::DimSpec(std::int32_t rows, std::int32_t cols) : DimSpec(rows, cols, 1, 1) {}

DimSpec::DimSpec(std::int32_t rows, std::int32_t cols, std::int32_t rowLower,
                 std::int32_t colLower)
    : row_lwb(rowLower), col_lwb(colLower) {
  // RaiseError may return, so the counts are clamped afterwards: 0 x 5 becomes 1 x 5, and the
  // allocation that follows starts from positive counts.
  CheckMatrixSize(rows, cols);
  nrows = std::max<std::int32_t>(rows, 1);
  ncols = std::max<std::int32_t>(cols, 1);
}

// ---------------------------------------------------------------- RWWatchDog

std::string RWWatchDog::state_text() const {
  if (count_ < 0) return "is being exclusively held";
  if (count_ > 0) return "is shared among " + std::to_string(count_) + " views";
  return "is not engaged";
}

namespace {

void WriteGrowl(const char* operation, const std::string& state) {
  std::fprintf(stderr, "RWWatchDog growls at %s\nwhile the guarded object %s\n", operation,
               state.c_str());
}

}  // namespace

void RWWatchDog::growl(const char* operation) const {
  WriteGrowl(operation, state_text());
  RaiseError("The program is terminated due to a reason above");
}

bool RWWatchDog::get_shared() {
  if (count_ < 0) {
    growl("get_shared");
    return false;
  }
  // Each successful call needs one release_shared. While the count is not 0, resize and
  // move_row_or_col refuse to work, and destroying the matrix growls.
  ++count_;
  return true;
}

void RWWatchDog::release_shared() {
  if (count_ < 1) {
    growl("release_shared");
    return;
  }
  --count_;
}

void RWWatchDog::release_for_destruction(bool mayRaise) {
  const std::int32_t found = count_;
  count_ = -1;  // a destroyed object refuses all further sharing
  if (found == 0) return;
  // count_ is already -1 at this point, so a temporary guard carries the old count to word the
  // message; 2 gives "is shared among 2 views".
  RWWatchDog before;
  before.count_ = found;
  WriteGrowl("destroying", before.state_text());
  if (mayRaise) RaiseError("The program is terminated due to a reason above");
}

// ---------------------------------------------------------------- Matrix

Matrix::Matrix(std::int32_t rows, std::int32_t cols) : DimSpec(rows, cols) {
  allocate();
  adopt_default_labels();
}

Matrix::Matrix(std::int32_t rows, std::int32_t cols, UnsetElements) : DimSpec(rows, cols) {
  allocate(false);
  adopt_default_labels();
}

// Nothing is allocated here: block becomes the element storage and free_storage later passes it to
// std::free. The element count is multiplied in 32 bits, so it relies on the caller keeping the
// counts within range.
Matrix::Matrix(std::int32_t rows, std::int32_t cols, AdoptedElements, double* block) : DimSpec(rows, cols) {
  valid_code = kValidCode;
  elements = block;
  nelems = rows * cols;
  adopt_default_labels();
}

// The fields of DimSpec are public and may have changed since they were checked, so the counts are
// clamped again. No labels are made here; labels_ stays null until the calling constructor adopts
// a record.
Matrix::Matrix(const DimSpec& dims) : DimSpec(dims) {
  nrows = std::max<std::int32_t>(nrows, 1);
  ncols = std::max<std::int32_t>(ncols, 1);
  allocate();
}

// Starts as 1 x 1 and takes over the dimensions only if other is valid; an invalid source thus
// yields a single zero element. The name and the watchdog count are not copied, so the copy begins
// unnamed and without views.
Matrix::Matrix(const Matrix& other) : DimSpec() {
  const bool valid = other.check_valid();
  if (valid) static_cast<DimSpec&>(*this) = static_cast<const DimSpec&>(other);
  // Every element is copied over unless the block could not be had (the
  // fallback element is zeroed) or other is invalid (zeroed here).
  allocate(!valid);
  // The destructor does not run for an object whose constructor throws, so a failure while copying
  // the labels must free the elements here.
  try {
    // The counts differ when allocate fell back to 1 x 1; copying then would run past the single
    // element.
    if (valid && nelems == other.nelems)
      std::copy(other.elements, other.elements + nelems, elements);
    if (valid && other.labels_ != nullptr) {
      labels_ = new MatrixLabels(MatrixLabels::CopyForMatrix(*other.labels_));
      owns_labels_ = 1;
    } else {
      adopt_default_labels();
    }
  } catch (...) {
    free_storage();
    throw;
  }
}

// Delegating: should fill_in throw, the destructor frees the storage.
Matrix::Matrix(const MatrixPromise& promise) : Matrix(static_cast<const DimSpec&>(promise)) {
  // labels_ is still null while fill_in runs, so a fill_in must not rely on the labels of its
  // target.
  promise.fill_in(*this);
  adopt_default_labels();
}

Matrix::~Matrix() noexcept(false) {
  if (valid_code != kValidCode) {
    // An object without the validity code is not taken apart: its pointers cannot be relied on, so
    // nothing is freed.
    if (!Unwinding()) invalid_reference();
    return;
  }
  free_storage();
  name_.clear();
  valid_code = 0;
  if (owns_labels_ != 0) delete labels_;
  labels_ = nullptr;
  owns_labels_ = 0;
  // This comes last because it may throw. By now the elements and the labels are released and
  // their pointers cleared, so a raised error leaks neither.
  watchdog_.release_for_destruction(!Unwinding());
}

void Matrix::adopt_default_labels() {
  labels_ = new MatrixLabels();
  owns_labels_ = 1;
}

void Matrix::allocate(bool zeroed) {
  valid_code = kValidCode;
  // Multiplied in 64 bits: 100000 x 100000 would overflow 32 bits and could slip under the limit
  // below.
  std::int64_t count = static_cast<std::int64_t>(nrows) * ncols;
  if (count < 1) {
    RaiseError("%s\n.", kNotPositive);
    nrows = ncols = 1;
    count = 1;
  }
  if (watchdog_.is_engaged()) RaiseError("%s\n.", "An attempt to allocate Matrix data which are in use");
  name_.clear();
  // Beyond the limit nothing is allocated: the memory would be promised
  // lazily and the process killed when it is touched.
  void* storage = nullptr;
  if (count > kMaxMatrixElements) {
    RaiseError(kTooLarge, nrows, ncols, static_cast<long long>(kMaxMatrixElements));
  } else {
    storage = zeroed ? std::calloc(static_cast<std::size_t>(count), sizeof(double))
                     : std::malloc(static_cast<std::size_t>(count) * sizeof(double));
    if (storage == nullptr)
      RaiseErrorText(kMemoryNotEnough);
    else
      AdviseHugePages(storage, static_cast<std::size_t>(count) * sizeof(double));
  }
  if (storage == nullptr) {
    // Reached after both the size error and a failed allocation, if raising returned. The matrix
    // shrinks to one zeroed element so that counts and storage agree; callers must therefore read
    // the dimensions again instead of assuming the ones they asked for.
    nrows = ncols = 1;
    count = 1;
    storage = std::calloc(1, sizeof(double));
    if (storage == nullptr) throw std::bad_alloc();
  }
  elements = static_cast<double*>(storage);
  nelems = static_cast<std::int32_t>(count);
}

void Matrix::free_storage() {
  std::free(elements);
  elements = nullptr;
  nelems = 0;
}

void Matrix::invalid_reference() const {
  // The %x format takes an unsigned int, so the address is narrowed to that width and a 64-bit
  // address shows only its low part.
  RaiseError("An operation attempted on an invalid matrix reference: 0x%0x\n",
             static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
}

bool Matrix::check_valid() const {
  if (IsValid()) return true;
  invalid_reference();
  return false;
}

void Matrix::set_name(const char* text) {
  // A string_view must not be built from a null pointer, so null becomes the empty name.
  set_name(text == nullptr ? std::string_view() : std::string_view(text));
}

void Matrix::set_name(std::string_view text) {
  if (!check_valid()) return;
  name_.assign(text.data(), text.size());
}

std::string Matrix::display_name() const {
  if (labels_ == nullptr) return std::string();
  return GetArrayField(labels_->m_ColumnTexts, 0, 0);
}

void Matrix::SetLabels(MatrixLabels* labels, bool owns) {
  // Passing the current record again only changes the ownership flag; deleting it would leave
  // labels_ dangling.
  if (owns_labels_ != 0 && labels_ != labels) delete labels_;
  labels_ = labels;
  owns_labels_ = owns ? 1 : 0;
}

void Matrix::resize(std::int32_t rows, std::int32_t cols) {
  if (!check_valid()) return;
  if (rows == nrows && cols == ncols) return;
  if (watchdog_.is_engaged()) {
    RaiseError("Failed assertion \n");
    return;
  }
  const std::int64_t count = static_cast<std::int64_t>(rows) * cols;
  // Each count is tested by itself because the product can mislead: -2 x -3 gives 6.
  if (rows < 1 || cols < 1) {
    RaiseError("%s\n.", kNotPositive);
    return;
  }
  if (count > kMaxMatrixElements) {
    RaiseError(kTooLarge, rows, cols, static_cast<long long>(kMaxMatrixElements));
    return;
  }
  // The new block is obtained before the old one is touched, so a failed allocation leaves the
  // matrix as it was. Zeroed memory supplies the value of elements that had no counterpart.
  void* storage = std::calloc(static_cast<std::size_t>(count), sizeof(double));
  if (storage == nullptr) {
    RaiseErrorText(kMemoryNotEnough);
    return;
  }
  AdviseHugePages(storage, static_cast<std::size_t>(count) * sizeof(double));
  double* fresh = static_cast<double*>(storage);
  const std::int32_t keepRows = std::min(rows, nrows);
  const std::int32_t keepCols = std::min(cols, ncols);
  // Columns are copied one by one because the column stride changes with the row count. From 3x2
  // to 2x3, column 1 moves from offset 3 to offset 2 with its first two elements, and the new
  // column 2 stays zero.
  for (std::int32_t j = 0; j < keepCols; ++j)
    std::copy(elements + static_cast<std::int64_t>(j) * nrows,
              elements + static_cast<std::int64_t>(j) * nrows + keepRows,
              fresh + static_cast<std::int64_t>(j) * rows);
  std::free(elements);
  elements = fresh;
  nrows = rows;
  ncols = cols;
  nelems = static_cast<std::int32_t>(count);
}

void Matrix::make_unit() {
  if (!check_valid()) return;
  // Works for non-square shapes too: a 2x3 matrix gets ones at offsets 0 and 3, and its last
  // column is all zero.
  for (std::int32_t j = 0; j < ncols; ++j)
    for (std::int32_t i = 0; i < nrows; ++i)
      elements[static_cast<std::int64_t>(j) * nrows + i] = i == j ? 1.0 : 0.0;
}

void Matrix::move_row_or_col(int rowsFlag, std::int32_t index, std::int32_t shift) {
  if (!check_valid()) return;
  if (shift == 0) return;
  if (watchdog_.is_engaged()) {
    RaiseError("Failed assertion \n");
    return;
  }
  // A move that leaves the matrix would write outside the elements.
  const std::int64_t limit = rowsFlag != 0 ? nrows : ncols;
  // Added in 64 bits so that a huge shift cannot wrap round to an index that looks valid.
  const std::int64_t target = static_cast<std::int64_t>(index) + shift;
  if (index < 0 || index >= limit || target < 0 || target >= limit) {
    RaiseError("Failed assertion \n");
    return;
  }
  // Rotating [low, high] by one place moves the one item and closes the gap.
  const std::int64_t low = std::min<std::int64_t>(index, target);
  const std::int64_t high = std::max<std::int64_t>(index, target);
  const std::int64_t unit = rowsFlag != 0 ? 1 : nrows;  // elements per item
  // With rows a b c d, index 0 and shift 2, low is 0 and high is 2: rotating left by one gives b c
  // a d. Index 2 with shift -2 rotates right instead and gives c a b d.
  const auto rotate = [&](double* base) {
    double* first = base + low * unit;
    double* last = base + (high + 1) * unit;
    if (shift > 0)
      std::rotate(first, first + unit, last);
    else
      std::rotate(first, last - unit, last);
  };
  // A row is spread over all columns, so each column is rotated separately. Columns lie
  // contiguously, so one rotation in steps of nrows elements moves them whole.
  if (rowsFlag != 0) {
    for (std::int32_t j = 0; j < ncols; ++j) rotate(elements + static_cast<std::int64_t>(j) * nrows);
  } else {
    rotate(elements);
  }
}

void Matrix::print_info() const {
  if (!check_valid()) return;
  std::fprintf(stderr, "\nMatrix %d:%dx%d:%d %s %s\n", row_lwb, row_upper_bound(), col_lwb,
               col_upper_bound(), name_.c_str(), watchdog_.state_text().c_str());
}

// ---------------------------------------------------------------- Vector

Vector::Vector(std::int32_t n) : Matrix(n, 1) {}

// The base is built with one column whatever the promise says, so a refused promise leaves the
// zeroed elements in place.
Vector::Vector(const MatrixPromise& promise)
    : Matrix(DimSpec(promise.nrows, 1, promise.row_lwb, promise.col_lwb)) {
  if (promise.ncols == 1)
    promise.fill_in(*this);
  else
    RaiseError("%s\n.", "cannot make a vector from a promise of a full matrix");
  adopt_default_labels();
}

double& Vector::element(std::int32_t i) {
  // Refused accesses in a thread share this cell. It is cleared on every call, so a value written
  // through an earlier refused reference is not read back by a later one.
  thread_local double scratch = 0.0;
  scratch = 0.0;
  if (!check_valid()) return scratch;
  // With lower bound 1, index 3 becomes offset 2. The subtraction is done in 64 bits so that
  // extreme indexes cannot overflow before the range test.
  const std::int64_t k = static_cast<std::int64_t>(i) - row_lwb;
  if (k < 0 || k >= element_count()) {
    RaiseError("Requested element %d is out of Vector boundaries [%d,%d]", i, row_lwb,
               row_upper_bound());
    return scratch;
  }
  return data()[k];
}
