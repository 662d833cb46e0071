#pragma once
// Dense matrices of doubles stored column by column, with their own row and
// column lower bounds, a name and an owned side record of labels.
//
// Every operation first checks the validity code and raises the
// invalid-reference error otherwise. Errors go through RaiseError, which may
// return in a silent environment: every operation then goes on with a
// defined fallback (documented per operation) and never touches memory
// outside the elements.
#include <cstdint>
#include <string>
#include <string_view>

#include "matrix/MatrixLabels.h"

class MatrixPromise;
class CBinaryFile;

// Row and column counts and lower bounds. Valid row indexes are
// row_lwb .. row_lwb + nrows - 1, likewise for columns.
struct DimSpec {
  std::int32_t nrows = 1;
  std::int32_t ncols = 1;
  std::int32_t row_lwb = 1;
  std::int32_t col_lwb = 1;

  DimSpec() = default;
  // Bounds 1. Counts below 1 raise "Rows and cols should be greater than 0,
  // current rows = %d, cols =%d"; when that returns they are taken as 1.
  DimSpec(std::int32_t rows, std::int32_t cols);
  // The same check, with the given lower bounds.
  DimSpec(std::int32_t rows, std::int32_t cols, std::int32_t rowLower, std::int32_t colLower);

  std::int32_t rows() const { return nrows; }
  std::int32_t cols() const { return ncols; }
  std::int32_t row_lower_bound() const { return row_lwb; }
  std::int32_t col_lower_bound() const { return col_lwb; }
  std::int32_t row_upper_bound() const { return row_lwb + nrows - 1; }
  std::int32_t col_upper_bound() const { return col_lwb + ncols - 1; }
  // True when counts and lower bounds are all equal.
  bool IsSameSpan(const DimSpec& other) const {
    return nrows == other.nrows && ncols == other.ncols && row_lwb == other.row_lwb &&
           col_lwb == other.col_lwb;
  }
};

// Raises the size error of DimSpec when rows or cols is below 1; true when
// both are at least 1.
bool CheckMatrixSize(std::int32_t rows, std::int32_t cols);

// Access counter of a matrix: 0 not engaged, n > 0 shared among n views,
// -1 exclusively held (only after the guarded matrix was destroyed).
class RWWatchDog {
 public:
  // -1 growls "get_shared" (and takes nothing); else one more view. True
  // when the access was taken.
  bool get_shared();
  // Below 1 growls "release_shared" (and changes nothing); else one view less.
  void release_shared();
  // Writes the complaint to the error stream and raises "The program is
  // terminated due to a reason above".
  void growl(const char* operation) const;
  // "is being exclusively held", "is shared among n views" or "is not engaged".
  std::string state_text() const;
  bool is_engaged() const { return count_ != 0; }
  std::int32_t count() const { return count_; }
  // The check of the guarded object's destruction: a count other than 0
  // growls "destroying" (only written, not raised, unless mayRaise); the
  // count becomes -1 in any case.
  void release_for_destruction(bool mayRaise);

 private:
  std::int32_t count_ = 0;
};

// Tag of the matrix constructor that leaves the elements unset: for a
// result whose every element is written before anything reads it, which
// then saves clearing a block it overwrites anyway.
struct UnsetElements {};
inline constexpr UnsetElements kUnsetElements{};

// Tag of the matrix constructor that takes over an element block already
// filled: a reader that fills a column as it reads, not knowing its length
// beforehand, hands the block over instead of copying it.
struct AdoptedElements {};
inline constexpr AdoptedElements kAdoptedElements{};

class Matrix : public DimSpec {
 public:
  static constexpr std::int32_t kValidCode = 5757;

  // rows x cols zeroed elements, bounds 1, an owned default labels record.
  Matrix(std::int32_t rows, std::int32_t cols);
  // The same with the elements unset (the caller writes every one). When
  // the block cannot be had, the error of the zeroed constructor is raised
  // and the fallback 1 x 1 matrix is zeroed all the same.
  Matrix(std::int32_t rows, std::int32_t cols, UnsetElements);
  // rows x cols elements taken over from block, which std::malloc or
  // std::realloc gave for at least that many (the matrix frees it). The
  // counts must be at least 1 and within the element limit.
  Matrix(std::int32_t rows, std::int32_t cols, AdoptedElements, double* block);
  // Deep copy: dimensions, bounds and elements of other, the empty name and
  // an owned labels record copied as MatrixLabels::CopyForMatrix does.
  Matrix(const Matrix& other);
  // The promised matrix computed straight into its storage, with an owned
  // default labels record (nothing of the operands' texts or periods).
  explicit Matrix(const MatrixPromise& promise);
  // Destroying a matrix while views look into it growls "destroying" (after
  // the storage is freed); the error is not raised while another exception
  // unwinds the stack.
  ~Matrix() noexcept(false);

  static Matrix MatrixCopy(const Matrix& other) { return Matrix(other); }
  static Matrix MatrixFromPromise(const MatrixPromise& promise) { return Matrix(promise); }

  // Elements of b after the compatibility check; name and labels stay.
  // Incompatible matrices leave this unchanged.
  Matrix& operator=(const Matrix& b);
  // Views point into a matrix, so it stays where it was made: no moves
  // (a function can still return a matrix built in its return statement).
  Matrix(Matrix&&) = delete;
  Matrix& operator=(Matrix&&) = delete;

  // ---- state
  bool IsValid() const { return valid_code == kValidCode; }
  std::int32_t validity_code() const { return valid_code; }
  // Raises "An operation attempted on an invalid matrix reference: 0x%0x\n".
  void invalid_reference() const;
  // True when valid; otherwise raises the invalid-reference error.
  bool check_valid() const;

  // ---- name ("" when unnamed)
  const char* name() const { return name_.c_str(); }
  const std::string& GetName() const { return name_; }
  void set_name(const char* text);
  void set_name(std::string_view text);
  // Line 0 of column text 0: the name that bound messages show.
  std::string display_name() const;

  // ---- elements, column by column: (0-based) row i, column j at j * rows + i
  std::int32_t element_count() const { return nelems; }
  double* data() { return elements; }
  const double* data() const { return elements; }

  // ---- labels
  MatrixLabels* labels() const { return labels_; }
  bool owns_labels() const { return owns_labels_ != 0; }
  // Replaces the labels record (deleting the old one when owned).
  void SetLabels(MatrixLabels* labels, bool owns);

  RWWatchDog& watchdog() const { return watchdog_; }

  // ---- shape
  // New counts keeping the overlapping elements at their 0-based positions;
  // bounds, name and labels stay. Refused ("Failed assertion \n") while
  // views exist.
  void resize(std::int32_t rows, std::int32_t cols);
  // 1.0 where the 0-based row equals the 0-based column, else 0.0.
  void make_unit();
  // Moves row (rowsFlag != 0) or column number index (0-based) by shift
  // places, closing the gap. index and index + shift must lie inside.
  void move_row_or_col(int rowsFlag, std::int32_t index, std::int32_t shift);

  // ---- arithmetic
  // Validity, counts and bounds equal; otherwise both are described and
  // "The matrices above are incompatible" is raised. True when compatible.
  static bool check_compatible(const Matrix& a, const Matrix& b);
  // this[k] += s * b[k] (after the compatibility check).
  void add_scaled(double s, const Matrix& b);
  // this = a * b; this must have a's rows and row bound and b's cols and
  // column bound. On a refusal this is left unchanged.
  void assign_product(const Matrix& a, const Matrix& b);
  // In place. With det null a singular matrix raises "Matrix turns out to be
  // singular: can't invert"; with det given it receives the determinant,
  // 0.0 for a singular matrix (whose content then is undefined).
  void invert(double* det = nullptr);
  // Determinant; the matrix is not changed. Non-square matrices and unequal
  // lower bounds are errors (result 0.0 when the error returns).
  double determinant() const;

  // ---- diagnostics: "\nMatrix 1:3x1:4 name is not engaged\n" to the error stream
  void print_info() const;

  // ---- the matrix record of the binary data file
  // With texts: cols, rows and the column-text block; always the time
  // period (disk order) and the elements. False when the file refused a write.
  bool write_binary(CBinaryFile& file, bool withTexts) const;
  // Reads the time period (disk order) into the labels and the elements into
  // this matrix of already set dimensions. A record shorter than that is
  // refused with an error before anything is read; false then.
  bool read_binary(CBinaryFile& file);

 protected:
  explicit Matrix(const DimSpec& dims);  // dimensions set, then allocated
  // The element block of the set dimensions, zeroed unless zeroed is false.
  void allocate(bool zeroed = true);
  void free_storage();
  void adopt_default_labels();

 private:

  MatrixLabels* labels_ = nullptr;
  std::string name_;
  std::int32_t valid_code = 0;
  mutable RWWatchDog watchdog_;
  std::int32_t nelems = 0;
  double* elements = nullptr;
  std::int32_t owns_labels_ = 0;
};

// An n x 1 matrix with element access by one index.
class Vector : public Matrix {
 public:
  explicit Vector(std::int32_t n);
  // The promise must have one column, else "%s\n." with "cannot make a
  // vector from a promise of a full matrix" (then a zero vector of its rows).
  explicit Vector(const MatrixPromise& promise);

  // Element i counted from the row lower bound; outside raises "Requested
  // element %d is out of Vector boundaries [%d,%d]" and yields a scratch cell.
  double& element(std::int32_t i);
};

// x to the power n by repeated squaring; 0 (or NaN) to any power is 0.
double IntegerPower(double x, std::int32_t n);
