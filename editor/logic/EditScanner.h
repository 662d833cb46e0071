#pragma once
// The editor scanner: one pass over a program text that gives what the
// program editor and the project tree show of it. It recognises lexemes
// only (it does not parse) and gives
//  - colour records, one per coloured lexeme, by category (EditKind), in
//    text order, ending with one end record;
//  - outline marks: the name of each SUB, GROUP and MODEL block, the
//    keyword after END that closes a block, and each bookmark line ("!!");
//  - the first written form of every program name, keyed by its upper-case
//    name: later occurrences in another letter case are corrected to it;
//  - the names defined on "!/" lines (matched in any letter case) and on
//    "/!" lines (matched exactly), with the positions of their definitions.
//
// Positions are those of the editor's text: characters counted from 0, a
// line feed counting one and a carriage return none (so a CR LF line break
// is one position), a character outside the Basic Multilingual Plane two
// (the editor stores it as two UTF-16 units). Lines count from 1; a line
// feed starts a new one.
//
// The scanner is Qt-free and keeps no state between calls, so the program
// views, the project tree and tests each call it on their own text.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CSymbolHouse;

// Categories of colour records (the colour options list them in this order).
enum EditKind : int {
  kEditEnd = -1,           // the record that ends every complete scan
  kEditKeyword = 0,        // key words and built-in function names
  kEditDataName = 1,       // names of the project's data
  kEditProgramName = 2,    // other names (defined by programs)
  kEditNumber = 3,
  kEditBlockComment = 4,   // between /* and */
  kEditLineComment = 5,    // after //, and "!/" and "/!" definition lines
  kEditBookmarkComment = 6,  // after !!
  kEditString = 7,
  kEditOther = 8,          // every other single character
};
inline constexpr int kEditKindCount = 9;

// Kinds of outline marks.
enum EditMarkKind : int {
  kMarkBlockName = 1,  // the name after SUB, GROUP or MODEL
  kMarkBlockEnd = 2,   // the SUB, GROUP or MODEL after END
  kMarkBookmark = 3,   // a "!!" line; the text is the rest of the line
};

// One colour record or outline mark. m_iEnd is the position of the last
// character covered; the records of comments and definition lines reach
// one character further (to the position just after their text). The text
// is UTF-8: for a keyword the form the key-word house stores when the
// lexeme is written otherwise (else empty), for a name its written form to
// correct to, for a category-8 record the character itself, for a mark the
// name, keyword or line as written.
struct EditRecord {
  int m_iLine = 0;
  int m_iKind = 0;
  int m_iStart = 0;
  int m_iEnd = 0;
  std::string m_strText;

  EditRecord() = default;
  EditRecord(int line, int start, int end, int kind, std::string text = std::string())
      : m_iLine(line), m_iKind(kind), m_iStart(start), m_iEnd(end), m_strText(std::move(text)) {}
  bool operator==(const EditRecord&) const = default;
};
using EditToken = EditRecord;
using EditMark = EditRecord;

struct EditScanContext {
  // The stored name of the project data's variable of an upper-case name,
  // or empty when the data has none; without it no name is a data name.
  std::function<std::string(std::string_view upperName)> dataName;
  // Asked at every line feed of program text (not inside comments or
  // strings); true stops the scan there, keeping the records made so far.
  std::function<bool()> abort;
};

struct EditScanResult {
  std::vector<EditToken> tokens;
  std::vector<EditMark> marks;
  // Upper-case name -> the first written form of the name in the text.
  std::map<std::string, std::string> nameForms;
  // Upper-case name -> start of its definition on a "!/" line.
  std::map<std::string, int> anyCaseDefinitions;
  // Name as written -> start of its definition on a "/!" line.
  std::map<std::string, int> exactCaseDefinitions;
  // The scan stopped at a line feed because the context asked it to.
  bool aborted = false;
};

// Scans a program text; white space at its end is not part of it.
EditScanResult ScanEditText(std::u16string_view text, const EditScanContext& context = {});
// The same for a UTF-8 text (a program file as read); a byte that is not
// part of well-formed UTF-8 counts as one character.
EditScanResult ScanEditTextUtf8(std::string_view text, const EditScanContext& context = {});

// A data-name lookup in a symbol house (the project's data): the house
// must outlive the scan. Null gives no lookup.
std::function<std::string(std::string_view)> DataNameLookup(CSymbolHouse* house);

// ---------------------------------------------------------------- line colouring
// The same lexemes, one line at a time, for colouring a text as it is
// typed: the categories of a line depend only on the state its line
// starts in, so an edit is coloured again from its line until the states
// agree with what they were.

// What a line starts in (and what the line before leaves).
enum EditLineState : int {
  kLineInCode = 0,
  kLineInBlockComment = 1,
  kLineInString = 2,  // an opened string that a later line closes
};

// A coloured stretch of a line: [start, start + length) in line offsets.
struct EditSpan {
  int start = 0;
  int length = 0;
  int kind = kEditOther;
};

struct EditLineContext {
  // The line is the last line of text (no line of text follows it).
  bool lastLine = false;
  // Whether a double quote stands anywhere after this line (so a quote left
  // open on this line opens a string that goes on).
  std::function<bool()> quoteFollows;
  // Whether an upper-case name is a data name (category 1).
  std::function<bool(std::string_view upperName)> isDataName;
};

// The coloured stretches of one line (without its line break) in text
// order, and the state the next line starts in.
EditLineState ScanEditLine(std::u16string_view line, EditLineState start, const EditLineContext& context,
                           std::vector<EditSpan>& spans);
