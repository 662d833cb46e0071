// The matrix record of the binary data file and the byte-count file layer.
#include "matrix/MatrixRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "util/StringArrayFields.h"
#include "host/Utf8Cut.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"

namespace {

// Longest text of one column line in the record, in characters.
constexpr std::size_t kMaxTextChars = 260;

// Reversing the bytes is its own inverse, so this one function serves both writing and reading.
template <class T>
T ToLittleEndian(T value) {
  if constexpr (std::endian::native == std::endian::little) {
    return value;
  } else {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
}

}  // namespace

// ---------------------------------------------------------------- CBinaryFile

bool CBinaryFile::WriteInt32(std::int32_t value) {
  const std::int32_t disk = ToLittleEndian(value);
  return Write(&disk, sizeof disk);
}

bool CBinaryFile::WriteDouble(double value) {
  const double disk = ToLittleEndian(value);
  return Write(&disk, sizeof disk);
}

bool CBinaryFile::ReadInt32(std::int32_t& value) {
  // Checked before reading, so a file that is too short keeps its position as well as the caller's
  // value.
  if (GetBytesLeft() < sizeof(std::int32_t)) return false;
  std::int32_t disk = 0;
  if (Read(&disk, sizeof disk) != sizeof disk) return false;
  value = ToLittleEndian(disk);
  return true;
}

bool CBinaryFile::ReadDouble(double& value) {
  if (GetBytesLeft() < sizeof(double)) return false;
  double disk = 0.0;
  if (Read(&disk, sizeof disk) != sizeof disk) return false;
  value = ToLittleEndian(disk);
  return true;
}

// Appends at the end whatever the read position is, so bytes just written count as left to read.
bool CMemoryFile::Write(const void* data, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), bytes, bytes + count);
  return true;
}

std::size_t CMemoryFile::Read(void* data, std::size_t count) {
  // position_ grows only by n and so never passes the size; the subtraction cannot wrap, and at
  // the end n is 0.
  const std::size_t n = std::min<std::size_t>(count, bytes_.size() - position_);
  if (n > 0) std::memcpy(data, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

// ---------------------------------------------------------------- Matrix record

bool Matrix::write_binary(CBinaryFile& file, bool withTexts) const {
  if (!check_valid()) return false;
  bool ok = true;
  if (withTexts) {
    ok = file.WriteInt32(ncols) && file.WriteInt32(nrows);
    // Line by line across the columns, ended by the first empty line of column 0.
    static const CStringArray kNoTexts;
    const CStringArray& texts = labels_ != nullptr ? labels_->m_ColumnTexts : kNoTexts;
    for (int line = 0; ok; ++line) {
      bool ended = false;
      for (std::int32_t i = 0; i < ncols && ok; ++i) {
        const std::string text = GetArrayField(texts, i, line);
        if (text.empty()) {
          // Column 0 alone decides the end: lines that other columns hold beyond its first empty
          // one are not written. An empty text in a later column writes a 0 instead, which keeps
          // the column order countable.
          if (i == 0) {
            ok = file.WriteInt32(-1);
            ended = true;
            break;
          }
          ok = file.WriteInt32(0);
          continue;
        }
        const std::string_view cut = Utf8Prefix(text, kMaxTextChars);
        // The limit is in characters but the count is in bytes after the cut, so it can exceed 260
        // for text outside ASCII.
        ok = file.WriteInt32(static_cast<std::int32_t>(cut.size())) && file.WriteBytes(cut);
      }
      if (ended) break;
    }
  }
  // A matrix without labels still writes five period numbers, because the reader expects them in
  // front of the elements.
  const TimePeriod period = labels_ != nullptr ? labels_->m_TimePeriod : TimePeriod();
  ok = ok && file.WriteInt32(period.startYear) && file.WriteInt32(period.endYear) &&
       file.WriteInt32(period.startSub) && file.WriteInt32(period.endSub) &&
       file.WriteInt32(period.frequency);
  if (!ok) return false;
  // Here memory already has the byte order of the record, so the elements go out in one block;
  // other hosts convert them one by one.
  if constexpr (std::endian::native == std::endian::little)
    return file.Write(elements, static_cast<std::size_t>(nelems) * sizeof(double));
  for (std::int32_t k = 0; k < nelems && ok; ++k) ok = file.WriteDouble(elements[k]);
  return ok;
}

// Fills a matrix that already has its size: nelems decides how much is read. The dimensions and
// texts that write_binary can put in front are not read here, so the file must already stand at
// the period.
bool Matrix::read_binary(CBinaryFile& file) {
  if (!check_valid()) return false;
  // Six elements need 5 * 4 + 6 * 8 = 68 bytes. Widening nelems first keeps the product from
  // overflowing, and a truncated record is refused before the matrix changes.
  const std::uint64_t needed =
      5 * sizeof(std::int32_t) + static_cast<std::uint64_t>(nelems) * sizeof(double);
  const std::uint64_t left = file.GetBytesLeft();
  if (left < needed) {
    RaiseError("The matrix record is truncated: %llu bytes needed, %llu bytes left",
               static_cast<unsigned long long>(needed), static_cast<unsigned long long>(left));
    return false;
  }
  std::int32_t numbers[5] = {};
  // The five numbers are collected first, so a failed read leaves the old period whole.
  for (std::int32_t& n : numbers)
    if (!file.ReadInt32(n)) {
      RaiseError("Failed assertion \n");
      return false;
    }
  if (labels_ == nullptr) adopt_default_labels();
  TimePeriod& period = labels_->m_TimePeriod;
  period.startYear = numbers[0];
  period.endYear = numbers[1];
  period.startSub = numbers[2];
  period.endSub = numbers[3];
  period.frequency = numbers[4];
  const std::size_t bytes = static_cast<std::size_t>(nelems) * sizeof(double);
  if (file.Read(elements, bytes) != bytes) {
    RaiseError("Failed assertion \n");
    return false;
  }
  if constexpr (std::endian::native != std::endian::little)
    for (std::int32_t k = 0; k < nelems; ++k) elements[k] = ToLittleEndian(elements[k]);
  return true;
}
