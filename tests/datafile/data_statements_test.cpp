// LOADDATA of files and SAVEDATA in programs: what one run saves another
// run loads back unchanged, and the statements' failures.
#include "datafile/BinaryDataFile.h"
#include "datafile/TextDataFile.h"

#include "data_file_fixture.h"
#include "datafile/AtomicFileWriter.h"

#include <sys/stat.h>

namespace {

class DataStatementsTest : public DataFileTest {};

// Series of several frequencies, a Chinese name, descriptions and a matrix
// of three columns, printed after they are made and after they are loaded.
const char kMake[] =
    "LOADDATA q c\n"
    "{\"Quarterly\", \"Consumption\\tbillion\"}\n"
    "[1990.1] 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0.000012345678\n"
    "[1991.4]\n"
    "END LOADDATA;\n"
    "LOADDATA y\n"
    "[2001] 1.5 2.5 3.5 [2003]\n"
    "END LOADDATA;\n"
    "LOADDATA \xE5\x9B\xBD\xE5\x86\x85 [1990.1] 1 2 3 4 [1990.4] END LOADDATA;\n"
    "two = [1, 2, 3];\n";
const char kPrint[] =
    "PRINT q; PRINT c; PRINT y; PRINT \xE5\x9B\xBD\xE5\x86\x85;\n"
    "PRINT COLITEMNAME OF c;\n"
    "PRINT two;\n";
const char kDeclare[] = "MATRIX q; MATRIX c; MATRIX y; MATRIX \xE5\x9B\xBD\xE5\x86\x85; MATRIX two;\n";

TEST_F(DataStatementsTest, WhatOneRunSavesAnotherLoadsUnchanged) {
  for (const char* file : {"out.cbd", "out.txt"}) {
    const bool text = std::string(file).ends_with(".txt");
    std::string save = std::string(kMake) + kPrint;
    save += std::string("SAVEDATA q, c, y, \xE5\x9B\xBD\xE5\x86\x85, \"") + file + "\", CBC_FILE_NEW;\n";
    if (!text) save += std::string("SAVEDATA two, \"") + file + "\";\n";
    ASSERT_TRUE(Run(save)) << file << messages_;
    std::string made = printed_;
    ASSERT_TRUE(Run(std::string("LOADDATA \"") + file + "\";\n" + kDeclare + kPrint)) << file << messages_;
    // The text file keeps one-column series only.
    if (text) made = made.substr(0, made.find("\ntwo\t"));
    EXPECT_EQ(printed_.substr(0, made.size()), made) << file;
    if (!text) EXPECT_NE(made.find("\ntwo\t"), std::string::npos) << made;
  }
}

// Scalars are saved by name, alone or among matrices, zero and tiny numbers
// included, and read back as the same doubles. The binary record of X = 2.5
// is the one the format gives.
TEST_F(DataStatementsTest, ScalarsSavedByOneRunLoadInAnother) {
  const char make[] =
      "X = 2.5; z0 = 0; tiny = -1.2345678e-5; big = 1e300;\n"
      "m = |1, 2|;\n";
  const char print[] = "PRINT (17) X; PRINT (17) z0; PRINT (17) tiny; PRINT (17) big; PRINT (17) Sum(m);\n";
  const char declare[] = "SCALAR X; SCALAR z0; SCALAR tiny; SCALAR big; MATRIX m;\n";
  struct Case {
    const char* file;
    const char* list;
  } cases[] = {
      {"s.cbd", "X, z0, m, tiny, big"},
      {"s.txt", "X, z0, m, tiny, big"},
      {"t.cbd", "m, X, z0, tiny, big"},
      {"t.txt", "X, z0, tiny, big, m"},
  };
  for (const Case& c : cases) {
    const std::string save =
        std::string(make) + print + "SAVEDATA " + c.list + ", \"" + c.file + "\", CBC_FILE_NEW;\n";
    ASSERT_TRUE(Run(save)) << c.file << ": " << messages_;
    const std::string made = printed_;
    // z0 holds another number until the load gives it the saved zero.
    ASSERT_TRUE(Run(std::string("z0 = 7;\nLOADDATA \"") + c.file + "\";\n" + declare + print))
        << c.file << messages_;
    EXPECT_EQ(printed_, made) << c.file << " " << c.list;
  }

  ASSERT_TRUE(Run("X = 2.5;\nSAVEDATA X, \"x.cbd\", CBC_FILE_NEW;\n")) << messages_;
  std::string record("\x01\0\0\0X\0\0\0\0", 9);
  const double value = 2.5;
  record.append(reinterpret_cast<const char*>(&value), sizeof value);
  EXPECT_EQ(ReadBytes(Path("x.cbd")), record);
}

TEST_F(DataStatementsTest, TablesSavedByOneRunLoadInAnother) {
  const char tables[] =
      "m1 = |1, 2|;\n"
      "m2 = |3, 4|;\n"
      "TABLE3D b1;\n"
      "MAKE b1 = m1 AND m2;\n"
      "SAVEDATA b1, \"t.cbd\", CBC_FILE_NEW;\n";
  ASSERT_TRUE(Run(tables)) << messages_;
  ASSERT_TRUE(Run("LOADDATA \"t.cbd\";\nTABLE3D b1;\nx = <b1[1]>; y = <b1[2]>;\nPRINT Sum(x), Sum(y);\n"))
      << messages_;
  EXPECT_NE(printed_.find("3"), std::string::npos) << printed_;
  EXPECT_NE(printed_.find("7"), std::string::npos) << printed_;
}

// A group whose books hold other sheets, of other sizes and names in mixed
// case, loads back as it was saved: every sheet in its place, the second
// book with its own sheet list and its name as written; what loads back
// saves and loads again unchanged.
TEST_F(DataStatementsTest, AGroupOfUnlikeBooksLoadsBackAsSaved) {
  const char make[] =
      "m1 = |1, 2|;\nm2 = |3, 4|;\nm3 = |5, 6, 7|;\n"
      "TABLE3D b1, b2;\nTABLE4D g4;\n"
      "MAKE b1 = m1 AND m2 (ITEMNAME = \"Xa\");\n"
      "MAKE b2 = m3;\nMAKE b2 += m1;\n"
      "MAKE g4 = b1 AND b2 (ITEMNAME = \"Second\");\n";
  const char print[] = "PRINT <g4[1][1]>; PRINT <g4[1][2]>; PRINT <g4[2][1]>; PRINT <g4[2][2]>;\n";
  ASSERT_TRUE(Run(std::string(make) + print + "SAVEDATA g4, \"g.cbd\", CBC_FILE_NEW;\n")) << messages_;
  const std::string made = printed_;
  ASSERT_TRUE(Run(std::string("LOADDATA \"g.cbd\";\nTABLE4D g4;\n") + print +
                  "SAVEDATA g4, \"again.cbd\", CBC_FILE_NEW;\n"))
      << messages_;
  EXPECT_EQ(printed_, made);
  const std::string again = ReadBytes(Path("again.cbd"));
  const std::string secondBook = std::string("\x02\0\0\0M3\x02\0\0\0M1\x06\0\0\0Second", 22);
  EXPECT_NE(again.find(secondBook), std::string::npos);
  ASSERT_TRUE(Run("LOADDATA \"again.cbd\";\nTABLE4D g4;\nSAVEDATA g4, \"third.cbd\", CBC_FILE_NEW;\n")) << messages_;
  EXPECT_EQ(ReadBytes(Path("third.cbd")), again);
}

// No reader loads nothing in silence: a missing file, one that cannot be
// read (a folder or a FIFO in its place) and an empty one each fail the
// statement with a message naming the file, whatever the reader.
TEST_F(DataStatementsTest, EveryReaderRefusesAMissingUnreadableOrEmptyFile) {
  enum class State { Missing, Folder, Fifo, Empty };
  struct Case {
    const char* file;
    State state;
    const char* message;
  } cases[] = {
      {"gone.txt", State::Missing, "Failed in opening file \"gone.txt\"(File not exists.)"},
      {"gone.rtf", State::Missing, "Failed in opening file \"gone.rtf\"(File not exists.)"},
      {"gone.cbd", State::Missing, "failed in loading data file [gone.cbd]. Current Path is ["},
      {"gone.xls", State::Missing, "failed in loading data file [gone.xls]. Current Path is ["},
      {"R07", State::Missing, "failed in loading data file [R07]. Current Path is ["},
      {"dir.txt", State::Folder, "dir.txt\": it is a folder."},
      {"dir.rtf", State::Folder, "dir.rtf\": it is a folder."},
      {"dir.cbd", State::Folder, "dir.cbd\": it is a folder."},
      {"dir.xls", State::Folder, "dir.xls\": it is a folder."},
      {"pipe.txt", State::Fifo, "pipe.txt\": it is not a regular file."},
      {"pipe.cbd", State::Fifo, "pipe.cbd\": it is not a regular file."},
      {"pipe.xls", State::Fifo, "pipe.xls\": it is not a regular file."},
      {"empty.cbd", State::Empty, "empty.cbd\" is empty."},
      {"empty.xls", State::Empty, "empty.xls: the file is truncated"},
  };
  for (const Case& c : cases) {
    const std::string path = Path(c.file);
    if (c.state == State::Folder) std::filesystem::create_directory(path);
    if (c.state == State::Fifo) ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << c.file;
    if (c.state == State::Empty) WriteBytes(path, "");
    EXPECT_FALSE(Run(std::string("Q = |7|;\nLOADDATA \"") + c.file + "\";\nPRINT Q;\n")) << c.file;
    EXPECT_NE(messages_.find(c.message), std::string::npos) << c.file << ": " << messages_;
    EXPECT_EQ(printed_.find("[1]"), std::string::npos) << c.file << ": " << printed_;
  }
}

TEST_F(DataStatementsTest, FailuresOfTheStatements) {
  EXPECT_FALSE(Run("LOADDATA \"missing.cbd\";\n"));
  EXPECT_NE(messages_.find("failed in loading data file [missing.cbd]. Current Path is ["), std::string::npos)
      << messages_;

  EXPECT_FALSE(Run("a = |1|; b = |2|;\nSAVEDATA a + b, \"x.cbd\";\n"));
  EXPECT_NE(messages_.find("Please first assign matrix data (a + b) to a variable before save to file"),
            std::string::npos)
      << messages_;

  EXPECT_FALSE(Run("a = |1|;\nSAVEDATA a, \"x.unknown\";\n"));
  EXPECT_NE(messages_.find("failed in saving data to [x.unknown]"), std::string::npos) << messages_;

  ASSERT_TRUE(Run("a = |1|;\nSAVEDATA a, \"x.cbd\", CBC_FILE_NEW, 1;\n")) << messages_;
  EXPECT_NE(messages_.find("last optional argument to save data to binary file x.cbd is ignored."),
            std::string::npos)
      << messages_;

  // The report grid is the result window's: a run without one has none.
  EXPECT_FALSE(Run("REPORT \"level\", 1234.5;\nSAVEDATA REPORT, \"r.xls\";\n"));
  EXPECT_NE(messages_.find("failed in saving report data to [r.xls]"), std::string::npos) << messages_;
  EXPECT_FALSE(std::filesystem::exists(Path("r.xls")));

  // A text data file that holds a statement is refused and nothing of it runs.
  WriteBytes(Path("evil.txt"), "a = 1;\nSAVEDATA a, \"written.cbd\";\n");
  EXPECT_FALSE(Run("LOADDATA \"evil.txt\";\n"));
  EXPECT_FALSE(std::filesystem::exists(Path("written.cbd")));
  EXPECT_NE(messages_.find("evil.txt (Line=2)"), std::string::npos) << messages_;
}

TEST_F(DataStatementsTest, ASaveThatFailsKeepsTheOldFile) {
  ASSERT_TRUE(Run("a = |1, 2, 3|;\nSAVEDATA a, \"keep.cbd\", CBC_FILE_NEW;\nSAVEDATA a, \"keep.txt\", CBC_FILE_NEW;\n"));
  const std::string binary = ReadBytes(Path("keep.cbd"));
  const std::string text = ReadBytes(Path("keep.txt"));
  AtomicFileWriter::SimulateFailureAfterBytes(8);
  EXPECT_FALSE(Run("b = |4, 5|;\nSAVEDATA b, \"keep.cbd\";\n"));
  AtomicFileWriter::SimulateFailureAfterBytes(8);
  EXPECT_FALSE(Run("b = |4, 5|;\nSAVEDATA b, \"keep.txt\", CBC_FILE_NEW;\n"));
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  EXPECT_EQ(ReadBytes(Path("keep.cbd")), binary);
  EXPECT_EQ(ReadBytes(Path("keep.txt")), text);
  // Each writer's failure gives its reason.
  for (const char* file : {"keep.cbd", "keep.txt"}) {
    AtomicFileWriter::SimulateFailureAfterBytes(8);
    EXPECT_FALSE(Run(std::string("b = |4, 5|;\nSAVEDATA b, \"") + file + "\", CBC_FILE_NEW;\n"));
    AtomicFileWriter::SimulateFailureAfterBytes(-1);
    EXPECT_NE(messages_.find("No space left on device"), std::string::npos) << file << messages_;
    EXPECT_FALSE(Run(std::string("b = |4, 5|;\nSAVEDATA b, \"no/such/") + file + "\", CBC_FILE_NEW;\n"));
    EXPECT_NE(messages_.find("No such file or directory"), std::string::npos) << file << messages_;
  }
}

TEST_F(DataStatementsTest, TheSameNameAnswerOfTheRunSettlesALoadIntoTheProject) {
  // A run's own house joins by date; replacing needs the question, which a
  // project house asks.
  ASSERT_TRUE(Run("LOADDATA a [2000] 1 2 [2001] END LOADDATA;\nSAVEDATA a, \"a.cbd\", CBC_FILE_NEW;\n"));
  ASSERT_TRUE(Run("LOADDATA b [2002] 3 4 [2003] END LOADDATA;\nSAVEDATA b, \"b.cbd\", CBC_FILE_NEW;\n"));
  ASSERT_TRUE(Run("LOADDATA \"a.cbd\";\nMATRIX a;\nLOADDATA \"a.cbd\";\nPRINT a;\n")) << messages_;
  EXPECT_NE(printed_.find("[2001]"), std::string::npos) << printed_;
}

}  // namespace
