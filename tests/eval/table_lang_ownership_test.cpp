// Who owns a table value: a free table is taken over, a table that a
// variable, a book or a house holds is copied, so its owner's data never
// changes through a receiver.
#include <gtest/gtest.h>

#include <memory>

#include "eval/TableExpressions.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableBuild.h"
#include "matrix/Variable.h"

namespace {

TEST(TableOwnership, FreeTablesAreTakenHeldTablesCopied) {
  CSymbolHouse house;
  CVariable* matrixVariable = house.DeclareVariable("m", tok::MATRIX_NAME);
  auto* matrix = new Matrix(2, 1);
  matrixVariable->StoreValue(VariableValue(static_cast<const void*>(matrix)));
  CVariable* bookVariable = house.DeclareVariable("bk", tok::C3DTABLE_NAME);
  AddMatrixSheetToC3DTable(&house, bookVariable, matrix, "S1");
  auto* book = bookVariable->GetValueAs<C3DTable>();
  C2DTable* sheet = book->FindSheet("S1");
  ASSERT_NE(sheet, nullptr);

  struct Case {
    const char* what;
    void* table;
    int kind;
    bool taken;
  };
  auto* freeSheet = new C2DTable();
  auto* freeGroup = new C4DTable(nullptr);
  const Case cases[] = {
      {"a fresh sheet", freeSheet, tok::C2DTABLE_NAME, true},
      {"a fresh group", freeGroup, tok::C4DTABLE_NAME, true},
      {"a variable's book", book, tok::C3DTABLE_NAME, false},
      {"a sheet of a book", sheet, tok::C2DTABLE_NAME, false},
  };
  for (const Case& c : cases) {
    void* result = TakeOrCopyTable(c.table, c.kind);
    EXPECT_EQ(result == c.table, c.taken) << c.what;
    EXPECT_TRUE(IsFreeTable(result, c.kind)) << c.what;
    EXPECT_EQ(IsFreeTable(c.table, c.kind), c.taken) << c.what;
    DeleteIfFree(result, c.kind);
  }
  EXPECT_EQ(TakeOrCopyTable(nullptr, tok::C2DTABLE_NAME), nullptr);
  // The held tables are still there, unchanged.
  EXPECT_EQ(book->FindSheet("S1"), sheet);
  EXPECT_EQ(sheet->m_pMatrix, matrix);
}

}  // namespace
