/*
 * Holds the node-tree listing to its expected form from three sides. The names given to node kinds
 * and token codes are compared with the enumerators read from the header text itself, a tree built
 * by hand fixes the exact layout of a line, and example programs are compiled and their listings
 * compared with stored files. The header and example tests read from CB_SOURCE_DIR and
 * CB_TEST_DATA_DIR, so those folders must exist when the tests run. A new enumerator therefore has
 * to be added to the printer as well as to its header.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "lang/Environment.h"
#include "lang/NodeTreePrinter.h"
#include "matrix/TokenCodes.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Binary mode keeps line endings as stored, which matters for the exact comparison with the golden
// files. A file that cannot be opened gives an empty string and no error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Every enumerator of the node-kind header has its name in the printer, in
// the group its "// type N" section gives it.
TEST(NodeTreeNames, MatchTheNodeKindAndTokenHeaders) {
  const std::string kinds = ReadFile(std::filesystem::path(CB_SOURCE_DIR) / "lang/NodeKinds.h");
  ASSERT_FALSE(kinds.empty());
  std::istringstream lines(kinds);
  std::string line;
  const std::regex section(R"(^\s*//\s*type\s+(\d+))");
  // An enumerator counts only when it has an explicit decimal value and a comma after it: "Name =
  // 71," yields Name and 71, while one without a value is passed over unchecked.
  const std::regex enumerator(R"(^\s*([A-Za-z_0-9]+)\s*=\s*(\d+),)");
  // mode says which enum the scan is inside, and group keeps the number of the last section
  // comment, which applies to the subtypes below it until the next such comment.
  enum { None, Types, Subtypes } mode = None;
  int group = 0, checked = 0;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (line.rfind("enum NodeType", 0) == 0) mode = Types;
    else if (line.rfind("enum NodeSubtype", 0) == 0) mode = Subtypes;
    else if (line.rfind("};", 0) == 0) mode = None;
    else if (mode == Subtypes && std::regex_search(line, m, section)) group = std::stoi(m[1]);
    else if (mode != None && std::regex_search(line, m, enumerator)) {
      const int number = std::stoi(m[2]);
      const char* name = mode == Types ? NodeTypeName(number) : NodeSubtypeName(group, number);
      EXPECT_STREQ(name ? name : "(none)", m[1].str().c_str()) << "group " << group << " number " << number;
      ++checked;
    }
  }
  // Without this floor the test would pass with nothing checked if the header's layout stopped
  // matching the patterns.
  EXPECT_GT(checked, 300);

  const std::string tokens = ReadFile(std::filesystem::path(CB_SOURCE_DIR) / "matrix/TokenCodes.h");
  std::istringstream tokenLines(tokens);
  int tokenCount = 0;
  while (std::getline(tokenLines, line)) {
    std::smatch m;
    // No enum is tracked here, so any line of the token header with the enumerator form is taken
    // as a token code.
    if (!std::regex_search(line, m, enumerator)) continue;
    EXPECT_STREQ(TokenCodeName(std::stoi(m[2])), m[1].str().c_str());
    ++tokenCount;
  }
  // The number of enumerators must equal the width of the named range, so a token added at either
  // end also needs its bound constant moved.
  EXPECT_EQ(tokenCount, tok::kLastNamedToken - tok::kFirstNamedToken + 1);
  EXPECT_EQ(TokenCodeName(tok::kFirstNamedToken - 1), nullptr);
  EXPECT_EQ(TokenCodeName(tok::kLastNamedToken + 1), nullptr);
}

// The layout of a listing: depth, role, names, operands, value kind and the
// quoted source text; a node that leads back to itself is not re-entered.
TEST(NodeTreePrinter, ListsOneNodePerLine) {
  Process().Reset();
  CSymbolHouse project;
  auto env = CEnvironment::CEnvironmentSilent(&project, "x = \"a\tb\";", 0, 0);
  CVariable* x = env->m_pHouse->CreateVariable("x", tok::STRING_NAME);
  const SourceLocation name{0, 0, 0, 0, 1, 0, 0};
  // Both ends of a span are inclusive: the opening quote is character 4 and the closing quote
  // character 8, so the semicolon at 9 stays out.
  const SourceLocation text{4, 8, 4, 8, 1, 0, 0};
  ProgramNode* literal =
      env->NewNode(text, text, StringExpr_Type, 71, NodeSlot::Text(env->KeepPlainText("a\tb")));
  // Running from name to text, this node covers characters 0 to 8 and so quotes the whole
  // assignment.
  ProgramNode* assign = env->NewNode(name, text, ElementAssign_Type, String_Assign_Node,
                                     NodeSlot::Integer(4), NodeSlot(x), NodeSlot(literal));
  assign->valueKind = tok::STRING_NAME;
  ProgramNode* list = env->NewNode(name, text, Statement_Type, Statement_List_Node, {}, {}, assign);
  literal->child1 = NodeSlot(list);  // a cycle, as no parser makes one
  const char* literalName = NodeSubtypeName(StringExpr_Type, 71);
  // A tab is listed as a backslash and a t, and inner quotes are escaped, which keeps a node on
  // one line whatever its text holds. Each level indents by two spaces.
  const std::string expected =
      std::string("Statement_Type/Statement_List_Node \"x = \\\"a\\tb\\\"\"\n") +
      "  c2: ElementAssign_Type/String_Assign_Node value=4 c1=x:STRING_NAME kind=STRING_NAME "
      "\"x = \\\"a\\tb\\\"\"\n" +
      "    c2: StringExpr_Type/" + (literalName ? literalName : "71") + " value=\"a\\tb\" \"\\\"a\\tb\\\"\"\n" +
      "      c1: Statement_Type/Statement_List_Node (cycle)\n";
  EXPECT_EQ(NodeTreeText(*env, list), expected);
  EXPECT_EQ(NodeTreeText(*env, nullptr), "");
}

// Listings of example programs, compared with the files written when they
// were checked by hand (tests/lang/data/tree_NAME.txt for tree_NAME.cb).
// With CB_UPDATE_GOLDEN=1 in the environment the files are rewritten from
// the listings instead; check them before keeping them.
TEST(NodeTreeGolden, ExamplePrograms) {
  const std::filesystem::path data(CB_TEST_DATA_DIR);
  ASSERT_TRUE(std::filesystem::is_directory(data)) << data;
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".cb" || stem.rfind("tree_", 0) != 0) continue;
    // State is reset and a new host and house are made for each program, so that nothing carries
    // over from the one before. The house is declared after the installed host and is thus
    // destroyed while that host is still in place.
    Process().Reset();
    RecordingHost host;
    ScopedHost installed(host);
    CSymbolHouse project;
    std::ostringstream tree;
    const int errors = CompileAndPrintTree(ReadFile(entry.path()), entry.path().filename().string(), &project,
                                           1, tree);
    std::string messages;
    for (const std::string& call : host.CallsTo("AppendMessageText")) messages += call + "\n";
    // The messages are part of the golden text, so a program that fails to compile is a valid
    // example too; its error count only appears in the failure output.
    const std::string actual = tree.str() + "--- messages\n" + messages;
    const std::filesystem::path golden = data / (stem + ".txt");
    if (const char* update = std::getenv("CB_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      std::ofstream(golden, std::ios::binary) << actual;
      ++compared;
      continue;
    }
    EXPECT_EQ(actual, ReadFile(golden)) << stem << " (" << errors << " compile errors)";
    ++compared;
  }
  // A data folder without matching programs would otherwise pass silently.
  EXPECT_GT(compared, 0);
}

}  // namespace
