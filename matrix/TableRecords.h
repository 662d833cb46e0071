#pragma once
// The table records of the binary data file, and a reader over a data file
// that lets a record's layout be recognised before it is read.
//
// Sheets after the first of a book (and books after the first of a group)
// are stored either with their whole header or, in newer files, with the
// header shared with the one before. The record readers below tell the two
// apart from the structure of the bytes themselves, record by record, and
// never read past the end of the record. Every count is checked against the
// bytes left before anything is allocated; a damaged record raises "The
// table record of the data file is damaged." and yields null.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "matrix/MatrixLabels.h"
#include "matrix/MatrixRecord.h"

class C2DTable;
class C3DTable;
class C4DTable;

class TableRecordReader : public CBinaryFile {
 public:
  explicit TableRecordReader(CBinaryFile& file) : file_(file) {}

  bool Write(const void*, std::size_t) override { return false; }
  std::size_t Read(void* data, std::size_t count) override;
  std::uint64_t GetBytesLeft() const override;

  // The next count bytes without consuming them; null when fewer are left.
  const std::uint8_t* Peek(std::size_t count);
  // The int32 at byte offset of the bytes ahead (peeked); false when absent.
  bool PeekInt32(std::size_t offset, std::int32_t& value);

  // A string (int32 length and bytes) or a list (int32 count and strings);
  // false after raising the damaged-record error.
  bool ReadString(std::string& text);
  bool ReadList(CStringArray& items);
  bool ReadCount(std::int32_t& value, std::uint64_t minimumBytesEach);
  bool ReadPlainInt32(std::int32_t& value);

 private:
  CBinaryFile& file_;
  std::vector<std::uint8_t> pending_;
  std::size_t pendingPos_ = 0;
};

// Raises the damaged-record error; always false.
bool RefuseDamagedTableRecord();

// The payloads of kinds 2, 3 and 4 as free-standing tables (children in the
// child-table maps); recordName receives field 1 of a kind-3 payload.
std::unique_ptr<C2DTable> ReadC2DTableRecord(CBinaryFile& file);
std::unique_ptr<C3DTable> ReadC3DTableRecord(CBinaryFile& file, std::string* recordName);
std::unique_ptr<C4DTable> ReadC4DTableRecord(CBinaryFile& file);
