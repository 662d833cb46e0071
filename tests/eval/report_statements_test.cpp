// REPORT, FORMAT ... REPORT and RESET as the report sheet and list of the
// result window receive them, the echo to the output view where the host
// has no report window, and the resets of model records.
#include <memory>
#include <string>
#include <vector>

#include "matrix/ReportFormat.h"
#include "lang/ModelRecord.h"
#include "print_run_fixture.h"

namespace {

// Programs run here against a recording host. The statements under test leave their trace in
// output_ as call texts and printed text, and in env_ as model records. Calls and Models turn
// those traces into string lists, so that a test compares a whole sequence at once, order
// included. ClearCalls empties only the recorded calls, not output_.printed.
class ReportStatementTest : public ProgramRunTest {
 protected:
  // The recorded calls of one host method with their first argument (the
  // frame or list handle) left out: "PutOutputNumber(1)".
  std::vector<std::string> Calls(const std::string& name) const {
    std::vector<std::string> out;
    // A call with a single argument has no ", " after the bracket and is kept whole. With more
    // arguments everything between "(" and the first ", " goes: "PutOutputNumber(7, 1)" becomes
    // "PutOutputNumber(1)".
    for (std::string call : output_.CallsTo(name)) {
      const auto open = call.find('(');
      const auto comma = call.find(", ", open);
      out.push_back(comma == std::string::npos ? call : call.substr(0, open + 1) + call.substr(comma + 2));
    }
    return out;
  }
  void ClearCalls() { output_.calls.clear(); }

  void AddModel(const char* model, const char* caseName) {
    // Ownership of the record passes to the environment, which is also where Models looks for it.
    env_->KeepModelRecord(std::make_unique<ModelRecord>(model, caseName, env_.get()));
  }
  std::vector<std::string> Models() const {
    std::vector<std::string> names;
    for (const auto& record : env_->m_aModels) names.push_back(record->m_strModelName + "[" + record->m_strCaseName + "]");
    return names;
  }
};

using Texts = std::vector<std::string>;

// Items of one REPORT go side by side, at (0, 0) and (0, 1). The next REPORT starts at row 2, so
// row 1 stays empty. The list gets one entry per statement, named after its first item, with the
// row counted from 1: rows 0 and 2 are entered as 1 and 3.
TEST_F(ReportStatementTest, ItemsFillOneRowAndBlocksLeaveAnEmptyRow) {
  ASSERT_TRUE(RunProgram("RESET REPORT; REPORT 1, 2; REPORT \"x\";")) << error_;
  EXPECT_EQ(Calls("SetReportSheetCursor"), (Texts{"SetReportSheetCursor(0, 0)", "SetReportSheetCursor(0, 1)",
                                                  "SetReportSheetCursor(2, 0)"}));
  EXPECT_EQ(Calls("PutOutputNumber"), (Texts{"PutOutputNumber(1)", "PutOutputNumber(2)"}));
  EXPECT_EQ(Calls("PutOutputText"), (Texts{"PutOutputText(\"x\")"}));
  EXPECT_EQ(Calls("ListInsertNamedItem"),
            (Texts{"ListInsertNamedItem(\"1\", 1, 282)", "ListInsertNamedItem(\"x\", 3, 271)"}));
  // With a report window present nothing is echoed to the output view.
  EXPECT_EQ(output_.printed, "");
}

// The source text "Max(a, b)" is cut at its first comma, which here lies inside the call, so the
// entry reads "Max(a ...". The cut touches only the entry: the cell still gets the value 4.
TEST_F(ReportStatementTest, EntryOfANumberIsItsSourceCutAtTheFirstComma) {
  ASSERT_TRUE(RunProgram("a = 1; b = 4; RESET REPORT; REPORT Max(a, b), 2;")) << error_;
  EXPECT_EQ(Calls("ListInsertNamedItem"), (Texts{"ListInsertNamedItem(\"Max(a ...\", 1, 282)"}));
  EXPECT_EQ(Calls("PutOutputNumber"), (Texts{"PutOutputNumber(4)", "PutOutputNumber(2)"}));
}

TEST_F(ReportStatementTest, SetItemsNeedALoop) {
  EXPECT_EQ(RunError("SET S = A, B; REPORT S;"), "Set S must be looping.");
  // SetUp runs again so that the second program does not build on the failed one, and ClearCalls
  // leaves only the second program's calls to compare.
  SetUp();
  ClearCalls();
  ASSERT_TRUE(RunProgram("SET S = A, B; RESET REPORT; LOOP S; REPORT S, 1; END LOOP;")) << error_;
  EXPECT_EQ(Calls("PutOutputText"), (Texts{"PutOutputText(\"A\")", "PutOutputText(\"B\")"}));
  // Each pass of the loop is a block of its own, so the entries are at rows 1 and 3 and carry the
  // member's text, not the set's name.
  EXPECT_EQ(Calls("ListInsertNamedItem"),
            (Texts{"ListInsertNamedItem(\"A\", 1, 271)", "ListInsertNamedItem(\"B\", 3, 271)"}));
}

// The title takes the block's first row and the matrix the row below it. The cursor is expected at
// the matrix cell (1, 0) before the title cell (0, 0). The title also names the list entry;
// without one the source text "M" does.
TEST_F(ReportStatementTest, MatrixBlockWithTitleStartsOneRowLower) {
  ProjectMatrix("M", {{1, 2}});
  ASSERT_TRUE(RunProgram("RESET REPORT; REPORT (\"Total\") M; REPORT M;")) << error_;
  EXPECT_EQ(Calls("SetReportSheetCursor"),
            (Texts{"SetReportSheetCursor(1, 0)", "SetReportSheetCursor(0, 0)", "SetReportSheetCursor(2, 0)"}));
  EXPECT_EQ(Calls("PutOutputText"), (Texts{"PutOutputText(\"Total\")"}));
  EXPECT_EQ(Calls("ShowMatrix").size(), 2u);
  EXPECT_EQ(Calls("ListInsertNamedItem"),
            (Texts{"ListInsertNamedItem(\"Total\", 1, 270)", "ListInsertNamedItem(\"M\", 3, 270)"}));
}

TEST_F(ReportStatementTest, AReportedMatrixIsNeverCutToTheProgramsPeriod) {
  Matrix* m = ProjectMatrix("GDP", {{1, 2, 3, 4}});
  m->labels()->m_TimePeriod = TimePeriod(1990, 1, 1993, 1, 1);
  ASSERT_TRUE(RunProgram("OPTION TIME = [1991 To 1992]; REPORT GDP; PRINT GDP;")) << error_;
  ASSERT_EQ(Calls("ShowMatrix").size(), 1u);
  // The host must be handed the project's own matrix, recognised by its address, and not a cut
  // copy. PRINT in the same program does cut: of the values 1 to 4 for 1990 to 1993 it shows 2 and
  // 3.
  EXPECT_NE(Calls("ShowMatrix").front().find(RecordingHost::Address(m)), std::string::npos);
  EXPECT_EQ(env_->m_bTimeChecked, 1);  // the switch is back after the block
  EXPECT_NE(output_.printed.find("\n[1991]\t2.00000\n[1992]\t3.00000\n"), std::string::npos) << output_.printed;
}

TEST_F(ReportStatementTest, FormatPassesFormatAndShare) {
  ProjectMatrix("M", {{1, 2}});
  Declare("F", tok::FORMAT_NAME);
  SetDefaultReportFormats();
  ASSERT_TRUE(RunProgram("F = \"1990,2000\"; FORMAT (F) REPORT M; FORMAT (F, 2.7) REPORT M; FORMAT (9) REPORT M; "
                         "REPORT M; FORMAT (2) REPORT M; FORMAT (0) REPORT M;"))
      << error_;
  std::vector<std::string> shown;
  // Calls has already removed the handle, so this removes the matrix argument and leaves the
  // format text and the share. The share 2.7 is expected as 2, and a REPORT without FORMAT passes
  // 0 where a FORMAT without a share passes -1.
  for (const std::string& call : Calls("ShowMatrix")) shown.push_back(call.substr(call.find(", ") + 2));
  // Format numbers count from 1; one past the project's list gives none.
  EXPECT_EQ(shown, (Texts{"\"1990,2000\", -1)", "\"1990,2000\", 2)", "\"\", -1)", "\"\", 0)",
                          "\"1980.1,1990.4, 1990.4/1980.1\", -1)", "\"\", -1)"}));
}

// In the echo each cell is followed by a tab and the row by a line break, while a title gets a
// line of its own before the matrix. RESET REPORT must succeed without a window and adds no text.
TEST_F(ReportStatementTest, WithoutAReportWindowTheCellsAreEchoed) {
  output_.withReportFrame = false;
  ProjectMatrix("M", {{1, 2}});
  ASSERT_TRUE(RunProgram("REPORT 1, \"a\"; REPORT (\"T\") M; RESET REPORT;")) << error_;
  EXPECT_EQ(output_.printed, "1.00000\ta\t\nT\n\nM\t1\n1\t1.00000\n2\t2.00000\n");
  EXPECT_TRUE(Calls("PutOutputNumber").empty());
}

// An empty error means that the program must succeed; models lists the records left afterwards, in
// order.
struct ResetCase {
  const char* program;
  const char* error;
  std::vector<std::string> models;
};

// Model[#2] counts records from 1 and drops one, while [#2] drops them all. M1[C1] is matched
// without regard to case, so m1[c1] goes with it. A refused reset leaves all three records in
// place.
TEST_F(ReportStatementTest, ResetDropsTheDesignatedModelRecords) {
  const std::vector<ResetCase> cases = {
      {"RESET MODEL;", "", {}},
      {"RESET [#2];", "", {}},
      {"RESET Model[#2];", "", {"M1[C1]", "m1[c1]"}},
      {"RESET M1[C1];", "", {"M2[C2]"}},
      {"RESET [#0];", "Resetting Project data is not allowed", {"M1[C1]", "M2[C2]", "m1[c1]"}},
      {"RESET [#1];", "Resetting Result data is not allowed", {"M1[C1]", "M2[C2]", "m1[c1]"}},
      {"RESET Model[#4];", "Model index 4 not found in total 3 models", {"M1[C1]", "M2[C2]", "m1[c1]"}},
      {"RESET M1[C9];", "Model Case of M1[C9] not found", {"M1[C1]", "M2[C2]", "m1[c1]"}},
  };
  for (const ResetCase& c : cases) {
    // Each case starts from a new set of three records. C9 is declared although no record uses it,
    // so that M1[C9] fails in the search for the record and not on an unknown name.
    SetUp();
    ClearCalls();
    Declare("M1", tok::MODEL_NAME);
    Declare("C1", tok::SUB_NAME);
    Declare("C9", tok::SUB_NAME);
    AddModel("M1", "C1");
    AddModel("M2", "C2");
    AddModel("m1", "c1");
    EXPECT_EQ(RunError(c.program), c.error) << c.program;
    EXPECT_EQ(Models(), c.models) << c.program;
    // The report is reset exactly when the records were dropped.
    EXPECT_EQ(Calls("ResetSheet").size(), std::string(c.error).empty() ? 1u : 0u) << c.program;
  }
}

}  // namespace
