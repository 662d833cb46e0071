// Removing variables from a house and from the panes that show them.
#include "datafile/RemoveVariables.h"

#include "data_file_fixture.h"
#include "host/RecordingHost.h"
#include "matrix/TableBuild.h"
#include "matrix/Table3D.h"

namespace {

class RemoveVariablesTest : public DataFileTest {};

TEST_F(RemoveVariablesTest, MatricesLeaveHouseAndListsAndOtherKindsStay) {
  RecordingHost host;
  ScopedHost installed(host);
  CSymbolHouse house;
  CVariable* m = AddMatrix(house, "M", Series({1}, TimePeriod{}, "M"));
  m->m_hTreeItem = 5;
  // The handle passed is the variable's own tree item, which tells the house that the caller deals
  // with that node; hence no tree deletion is expected below.
  house.RemoveVariable(m, 5);
  EXPECT_EQ(house.GetVariable("M"), nullptr);
  EXPECT_EQ(house.m_mapVariables.count("M"), 0u);
  EXPECT_EQ(host.CallsTo("ListRemoveVariableItem").size(), 1u);
  EXPECT_EQ(host.CallsTo("SecondListRemoveVariable").size(), 1u);
  EXPECT_TRUE(host.CallsTo("TreeDeleteItemAndEmptyParents").empty());  // the caller's node

  CVariable* text = house.CreateVariable("T", tok::STRING_NAME);
  house.RemoveVariable(text, 0);
  EXPECT_EQ(house.GetVariable("T"), text);
  // One call for the matrix and one for the string: the current variable is cleared even when the
  // house keeps the variable.
  EXPECT_EQ(host.CallsTo("ClearCurrentVariable").size(), 2u);
}

TEST_F(RemoveVariablesTest, TheLastSheetOfATemporaryBookTakesTheBookAlong) {
  RecordingHost host;
  ScopedHost installed(host);
  CSymbolHouse house;
  CVariable* book = house.CreateVariable("B", tok::C3DTABLE_NAME);
  Matrix m1(2, 1), m2(2, 1);
  ASSERT_EQ(AddMatrixSheetToC3DTable(&house, book, &m1, "S1"), 1);
  ASSERT_EQ(AddMatrixSheetToC3DTable(&house, book, &m2, "S2"), 1);
  // The flag is set on the book's value, not on the variable. With it, the book goes when its last
  // sheet does, and not before.
  book->GetValueAs<C3DTable>()->m_bTemporary = 1;
  CVariable* s1 = house.GetVariable("B.S1");
  ASSERT_NE(s1, nullptr);
  house.RemoveVariable(s1, 0);
  EXPECT_EQ(house.GetVariable("B.S1"), nullptr);
  EXPECT_EQ(house.GetVariable("B"), book);  // one sheet left
  house.RemoveVariable(house.GetVariable("B.S2"), 0);
  // The house is asked by name, since the book pointer must not be followed once the book is
  // removed.
  EXPECT_EQ(house.GetVariable("B"), nullptr);

  // A discarded variable is noted as replaced.
  CVariable* old = AddMatrix(house, "OLD", Series({1}, TimePeriod{}, "OLD"));
  EXPECT_EQ(DiscardReplacedVariable(house, old), 1);
  EXPECT_EQ(house.GetVariable("OLD"), nullptr);
  bool noted = false;
  // The host has recorded messages since the start of the test, so the loop accepts a match in any
  // of them.
  for (const std::string& call : host.CallsTo("AppendMessageText"))
    noted = noted || call.find("OLD: \xE8\xA2\xAB\xE6\x9B\xBF\xE6\x8D\xA2\xE4\xBA\x86.") != std::string::npos;
  EXPECT_TRUE(noted);
}

}  // namespace
