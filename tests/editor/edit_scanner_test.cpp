// The editor scanner: its records and marks for program snippets, the
// name forms and definition maps, positions that count CR LF as one, the
// abort at a line feed, and the line colouring agreeing with the whole scan.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/logic/EditScanner.h"

namespace {

using R = EditRecord;

std::vector<R> Tokens(std::string_view text, const EditScanContext& context = {}) {
  return ScanEditTextUtf8(text, context).tokens;
}

// The records without the end record, which most cases share.
std::vector<R> Lexemes(std::string_view text, const EditScanContext& context = {}) {
  std::vector<R> tokens = Tokens(text, context);
  EXPECT_FALSE(tokens.empty());
  if (!tokens.empty()) {
    EXPECT_EQ(tokens.back().m_iKind, kEditEnd);
    tokens.pop_back();
  }
  return tokens;
}

std::string Describe(const std::vector<R>& records) {
  std::string s;
  for (const R& r : records)
    s += "(" + std::to_string(r.m_iLine) + "," + std::to_string(r.m_iKind) + "," + std::to_string(r.m_iStart) +
         "," + std::to_string(r.m_iEnd) + ",'" + r.m_strText + "') ";
  return s;
}

struct Case {
  const char* text;
  std::vector<R> records;  // without the end record
};

TEST(EditScanner, LexemesOfSnippets) {
  // (line, start, end, kind, text)
  const std::vector<Case> cases = {
      // Names joined by separators are one name; a bracketed word alone is not.
      {"A.B", {R(1, 0, 2, kEditProgramName, "A.B")}},
      {"X\"Y", {R(1, 0, 2, kEditProgramName, "X\"Y")}},
      {"[x].y", {R(1, 0, 4, kEditProgramName, "[x].y")}},
      {"[ x ].[ y ]", {R(1, 0, 10, kEditProgramName, "[ x ].[ y ]")}},
      {"[x]", {R(1, 0, 0, kEditOther, "["), R(1, 1, 1, kEditProgramName, "x"), R(1, 2, 2, kEditOther, "]")}},
      {"A.", {R(1, 0, 0, kEditProgramName, "A"), R(1, 1, 1, kEditOther, ".")}},
      // Numbers.
      {"1E5 1.E5 .5 3e-2",
       {R(1, 0, 2, kEditNumber), R(1, 4, 7, kEditNumber), R(1, 9, 10, kEditNumber), R(1, 12, 15, kEditNumber)}},
      {"1e", {R(1, 0, 0, kEditNumber), R(1, 1, 1, kEditProgramName, "e")}},
      {"1.2.3", {R(1, 0, 2, kEditNumber), R(1, 3, 4, kEditNumber)}},
      // Key words: the longest match decides, and the house's spelling is
      // the text when the lexeme is written otherwise.
      {"sub.x SUBX Sub", {R(1, 0, 4, kEditProgramName, "sub.x"), R(1, 6, 9, kEditProgramName, "SUBX"),
                          R(1, 11, 13, kEditKeyword, "")}},
      {"log1 LOG10", {R(1, 0, 3, kEditProgramName, "log1"), R(1, 5, 9, kEditKeyword, "Log10")}},
      // Strings, closed on a later line or not at all.
      {"\"a\nb\" c", {R(2, 0, 4, kEditString), R(2, 6, 6, kEditProgramName, "c")}},
      {"\"abc", {R(1, 0, 0, kEditOther, "\""), R(1, 1, 3, kEditProgramName, "abc")}},
      // Lines starting with # are skipped only when a line feed follows.
      {"#include x\ny", {R(2, 11, 11, kEditProgramName, "y")}},
      {"y\n#x", {R(1, 0, 0, kEditProgramName, "y"), R(2, 2, 2, kEditOther, "#"), R(2, 3, 3, kEditProgramName, "x")}},
      {" #a\n", {R(1, 1, 1, kEditOther, "#"), R(1, 2, 2, kEditProgramName, "a")}},
      // Comments: block comments keep their first line; line comments run
      // to just after their text.
      {"a /* b\n c */ d", {R(1, 0, 0, kEditProgramName, "a"), R(1, 2, 11, kEditBlockComment),
                           R(2, 13, 13, kEditProgramName, "d")}},
      {"/* open", {R(1, 0, 6, kEditBlockComment)}},
      {"x // note\ny", {R(1, 0, 0, kEditProgramName, "x"), R(1, 2, 9, kEditLineComment),
                        R(2, 10, 10, kEditProgramName, "y")}},
      // Positions: a CR LF break counts one, a character beyond the BMP two.
      {"a\r\nb", {R(1, 0, 0, kEditProgramName, "a"), R(2, 2, 2, kEditProgramName, "b")}},
      {"\"\xF0\x9F\x98\x80\" y", {R(1, 0, 3, kEditString), R(1, 5, 5, kEditProgramName, "y")}},
      {"\xE6\x94\xB6\xE5\x85\xA5=1", {R(1, 0, 1, kEditProgramName, "\xE6\x94\xB6\xE5\x85\xA5"),
                                       R(1, 2, 2, kEditOther, "="), R(1, 3, 3, kEditNumber)}},
  };
  for (const Case& c : cases) {
    const std::vector<R> got = Lexemes(c.text);
    EXPECT_EQ(got, c.records) << "text: " << c.text << "\n got: " << Describe(got)
                              << "\nwant: " << Describe(c.records);
  }
}

TEST(EditScanner, KeywordsInAnyCaseAreKeywords) {
  for (const char* word : {"abs", "Abs", "ABS", "GROUPBOOK", "cbs_forecast", "End", "model"}) {
    const std::vector<R> got = Lexemes(word);
    ASSERT_EQ(got.size(), 1u) << word;
    EXPECT_EQ(got[0].m_iKind, kEditKeyword) << word;
  }
  // The key-word house spells SUB "Sub": a lexeme written otherwise carries
  // that form, one written so carries none.
  EXPECT_EQ(Lexemes("sub")[0].m_strText, "Sub");
  EXPECT_EQ(Lexemes("Sub")[0].m_strText, "");
}

TEST(EditScanner, DefinitionLineRecordsAndMaps) {
  const EditScanResult scan = ScanEditTextUtf8("!/ Beta, gamma\nx");
  const std::vector<R> want = {
      R(1, 0, 2, kEditLineComment), R(1, 0, 3, kEditLineComment), R(1, 3, 7, kEditLineComment),
      R(1, 3, 6, kEditProgramName, "Beta"), R(1, 3, 8, kEditLineComment), R(1, 3, 9, kEditLineComment),
      R(1, 9, 14, kEditLineComment), R(1, 9, 13, kEditProgramName, "gamma"),
  };
  std::vector<R> got(scan.tokens.begin(), scan.tokens.begin() + std::min<std::size_t>(want.size(), scan.tokens.size()));
  EXPECT_EQ(got, want) << Describe(scan.tokens);
  EXPECT_EQ(scan.anyCaseDefinitions, (std::map<std::string, int>{{"BETA", 3}, {"GAMMA", 9}}));
  EXPECT_TRUE(scan.exactCaseDefinitions.empty());

  const EditScanResult exact = ScanEditTextUtf8("/! Beta\nBETA");
  EXPECT_EQ(exact.exactCaseDefinitions, (std::map<std::string, int>{{"Beta", 3}}));
  // One written form per name, keyed by its upper-case name: the BETA of
  // the program takes the form of the definition.
  EXPECT_EQ(exact.nameForms, (std::map<std::string, std::string>{{"BETA", "Beta"}}));
  EXPECT_EQ(exact.tokens[exact.tokens.size() - 2], R(2, 8, 11, kEditProgramName, "Beta"));
}

TEST(EditScanner, FirstWrittenFormWinsAndDataNamesTakeTheirStoredForm) {
  EditScanContext context;
  context.dataName = [](std::string_view upper) { return upper == "GDP" ? std::string("GDP") : std::string(); };
  const EditScanResult scan = ScanEditTextUtf8("Income = gdp;\nINCOME = 1;", context);
  const std::vector<R> want = {
      R(1, 0, 5, kEditProgramName, "Income"), R(1, 7, 7, kEditOther, "="), R(1, 9, 11, kEditDataName, "GDP"),
      R(1, 12, 12, kEditOther, ";"), R(2, 14, 19, kEditProgramName, "Income"), R(2, 21, 21, kEditOther, "="),
      R(2, 23, 23, kEditNumber), R(2, 24, 24, kEditOther, ";"), R(2, -1, 24, kEditEnd),
  };
  EXPECT_EQ(scan.tokens, want) << Describe(scan.tokens);
  EXPECT_EQ(scan.nameForms, (std::map<std::string, std::string>{{"INCOME", "Income"}}));
}

TEST(EditScanner, OutlineMarks) {
  const EditScanResult blocks = ScanEditTextUtf8("Sub Foo\n x = 1;\nEnd Sub\nModel M1\nEND MODEL");
  const std::vector<R> want = {
      R(1, 4, 6, kMarkBlockName, "Foo"), R(3, 20, 22, kMarkBlockEnd, "Sub"),
      R(4, 30, 31, kMarkBlockName, "M1"), R(5, 37, 41, kMarkBlockEnd, "MODEL"),
  };
  EXPECT_EQ(blocks.marks, want) << Describe(blocks.marks);

  // An END before the first block makes the next SUB close one.
  const EditScanResult stray = ScanEditTextUtf8("End If\nSub Foo\n");
  EXPECT_EQ(stray.marks, (std::vector<R>{R(2, 7, 9, kMarkBlockEnd, "Sub")}));

  // A bookmark line: a category-6 record and a mark with the rest of the
  // line as read, its carriage return included.
  const EditScanResult bookmark = ScanEditTextUtf8("!! results\r\nx");
  EXPECT_EQ(bookmark.marks, (std::vector<R>{R(1, 0, 10, kMarkBookmark, " results\r")}));
  EXPECT_EQ(bookmark.tokens[0], R(1, 0, 10, kEditBookmarkComment));
}

TEST(EditScanner, EndRecords) {
  // Blanks only: the end record alone.
  EXPECT_EQ(Tokens("  \r\n\t "), (std::vector<R>{R(1, -1, -1, kEditEnd)}));
  EXPECT_EQ(Tokens(""), (std::vector<R>{R(1, -1, -1, kEditEnd)}));
  // A comment open at the end reaches the last position.
  EXPECT_EQ(Tokens("a\n/* x\ny"), (std::vector<R>{R(1, 0, 0, kEditProgramName, "a"), R(2, 2, 7, kEditBlockComment),
                                                  R(3, -1, 7, kEditEnd)}));
  EXPECT_EQ(Tokens("a //"), (std::vector<R>{R(1, 0, 0, kEditProgramName, "a"), R(1, 2, 3, kEditLineComment),
                                            R(1, -1, 3, kEditEnd)}));
}

TEST(EditScanner, AbortStopsAtTheNextLineFeedOfCode) {
  int asked = 0;
  EditScanContext context;
  context.abort = [&asked] { return ++asked == 2; };
  // The line feed inside the block comment is no place to stop.
  const EditScanResult scan = ScanEditTextUtf8("a\n/* \n */ b\nc\nd", context);
  EXPECT_TRUE(scan.aborted);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(scan.tokens, (std::vector<R>{R(1, 0, 0, kEditProgramName, "a"), R(2, 2, 8, kEditBlockComment),
                                          R(3, 10, 10, kEditProgramName, "b")}));
}

// ---------------------------------------------------------------- line colouring

// The category of each character as the records colour it, applied in
// order (-2: none).
std::vector<int> KindsOfWholeScan(const std::u16string& text, const EditScanContext& context) {
  std::vector<int> kinds(text.size(), -2);
  for (const R& r : ScanEditText(text, context).tokens) {
    if (r.m_iKind == kEditEnd) continue;
    for (int p = r.m_iStart; p <= r.m_iEnd && p < static_cast<int>(kinds.size()); ++p)
      kinds[static_cast<std::size_t>(p)] = r.m_iKind;
  }
  return kinds;
}

std::vector<int> KindsOfLineScans(const std::u16string& text, const EditLineContext& base) {
  std::vector<int> kinds(text.size(), -2);
  std::size_t trimmed = text.size();
  while (trimmed > 0 && (text[trimmed - 1] == u' ' || text[trimmed - 1] == u'\n')) --trimmed;
  EditLineState state = kLineInCode;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    EditLineContext context = base;
    context.lastLine = end >= trimmed;
    context.quoteFollows = [&text, end] { return text.find(u'"', end) != std::u16string::npos; };
    std::vector<EditSpan> spans;
    state = ScanEditLine(std::u16string_view(text).substr(start, end - start), state, context, spans);
    for (const EditSpan& s : spans)
      for (int k = 0; k < s.length; ++k) kinds[start + static_cast<std::size_t>(s.start + k)] = s.kind;
    start = end + 1;
  }
  return kinds;
}

TEST(EditScanner, LineColouringAgreesWithTheWholeScan) {
  const std::vector<std::u16string> texts = {
      u"Sub Foo\n  x = 1.5e3 + gdp; // comment\nEnd Sub",
      u"a = \"open\nstill in string\" + b;\n/* block\n * more\n */ c = [x].y;",
      u"#include x\n!/ Beta, gamma\n/! Delta\n!! bookmark\nprint \"done\";",
      u"x = \"never closed;\ny = 2;",
      u"q = \"a\" + \"b\nc\" /* d\ne */ !! f\n#last",
      u"m = 3 //\nn = 4\n  ",
  };
  EditScanContext whole;
  whole.dataName = [](std::string_view upper) { return upper == "GDP" ? std::string("GDP") : std::string(); };
  EditLineContext line;
  line.isDataName = [](std::string_view upper) { return upper == "GDP"; };
  for (const std::u16string& text : texts) {
    const std::vector<int> a = KindsOfWholeScan(text, whole);
    const std::vector<int> b = KindsOfLineScans(text, line);
    for (std::size_t p = 0; p < text.size(); ++p) {
      if (text[p] == u'\n') continue;  // a line's break is not part of its block
      EXPECT_EQ(a[p], b[p]) << "position " << p << " of text " << ScanEditText(text).tokens.size();
    }
  }
}

}  // namespace
