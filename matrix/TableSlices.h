#pragma once
// Two-dimensional views of books and groups (slices) and of sheets
// (transposed twins) that a caller may keep across changes of the source.
//
// The pointers that GetChildByCode and GetTransposed return are valid until
// the source drops its derived tables (any change of its values or layout)
// or is destroyed. A TableViewHandle instead fetches the view afresh on each
// Get, from the source's cache when the view is still there, and yields null
// once the source is gone.
#include <memory>

class C2DTable;
class C3DTable;
class C4DTable;

class TableViewHandle {
 public:
  TableViewHandle() = default;
  static TableViewHandle ChildOf(C3DTable& book, int code);
  static TableViewHandle ChildOf(C4DTable& group, int code);
  static TableViewHandle TransposedOf(C2DTable& sheet);

  // The view as the source holds it now; null when the source is gone or
  // the view cannot be built.
  C2DTable* Get() const;
  bool SourceAlive() const { return !life_.expired(); }

 private:
  std::weak_ptr<const int> life_;
  C3DTable* book_ = nullptr;
  C4DTable* group_ = nullptr;
  C2DTable* sheet_ = nullptr;
  int code_ = 0;
};
