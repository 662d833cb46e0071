#include "datafile/TextDataFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "util/FormatText.h"
#include "util/PathNames.h"
#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "datafile/AtomicFileWriter.h"
#include "datafile/InsertVariables.h"
#include "datafile/SavedValues.h"
#include "datafile/TextDataSeries.h"
#include "datafile/TextDataWalk.h"
#include "datafile/TextEncoding.h"
#include "datafile/WriteFailure.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RegularFile.h"
#include "host/StringTable.h"
#include "lang/CompileRun.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kNoteTitle = 61600;
constexpr int kMaxBlockSeries = 4;
// The comment by which the writer keeps a series' period, which the block's
// time marks alone cannot tell (a quarterly year, month 10 against month 1).
constexpr std::string_view kPeriodComment = "//Period: ";

// ------------------------------------------------------------------ writing

std::string OneColumnRefusal(const std::string& name, int columns) {
  return "Only one column matrix data can be saved to text file, " + name + " has " + std::to_string(columns);
}

bool ProgramIsRunning() { return CurrentEnvironment() != nullptr && Process().runFlag != 0; }

// A refusal that a running program stops with, else a message box.
void RefuseVariable(const std::string& text) {
  if (ProgramIsRunning()) {
    RaiseErrorText(text);
    return;
  }
  Host().MessageBox(text, kBoxOk, 0);
}

const TimePeriod& PeriodOf(const Matrix& matrix) {
  static const TimePeriod kNone{-1, 1, -1, 1, 0};
  return matrix.labels() ? matrix.labels()->m_TimePeriod : kNone;
}

bool SamePeriod(const TimePeriod& a, const TimePeriod& b) {
  return a.startYear == b.startYear && a.startSub == b.startSub && a.endYear == b.endYear &&
         a.endSub == b.endSub && a.frequency == b.frequency;
}

// Rows of a block by its first matrix.
std::int64_t BlockRows(const Matrix& first) {
  const TimePeriod& p = PeriodOf(first);
  if (p.frequency == 0) return first.rows();
  const std::int64_t rows = p.GetPointCount64();
  return rows < 0 ? 0 : rows;
}

std::string RowPoint(const TimePeriod& p, std::int64_t r) {
  if (p.frequency == 0) return FormatText("[%lld]", static_cast<long long>(r));
  if (p.frequency <= 1) return FormatText("[%lld]", static_cast<long long>(p.startYear + r));
  const std::int64_t t = p.startSub + r;
  std::int64_t year = p.startYear + t / p.frequency;
  std::int64_t sub = t % p.frequency;
  if (sub == 0) {
    sub = p.frequency;
    --year;
  }
  return FormatText("[%lld.%lld]", static_cast<long long>(year), static_cast<long long>(sub));
}

// The description of a series: its column text after the name line, lines
// joined by tabs. A quote would end the text early, so it becomes an
// apostrophe.
std::string Description(const Matrix& matrix) {
  if (!matrix.labels()) return {};
  std::string text = GetArrayStringTail(matrix.labels()->m_ColumnTexts, 0);
  for (char& c : text)
    if (c == '"') c = '\'';
  return text;
}

void WriteBlock(std::string& out, const std::vector<CVariable*>& block) {
  const Matrix& first = *block.front()->GetMatrix();
  const TimePeriod& period = PeriodOf(first);
  if (period.frequency > 1) out += "\n" + std::string(kPeriodComment) + period.Format() + "\n";
  out += "LoadData\t ";
  for (CVariable* v : block) out += v->GetName() + " ";
  if (period.frequency >= 1) {
    out += "\n{";
    for (std::size_t i = 0; i < block.size(); ++i) {
      if (i) out += ",\n";
      out += "\"" + Description(*block[i]->GetMatrix()) + "\"";
    }
    out += "}";
  }
  const std::int64_t rows = BlockRows(first);
  for (std::int64_t r = 0; r < rows; ++r) {
    out += "\r" + RowPoint(period, r);
    for (CVariable* v : block) {
      const Matrix& m = *v->GetMatrix();
      // Rows the period has beyond the matrix are written as 0.
      const double value = r < m.rows() ? m.data()[r] : 0.0;
      out += "\t " + DataNumberText(value);
    }
  }
  out += "\nEnd LoadData;\r\n";
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "+infinity" : "-infinity";
}

// A value the language's number text cannot hold (the reader would refuse
// the whole file for it): the variable is refused, naming where it is.
std::string NonFiniteRefusal(const std::string& name, const std::string& where, double value) {
  return name + " cannot be saved to a text data file: its value" + where + " is " + NonFiniteText(value) +
         ", which a text data file cannot hold (a binary data file keeps it)";
}

// The row of the first value of a series' block that is not finite, or -1.
std::int64_t FirstNonFiniteRow(const Matrix& matrix, std::int64_t rows) {
  for (std::int64_t r = 0; r < rows && r < matrix.rows(); ++r)
    if (!std::isfinite(matrix.data()[r])) return r;
  return -1;
}

// Refuses a series with a value that is not finite; true when refused.
bool RefuseNonFiniteSeries(const CVariable& variable, const TimePeriod& blockPeriod, std::int64_t rows) {
  const Matrix& matrix = *variable.GetMatrix();
  const std::int64_t r = FirstNonFiniteRow(matrix, rows);
  if (r < 0) return false;
  RefuseVariable(NonFiniteRefusal(variable.GetName(), " at " + RowPoint(blockPeriod, r), matrix.data()[r]));
  return true;
}

bool IsMatrixWithValue(const CVariable* v) {
  return v && v->m_nKind == tok::MATRIX_NAME && v->HasValue() && v->GetMatrix();
}

// The walk over the list: every variable is written or refused once. When
// cancel is given it is polled before each variable; true stops the walk.
bool WalkVariables(const std::vector<CVariable*>& variables, std::string& out, bool pollCancel) {
  IHost& host = Host();
  for (std::size_t i = 0; i < variables.size();) {
    if (pollCancel && !Process().options.fastCalculation && host.CheckCancel()) return false;
    CVariable* v = variables[i];
    if (!HasValueToSave(v)) {
      ++i;
      continue;
    }
    host.SetStatusText("saving to text file, " + v->GetName() + " ...");
    switch (v->m_nKind) {
      case tok::MATRIX_NAME: {
        const Matrix* m = v->GetMatrix();
        if (!m) {
          ++i;
          break;
        }
        if (m->cols() >= 2) {
          RefuseVariable(OneColumnRefusal(v->GetName(), m->cols()));
          ++i;
          break;
        }
        const TimePeriod& p = PeriodOf(*m);
        const std::int64_t rows = BlockRows(*m);
        std::vector<CVariable*> block;
        if (!RefuseNonFiniteSeries(*v, p, rows)) block.push_back(v);
        std::size_t j = i + 1;
        // The block keeps the members the first one's period admits, the
        // first one included even when it was refused.
        int members = 1;
        while (j < variables.size() && members < kMaxBlockSeries) {
          CVariable* next = variables[j];
          if (!IsMatrixWithValue(next)) break;
          const Matrix& nm = *next->GetMatrix();
          const bool fits = p.frequency != 0 ? SamePeriod(PeriodOf(nm), p) : nm.rows() == m->rows();
          if (!fits) break;
          ++j;
          if (nm.cols() >= 2) {
            RefuseVariable(OneColumnRefusal(next->GetName(), nm.cols()));
            continue;
          }
          ++members;
          if (!RefuseNonFiniteSeries(*next, p, rows)) block.push_back(next);
        }
        if (!block.empty()) WriteBlock(out, block);
        i = j;
        break;
      }
      case tok::SCALAR_NAME:
        if (std::isfinite(v->GetScalar()))
          out += "\n" + v->GetName() + " = " + DataNumberText(v->GetScalar()) + ";\r\n";
        else
          RefuseVariable(NonFiniteRefusal(v->GetName(), "", v->GetScalar()));
        ++i;
        break;
      case tok::C2DTABLE_NAME:
      case tok::C3DTABLE_NAME:
      case tok::C4DTABLE_NAME:
        RefuseVariable(v->GetName() + " (C2DTABLE , C3DTABLE or C4DTABLE)  can only be saved to binary file.");
        ++i;
        break;
      default:
        RefuseVariable(v->GetName() + " Found illegal variables to be saved to text file.");
        ++i;
        break;
    }
  }
  return true;
}

// The bytes of the text as a text-mode file stores them: every line feed
// becomes CR LF; a lone CR stays.
std::string TextModeBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// ------------------------------------------------------------------ reading

// A token of a statement: a view into the statement's text, which outlives
// the statement's tokens.
struct Token {
  enum Kind { kName, kNumber, kString, kPunct, kEnd } kind = kEnd;
  std::string_view text;
  std::size_t at = 0;  // offset in the statement's text
};

bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// The next token of a statement whose comments are already blanked, from
// offset i on (which it passes); false at the statement's end.
// The blanks of a statement: the ASCII white space (no byte of a UTF-8
// sequence is one).
bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool NextToken(std::string_view s, std::size_t& i, Token& token) {
  while (i < s.size() && IsBlankByte(s[i])) ++i;
  if (i >= s.size()) return false;
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t j = i + 1;
  Token::Kind kind = Token::kPunct;
  if (IsNameStart(c)) {
    kind = Token::kName;
    while (j < s.size() && IsNameChar(static_cast<unsigned char>(s[j]))) ++j;
  } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
    kind = Token::kNumber;
    while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
      std::size_t k = j + 1;
      if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
      if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
        j = k;
      }
    }
  } else if (c == '"') {
    kind = Token::kString;
    const std::size_t close = s.find('"', i + 1);
    j = close == std::string_view::npos ? s.size() : close + 1;
  }
  token = {kind, s.substr(i, j - i), i};
  i = j;
  return true;
}

// The tokens of a statement whose comments are already blanked, into
// tokens (emptied first; its storage is kept from statement to statement).
void Tokens(std::string_view s, std::vector<Token>& tokens) {
  tokens.clear();
  Token token;
  for (std::size_t i = 0; NextToken(s, i, token);) tokens.push_back(token);
}

// The tokens of a statement one at a time, a few ahead: a block of a data
// file is mostly numbers, whose list would be many times the text's size.
class TokenStream {
 public:
  explicit TokenStream(std::string_view s) : s_(s) {}
  // The token k ahead (k < 3), or null past the end.
  const Token* Peek(std::size_t k) {
    while (held_ <= k) {
      if (!NextToken(s_, at_, ahead_[held_])) return nullptr;
      ++held_;
    }
    return &ahead_[k];
  }
  void Skip(std::size_t n) {
    for (std::size_t k = n; k < held_; ++k) ahead_[k - n] = ahead_[k];
    held_ -= n;
  }
  bool IsKind(std::size_t k, Token::Kind kind) {
    const Token* t = Peek(k);
    return t && t->kind == kind;
  }
  bool IsPunct(std::size_t k, std::string_view p) {
    const Token* t = Peek(k);
    return t && t->kind == Token::kPunct && t->text == p;
  }
  bool IsWord(std::size_t k, std::string_view word) {
    const Token* t = Peek(k);
    return t && t->kind == Token::kName && EqualIgnoringCase(t->text, word);
  }

 private:
  std::string_view s_;
  std::size_t at_ = 0;
  Token ahead_[3];
  std::size_t held_ = 0;
};

struct DataStatement {
  int line = 1;
  bool block = false;
  std::string name;             // scalar assignment: the name
  double value = 0.0;           // and its number
  std::string text;             // block: its source text with the closing ';'
  std::vector<std::string> names;    // block: the keys of its series
  std::optional<TimePeriod> period;  // block: the period the writer noted
};

bool IsNumberToken(const std::vector<Token>& t, std::size_t& i) {
  if (i < t.size() && t[i].kind == Token::kPunct && (t[i].text == "-" || t[i].text == "+")) {
    if (i + 1 < t.size() && t[i + 1].kind == Token::kNumber) {
      i += 2;
      return true;
    }
    return false;
  }
  if (i < t.size() && t[i].kind == Token::kNumber) {
    ++i;
    return true;
  }
  return false;
}

bool IsPunct(const std::vector<Token>& t, std::size_t i, const char* p) {
  return i < t.size() && t[i].kind == Token::kPunct && t[i].text == p;
}

bool IsWord(const std::vector<Token>& t, std::size_t i, std::string_view word) {
  return i < t.size() && t[i].kind == Token::kName && EqualIgnoringCase(t[i].text, word);
}

// name = [+-]number. On a mismatch, bad is the index of the first token
// that does not fit (the token count when the statement ends too early).
bool ReadScalarAssignment(const std::vector<Token>& t, DataStatement& statement, std::size_t& bad) {
  if (t.empty() || t[0].kind != Token::kName) return (bad = 0), false;
  if (!IsPunct(t, 1, "=")) return (bad = 1), false;
  std::size_t i = 2;
  if (!IsNumberToken(t, i)) return (bad = 2), false;
  if (i != t.size()) return (bad = i), false;
  std::string number;
  for (std::size_t k = 2; k < t.size(); ++k) number += t[k].text;
  if (number.front() == '+') number.erase(0, 1);
  statement.name = std::string(t[0].text);
  statement.value = std::strtod(number.c_str(), nullptr);
  return true;
}

// LOADDATA names [{"text", ...}] ([mark] | number)* END LOADDATA, read as a
// stream of the statement's tokens: a block is mostly numbers, whose list
// would be many times the text's size. On a mismatch, bad is the first token
// that does not fit, or empty when the statement ends too early.
bool IsDataBlock(std::string_view clean, std::vector<std::string>& names, std::optional<Token>& bad) {
  TokenStream t(clean);
  auto mismatch = [&](std::size_t k) {
    const Token* token = t.Peek(k);
    if (token) bad = *token;
    return false;
  };
  if (!t.IsWord(0, "LOADDATA")) return mismatch(0);
  t.Skip(1);
  while (t.IsKind(0, Token::kName) && !t.IsWord(0, "END")) {
    names.push_back(VariableKey(t.Peek(0)->text));
    t.Skip(1);
  }
  if (names.empty()) return mismatch(0);
  if (t.IsPunct(0, "{")) {
    t.Skip(1);
    for (;;) {
      if (!t.IsKind(0, Token::kString)) return mismatch(0);
      t.Skip(1);
      if (t.IsPunct(0, ",")) {
        t.Skip(1);
        continue;
      }
      if (!t.IsPunct(0, "}")) return mismatch(0);
      t.Skip(1);
      break;
    }
  }
  while (t.Peek(0) && !t.IsWord(0, "END")) {
    if (t.IsPunct(0, "[")) {
      if (!t.IsKind(1, Token::kNumber)) return mismatch(1);
      if (!t.IsPunct(2, "]")) return mismatch(2);
      t.Skip(3);
    } else if (t.IsPunct(0, "-") || t.IsPunct(0, "+")) {
      if (!t.IsKind(1, Token::kNumber)) return mismatch(0);
      t.Skip(2);
    } else if (t.IsKind(0, Token::kNumber)) {
      t.Skip(1);
    } else {
      return mismatch(0);
    }
  }
  if (!t.IsWord(0, "END")) return mismatch(0);
  if (!t.IsWord(1, "LOADDATA")) return mismatch(1);
  if (t.Peek(2)) return mismatch(2);
  return true;
}

// The word at a token of a statement, as the text has it (up to 40 bytes).
std::string TokenWord(const std::string& clean, const Token& token) {
  auto ends = [](char c) {
    return std::isspace(static_cast<unsigned char>(c)) || std::string_view(";,{}[]()\"=").find(c) != std::string_view::npos;
  };
  std::size_t end = token.at + 1;
  while (end < clean.size() && end - token.at < 40 && !ends(clean[end])) ++end;
  return clean.substr(token.at, end - token.at);
}

// Why a statement is no data: "what" names the first word that does not fit
// (or that the statement ends early), line is that word's line.
void DescribeMismatch(const std::string& clean, int cleanLine, const std::vector<Token>& tokens, bool ended,
                      int& line, std::string& what) {
  DataStatement scratch;
  const bool block = IsWord(tokens, 0, "LOADDATA");
  std::optional<Token> bad;  // the first token that does not fit
  bool fits = false;
  if (block) {
    fits = IsDataBlock(clean, scratch.names, bad);
  } else {
    std::size_t index = 0;
    fits = ReadScalarAssignment(tokens, scratch, index);
    // A word without '=' after it is a statement of its own: that word is
    // what is not understood.
    if (!fits && index == 1) index = 0;
    if (index < tokens.size()) bad = tokens[index];
  }
  const Token& at = bad ? *bad : tokens.back();
  line = cleanLine + static_cast<int>(std::count(clean.begin(), clean.begin() + at.at, '\n'));
  if (!fits && bad) {
    what = "\"" + TokenWord(clean, *bad) + "\" is not understood";
  } else if (!fits && block) {
    what = "the LoadData block ends before its End LoadData";
  } else if (!fits) {
    what = "the assignment has no number";
  } else {
    what = "the statement has no ';' at its end";
  }
}

// Splits the text into statements and checks that each is data. Returns
// false with the line and a description of the first word that is not.
bool SplitDataStatements(const std::string& text, std::vector<DataStatement>& statements, int& badLine,
                         std::string& badWhat) {
  // The statement as written (raw) and with its comments blanked (clean),
  // of the same length. Until a comment is met the two are the same, and
  // clean is not made: a data block without comments (most of a file) is
  // copied once, not twice.
  std::string clean;
  bool blanked = false;
  std::vector<Token> tokens;
  std::string raw;
  auto blankFromHere = [&] {
    if (!blanked) clean.assign(raw);
    blanked = true;
  };
  int line = 1;
  int statementLine = 0;
  int cleanLine = 1;  // the line at which clean begins
  std::optional<TimePeriod> pendingPeriod;
  auto finish = [&](bool ended) {
    const std::string& checked = blanked ? clean : raw;
    auto reset = [&] {
      clean.clear();
      raw.clear();
      blanked = false;
      statementLine = 0;
    };
    DataStatement statement;
    statement.line = statementLine;
    // A block (most of a data file) is checked as a stream of tokens; the
    // list of them is made for every other statement.
    std::optional<Token> bad;
    if (ended && IsDataBlock(checked, statement.names, bad)) {
      statement.block = true;
      statement.text = std::move(raw);
      statement.text += ';';
      statement.period = pendingPeriod;
      pendingPeriod.reset();
      statements.push_back(std::move(statement));
      reset();
      return true;
    }
    statement.names.clear();
    Tokens(checked, tokens);
    if (tokens.empty()) {
      reset();
      return true;
    }
    std::size_t index = 0;
    if (ended && ReadScalarAssignment(tokens, statement, index)) {
      statements.push_back(std::move(statement));
    } else {
      DescribeMismatch(checked, cleanLine, tokens, ended, badLine, badWhat);
      return false;
    }
    reset();
    return true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (raw.empty()) cleanLine = line;
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      const std::size_t end = std::min(text.find('\n', i), text.size());
      if (auto period = ParsePeriodComment(std::string_view(text).substr(i, end - i))) pendingPeriod = period;
      blankFromHere();
      raw.append(text, i, end - i);
      clean.append(end - i, ' ');
      i = end - 1;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t close = text.find("*/", i + 2);
      const std::size_t end = close == std::string::npos ? text.size() : close + 2;
      blankFromHere();
      for (std::size_t k = i; k < end; ++k) {
        raw += text[k];
        clean += text[k] == '\n' ? '\n' : ' ';
        if (text[k] == '\n') ++line;
      }
      i = end - 1;
      continue;
    }
    if (c == '"') {
      const std::size_t close = text.find('"', i + 1);
      const std::size_t end = close == std::string::npos ? text.size() : close + 1;
      if (statementLine == 0) statementLine = line;
      for (std::size_t k = i; k < end; ++k) {
        raw += text[k];
        if (blanked) clean += text[k];
        if (text[k] == '\n') ++line;
      }
      i = end - 1;
      continue;
    }
    if (c == ';') {
      if (statementLine == 0) statementLine = line;
      if (!finish(true)) return false;
      continue;
    }
    if (c == '\n') {
      ++line;
      raw += c;
      if (blanked) clean += c;
      continue;
    }
    // A run up to the next byte that needs a look of its own goes over whole.
    std::size_t end = i + 1;
    while (end < text.size() && text[end] != '/' && text[end] != '"' && text[end] != ';' && text[end] != '\n') ++end;
    if (statementLine == 0) {
      for (std::size_t k = i; k < end; ++k)
        if (!std::isspace(static_cast<unsigned char>(text[k]))) {
          statementLine = line;
          break;
        }
    }
    raw.append(text, i, end - i);
    if (blanked) clean.append(text, i, end - i);
    i = end - 1;
  }
  return finish(false);
}

// Reads a run of LoadData blocks, no two of which fill the same series,
// with the language's parser in an environment of its own that nothing else
// shares, and takes their series out of it.
bool ReadBlocks(const std::string& path, const std::vector<DataStatement*>& blocks,
                std::vector<LoadedSeries>& out, int& compileErrors) {
  // Blank lines keep each block at its line in error lines.
  std::string text;
  int line = 1;
  std::map<std::string, TimePeriod> periods;
  for (DataStatement* block : blocks) {
    const int blockLines = 1 + static_cast<int>(std::count(block->text.begin(), block->text.end(), '\n'));
    if (text.empty()) {
      // The first block's text is taken over (it is read once), not copied.
      text = std::move(block->text);
      if (line < block->line) text.insert(0, static_cast<std::size_t>(block->line - line), '\n');
      line = std::max(line, block->line);
    } else {
      for (; line < block->line; ++line) text += '\n';
      text += block->text;
    }
    text += '\n';
    line += blockLines;
    if (block->period)
      for (const std::string& name : block->names) periods[name] = *block->period;
  }
  CEnvironment* outer = CurrentEnvironment();
  const HostHandle messages = outer ? outer->m_hMessageWindow : 0;
  // The environment takes the text over rather than a copy of it.
  std::unique_ptr<CEnvironment> env = CEnvironment::CEnvironmentSilent(nullptr, std::string_view(), messages, 0);
  env->m_strProgramText = std::move(text);
  env->m_bSilent = 0;
  env->m_bCollectLoaded = 1;
  env->m_strCurrentFile = path;
  const bool compiled = CompileProgram(*env);
  compileErrors += env->m_nCompileErrors;
  if (!compiled) return false;
  std::vector<std::string> said;
  TakeBlockSeries(*env, periods, path, out, said);
  for (const std::string& line : said) WriteOutputBarLine(line);
  return true;
}

}  // namespace

std::string DataNumberText(double value) {
  const std::string fixed = FormatText("%f", value);
  if (!std::isfinite(value) || std::strtod(fixed.c_str(), nullptr) == value) return fixed;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string TextDataFileText(const std::vector<CVariable*>& variables) {
  std::string out;
  WalkVariables(variables, out, false);
  return TextModeBytes(out);
}

int SaveTextDataFile(const std::string& path, const std::vector<CVariable*>& variables, int append) {
  IHost& host = Host();
  const std::string title = GetPathFileTitle(path);
  AtomicFileWriter writer(path);
  if (!writer.Open() || (append && !writer.CopyExistingTarget())) {
    host.SetStatusText("");
    ReportDataFileWriteFailure(writer.Error());
    return 0;
  }
  host.SetStatusText("Saving to text file " + title +
                     (append ? ". Option: append to old file if it exists ..."
                             : ". Option: delete old file if it exists ..."));
  std::string text;
  bool walked = false;
  try {
    walked = WalkVariables(variables, text, true);
  } catch (...) {
    host.SetStatusText("");
    throw;
  }
  host.SetStatusText("");
  if (!walked) return 0;  // cancelled: the old file stays
  if (!writer.WriteText(TextModeBytes(text)) || !writer.Commit()) {
    ReportDataFileWriteFailure(writer.Error());
    return 0;
  }
  return 1;
}

namespace {

// Reads the statements of the text (UTF-8 with plain line ends).
int ReadPlainDataText(CSymbolHouse& house, const std::string& path, const std::string& text, SameNameFlags& flags,
                      HostHandle treeItem);

// Inserts what the statements of a file loaded; 1 when all went in.
int InsertLoaded(CSymbolHouse& house, const std::string& path, std::vector<LoadedSeries>& loaded,
                 SameNameFlags& flags, HostHandle treeItem);

// Reads the text in one walk when the walk takes it; -1 when it leaves the
// text to the checked compile.
int ReadWalkedDataText(CSymbolHouse& house, const std::string& path, std::string_view utf8, SameNameFlags& flags,
                       HostHandle treeItem);

// Text that is not UTF-8 (the Chinese code page), as UTF-8 with plain line
// ends.
std::string ConvertedDataText(std::string_view bytes) {
  std::string text = Gb18030ToUtf8(bytes);
  NormalizeLineEndsInPlace(text);
  return text;
}

bool HasByteOrderMark(std::string_view utf8) { return utf8.substr(0, 3) == "\xEF\xBB\xBF"; }

// The bytes read from the file, which the reader owns: UTF-8 (most files)
// has its line ends made plain where it lies, other text is converted first.
int ReadOwnedDataText(CSymbolHouse& house, const std::string& path, std::string& bytes, SameNameFlags& flags,
                      HostHandle treeItem) {
  const std::string_view utf8 = std::string_view(bytes).substr(HasByteOrderMark(bytes) ? 3 : 0);
  if (const int walked = ReadWalkedDataText(house, path, utf8, flags, treeItem); walked >= 0) return walked;
  if (!IsValidUtf8(bytes)) return ReadPlainDataText(house, path, ConvertedDataText(bytes), flags, treeItem);
  NormalizeLineEndsInPlace(bytes, HasByteOrderMark(bytes) ? 3 : 0);
  return ReadPlainDataText(house, path, bytes, flags, treeItem);
}

}  // namespace

int ReadTextDataText(CSymbolHouse& house, const std::string& path, std::string_view bytes, SameNameFlags& flags,
                     HostHandle treeItem) {
  const std::string_view utf8 = bytes.substr(HasByteOrderMark(bytes) ? 3 : 0);
  if (const int walked = ReadWalkedDataText(house, path, utf8, flags, treeItem); walked >= 0) return walked;
  return ReadTextDataTextByCompile(house, path, bytes, flags, treeItem);
}

int ReadTextDataTextByCompile(CSymbolHouse& house, const std::string& path, std::string_view bytes,
                              SameNameFlags& flags, HostHandle treeItem) {
  // UTF-8 (most files) has its line ends made plain straight from the
  // bytes read; other text is converted first.
  if (!IsValidUtf8(bytes)) return ReadPlainDataText(house, path, ConvertedDataText(bytes), flags, treeItem);
  if (HasByteOrderMark(bytes)) bytes.remove_prefix(3);
  return ReadPlainDataText(house, path, NormalizeLineEnds(bytes), flags, treeItem);
}

namespace {

int ReadPlainDataText(CSymbolHouse& house, const std::string& path, const std::string& text, SameNameFlags& flags,
                      HostHandle treeItem) {
  std::vector<DataStatement> statements;
  int badLine = 0;
  std::string badWhat;
  if (!SplitDataStatements(text, statements, badLine, badWhat)) {
    RaiseError("%s (Line=%d): %s; a data file holds only number assignments and LoadData blocks, so nothing of it "
               "was loaded",
               GetPathFileTitle(path).c_str(), badLine, badWhat.c_str());
    return 0;
  }
  house.AddAttributeColumn(LoadResourceString(kNoteTitle));
  // Runs of blocks are read together; a block that fills a series again
  // starts a new run, so each is entered in its turn.
  std::vector<LoadedSeries> loaded;
  int compileErrors = 0;
  std::vector<DataStatement*> run;
  std::set<std::string> runNames;
  auto readRun = [&] {
    if (run.empty()) return true;
    const bool ok = ReadBlocks(path, run, loaded, compileErrors);
    run.clear();
    runNames.clear();
    return ok;
  };
  for (DataStatement& statement : statements) {
    if (!statement.block) {
      if (!readRun()) break;
      LoadedSeries scalar;
      scalar.name = statement.name;
      scalar.scalar = true;
      scalar.value = statement.value;
      loaded.push_back(std::move(scalar));
      continue;
    }
    bool repeats = false;
    for (const std::string& name : statement.names) repeats = repeats || runNames.count(name) > 0;
    if (repeats && !readRun()) break;
    run.push_back(&statement);
    runNames.insert(statement.names.begin(), statement.names.end());
  }
  if (compileErrors > 0 || !readRun()) {
    Host().ShowRunSummary(compileErrors, 0, 0);
    return 0;
  }
  return InsertLoaded(house, path, loaded, flags, treeItem);
}

int ReadWalkedDataText(CSymbolHouse& house, const std::string& path, std::string_view utf8, SameNameFlags& flags,
                       HostHandle treeItem) {
  std::vector<LoadedSeries> loaded;
  int compileErrors = 0;
  const TextDataWalk walked = WalkTextData(utf8, path, loaded, compileErrors);
  if (walked == TextDataWalk::kNotTaken) return -1;
  house.AddAttributeColumn(LoadResourceString(kNoteTitle));
  if (walked == TextDataWalk::kFailed) {
    Host().ShowRunSummary(compileErrors, 0, 0);
    return 0;
  }
  return InsertLoaded(house, path, loaded, flags, treeItem);
}

int InsertLoaded(CSymbolHouse& house, const std::string& path, std::vector<LoadedSeries>& loaded,
                 SameNameFlags& flags, HostHandle treeItem) {
  if (loaded.empty())
    WriteOutputBarLine(FormatText("\r\n\t%s defines no variable: nothing was loaded from it",
                                  GetPathFileTitle(path).c_str()));
  DataSource source;
  source.m_strFileName = path;
  for (LoadedSeries& series : loaded) {
    int go = 1;
    if (series.scalar) {
      void* none = nullptr;
      CVariable* holder = nullptr;
      go = InsertVariables(house, source, treeItem, flags, series.name, none, tok::SCALAR_NAME, &holder);
      if (holder) holder->SetScalar(series.value);
    } else {
      void* value = series.matrix.release();
      go = InsertVariables(house, source, treeItem, flags, series.name, value, tok::MATRIX_NAME);
    }
    if (!go) return 0;
  }
  return 1;
}

}  // namespace

int LoadTextDataFile(CSymbolHouse& house, const std::string& path, SameNameFlags& flags) {
  IHost& host = Host();
  house.m_strFilePath = path;
  std::string bytes;
  // A stream that was never opened tests as good: the open itself is asked.
  std::ifstream in;
  if (IsRegularFile(path)) in.open(path, std::ios::binary);
  if (!in.is_open() || !in) {
    try {
      RaiseError("Failed in opening file \"%s\"(File not exists.)", path.c_str());
    } catch (const CalcError&) {
    }
    return 0;
  }
  // Read block by block, each looked at before it is kept: a text data file
  // holds no NUL byte, so binary content (or a sparse file's holes) is
  // refused at its first block instead of being parsed whole.
  constexpr std::size_t kBlock = 1 << 20;
  // Room for the whole file (and the probe of the last block) is taken at
  // once, so the text is not moved to larger storage as it grows; when the
  // size cannot be had, the text grows as it is read.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in) {
    in.clear();
    in.seekg(0, std::ios::beg);
  }
  if (size > 0) {
    try {
      bytes.reserve(static_cast<std::size_t>(size) + kBlock);
    } catch (const std::exception&) {
    }
  }
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kBlock);
    in.read(bytes.data() + had, static_cast<std::streamsize>(kBlock));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    bytes.resize(had + got);
    if (const void* nul = std::memchr(bytes.data() + had, '\0', got)) {
      const auto at = static_cast<long long>(static_cast<const char*>(nul) - bytes.data());
      try {
        RaiseError("%s is not a text data file: it holds a NUL byte at byte %lld, so nothing of it was loaded",
                   GetPathFileTitle(path).c_str(), at);
      } catch (const CalcError&) {
      }
      return 0;
    }
    if (got < kBlock) break;
  }
  if (in.bad()) {
    try {
      RaiseError("Failed in opening file \"%s\"(File not exists.)", path.c_str());
    } catch (const CalcError&) {
    }
    return 0;
  }
  const bool openedProgress = !host.IsProgressDialogOpen();
  if (openedProgress) host.ShowProgressDialog();
  int result = 0;
  try {
    HostHandle tree = 0;
    CEnvironment* env = CurrentEnvironment();
    if (house.m_pParent == nullptr || (env && env->m_bCollectLoaded)) {
      host.GetOrOpenPane(kPaneProjectTree);
      tree = host.TreeInsertFileItem(path, kTreeDataFile);
    }
    result = ReadOwnedDataText(house, path, bytes, flags, tree);
  } catch (const CalcError&) {
    result = 0;
  }
  if (openedProgress) host.CloseProgressDialog();
  host.SetStatusText("");
  return result;
}

