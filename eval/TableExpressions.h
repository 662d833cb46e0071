#pragma once
// Table expressions (node type 354) and the helpers all table statements
// share: the variable a table name stands for, the ownership of table
// values, and the selection of child tables.
//
// Ownership of a table value: a table expression yields either a fresh
// table that its receiver owns, or a table lent by its owner (a variable's
// own table, a child of a book or group, a cached slice). A receiver that
// keeps the table passes it through TakeOrCopyTable; a receiver that only
// reads an operand deletes it afterwards when IsFreeTable says so.
//
// Tables are passed as an untyped pointer together with their kind (the
// name-token code 288 C2DTABLE_NAME, 287 C3DTABLE_NAME, 286 C4DTABLE_NAME),
// which always comes from the node, never from the table.
#include <string_view>

#include "lang/RunValue.h"

class C2DTable;
class CEnvironment;
class CVariable;
struct ProgramNode;

// The table carried by a run value (null when none).
void* ValueTable(const RunValue& value);
void SetValueTable(RunValue& value, void* table);

// CEnvironment::RunTableExpress: a node of type 354.
RunValue RunTableExpress(CEnvironment& env, ProgramNode* node);

// The plain table kind of a table kind or table-array kind (305 -> 288,
// 306 -> 287, 307 -> 286); 0 for any other kind.
int PlainTableKind(int kind);

// The variable a table name stands for: for a table-array name the variable
// of its current member in the environment's house ("%s must be looping...",
// "%s has not been declared"); the symbol itself otherwise.
CVariable* GetTableByNameNode(CEnvironment& env, CVariable* symbol);

// A table the receiver may keep: the table itself when it is free, else a
// fresh copy ("Sheet%d", "Book%d" or "Group%d"). Null stays null.
void* TakeOrCopyTable(void* table, int kind);
// A new empty table of the kind with the default name of its class.
void* NewTable(int kind);
// Copies source into target (both of the kind).
void CopyTableInto(void* target, const void* source, int kind);
// True when nobody but the holder of the value owns the table: its free
// flag is set and no variable, book, group or symbol house holds it.
bool IsFreeTable(const void* table, int kind);
// Deletes a table of the kind.
void DeleteTable(void* table, int kind);
// Deletes the table when it is free (see IsFreeTable).
void DeleteIfFree(void* table, int kind);

// A free table an evaluation works on, deleted when the holder goes out of
// scope unless released first: an error raised halfway through an
// operation unwinds past the code that would have handed the table on or
// deleted it. A lent table is never held.
class HeldTable {
 public:
  explicit HeldTable(int kind) : kind_(kind) {}
  HeldTable(const HeldTable&) = delete;
  HeldTable& operator=(const HeldTable&) = delete;
  ~HeldTable() { DeleteIfFree(table_, kind_); }

  // Holds the table when it is free; returns it either way.
  void* Hold(void* table) {
    DeleteIfFree(table_, kind_);
    table_ = IsFreeTable(table, kind_) ? table : nullptr;
    return table;
  }
  // Gives the table up to a new owner; returns it.
  void* Release() {
    void* table = table_;
    table_ = nullptr;
    return table;
  }
  // Gives the table up when it is the one held (its ownership moved on).
  void ReleaseIf(const void* table) {
    if (table_ == table) table_ = nullptr;
  }

 private:
  int kind_;
  void* table_ = nullptr;
};

// Child selection of a 3D (kind 287) or 4D (kind 286) parent expression.
// The parent is run with copied results switched off, so that it is the
// variable's own table; the child stays owned by its parent.
void* GetChildTableByName(CEnvironment& env, ProgramNode* parent, std::string_view name);
void* GetChildTableByIndex(CEnvironment& env, ProgramNode* parent, int n);
C2DTable* GetChildTableByCode(CEnvironment& env, ProgramNode* parent, int code);

// The environment's copy-results flag: 1 unless a child selector is
// evaluating its parent expression.
int CopyResultsFlag(const CEnvironment& env);
