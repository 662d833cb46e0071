// LOADDATA of a data set of Numbrook in a program: the reader
// taken for names that no other reader claims.
#include "numbrook_fixture.h"

using namespace numbrook_test;

namespace {

class NumbrookStatementsTest : public DataFileTest {};

TEST_F(NumbrookStatementsTest, LoadDataReadsADataSetBesideTheProgram) {
  RecordFields f;
  f.startYear = 1990;
  f.endYear = 1992;
  f.values = {1.5f, 2.5f, 3.5f};
  WriteBytes(Path("R01"), Record(f) + Record(f));
  WriteBytes(Path("R01IND"), "2\r\nGDP\r\n1CPI\r\n");
  ASSERT_TRUE(Run("LOADDATA \"r01ind\";\nMATRIX GDP; MATRIX CB0_1CPI;\nPRINT Sum(GDP), Sum(CB0_1CPI);\n"))
      << messages_;
  EXPECT_NE(printed_.find("7.5"), std::string::npos) << printed_;
}

TEST_F(NumbrookStatementsTest, AFileOfNoKnownDataSetFailsTheStatement) {
  WriteBytes(Path("data.wrk"), "anything");
  EXPECT_FALSE(Run("LOADDATA \"data.wrk\";\n"));
  EXPECT_NE(messages_.find("Unsupported data file."), std::string::npos) << messages_;
  EXPECT_NE(messages_.find("failed in loading data file [data.wrk]"), std::string::npos) << messages_;
  // A data set whose index names more records than its data file holds.
  WriteBytes(Path("R02"), std::string(1180, '\0'));
  WriteBytes(Path("R02ind"), "3\r\nA\r\nB\r\nC\r\n");
  EXPECT_FALSE(Run("LOADDATA \"R02\";\n"));
  EXPECT_NE(messages_.find("failed in loading data file [R02]"), std::string::npos) << messages_;
}

}  // namespace
