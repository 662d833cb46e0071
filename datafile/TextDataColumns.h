#pragma once
// The columns of a text data file's block while the walk over the file reads
// it: each series' values in a block of the C heap that its matrix takes
// over at the block's end.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "matrix/Matrix.h"

// The values of an open block, one column per series, each in a block of
// the C heap that its matrix takes over; and the rows the language's number
// buffer would count (a time mark or the block's end completes a half row
// with zeros). A column grows by doubling through realloc, which moves a
// large block's pages rather than copying them.
class BlockColumns {
 public:
  explicit BlockColumns(std::size_t series) : columns_(series) {}
  ~BlockColumns() {
    for (Column& column : columns_) std::free(column.data);
  }
  BlockColumns(const BlockColumns&) = delete;
  BlockColumns& operator=(const BlockColumns&) = delete;

  void Add(double value) {
    Column& column = columns_[open_];
    if (column.size == column.capacity) Grow(column);
    column.data[column.size++] = value;
    if (++open_ == columns_.size()) {
      open_ = 0;
      ++rows_;
    }
  }
  void CompleteRow() {
    if (open_ == 0) return;
    zeros_ += static_cast<std::int64_t>(columns_.size() - open_);
    while (open_ != 0) Add(0.0);
  }
  std::int64_t rows() const { return rows_; }
  std::int64_t zeros() const { return zeros_; }
  // The matrix of column c, which takes the column's block over.
  std::unique_ptr<Matrix> TakeMatrix(std::size_t c) {
    Column& column = columns_[c];
    const auto rows = static_cast<std::int32_t>(column.size);
    if (void* fitted = std::realloc(column.data, column.size * sizeof(double))) column.data = static_cast<double*>(fitted);
    auto matrix = std::make_unique<Matrix>(rows, 1, kAdoptedElements, column.data);
    column = Column{};
    return matrix;
  }

 private:
  struct Column {
    double* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
  };
  static void Grow(Column& column) {
    const std::size_t capacity = column.capacity < 512 ? 1024 : column.capacity * 2;
    void* grown = std::realloc(column.data, capacity * sizeof(double));
    if (!grown) throw std::bad_alloc();
    column.data = static_cast<double*>(grown);
    column.capacity = capacity;
  }

  std::vector<Column> columns_;
  std::size_t open_ = 0;
  std::int64_t rows_ = 0;
  std::int64_t zeros_ = 0;
};
