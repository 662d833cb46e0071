// Workbooks through the language: SAVEDATA and LOADDATA of every block kind
// read back identical, the single-start and table forms of LOADDATA, and
// the workbook cells of scalar and string expressions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "datafile/workbook/WorkbookKit.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "lang/CompileRun.h"

namespace {

namespace fs = std::filesystem;

class TextHost : public RecordingHost {
 public:
  std::string printed;
  std::string messages;
  void AppendOutputText(HostHandle view, std::string_view text) override {
    RecordingHost::AppendOutputText(view, text);
    printed += text;
  }
  void AppendMessageText(HostHandle window, std::string_view text) override {
    RecordingHost::AppendMessageText(window, text);
    messages += text;
  }
};

class WorkbookLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    folder_ = fs::temp_directory_path() /
              ("cb_workbook_lang_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    Process().Reset();
  }
  // Runs the program beside the test's files; true when it ran without error.
  bool Run(const std::string& program) {
    host_.printed.clear();
    host_.messages.clear();
    ScopedHost scoped(host_);
    return CompileAndRunText(program, (folder_ / "program.txt").string(), nullptr, RunOptions()) == 0;
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  fs::path folder_;
  TextHost host_;
};

// What PRINT shows of the variables after a save and a load must equal what
// it shows of the originals.
TEST_F(WorkbookLanguageTest, SeriesOfEachFrequencyRoundTrip) {
  const std::string data =
      "LOADDATA A Q\n[1990.1]\n1 10\n2 20\n3 30\n4 40\n5 50\n[1991.1]\nEND LOADDATA;\n"
      "LOADDATA M\n[1999.11]\n1\n2\n3\n[2000.1]\nEND LOADDATA;\n"
      "LOADDATA Y\n[1990]\n7\n8\n-9.25\n[1992]\nEND LOADDATA;\n";
  const std::string print = "PRINT A; PRINT Q; PRINT M; PRINT Y;\n";
  ASSERT_TRUE(Run(data + print)) << host_.messages;
  const std::string expected = host_.printed;
  for (const char* orientation : {"", ", CBC_TRANSPOSE_NOT", ", CBC_TRANSPOSE_YES"}) {
    const std::string o = orientation;
    ASSERT_TRUE(Run(data + "SAVEDATA A, Q, \"s.xls\", 1" + o + ";\nSAVEDATA M, \"s.xls\", 2" + o +
                    ";\nSAVEDATA Y, \"s.xls\", 3" + o + ";\n"))
        << host_.messages;
    ASSERT_TRUE(Run("LOADDATA \"s.xls\";\nMATRIX A; MATRIX Q; MATRIX M; MATRIX Y;\n" + print))
        << orientation << host_.messages;
    EXPECT_EQ(host_.printed, expected) << orientation;
    fs::remove(Path("s.xls"));
  }
  // One sheet dates its series by one label column: frequencies do not mix.
  EXPECT_FALSE(Run(data + "SAVEDATA Q, Y, \"x.xls\";\n"));
  EXPECT_NE(host_.messages.find("share one frequency"), std::string::npos) << host_.messages;
  EXPECT_FALSE(fs::exists(Path("x.xls")));
}

// A block saved where a longer one stood replaces it whole: nothing of the
// old one's rows or columns past the new one is read back with it.
TEST_F(WorkbookLanguageTest, AShorterBlockReplacesALongerOne) {
  ASSERT_TRUE(Run("LOADDATA B\n[1990]\n1\n2\n3\n4\n5\n6\n[1995]\nEND LOADDATA;\n"
                  "C = B * 2;\nm = |1, 2, 3, 4| , |5, 6, 7, 8|;\n"
                  "SAVEDATA B, C, \"s.xls\";\nSAVEDATA m, \"s.xls\", 2;\n"))
      << host_.messages;
  ASSERT_TRUE(Run("LOADDATA B\n[1990]\n9\n9\n9\n[1992]\nEND LOADDATA;\nm = |1, 2| , |5, 6|;\n"
                  "SAVEDATA B, \"s.xls\";\nSAVEDATA m, \"s.xls\", 2;\n"))
      << host_.messages;
  ASSERT_TRUE(Run("LOADDATA \"s.xls\";\nMATRIX B; MATRIX m;\nPRINT Sum(B);\nPRINT Sum(m);\n")) << host_.messages;
  EXPECT_NE(host_.printed.find("27"), std::string::npos) << host_.printed;
  EXPECT_NE(host_.printed.find("14"), std::string::npos) << host_.printed;
  EXPECT_EQ(host_.printed.find("42"), std::string::npos) << host_.printed;
  EXPECT_EQ(host_.printed.find("36"), std::string::npos) << host_.printed;
  // The series beside the old one went with it: the sheet holds the new
  // block alone.
  ASSERT_EQ(XlsReadBook(Path("s.xls")), 1);
  XlsSheetNo(0);
  std::string text;
  XlsGetStr(text, 250, "A3");
  EXPECT_EQ(text, "");
  XlsCloseBook(0);
}

TEST_F(WorkbookLanguageTest, PlainMatricesAndChineseNames) {
  const std::string kElements = "PRINT 收入[1, 1], 收入[3, 1], 收入[1, 2], 收入[3, 2], B[1, 1], B[1, 2];\n";
  const std::string data = "收入 = |1, 2, 3| , |4, 5, 6|;\nB = [7, 8];\n";
  ASSERT_TRUE(Run(data + kElements)) << host_.messages;
  const std::string expected = host_.printed;
  for (const char* orientation : {"", ", 1, CBC_TRANSPOSE_YES"}) {
    ASSERT_TRUE(Run(data + "SAVEDATA 收入, B, \"m.xls\"" + orientation + ";\n")) << host_.messages;
    ASSERT_TRUE(Run("LOADDATA \"m.xls\";\nMATRIX 收入; MATRIX B;\n" + kElements)) << host_.messages;
    EXPECT_EQ(host_.printed, expected) << orientation;
    fs::remove(Path("m.xls"));
  }
}

// SAVEDATA writes time across unless told otherwise; a program's house
// writes the default attribute titles in B1:E1, the periods from F1.
TEST_F(WorkbookLanguageTest, SheetNumbersAndCells) {
  ASSERT_TRUE(Run("LOADDATA G\n[2000]\n1.5\n2.5\n[2001]\nEND LOADDATA;\nSAVEDATA G, \"c.xls\", 3;\n"))
      << host_.messages;
  ASSERT_TRUE(Run("x = SCALAR LOADDATA(\"c.xls\", 3, 2, 7);\nPRINT x;\n"
                  "PRINT STRING LOADDATA(\"c.xls\", 3, 2, 1);\n"
                  "PRINT STRING LOADDATA(\"c.xls\", 3, 1, 6);\n"))
      << host_.messages;
  EXPECT_NE(host_.printed.find("2.5"), std::string::npos) << "[" << host_.printed << "]";
  EXPECT_NE(host_.printed.find("G"), std::string::npos);
  EXPECT_NE(host_.printed.find("2000"), std::string::npos);
  EXPECT_FALSE(Run("x = SCALAR LOADDATA(\"none.xls\", 1, 1, 1);\n"));
  EXPECT_NE(host_.messages.find("failed in loading data file [none.xls]"), std::string::npos) << host_.messages;
  EXPECT_FALSE(Run("LOADDATA G\n[2000]\n1\n[2000]\nEND LOADDATA;\nSAVEDATA G, \"c.xls\", 256;\n"));
  EXPECT_NE(host_.messages.find("Sheet number can not less than < 1 or more than 255. [256]"), std::string::npos)
      << host_.messages;
}

TEST_F(WorkbookLanguageTest, DamagedBooksGiveClearErrorLines) {
  { std::ofstream(Path("bad.xls"), std::ios::binary) << std::string(1500, '\x01'); }
  EXPECT_FALSE(Run("LOADDATA \"bad.xls\";\n"));
  EXPECT_NE(host_.messages.find("Cannot read workbook"), std::string::npos) << host_.messages;
  EXPECT_FALSE(Run("x = SCALAR LOADDATA(\"bad.xls\", 1, 1, 1);\n"));
  EXPECT_NE(host_.messages.find("Cannot read workbook"), std::string::npos) << host_.messages;
  // The damaged file is not replaced by a save.
  EXPECT_FALSE(Run("B = [7, 8];\nSAVEDATA B, \"bad.xls\";\n"));
  EXPECT_EQ(fs::file_size(Path("bad.xls")), 1500u);
}

TEST_F(WorkbookLanguageTest, TablesRoundTripAndSingleStartLoads) {
  const std::string data =
      "m1 = |1, 2| , |3, 4|;\nm2 = |5, 6| , |7, 8|;\nTABLE3D b1;\nMAKE b1 = m1 AND m2;\n";
  ASSERT_TRUE(Run(data + "PRINT <b1[1]>;\nPRINT <b1[2]>;\n")) << host_.messages;
  const std::string expected = host_.printed;
  for (const char* flag : {", 1, CBC_TRANSPOSE_YES", ""}) {
    ASSERT_TRUE(Run(data + "SAVEDATA b1, \"t.xls\"" + flag + ";\n")) << host_.messages;
    ASSERT_TRUE(Run("LOADDATA \"t.xls\";\nTABLE3D b1;\nPRINT <b1[1]>;\nPRINT <b1[2]>;\n")) << flag << host_.messages;
    EXPECT_EQ(host_.printed, expected) << flag;
    fs::remove(Path("t.xls"));
  }
}

}  // namespace
