#include "matrix/TableRecords.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "util/WhiteSpaceTrim.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"

namespace {

// Smallest payload of a sheet (empty name, one element) and of a book
// (record name, flag, name and count with no sheets).
constexpr std::uint64_t kMinimumSheetBytes = 4 + 20 + 8;
constexpr std::uint64_t kMinimumBookBytes = 16;
// Slice axis order and data area at the start of a sheet with its header.
constexpr std::size_t kSheetHeadInts = 7;

bool WriteString(CBinaryFile& file, const std::string& text) {
  return file.WriteInt32(static_cast<std::int32_t>(text.size())) && file.WriteBytes(text);
}

bool WriteList(CBinaryFile& file, const CStringArray& items) {
  if (!file.WriteInt32(static_cast<std::int32_t>(items.size()))) return false;
  for (const std::string& item : items)
    if (!WriteString(file, item)) return false;
  return true;
}

// True when the seven int32 ahead can start a sheet with its own header:
// axis numbers 0-3 and a data area of at least one row and column.
bool LooksLikeSheetHeader(TableRecordReader& reader, std::size_t offset) {
  std::int32_t v[kSheetHeadInts];
  for (std::size_t i = 0; i < kSheetHeadInts; ++i)
    if (!reader.PeekInt32(offset + 4 * i, v[i])) return false;
  for (int i = 0; i < 3; ++i)
    if (v[i] < 0 || v[i] > 3) return false;
  const std::int64_t rows = static_cast<std::int64_t>(v[5]) - v[3] + 1;
  const std::int64_t cols = static_cast<std::int64_t>(v[6]) - v[4] + 1;
  return rows >= 1 && cols >= 1;
}

// Whether the next sheet of a book carries its header. Read ahead only as
// far as either layout reaches: a shared sheet has at least 32 bytes.
bool NextSheetHasHeader(TableRecordReader& reader) {
  if (reader.GetBytesLeft() < 4 * kSheetHeadInts) return false;
  return LooksLikeSheetHeader(reader, 0);
}

// Whether the next book of a group (after its record name and stored flag)
// carries its header: a shared book goes on with its name, its sheet count
// and a first sheet with header.
bool NextBookHasHeader(TableRecordReader& reader) {
  std::int32_t nameLength = 0;
  if (!reader.PeekInt32(0, nameLength) || nameLength < 0) return true;
  const std::uint64_t countAt = 4 + static_cast<std::uint64_t>(nameLength);
  if (reader.GetBytesLeft() < countAt + 4) return true;
  std::int32_t sheets = 0;
  if (!reader.PeekInt32(static_cast<std::size_t>(countAt), sheets) || sheets < 0) return true;
  if (sheets == 0) return false;
  return !LooksLikeSheetHeader(reader, static_cast<std::size_t>(countAt + 4));
}

bool ReadSheetInto(TableRecordReader& reader, C2DTable& sheet, const C2DTable* previous) {
  return sheet.ReadBinary(reader, previous);
}

// The sheets of a book payload (count and sheets) into its child-table map;
// names receives the sheets' names in the order of the file.
bool ReadBookSheets(TableRecordReader& reader, C3DTable& book, CStringArray* names = nullptr) {
  std::int32_t count = 0;
  if (!reader.ReadCount(count, kMinimumSheetBytes)) return false;
  const C2DTable* previous = nullptr;
  bool shared = false;
  for (std::int32_t i = 0; i < count; ++i) {
    if (i == 1) shared = !NextSheetHasHeader(reader);
    auto sheet = std::make_unique<C2DTable>();
    if (!ReadSheetInto(reader, *sheet, shared ? previous : nullptr)) return false;
    if (sheet->m_strBookName.empty()) sheet->m_strBookName = book.m_strName;
    const std::string key = TableChildKey(sheet->m_strName);
    if (names) names->push_back(sheet->m_strName);
    previous = sheet.get();
    book.m_mapChildTables[key] = std::move(sheet);
  }
  return true;
}

// The header part of a book that a later book of the group may share.
struct BookHeader {
  std::array<std::string, 4> axisNames;
  std::array<CStringArray, 3> items;
  std::string groupName;
  std::string spareName;
};

// Whether a later sheet of a book may leave its header out: the reader
// takes that header from the sheet before, so it must be the same in every
// field the header holds. A book whose sheets differ (another size, other
// items) is written with every sheet's header.
bool SameSheetHeader(const C2DTable& a, const C2DTable& b) {
  return a.m_aSliceAxisOrder == b.m_aSliceAxisOrder && a.m_iFirstDataRow == b.m_iFirstDataRow &&
         a.m_iFirstDataCol == b.m_iFirstDataCol && a.m_iLastDataRow == b.m_iLastDataRow &&
         a.m_iLastDataCol == b.m_iLastDataCol && a.m_strAxisNames == b.m_strAxisNames && a.m_aItems == b.m_aItems &&
         a.m_strBookName == b.m_strBookName && a.m_strGroupName == b.m_strGroupName &&
         a.m_strSpareName == b.m_strSpareName;
}

// The same for the later books of a group: their header holds the axis
// names, the three item lists (the third names the book's sheets) and the
// group and spare names.
bool SameBookHeader(const C3DTable& a, const C3DTable& b) {
  return a.m_strAxisNames == b.m_strAxisNames && a.m_aItems[0] == b.m_aItems[0] && a.m_aItems[1] == b.m_aItems[1] &&
         a.m_aItems[2] == b.m_aItems[2] && a.m_strGroupName == b.m_strGroupName && a.m_strSpareName == b.m_strSpareName;
}

}  // namespace

// ------------------------------------------------------------------ reader

std::size_t TableRecordReader::Read(void* data, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  const std::size_t fromPending = std::min(count, pending_.size() - pendingPos_);
  if (fromPending) {
    std::memcpy(out, pending_.data() + pendingPos_, fromPending);
    pendingPos_ += fromPending;
    done = fromPending;
    if (pendingPos_ == pending_.size()) {
      pending_.clear();
      pendingPos_ = 0;
    }
  }
  if (done < count) done += file_.Read(out + done, count - done);
  return done;
}

std::uint64_t TableRecordReader::GetBytesLeft() const {
  return (pending_.size() - pendingPos_) + file_.GetBytesLeft();
}

const std::uint8_t* TableRecordReader::Peek(std::size_t count) {
  const std::size_t have = pending_.size() - pendingPos_;
  if (have < count) {
    if (file_.GetBytesLeft() < count - have) return nullptr;
    const std::size_t old = pending_.size();
    pending_.resize(old + (count - have));
    const std::size_t got = file_.Read(pending_.data() + old, count - have);
    pending_.resize(old + got);
    if (got < count - have) return nullptr;
  }
  return pending_.data() + pendingPos_;
}

bool TableRecordReader::PeekInt32(std::size_t offset, std::int32_t& value) {
  const std::uint8_t* bytes = Peek(offset + 4);
  if (!bytes) return false;
  const std::uint8_t* p = bytes + offset;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                    (static_cast<std::uint32_t>(p[2]) << 16) |
                                    (static_cast<std::uint32_t>(p[3]) << 24));
  return true;
}

bool RefuseDamagedTableRecord() {
  RaiseError("The table record of the data file is damaged.");
  return false;
}

bool TableRecordReader::ReadPlainInt32(std::int32_t& value) {
  return ReadInt32(value) || RefuseDamagedTableRecord();
}

bool TableRecordReader::ReadCount(std::int32_t& value, std::uint64_t minimumBytesEach) {
  if (!ReadPlainInt32(value)) return false;
  if (value < 0 || static_cast<std::uint64_t>(value) * minimumBytesEach > GetBytesLeft())
    return RefuseDamagedTableRecord();
  return true;
}

bool TableRecordReader::ReadString(std::string& text) {
  std::int32_t length = 0;
  if (!ReadCount(length, 1)) return false;
  text.assign(static_cast<std::size_t>(length), '\0');
  if (length > 0 && Read(text.data(), text.size()) != text.size()) return RefuseDamagedTableRecord();
  return true;
}

bool TableRecordReader::ReadList(CStringArray& items) {
  std::int32_t count = 0;
  if (!ReadCount(count, 4)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string text;
    if (!ReadString(text)) return false;
    items.push_back(std::move(text));
  }
  return true;
}

// ------------------------------------------------------------------ sheets

bool C2DTable::WriteBinary(CBinaryFile& file, int sharedHeader) const {
  if (!m_pMatrix) {
    RaiseError("%s has no value", m_strName.c_str());
    return false;
  }
  bool ok = true;
  if (!sharedHeader) {
    for (std::int32_t axis : m_aSliceAxisOrder) ok = ok && file.WriteInt32(axis);
    ok = ok && file.WriteInt32(m_iFirstDataRow) && file.WriteInt32(m_iFirstDataCol) &&
         file.WriteInt32(m_iLastDataRow) && file.WriteInt32(m_iLastDataCol);
    for (const std::string& axis : m_strAxisNames) ok = ok && WriteString(file, axis);
    for (const CStringArray& items : m_aItems) ok = ok && WriteList(file, items);
  }
  ok = ok && WriteString(file, m_strName);
  if (!sharedHeader)
    ok = ok && WriteString(file, m_strBookName) && WriteString(file, m_strGroupName) &&
         WriteString(file, m_strSpareName);
  return ok && m_pMatrix->write_binary(file, false);
}

bool C2DTable::ReadBinary(CBinaryFile& file, const C2DTable* previous) {
  TableRecordReader reader(file);
  return ReadBinary(reader, previous);
}

bool C2DTable::ReadBinary(TableRecordReader& reader, const C2DTable* previous) {
  if (previous) {
    m_aSliceAxisOrder = previous->m_aSliceAxisOrder;
    m_iFirstDataRow = previous->m_iFirstDataRow;
    m_iFirstDataCol = previous->m_iFirstDataCol;
    m_iLastDataRow = previous->m_iLastDataRow;
    m_iLastDataCol = previous->m_iLastDataCol;
    m_strAxisNames = previous->m_strAxisNames;
    m_aItems = previous->m_aItems;
  } else {
    for (std::int32_t& axis : m_aSliceAxisOrder)
      if (!reader.ReadPlainInt32(axis)) return false;
    if (!reader.ReadPlainInt32(m_iFirstDataRow) || !reader.ReadPlainInt32(m_iFirstDataCol) ||
        !reader.ReadPlainInt32(m_iLastDataRow) || !reader.ReadPlainInt32(m_iLastDataCol))
      return false;
    for (std::string& axis : m_strAxisNames)
      if (!reader.ReadString(axis)) return false;
    for (CStringArray& items : m_aItems)
      if (!reader.ReadList(items)) return false;
  }
  if (!reader.ReadString(m_strName)) return false;
  if (previous) {
    m_strBookName = previous->m_strBookName;
    m_strGroupName = previous->m_strGroupName;
    m_strSpareName = previous->m_strSpareName;
  } else if (!reader.ReadString(m_strBookName) || !reader.ReadString(m_strGroupName) ||
             !reader.ReadString(m_strSpareName)) {
    return false;
  }
  const std::int64_t rows = static_cast<std::int64_t>(m_iLastDataRow) - m_iFirstDataRow + 1;
  const std::int64_t cols = static_cast<std::int64_t>(m_iLastDataCol) - m_iFirstDataCol + 1;
  if (rows < 1 || cols < 1) {
    RaiseError("Rows and cols should be greater than 0, current rows = %d, cols =%d",
               static_cast<int>(rows), static_cast<int>(cols));
    return false;
  }
  if (rows > INT32_MAX || cols > INT32_MAX ||
      static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) >
          (reader.GetBytesLeft() - std::min<std::uint64_t>(reader.GetBytesLeft(), 20)) / 8)
    return RefuseDamagedTableRecord();
  auto matrix = std::make_unique<Matrix>(static_cast<std::int32_t>(rows), static_cast<std::int32_t>(cols));
  if (matrix->labels()) matrix->labels()->m_bTableFlag = 0;
  if (!matrix->read_binary(reader)) return false;
  ReplaceMatrix(matrix.release(), false);
  if (m_strBookName.empty()) m_pParentVariable = nullptr;
  m_strGroupName = TrimWhiteSpace(m_strGroupName);
  m_strBookName = TrimWhiteSpace(m_strBookName);
  m_strName = TrimWhiteSpace(m_strName);
  return true;
}

// ------------------------------------------------------------------- books

std::string C3DTable::GetRecordName() const {
  if (!m_strGroupName.empty()) return m_strGroupName + "." + m_strName;
  return m_strName;
}

bool C3DTable::WriteBinary(CBinaryFile& file, int sharedHeader, std::string_view listedName) const {
  // A book of a group is known there by the name its group lists, in the
  // spelling given (the book's own name is the upper-cased key).
  const std::string name = !listedName.empty() && TableChildKey(std::string(listedName)) == TableChildKey(m_strName)
                               ? std::string(listedName)
                               : m_strName;
  const std::string recordName = m_strGroupName.empty() ? name : m_strGroupName + "." + name;
  const std::int32_t count = static_cast<std::int32_t>(m_mapChildVariables.size() + m_mapChildTables.size());
  std::vector<const C2DTable*> sheets;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string key = TableChildKey(ItemName(m_aItems[2], i));
    const C2DTable* sheet = key.empty() ? nullptr : FindSheet(key);
    if (!sheet) {
      RaiseError("2dtable %s not found", key.c_str());
      return false;
    }
    sheets.push_back(sheet);
  }
  bool shareSheets = true;
  for (std::size_t i = 1; i < sheets.size(); ++i) shareSheets = shareSheets && SameSheetHeader(*sheets[0], *sheets[i]);
  bool ok = WriteString(file, recordName) && file.WriteInt32(m_bStored);
  if (!sharedHeader) {
    for (const std::string& axis : m_strAxisNames) ok = ok && WriteString(file, axis);
    for (const CStringArray& items : m_aItems) ok = ok && WriteList(file, items);
  }
  ok = ok && WriteString(file, name);
  if (!sharedHeader) ok = ok && WriteString(file, m_strGroupName) && WriteString(file, m_strSpareName);
  ok = ok && file.WriteInt32(count);
  for (std::size_t i = 0; ok && i < sheets.size(); ++i) ok = sheets[i]->WriteBinary(file, i > 0 && shareSheets ? 1 : 0);
  return ok;
}

bool C3DTable::ReadHeader(CBinaryFile& file, const C3DTable* previous) {
  TableRecordReader reader(file);
  return ReadHeader(reader, previous);
}

bool C3DTable::ReadHeader(TableRecordReader& reader, const C3DTable* previous) {
  if (!reader.ReadPlainInt32(m_bStored)) return false;
  if (previous) {
    m_strAxisNames = previous->m_strAxisNames;
    m_aItems = previous->m_aItems;
  } else {
    for (std::string& axis : m_strAxisNames)
      if (!reader.ReadString(axis)) return false;
    for (CStringArray& items : m_aItems)
      if (!reader.ReadList(items)) return false;
  }
  if (!reader.ReadString(m_strName)) return false;
  if (previous) {
    m_strGroupName = previous->m_strGroupName;
    m_strSpareName = previous->m_strSpareName;
    return true;
  }
  if (!reader.ReadString(m_strGroupName) || !reader.ReadString(m_strSpareName)) return false;
  m_strGroupName = TrimWhiteSpace(m_strGroupName);
  m_strName = TrimWhiteSpace(m_strName);
  return true;
}

// ------------------------------------------------------------------ groups

bool C4DTable::WriteBinary(CBinaryFile& file) const {
  const std::int32_t count = static_cast<std::int32_t>(m_mapChildVariables.size() + m_mapChildTables.size());
  std::vector<const C3DTable*> books;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string key = TableChildKey(ItemName(m_aItems[3], i));
    const C3DTable* book = key.empty() ? nullptr : FindBook(key);
    if (!book) {
      RaiseError("3dtable %s not found", key.c_str());
      return false;
    }
    books.push_back(book);
  }
  bool shareBooks = true;
  for (std::size_t i = 1; i < books.size(); ++i) shareBooks = shareBooks && SameBookHeader(*books[0], *books[i]);
  bool ok = true;
  for (const std::string& axis : m_strAxisNames) ok = ok && WriteString(file, axis);
  for (int i = 0; i < 3; ++i) ok = ok && WriteList(file, m_aItems[static_cast<std::size_t>(i)]);
  ok = ok && WriteString(file, m_strName);
  ok = ok && file.WriteInt32(count);
  for (std::size_t i = 0; ok && i < books.size(); ++i)
    ok = books[i]->WriteBinary(file, i > 0 && shareBooks ? 1 : 0, ItemName(m_aItems[3], static_cast<int>(i)));
  return ok;
}

bool C4DTable::ReadHeader(CBinaryFile& file) {
  TableRecordReader reader(file);
  return ReadHeader(reader);
}

bool C4DTable::ReadHeader(TableRecordReader& reader) {
  for (std::string& axis : m_strAxisNames)
    if (!reader.ReadString(axis)) return false;
  for (int i = 0; i < 3; ++i)
    if (!reader.ReadList(m_aItems[static_cast<std::size_t>(i)])) return false;
  if (!reader.ReadString(m_strName)) return false;
  m_strName = TrimWhiteSpace(m_strName);
  return true;
}

// ----------------------------------------------------------------- records

std::unique_ptr<C2DTable> ReadC2DTableRecord(CBinaryFile& file) {
  TableRecordReader reader(file);
  auto sheet = std::make_unique<C2DTable>();
  if (!sheet->ReadBinary(reader, nullptr)) return nullptr;
  return sheet;
}

std::unique_ptr<C3DTable> ReadC3DTableRecord(CBinaryFile& file, std::string* recordName) {
  TableRecordReader reader(file);
  std::string name;
  if (!reader.ReadString(name)) return nullptr;
  if (recordName) *recordName = name;
  auto book = std::make_unique<C3DTable>();
  if (!book->ReadHeader(reader, nullptr) || !ReadBookSheets(reader, *book)) return nullptr;
  return book;
}

std::unique_ptr<C4DTable> ReadC4DTableRecord(CBinaryFile& file) {
  TableRecordReader reader(file);
  auto group = std::make_unique<C4DTable>(nullptr);
  if (!group->ReadHeader(reader)) return nullptr;
  std::int32_t count = 0;
  if (!reader.ReadCount(count, kMinimumBookBytes)) return nullptr;
  // The header of the book read last, which a shared book takes over.
  BookHeader header;
  bool shared = false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string recordName;
    if (!reader.ReadString(recordName)) return nullptr;
    auto book = std::make_unique<C3DTable>();
    if (i >= 1) {
      // The stored flag comes first in both layouts; look past it.
      std::int32_t stored = 0;
      if (!reader.ReadPlainInt32(stored)) return nullptr;
      if (i == 1) shared = !NextBookHasHeader(reader);
      book->m_bStored = stored;
      if (shared) {
        book->m_strAxisNames = header.axisNames;
        book->m_aItems = header.items;
        if (!reader.ReadString(book->m_strName)) return nullptr;
        book->m_strGroupName = header.groupName;
        book->m_strSpareName = header.spareName;
      } else {
        for (std::string& axis : book->m_strAxisNames)
          if (!reader.ReadString(axis)) return nullptr;
        for (CStringArray& items : book->m_aItems)
          if (!reader.ReadList(items)) return nullptr;
        if (!reader.ReadString(book->m_strName) || !reader.ReadString(book->m_strGroupName) ||
            !reader.ReadString(book->m_strSpareName))
          return nullptr;
        book->m_strGroupName = TrimWhiteSpace(book->m_strGroupName);
        book->m_strName = TrimWhiteSpace(book->m_strName);
      }
    } else if (!book->ReadHeader(reader, nullptr)) {
      return nullptr;
    }
    CStringArray sheetNames;
    if (!ReadBookSheets(reader, *book, &sheetNames)) return nullptr;
    // A book that shared the header of the one before took that book's
    // sheet list and item lists; its own are those of its sheets. (Files of
    // earlier writers shared headers also between books that differed.)
    if (shared) {
      book->m_aItems[2] = sheetNames;
      if (const C2DTable* first = sheetNames.empty() ? nullptr : book->FindSheet(TableChildKey(sheetNames[0]))) {
        book->m_aItems[0] = first->m_aItems[0];
        book->m_aItems[1] = first->m_aItems[1];
      }
    }
    // A book of a group is known by its name: one without a name cannot
    // take its place in a house.
    if (TrimWhiteSpace(book->m_strName).empty()) {
      RefuseDamagedTableRecord();
      return nullptr;
    }
    header = BookHeader{book->m_strAxisNames, book->m_aItems, book->m_strGroupName, book->m_strSpareName};
    const std::string key = TableChildKey(book->m_strName);
    if (group->FindBook(key)) continue;  // a repeated name: the first book stays
    group->AddChild(book.release());
  }
  return group;
}
