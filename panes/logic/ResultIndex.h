#pragma once
// What the project tree reads of a result file's index: whether the result
// keeps its data as a workbook or a binary data file, whether it has a
// variables member, its simulation results, and whether it has tables and
// a report; and the member nodes that follow from it. Lines are read
// whole, whatever their length.
#include <string>
#include <string_view>
#include <vector>

struct ResultIndexSimulation {
  std::string name;
  std::string secondName;
  int kind = 0;  // 0 partial test, 1 total test, 2 final test, 3 forecast
};

struct ResultIndex {
  int dataFormat = 0;  // 2: a workbook
  bool hasVariables = false;
  std::vector<ResultIndexSimulation> simulations;
  bool hasTables = false;
  bool hasReport = false;
};

// Reads the index text. Lines past the end read as empty, so a short index
// gives what its lines say and nothing more.
ResultIndex ReadResultIndex(std::string_view text);

struct ResultMember {
  std::string text;  // caption "[" relative path "]"
  int image = 0;
};

// The member nodes of a result file named indexFileName ("r.cbr"); texts
// of the string table come from the caller's captions (summary, variables,
// model, tables, report) and the four simulation kind texts.
struct ResultMemberCaptions {
  std::string summary, variables, model, tables, report;
  std::string kinds[4];
};
std::vector<ResultMember> ResultMembers(const std::string& indexFileName, const ResultIndex& index,
                                        const ResultMemberCaptions& captions);

// The path inside a member's brackets ("提要[r\summary.rtf]" -> "r\summary.rtf"),
// empty when the text has no brackets.
std::string MemberRelativePath(const std::string& memberText);
