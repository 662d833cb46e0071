#pragma once
// The language scanner: cuts a program text (UTF-8) into the tokens that
// the parser reads. Every word is classified while it is scanned: named
// constants, key words and built-in functions by the key-word house, other
// names by the symbol houses of the environment being compiled, so a name
// comes back as the kind of the variable it denotes (BLANK_NAME for one
// that nothing defines yet).
//
// One scanner object serves one parse; it reads from the caller's stream,
// which it does not own. The value and location of the token just returned,
// the running position and the cross-reference state are process-wide:
// only one scan advances at a time, and a nested compile (LOADMODEL) makes
// a second scanner while the outer one waits. The parser reads each token
// with yylex and takes its value from CurrentTokenValue().
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "lang/ParseValue.h"
#include "lang/SourceLocation.h"

class CEnvironment;
class CVariable;
struct ProgramNode;

// Running position of the scan.
struct TokenPositionState {
  std::int32_t line = 1;        // current line (the compile entry sets its start)
  std::int32_t column = 0;      // column within the line
  std::int32_t charPos = 0;     // characters from the start of the text
  std::int32_t byteOffset = 0;  // bytes from the start of the text
  SourceLocation location;      // location of the current lexeme
  std::int32_t tokenStartChar = 0;
};

TokenPositionState& TokenPosition();
// Back to line `line`, positions 0 (a compile or a model file starts).
void ResetTokenPosition(std::int32_t line = 1);

// Advances the running position over a lexeme and gives the lexeme its
// location; returns the new byte offset. A character is one byte of ASCII
// or one well-formed UTF-8 sequence (each other byte counts alone); a line
// feed or a form feed starts a new line; a carriage return counts in the
// lexeme's length but does not move the position.
std::int32_t AdvanceTokenLocation(std::string_view lexeme);

// The value of the token just returned by CLanguageScanner::yylex; it always
// carries a copy of the token's location.
ParseValue& CurrentTokenValue();

// State of cross-reference mode, in which the project parses its program
// files only for their definitions.
struct CrossRefState {
  bool active = false;            // set by the cross-reference builder for each parse
  bool sawAssign = false;         // an "=" was read in the current statement
  bool errorAfterAssign = false;  // a syntax error followed that "=" on a new name
  ParseValue savedName;           // last name read before the statement's first "="
};

CrossRefState& CrossReference();

// The kind of an array name: the kind of the first existing variable among
// the member names it stands for, in array form (ARRAY_MATRIX_NAME, ...),
// or ARRAY_NAME when none exists.
int ClassifyArrayName(CEnvironment& environment, const CVariable& arrayName);

// Whether a program can write text as one name: a letter, "_" or a
// non-ASCII character first, then letters, digits, "_", "$" and non-ASCII
// characters (well-formed UTF-8). Key words are names too.
bool IsNameText(std::string_view text);

// Bytes of the well-formed UTF-8 sequence of more than one byte at the start
// of text, or 0 (ASCII, a stray or overlong byte, a cut sequence).
std::size_t Utf8SequenceAt(std::string_view text);
// Whether a well-formed sequence is a Unicode space, which the scanner takes
// as a blank between tokens.
bool IsBlankSequence(std::string_view sequence);

// A numeral (digits, a point and digits, an exponent) as the scanner reads
// it: a decimal number independent of the locale; too large gives infinity,
// too small zero, as the C library's reading.
double DecimalNumeralValue(std::string_view numeral);

class CLanguageScanner {
 public:
  // Start state normal, no text read yet.
  explicit CLanguageScanner(std::istream* input);
  virtual ~CLanguageScanner();
  CLanguageScanner(const CLanguageScanner&) = delete;
  CLanguageScanner& operator=(const CLanguageScanner&) = delete;

  // Starts over on another stream (or the same one at its present place).
  virtual void yyrestart(std::istream* input);

  // Scans up to and including the next token and returns its code: a named
  // token code, the byte value of a single-character token, or 0 at the
  // end of the input. Fills CurrentTokenValue() and the token location.
  virtual int yylex();

  // Told by the parser when it has taken a whole item of the LOADDATA
  // block (a number or a time mark) and holds no token ahead: the next
  // yylex first reads the plain numbers ("1.5", "-2") and time marks
  // ("[3]") that follow straight into the block, as the parser would one
  // token at a time, and then scans the next token as usual.
  void ExpectDataItems(ProgramNode* block) { dataBlock_ = block; }

  // Text of the last lexeme (the token just returned).
  const char* YYText() const { return lexeme_.c_str(); }
  int YYLeng() const { return static_cast<int>(lexeme_.size()); }

  // Bytes read from the stream at a time.
  static constexpr int kReadSize = 16384;

 protected:
  // Fills buffer with at most maxSize bytes of the stream: the count read,
  // 0 when the stream had already ended or failed, -1 when the read itself
  // broke the stream.
  virtual int LexerInput(char* buffer, int maxSize);
  // A fatal scanner error: raised as a calculation error; the input ends.
  virtual void LexerError(const char* message);

 private:
  enum class State { Normal, BlockComment, LineComment };

  int Peek(std::size_t k);
  bool FillMore();
  void Consume(std::size_t length);
  void DropConsumedText();

  bool ScanNormal(int& token);
  void ScanBlockComment();
  void ScanLineComment();
  int ScanNumber();
  std::size_t NumeralLength(std::size_t at, bool& isDouble);
  // Passes length bytes of ASCII without a line feed, as Consume does.
  void Skip(std::size_t length);
  void ScanDataItems(ProgramNode* block);
  int ScanQuotedString(std::size_t length);
  int ScanWord(std::size_t length, bool singleIdent);
  int ScanArrayName(std::size_t length);
  int ScanSingleByte();
  void PollCancel();

  std::size_t Utf8SequenceLength(std::size_t at);
  // Bytes of the white space at offset at (a blank, tab, carriage return or
  // Unicode space), 0 when there is none; and of the run of them.
  std::size_t BlankLength(std::size_t at);
  std::size_t BlankRunLength(std::size_t at);
  std::size_t IdentLength(std::size_t at);
  std::size_t ComponentLength(std::size_t at, bool& bracketed);
  std::size_t NameLength(bool& singleIdent);
  std::size_t ArrayNameLength();

  std::istream* input_;
  std::string buffer_;        // text read and not yet dropped
  std::size_t pos_ = 0;       // scan position in buffer_
  bool inputEnded_ = false;   // the stream gave all it had
  bool returnSeen_ = false;   // Return ended the program: only the end follows
  bool atLineStart_ = true;   // the text counts as beginning after a line feed
  State state_ = State::Normal;
  std::string lexeme_;
  ProgramNode* dataBlock_ = nullptr;  // a block whose items may be read ahead
};
