#include "lang/LanguageScanner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <iterator>
#include <limits>

#include "util/WhiteSpaceTrim.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/KeyWords.h"
#include "lang/NumberBuffer.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

// ---------------------------------------------------------------------------
// Process-wide scan state

TokenPositionState& TokenPosition() {
  static TokenPositionState state;
  return state;
}

void ResetTokenPosition(std::int32_t line) {
  TokenPosition() = TokenPositionState{};
  TokenPosition().line = line;
}

ParseValue& CurrentTokenValue() {
  static ParseValue value;
  return value;
}

CrossRefState& CrossReference() {
  static CrossRefState state;
  return state;
}

namespace {
// The parser's code of a token it does not know (its "invalid token").
constexpr int kInvalidToken = 257;

bool IsContinuationByte(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8SequenceAt(std::string_view text) {
  if (text.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  const auto b1 = static_cast<unsigned char>(text[1]);
  if (b1 < low || b1 > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuationByte(static_cast<unsigned char>(text[i]))) return 0;
  return length;
}

namespace {

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// The space separators of Unicode (Zs) and the no-break spaces: word
// processors put them in program text (a no-break or an ideographic space
// at a line start, a six-per-em space in a run of blanks), and they
// separate tokens as a blank does.
bool IsUnicodeSpace(char32_t c) {
  return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// The code point of a well-formed UTF-8 sequence of more than one byte.
char32_t DecodeUtf8(std::string_view sequence) {
  const auto b0 = static_cast<unsigned char>(sequence[0]);
  char32_t c = sequence.size() == 2 ? b0 & 0x1F : sequence.size() == 3 ? b0 & 0x0F : b0 & 0x07;
  for (std::size_t i = 1; i < sequence.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  return c;
}

// Sets the location of a token that ends at the running character position,
// characters long and bytes long, and moves the byte offset past it.
void EndTokenLocation(TokenPositionState& s, std::int32_t characters, std::int32_t bytes) {
  SourceLocation& loc = s.location;
  loc.line = s.line;
  loc.endChar = s.charPos - 1;
  loc.startChar = s.charPos - characters;
  s.tokenStartChar = loc.startChar;
  loc.startByte = s.byteOffset;
  s.byteOffset += bytes;
  loc.endByte = s.byteOffset - 1;
  loc.displayKind = 0;
}

}  // namespace

bool IsBlankSequence(std::string_view sequence) {
  return sequence.size() >= 2 && Utf8SequenceAt(sequence) == sequence.size() && IsUnicodeSpace(DecodeUtf8(sequence));
}

bool IsNameText(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (IsLetter(b) || (i > 0 && (IsDigit(b) || b == '$'))) {
      ++i;
    } else if (std::size_t sequence = Utf8SequenceAt(text.substr(i))) {
      i += sequence;
    } else {
      return false;
    }
  }
  return true;
}

std::int32_t AdvanceTokenLocation(std::string_view lexeme) {
  TokenPositionState& s = TokenPosition();
  std::int32_t characters = 0;
  for (std::size_t i = 0; i < lexeme.size(); ++characters) {
    const auto b = static_cast<unsigned char>(lexeme[i]);
    if (b == '\n' || b == '\f') {
      ++s.line;
      s.column = 0;
      ++s.charPos;
      ++i;
    } else if (b == '\r') {
      ++i;
    } else if (b < 0x80) {
      ++i;
      ++s.column;
      ++s.charPos;
    } else {
      std::size_t sequence = Utf8SequenceAt(lexeme.substr(i));
      i += sequence ? sequence : 1;
      ++s.column;
      ++s.charPos;
    }
  }
  EndTokenLocation(s, characters, static_cast<std::int32_t>(lexeme.size()));
  return s.byteOffset;
}

// ---------------------------------------------------------------------------
// Names and array names

namespace {

// The data house that a silent environment's names are looked up in. The
// application selects it by its current data kind; until the host offers
// that choice, the project's data (the parent of the environment's own
// house, the house of data kind 0) serves.
CSymbolHouse* SilentDataHouse(CEnvironment& env) { return env.m_pHouse->m_pParent; }

// Resolves a name that is not part of the fixed vocabulary: the variable it
// denotes, declared now as a new name when nothing defines it.
CVariable* ResolveName(CEnvironment& env, const std::string& name) {
  CSymbolHouse& own = *env.m_pHouse;
  CVariable* inParent = own.m_pParent ? own.m_pParent->GetVariable(name) : nullptr;
  CVariable* found = nullptr;
  if (env.m_bSilent) {
    // A silent compile (a typed expression, a tip) sees the data the panes
    // show, or the variables of the run paused at a stop point.
    CSymbolHouse* data = SilentDataHouse(env);
    CSymbolHouse* running = PausedRunHouse();
    if (data && data->m_pSourceEnvironment)
      found = data->GetVariable(name);  // builds joined forecast series on demand
    else if (running)
      found = running->GetVariable(name);
    else if (data)
      found = data->GetVariable(name);
  } else {
    found = own.GetVariable(name);
  }
  if (found) return found;
  if (inParent) return inParent;
  return own.DeclareVariable(name, env.m_iDefaultNameKind);
}

// One part of an array name: a fixed text, or the members of a set.
struct ArrayComponent {
  std::string fixed;
  const SetValue* set = nullptr;
  int count = 1;
  bool joinedByAmpersand = false;  // the separator after it is "&"
};

int ArrayKindOf(int memberKind) {
  switch (memberKind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: return tok::ARRAY_MATRIX_NAME;
    case tok::SCALAR_NAME: return tok::ARRAY_SCALAR_NAME;
    case tok::STRING_NAME: return tok::ARRAY_STRING_NAME;
    case tok::C2DTABLE_NAME: return tok::ARRAY_C2DTABLE_NAME;
    case tok::C3DTABLE_NAME: return tok::ARRAY_C3DTABLE_NAME;
    case tok::C4DTABLE_NAME: return tok::ARRAY_C4DTABLE_NAME;
    default: return 0;
  }
}

}  // namespace

int ClassifyArrayName(CEnvironment& env, const CVariable& arrayName) {
  CSymbolHouse& house = *env.m_pHouse;
  const std::string& name = arrayName.GetName();

  // Only as many components as the name has brackets (one more when it does
  // not begin with one) take part.
  std::size_t wanted = 0;
  for (char c : name) wanted += c == '[';
  if (name.empty() || name.front() != '[') ++wanted;

  std::vector<ArrayComponent> parts;
  std::size_t from = 0;
  while (parts.size() < wanted && from <= name.size()) {
    std::size_t cut = name.find_first_of("&.", from);
    std::size_t end = cut == std::string::npos ? name.size() : cut;
    std::string text = TrimWhiteSpace(std::string_view(name).substr(from, end - from));
    ArrayComponent part;
    part.joinedByAmpersand = cut != std::string::npos && name[cut] == '&';
    std::size_t open = text.find('['), close = text.find(']');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      part.fixed = TrimWhiteSpace(std::string_view(text).substr(open + 1, close - open - 1));
      CVariable* set = house.FindVariable(part.fixed);
      if (set && set->m_nKind == tok::SET_NAME) {
        // A set without a value has no members. The count is kept in 16 bits.
        part.set = set->GetValueAs<SetValue>();
        part.count = part.set ? static_cast<std::uint16_t>(part.set->m_aMembers.size()) : 0;
      }
    } else {
      part.fixed = text;
    }
    parts.push_back(std::move(part));
    if (cut == std::string::npos) break;
    from = cut + 1;
  }

  // Try the member names in order, the last component varying fastest.
  unsigned long long total = 1;
  for (const ArrayComponent& part : parts) total *= part.count;
  for (unsigned long long j = 0; j < total; ++j) {
    std::string member;
    unsigned long long after = total;
    bool ampersandBefore = true;  // nothing goes before the first part
    for (const ArrayComponent& part : parts) {
      after /= part.count;
      unsigned long long index = (j / after) % part.count;
      if (!ampersandBefore) member += '.';
      member += part.set ? part.set->m_aMembers[static_cast<std::size_t>(index)] : part.fixed;
      ampersandBefore = part.joinedByAmpersand;
    }
    CVariable* found = house.FindVariable(member);
    if (!found) continue;
    int kind = ArrayKindOf(found->m_nKind);
    if (kind) return kind;
    // No array form for this kind; the name stays a plain array name when
    // the error returns.
    RaiseError("%s is not a Array_Name of String, nor Scalar nor Matrix", name.c_str());
    return tok::ARRAY_NAME;
  }
  return tok::ARRAY_NAME;
}

// ---------------------------------------------------------------------------
// The scanner object

CLanguageScanner::CLanguageScanner(std::istream* input) : input_(input) {}

CLanguageScanner::~CLanguageScanner() = default;

void CLanguageScanner::yyrestart(std::istream* input) {
  input_ = input;
  buffer_.clear();
  pos_ = 0;
  inputEnded_ = false;
  returnSeen_ = false;
  atLineStart_ = true;
  state_ = State::Normal;
  lexeme_.clear();
}

int CLanguageScanner::LexerInput(char* buffer, int maxSize) {
  if (!input_ || !*input_ || input_->eof()) return 0;
  input_->read(buffer, maxSize);
  std::streamsize got = input_->gcount();
  if (input_->bad()) return -1;
  return static_cast<int>(got);
}

void CLanguageScanner::LexerError(const char* message) { RaiseErrorText(message); }

bool CLanguageScanner::FillMore() {
  if (inputEnded_) return false;
  // Read straight into the buffer's tail: no chunk on the stack (the parser
  // may call this deep in a nested program) and no second copy.
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + kReadSize);
  const int got = LexerInput(buffer_.data() + kept, kReadSize);
  buffer_.resize(kept + static_cast<std::size_t>(got > 0 ? got : 0));
  if (got < 0) {
    inputEnded_ = true;
    LexerError("input in scanner failed");
    return false;
  }
  if (got == 0) {
    inputEnded_ = true;
    return false;
  }
  return true;
}

// Byte k ahead of the scan position (0..255), or -1 past the end.
int CLanguageScanner::Peek(std::size_t k) {
  while (pos_ + k >= buffer_.size())
    if (!FillMore()) return -1;
  return static_cast<unsigned char>(buffer_[pos_ + k]);
}

void CLanguageScanner::DropConsumedText() {
  if (pos_ >= static_cast<std::size_t>(kReadSize)) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
}

void CLanguageScanner::Consume(std::size_t length) {
  lexeme_.assign(buffer_, pos_, length);
  pos_ += length;
  if (length) atLineStart_ = lexeme_.back() == '\n';
  AdvanceTokenLocation(lexeme_);
}

int CLanguageScanner::yylex() {
  ParseValue& value = CurrentTokenValue();
  if (ProgramNode* block = dataBlock_) {
    dataBlock_ = nullptr;
    if (state_ == State::Normal) ScanDataItems(block);
  }
  for (;;) {
    DropConsumedText();
    if (returnSeen_ || Peek(0) < 0) {
      lexeme_.clear();
      value = ParseValue{};
      value.location = TokenPosition().location;
      return 0;
    }
    switch (state_) {
      case State::BlockComment: ScanBlockComment(); break;
      case State::LineComment: ScanLineComment(); break;
      case State::Normal: {
        int token = 0;
        if (ScanNormal(token)) {
          value.location = TokenPosition().location;
          return token;
        }
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Comments

void CLanguageScanner::ScanBlockComment() {
  int c = Peek(0);
  if (c == '\n') {
    Consume(1);  // no cancel poll inside a comment
    return;
  }
  std::size_t n = 0;
  if (c == '*') {
    while (Peek(n) == '*') ++n;
    if (Peek(n) == '/') {
      Consume(n + 1);
      state_ = State::Normal;
      return;
    }
    for (int b = Peek(n); b >= 0 && b != '*' && b != '/' && b != '\n'; b = Peek(n)) ++n;
  } else {
    for (int b = Peek(n); b >= 0 && b != '*' && b != '\n'; b = Peek(n)) ++n;
  }
  Consume(n);
}

void CLanguageScanner::ScanLineComment() {
  if (Peek(0) == '\n') {
    Consume(1);  // no cancel poll inside a comment
    state_ = State::Normal;
    return;
  }
  std::size_t n = 0;
  for (int b = Peek(n); b >= 0 && b != '\n'; b = Peek(n)) ++n;
  Consume(n);
}

// ---------------------------------------------------------------------------
// The normal state

// Keeps the interface alive during long compiles; Cancel ends the compile,
// Pause makes the run stop before its first statement.
void CLanguageScanner::PollCancel() {
  if (Process().options.fastCalculation) return;
  const bool cancelled = Host().CheckCancel();
  if (Host().TakePauseRequest())
    if (CEnvironment* env = CurrentEnvironment()) env->m_bStep = 1;
  if (cancelled) RaiseErrorText("Calculation Cancelled...");
}

// Returns true with a token, false when the lexeme was skipped.
bool CLanguageScanner::ScanNormal(int& token) {
  const int c = Peek(0);
  const int next = Peek(1);

  if (const std::size_t n = BlankRunLength(0)) {
    // A run of blanks is one skipped lexeme (data blocks are mostly blanks
    // between numbers).
    Consume(n);
    return false;
  }
  // Numbers first: no pair or comment starts with a digit, and data blocks
  // are mostly numbers.
  if (IsDigit(c) || (c == '.' && IsDigit(next))) {
    token = ScanNumber();
    return true;
  }
  if (c == '\n') {
    Consume(1);
    PollCancel();
    return false;
  }
  if (c == '#' && atLineStart_) {  // a comment line; its line feed is scanned next
    std::size_t n = 1;
    for (int b = Peek(n); b >= 0 && b != '\n'; b = Peek(n)) ++n;
    Consume(n);
    return false;
  }
  if ((c == '/' && next == '/') || (c == '!' && (next == '/' || next == '!'))) {
    Consume(2);
    state_ = State::LineComment;
    return false;
  }
  if (c == '/' && next == '*') {
    Consume(2);
    state_ = State::BlockComment;
    return false;
  }

  static constexpr struct {
    char first, second;
    int token;
  } kPairs[] = {
      {'=', '=', tok::EQ},          {'!', '=', tok::NOTEQ}, {'<', '>', tok::NOTEQ},
      {'>', '=', tok::GE},          {'<', '=', tok::LE},    {'*', '*', tok::MMULT},
      {'\'', '\'', tok::INVER},     {'-', '-', tok::MINUSMINUS},
      {'+', '+', tok::PLUSPLUS},
  };
  for (const auto& pair : kPairs) {
    if (c == pair.first && next == pair.second) {
      Consume(2);
      CurrentTokenValue() = ParseValue{};
      token = pair.token;
      return true;
    }
  }
  if (c == '\'') {
    Consume(1);
    CurrentTokenValue() = ParseValue{};
    token = tok::TRANS;
    return true;
  }

  if (c == '"') {
    std::size_t n = 1;
    for (int b = Peek(n); b >= 0 && b != '"'; b = Peek(n)) ++n;
    if (Peek(n) == '"') {
      token = ScanQuotedString(n + 1);
      return true;
    }
    // An unclosed quote is a byte of its own; the text after it is scanned.
  }

  if (std::size_t arrayLength = ArrayNameLength()) {
    token = ScanArrayName(arrayLength);
    return true;
  }
  bool singleIdent = false;
  if (std::size_t nameLength = NameLength(singleIdent)) {
    token = ScanWord(nameLength, singleIdent);
    return true;
  }

  if (c == '\f') {
    Consume(1);
    return false;
  }
  token = ScanSingleByte();
  return true;
}

// The length of the numeral at offset at: digits, a point and digits, an
// exponent; isDouble when it has a point.
std::size_t CLanguageScanner::NumeralLength(std::size_t at, bool& isDouble) {
  std::size_t n = at;
  while (IsDigit(Peek(n))) ++n;
  isDouble = false;
  if (Peek(n) == '.') {
    isDouble = true;
    ++n;
    while (IsDigit(Peek(n))) ++n;
  }
  if (Peek(n) == 'e' || Peek(n) == 'E') {
    std::size_t k = n + 1;
    if (Peek(k) == '+' || Peek(k) == '-') ++k;
    if (IsDigit(Peek(k))) {
      while (IsDigit(Peek(k))) ++k;
      n = k;
    }
  }
  return n - at;
}

double DecimalNumeralValue(std::string_view numeral) {
  double number = 0;
  const char* first = numeral.data();
  const char* last = first + numeral.size();
  auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero, as the C library's reading.
    std::size_t e = numeral.find_first_of("eE");
    std::string_view mantissa = numeral.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
      std::string_view digits = numeral.substr(e + 1);
      bool negative = !digits.empty() && digits.front() == '-';
      if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
      for (char d : digits) exponent = std::min<long long>(exponent * 10 + (d - '0'), 1000000);
      if (negative) exponent = -exponent;
    }
    // Decimal exponent of the leading non-zero digit.
    std::size_t point = mantissa.find('.');
    std::size_t lead = mantissa.find_first_not_of("0.");
    long long magnitude = 0;
    if (lead != std::string_view::npos) {
      if (point == std::string_view::npos) point = mantissa.size();
      magnitude = lead < point ? static_cast<long long>(point - lead) - 1
                               : -static_cast<long long>(lead - point);
    }
    number = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return number;
}

int CLanguageScanner::ScanNumber() {
  bool isDouble = false;
  Consume(NumeralLength(0, isDouble));
  ParseValue& value = CurrentTokenValue();
  value = ParseValue{};
  value.number = DecimalNumeralValue(lexeme_);
  return isDouble ? tok::DOUBLE : tok::INTEGER;
}

void CLanguageScanner::Skip(std::size_t length) {
  // As AdvanceTokenLocation over a lexeme of ASCII bytes without a line
  // feed: a carriage return counts in the length only.
  std::int32_t returns = 0;
  for (std::size_t i = 0; i < length; ++i) returns += buffer_[pos_ + i] == '\r';
  const auto n = static_cast<std::int32_t>(length);
  TokenPositionState& s = TokenPosition();
  s.column += n - returns;
  s.charPos += n - returns;
  EndTokenLocation(s, n, n);
  if (length) atLineStart_ = false;
  pos_ += length;
}

// The items of a data block read here are exactly the token runs the parser
// takes one by one in the block (a number, '+' or '-' right before a
// number, '[' number ']'), with the same values in the same order and the
// same positions; a line feed polls for a cancel as it does between tokens.
// Anything else (blanks inside a mark, a comment, a word, the block's end)
// stops the run before it, for the usual scan.
void CLanguageScanner::ScanDataItems(ProgramNode* block) {
  auto numeralAt = [this](std::size_t at) {
    const int c = Peek(at);
    return IsDigit(c) || (c == '.' && IsDigit(Peek(at + 1)));
  };
  // Values go to the block in batches; a time mark takes those before it
  // first.
  double values[256];
  std::size_t held = 0;
  auto flush = [&] {
    AppendBlockValues(block, values, held);
    held = 0;
  };
  auto numeral = [&](std::size_t at) {
    bool isDouble = false;
    const std::size_t length = NumeralLength(at, isDouble);
    Skip(at);
    const double number = DecimalNumeralValue(std::string_view(buffer_).substr(pos_, length));
    Skip(length);
    return number;
  };
  while (!returnSeen_) {
    if (held == std::size(values)) flush();
    DropConsumedText();
    const int c = Peek(0);
    if (const std::size_t n = BlankRunLength(0)) {
      Skip(n);
    } else if (c == '\n') {
      flush();
      Consume(1);
      PollCancel();
    } else if (numeralAt(0)) {
      values[held++] = numeral(0);
    } else if ((c == '-' || c == '+') && numeralAt(1)) {
      // The sign is a token of its own: its place is passed first.
      const double number = numeral(1);
      values[held++] = c == '-' ? -number : number;
    } else if (c == '[' && numeralAt(1)) {
      bool isDouble = false;
      if (Peek(1 + NumeralLength(1, isDouble)) != ']') break;
      flush();
      const double time = numeral(1);
      Skip(1);
      AddTimeMark(block, time);
    } else {
      break;
    }
  }
  flush();
}

int CLanguageScanner::ScanQuotedString(std::size_t length) {
  Consume(length);
  std::string_view text = std::string_view(lexeme_).substr(1, length - 2);
  ParseValue& value = CurrentTokenValue();
  value = ParseValue{};
  CEnvironment* env = CurrentEnvironment();
  value.pointer = const_cast<char*>(env ? env->KeepPlainText(text) : nullptr);
  return tok::quoted_string;
}

int CLanguageScanner::ScanSingleByte() {
  Consume(1);
  const char byte = lexeme_[0];
  CurrentTokenValue() = ParseValue{};
  CrossRefState& xref = CrossReference();
  if (xref.active) {
    if (byte == '=') {
      xref.sawAssign = true;
    } else if (byte == ';') {
      CEnvironment* env = CurrentEnvironment();
      if (xref.errorAfterAssign && xref.savedName.variable() && env) {
        // The statement assigned to a new name and failed to parse after its
        // "=": the name still counts as assigned there.
        SourceLocation last = TokenPosition().location;
        last.endChar -= 1;
        env->NewNode(xref.savedName.location, last, 42, 43, nullptr, xref.savedName.variable(),
                     nullptr, nullptr, nullptr);
      }
      xref.sawAssign = false;
      xref.errorAfterAssign = false;
      xref.savedName = ParseValue{};
    }
  }
  // A byte outside the language (a stray or malformed UTF-8 byte) comes out as
  // its unsigned value: a negative code would read as the end of the input and
  // silently drop the rest of the program. A NUL byte is the parser's invalid
  // token for the same reason (its own value, 0, is the end of the input).
  if (byte == '\0') return kInvalidToken;
  return static_cast<unsigned char>(byte);
}

// ---------------------------------------------------------------------------
// Words

std::size_t CLanguageScanner::Utf8SequenceLength(std::size_t at) {
  const int b0 = Peek(at);
  if (b0 < 0xC2) return 0;
  std::size_t want = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
  if (Peek(at + want - 1) < 0) return 0;  // loads the whole sequence
  return Utf8SequenceAt(std::string_view(buffer_).substr(pos_ + at, want));
}

std::size_t CLanguageScanner::BlankLength(std::size_t at) {
  const int b = Peek(at);
  if (IsBlank(b)) return 1;
  const std::size_t sequence = Utf8SequenceLength(at);
  if (!sequence) return 0;
  return IsUnicodeSpace(DecodeUtf8(std::string_view(buffer_).substr(pos_ + at, sequence))) ? sequence : 0;
}

std::size_t CLanguageScanner::BlankRunLength(std::size_t at) {
  std::size_t n = 0;
  while (const std::size_t blank = BlankLength(at + n)) n += blank;
  return n;
}

// Length of the ident starting at offset at: a letter or a non-ASCII
// character, then letters, digits, "$" and non-ASCII characters.
std::size_t CLanguageScanner::IdentLength(std::size_t at) {
  std::size_t n = 0;
  for (;;) {
    int b = Peek(at + n);
    if (IsLetter(b) || (n > 0 && (IsDigit(b) || b == '$'))) {
      ++n;
    } else if (std::size_t seq = Utf8SequenceLength(at + n); seq && !BlankLength(at + n)) {
      n += seq;
    } else {
      return n;
    }
  }
}

// An ident, or "[" blanks ident blanks "]".
std::size_t CLanguageScanner::ComponentLength(std::size_t at, bool& bracketed) {
  bracketed = false;
  if (Peek(at) != '[') return IdentLength(at);
  std::size_t n = 1;
  n += BlankRunLength(at + n);
  std::size_t ident = IdentLength(at + n);
  if (!ident) return 0;
  n += ident;
  n += BlankRunLength(at + n);
  if (Peek(at + n) != ']') return 0;
  bracketed = true;
  return n + 1;
}

// Idents joined by "&" or "."; the longest such run.
std::size_t CLanguageScanner::NameLength(bool& singleIdent) {
  std::size_t n = IdentLength(0);
  singleIdent = true;
  if (!n) return 0;
  for (;;) {
    int sep = Peek(n);
    if (sep != '&' && sep != '.') return n;
    std::size_t ident = IdentLength(n + 1);
    if (!ident) return n;
    n += 1 + ident;
    singleIdent = false;
  }
}

// Two or more components joined by "&" or ".", at least one bracketed; 0
// when the text here is no array name. Such a run is always longer than the
// plain name at the same place, which stops before the first bracket.
std::size_t CLanguageScanner::ArrayNameLength() {
  bool bracketed = false;
  std::size_t n = ComponentLength(0, bracketed);
  if (!n) return 0;
  int components = 1;
  bool anyBracket = bracketed;
  for (;;) {
    int sep = Peek(n);
    if (sep != '&' && sep != '.') break;
    std::size_t part = ComponentLength(n + 1, bracketed);
    if (!part) break;
    n += 1 + part;
    ++components;
    anyBracket = anyBracket || bracketed;
  }
  return components >= 2 && anyBracket ? n : 0;
}

int CLanguageScanner::ScanWord(std::size_t length, bool singleIdent) {
  Consume(length);
  ParseValue& value = CurrentTokenValue();
  value = ParseValue{};

  if (singleIdent) {
    if (CVariable* entry = FindKeyWordEntry(lexeme_)) {
      const int kind = entry->m_nKind;
      if (kind == tok::DOUBLE) {  // a named constant
        value.number = entry->GetValue().AsInt32();
        return tok::INTEGER;
      }
      if (kind == 0) {  // a key word
        const int keyword = entry->GetValue().AsInt32();
        switch (keyword) {
          case tok::RETURN:
            if (CrossReference().active) return tok::RETURN;
            returnSeen_ = true;  // the text after Return is not compiled
            return 0;
          case tok::MATRIX:
          case tok::SCALAR:
          case tok::STRING:
          case tok::PARAM:
          case tok::TABLE2D:
          case tok::TABLE3D:
          case tok::TABLE4D:
            value.number = keyword;
            break;
          default:
            break;
        }
        return keyword;
      }
      value.pointer = entry;  // a built-in function: its call form is the token
      return kind;
    }
  }

  CEnvironment* env = CurrentEnvironment();
  if (!env || !env->m_pHouse) return tok::BLANK_NAME;
  CVariable* variable = ResolveName(*env, lexeme_);
  value.pointer = variable;
  CrossRefState& xref = CrossReference();
  if (xref.active && !xref.sawAssign) {
    xref.savedName = value;
    xref.savedName.location = TokenPosition().location;
  }
  return variable ? variable->m_nKind : tok::BLANK_NAME;
}

int CLanguageScanner::ScanArrayName(std::size_t length) {
  Consume(length);
  ParseValue& value = CurrentTokenValue();
  value = ParseValue{};
  CEnvironment* env = CurrentEnvironment();
  if (!env || !env->m_pHouse) return tok::ARRAY_NAME;
  CSymbolHouse& own = *env->m_pHouse;
  CVariable* variable = own.FindVariable(lexeme_);
  if (!variable) {
    variable = own.DeclareVariable(lexeme_, tok::ARRAY_NAME);
    if (variable) variable->m_nKind = ClassifyArrayName(*env, *variable);
  }
  value.pointer = variable;
  return variable ? variable->m_nKind : tok::ARRAY_NAME;
}
