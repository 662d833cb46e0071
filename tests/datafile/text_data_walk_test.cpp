// The one walk over a text data file against the checked compile of its
// blocks: for the files the walk takes and for damaged ones alike, the two
// readers load the same variables with the same bits, periods and texts, and
// say the same (messages, refusals, run summaries).
#include "datafile/TextDataWalk.h"

#include <cstdio>
#include <cstring>

#include "data_file_fixture.h"
#include "datafile/InsertVariables.h"
#include "datafile/TextDataFile.h"
#include "host/RecordingHost.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/RaiseError.h"

namespace {

// Every variable of the house with its kind, value bits, period and texts.
std::string Snapshot(const CSymbolHouse& house) {
  std::string out;
  for (const auto& [key, variable] : house.m_mapVariables) {
    if (!variable || !variable->HasValue()) continue;
    char cell[64];
    out += variable->GetName() + " kind " + std::to_string(variable->m_nKind) + ":";
    if (variable->m_nKind == tok::SCALAR_NAME) {
      std::snprintf(cell, sizeof cell, " %a", variable->GetScalar());
      out += cell;
    } else if (const Matrix* m = variable->GetMatrix()) {
      for (int r = 0; r < m->rows(); ++r) {
        std::uint64_t bits;
        std::memcpy(&bits, &m->data()[r], sizeof bits);
        out += " " + std::to_string(bits);
      }
      if (m->labels()) {
        out += " period " + m->labels()->m_TimePeriod.Format();
        for (const std::string& text : m->labels()->m_ColumnTexts) out += " [" + text + "]";
      }
    }
    out += "\n";
  }
  return out;
}

// What a reader said: every host call but the status bar and the polls
// (the walk polls at the file's line ends, the compile also at the blank
// lines that place a block at its line).
std::string Said(const RecordingHost& host) {
  std::string said;
  for (const std::string& call : host.calls) {
    if (call.rfind("SetStatusText", 0) == 0 || call.rfind("CheckCancel", 0) == 0 ||
        call.rfind("TakePauseRequest", 0) == 0 || call.rfind("StatusText", 0) == 0)
      continue;
    said += call + "\n";
  }
  return said;
}

struct Outcome {
  int result = 0;
  std::string variables;
  std::string said;
};

class TextDataWalkTest : public DataFileTest {
 protected:
  // Reads bytes with one reader inside a program whose messages go to a
  // window, as LOADDATA reads them.
  Outcome Read(const std::string& bytes, bool walk, int cancelAtPoll = 0) {
    RecordingHost host;
    host.cancelAtPoll = cancelAtPoll;
    ScopedHost installed(host);
    std::unique_ptr<CEnvironment> program = CEnvironment::CEnvironmentSilent(nullptr, std::string_view(), 77, 0);
    program->m_bSilent = 0;
    CurrentEnvironmentScope current(program.get());
    CSymbolHouse house;
    SameNameFlags flags;
    Outcome outcome;
    try {
      outcome.result = walk ? ReadTextDataText(house, "d.txt", bytes, flags, 0)
                            : ReadTextDataTextByCompile(house, "d.txt", bytes, flags, 0);
    } catch (const CalcError&) {
      outcome.result = -1;
    }
    outcome.variables = Snapshot(house);
    outcome.said = Said(host);
    return outcome;
  }

  void ExpectSameAsCompile(const std::string& bytes, const std::string& name) {
    const Outcome walked = Read(bytes, true);
    const Outcome compiled = Read(bytes, false);
    EXPECT_EQ(walked.result, compiled.result) << name;
    EXPECT_EQ(walked.variables, compiled.variables) << name;
    EXPECT_EQ(walked.said, compiled.said) << name;
  }

  static TextDataWalk Walked(const std::string& text) {
    std::vector<LoadedSeries> loaded;
    int errors = 0;
    return WalkTextData(text, "d.txt", loaded, errors);
  }
};

// What SAVEDATA writes, of every period kind, with texts, appended blocks
// and scalars: the walk takes it and loads what the compile loads.
TEST_F(TextDataWalkTest, WrittenFilesLoadTheSameBitsAsByTheCompile) {
  CSymbolHouse house;
  std::vector<CVariable*> list;
  list.push_back(AddScalar(house, "TINY", 1.2345678e-5));
  list.push_back(AddMatrix(house, "Q", Series({0.1, -2.5e-9, 1e300, 3, -0.0}, TimePeriod{1990, 2, 1991, 2, 4}, "Q")));
  list.push_back(AddMatrix(house, "M", Series({1, 2, 3}, TimePeriod{1995, 10, 1995, 12, 12}, "M")));
  list.push_back(AddMatrix(house, "Y", Series({7, 8}, TimePeriod{2001, 1, 2002, 1, 1}, "Y")));
  list.push_back(AddMatrix(house, "Y2", Series({1.0 / 3, 2e-310}, TimePeriod{2001, 1, 2002, 1, 1}, "Y2")));
  auto described = Series({5}, TimePeriod{2001, 1, 2001, 1, 1}, "\xE5\x9B\xBD");
  described->labels()->m_ColumnTexts = {"\xE5\x9B\xBD\nGross \"real\" product\tbillion\n"};
  list.push_back(AddMatrix(house, "\xE5\x9B\xBD", std::move(described)));
  list.push_back(AddMatrix(house, "U", std::make_unique<Matrix>(3, 1)));
  ASSERT_EQ(SaveTextDataFile(Path("d.txt"), list, 0), 1);
  ASSERT_EQ(SaveTextDataFile(Path("d.txt"), {list[3]}, 1), 1);  // M again: a second run
  const std::string written = ReadBytes(Path("d.txt"));
  EXPECT_EQ(Walked(written), TextDataWalk::kRead);
  ExpectSameAsCompile(written, "written");
  ExpectSameAsCompile("\xEF\xBB\xBF" + written, "with a byte-order mark");
}

// Hand-made files of data statements: comments anywhere, signs apart from
// their numbers, marks of 0, undated blocks, half rows, every line end.
TEST_F(TextDataWalkTest, HandMadeDataLoadsAsByTheCompile) {
  const std::pair<const char*, std::string> cases[] = {
      {"comments and signs", "// data\n/* more */ X = -3;\r\nLOADDATA a b // names\r\n[1990] 1 /* c */ - 2 +3 4\r\n"
                             "[1991]\r\nEND /* x */ LOADDATA ;\r\n"},
      {"two numbers in 5-1", "LOADDATA a b\n[1990]\n1 2\n3 5-1\n4 5\n6 7\n[1993]\nEND LOADDATA;\n"},
      {"a half row", "LOADDATA a b\n[1990]\n1 2\n3\n[1991]\nEND LOADDATA;\n"},
      {"a short period", "LOADDATA a\n[1990]\n1\n2\n[1993]\nEND LOADDATA;\n"},
      {"undated", "LoadData a b\n1 2 3 4 5 6\nEnd LoadData;\n"},
      {"a mark of 0", "LoadData a\n[0] 1 [1] 2\nEnd LoadData;\n"},
      {"one mark", "LoadData a\n[2000.3] 1 2 3\nEnd LoadData;\n"},
      {"marks inside", "LoadData a\n[ 1990 ] 1 [1991] 2 [1992.5] 3 [1993]\nEnd LoadData;\n"},
      {"exponents and points", "LoadData a\n1e3 .5 5. 1.e2 -0 1e-400 1e400 00012.50\nEnd LoadData;\n"},
      {"lone carriage returns", "LoadData a b\r[1]\t 1\t 2\r[2]\t 3\t 4\r\r\nEnd LoadData;\r\r\n"},
      {"a noted period inside", "LoadData q\n//Period: [1990.2 To 1990.3 #4]\n[1990.2] 1 [1990.3] 2\nEnd LoadData;\n"},
      {"a period noted before a scalar", "//Period: [1990.2 To 1990.3 #4]\nX = 1;\nLoadData q\n[1990.2] 1 2\nEnd LoadData;\n"},
      {"a repeated name starts a run", "LoadData a\n[1] 1\nEnd LoadData;\nLoadData b a\n[5] 2 3\nEnd LoadData;\n"},
      {"texts over lines", "LoadData a b\n{\"one\r\ntwo\", \"\t3\"}\n[1] 1 2\nEnd LoadData;\n"},
      {"empty statements and a trailing comment", ";;X = +.5;;\n/* open to the end"},
      {"names of any case", "LoadData Gdp gdP_2 \xE5\x9B\xBD\n[1] 1 2 3\nEnd LoadData;\n"},
      {"a number touching End", "LoadData a\n[1] 1 2END LoadData;"},
      {"nothing", "\n// only a comment\n"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(Walked(text), TextDataWalk::kRead) << name;
    ExpectSameAsCompile(text, name);
  }
}

// Damaged files are left to the checked compile: the same refusal, line and
// word as before, and nothing loaded.
TEST_F(TextDataWalkTest, DamagedFilesAreRefusedAsByTheCompile) {
  const std::pair<const char*, std::string> cases[] = {
      {"a bad number", "LoadData a\n[1990] 1\n2 inf [1992]\nEnd LoadData;\n"},
      {"two points", "LoadData a\n[1990] 1.2.3\nEnd LoadData;\n"},
      {"a missing bracket", "LoadData a\n[1990 1 2\nEnd LoadData;\n"},
      {"an unknown time mark", "LoadData a\n[x] 1 2\nEnd LoadData;\n"},
      {"a NUL byte", std::string("LoadData a\n[1] 1\0 2\nEnd LoadData;\n", 34)},
      {"a cut file", "LoadData a b\n[1990] 1 2\n[1991] 3"},
      {"a cut End", "LoadData a\n[1] 1\nEnd"},
      {"a key word as a name", "X = 1;\nLoadData a [1990] 1 End LoadData;\nLoadData print [1990] 1 End LoadData;\n"},
      {"a function as a name", "LoadData log\n[1] 1\nEnd LoadData;\n"},
      {"no numbers", "LoadData a\nEnd LoadData;\n"},
      {"no names", "LoadData\n[1] 1\nEnd LoadData;\n"},
      {"a name twice", "LoadData a A\n[1] 1 2\nEnd LoadData;\n"},
      {"a vertical tab", "LoadData a\n[1] 1\v2\nEnd LoadData;\n"},
      {"a joined name", "LoadData a.b\n[1] 1\nEnd LoadData;\n"},
      {"a statement", "X = 1;\nSAVEDATA gdp, \"stolen.cbd\";\n"},
      {"no semicolon", "X = 1"},
      {"an unclosed comment in a block", "LoadData a\n[1] 1 /* open\nEnd LoadData;\n"},
      {"an unclosed text", "LoadData a\n{\"open\n[1] 1\nEnd LoadData;\n"},
      {"the Chinese code page", "\xB9\xFA = 2.5;\r\nLoadData \xB9\xFA\xC3\xF1 \r\n[1990] 1 2\r\nEnd LoadData;\r\n"},
      {"a period too long", "LoadData a\n[1] 1 [2000000000] 2\nEnd LoadData;\n"},
      {"text after End LoadData", "LoadData a\n[1] 1\nEnd LoadData 5;\n"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(Walked(text), TextDataWalk::kNotTaken) << name;
    ExpectSameAsCompile(text, name);
  }
}

// A cancel during the walk ends the load as it ends the compile: the same
// lines and summary, nothing inserted.
TEST_F(TextDataWalkTest, ACancelEndsTheLoadAsTheCompileEndsIt) {
  const std::string text = "LoadData a\n[1] 1\n2\n3\n4\nEnd LoadData;\nLoadData a\n[9] 5\n6\nEnd LoadData;\n";
  for (int poll : {2, 7}) {
    const Outcome walked = Read(text, true, poll);
    const Outcome compiled = Read(text, false, poll);
    EXPECT_EQ(walked.result, 0) << poll;
    EXPECT_EQ(walked.result, compiled.result) << poll;
    EXPECT_EQ(walked.variables, "") << poll;
    EXPECT_EQ(walked.said, compiled.said) << poll;
    EXPECT_NE(walked.said.find("Calculation Cancelled"), std::string::npos) << walked.said;
  }
}

}  // namespace
