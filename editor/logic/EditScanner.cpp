/*
 * Splits program text into numbers, names, key words, strings and comments, once for a whole text
 * and once for a single line. The whole-text scan walks the text as a state machine and returns
 * tokens, marks for blocks and bookmarks, the definitions found and the first written form of each
 * program name. The line scan returns coloured spans plus the state the next line must start in,
 * so lines have to be scanned in order. Both share the same lexeme helpers and word lists, and a
 * change to one scan's rules usually needs the same change in the other.
 */
#include "editor/logic/EditScanner.h"

#include <unordered_map>

#include "lang/KeyWords.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// ---------------------------------------------------------------- characters

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Characters beyond ASCII belong to names, as the language's scanner reads
// them; an embedded object, an unreadable byte and a line or paragraph
// separator stand alone.
bool IsWide(char16_t c) {
  return c >= 0x80 && c != 0xFFFC && c != 0xFFFD && c != 0x2028 && c != 0x2029;
}
// A digit or "$" can continue a name but not start one, so "x1$" is one word while "1x" is the
// number 1 followed by the name x.
bool IsNameStart(char16_t c) { return IsLetter(c) || IsWide(c); }
bool IsNameChar(char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'$' || IsWide(c); }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
// Leaves out the line feed, so the blanks inside a bracketed word cannot carry it over to the next
// line.
bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; }
bool IsTrailingSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Joins surrogate pairs before encoding and writes U+FFFD for a lone surrogate. For example D83D
// DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as the four bytes F0 9F 98 80.
std::string Utf8Of(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Changes ASCII letters only. The bytes of longer UTF-8 sequences are all 0x80 or above, so they
// pass unchanged, and names that differ in the case of an accented letter stay different keys.
std::string UpperUtf8Of(std::u16string_view text) {
  std::string out = Utf8Of(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Decodes UTF-8; each byte of a malformed sequence becomes U+FFFD.
std::u16string Utf16Of(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out += static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t c = 0;
    // The allowed range of the second byte, narrowed below for four lead bytes: E0 and F0 would
    // otherwise admit overlong forms, ED would admit surrogates, and F4 would admit values above
    // U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      c = b0 & 0x0F;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      c = b0 & 0x07;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    }
    // A length of 0 marks a byte that cannot lead a sequence, such as a stray 0x80 or 0xC0. The
    // size test must come before the loop, which reads the following bytes without checking.
    bool ok = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) ok = false;
      c = (c << 6) | (b & 0x3F);
    }
    if (!ok) {
      out += char16_t{0xFFFD};
      // Moves on by one byte, not by the expected length, so a valid character after a broken
      // sequence survives: E2 28 gives U+FFFD and then "(".
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      // Splits into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
      // whose lower ten bits 0x200 give DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += length;
  }
  return out;
}

// ---------------------------------------------------------------- key words

// The scanner's own lists: '6' opens a block, '7' is END, '8' a key word,
// '9' a built-in function name.
const char* const kBlockWords[] = {"SUB", "GROUP", "MODEL"};
// Entries must be upper case ASCII of at most 32 characters, because FindListedWord compares an
// upper-case copy of that size. END is absent here since it is added with a class of its own.
const char* const kKeywords[] = {
    "AND", "AR", "AR1", "AR1CORC", "AR1CORC2", "AR1HILU", "AR1TO", "AXISNAME", "CASE", "CBC_AXIS_BOOK",
    "CBC_AXIS_COL", "CBC_AXIS_ROW", "CBC_AXIS_SHEET", "CBC_AXIS_W", "CBC_AXIS_X", "CBC_AXIS_Y",
    "CBC_AXIS_Z", "CBC_DATA_MODEL", "CBC_DATA_PROJECT", "CBC_DATA_RESULT", "CBC_FALSE",
    "CBC_FILE_APPEND", "CBC_FILE_NEW", "CBC_FIRST_COL", "CBC_FIRST_ROW", "CBC_FIRST_SHEET", "CBC_NO",
    "CBC_TRANSPOSE_NOT", "CBC_TRANSPOSE_YES", "CBC_TRUE", "CBC_YES", "CBR_B", "CBR_CORR", "CBR_COVA",
    "CBR_DW", "CBR_E", "CBR_ESS", "CBR_E_AR1", "CBR_K", "CBR_N", "CBR_R2", "CBR_R2A", "CBR_RHO",
    "CBR_RSS", "CBR_S2", "CBR_TSS", "CBR_T_OF_RHO", "CBR_V", "CBR_X", "CBR_Y", "CBR_YESTI",
    "CBR_YESTI_AR1", "CBR_YX", "CBR_YY", "CBR_YY_AR1", "CBR_Z", "CBS_AUTO_CONST", "CBS_FINAL",
    "CBS_FORECAST", "CBS_PARTIAL", "CBS_SHOW_DETAIL", "CBS_SHOW_SUMMARY", "CBS_TOTAL",
    "CBS_USE_ACTUAL_X", "CBS_USE_ACTUAL_Y", "CBS_WHEN_LACK_X_ERROR", "CBS_WHEN_LACK_X_USE_LAST",
    "CBS_WHEN_LACK_X_USE_ZERO", "COLITEMNAME", "CONST", "COPY", "DELT", "DELTFREQ", "DERIV", "DIAG",
    "DOT", "DOTFREQ", "DUMMY", "ELAST", "ELSE", "ELSEIF", "EXIT", "FOR", "FORECAST", "FORMAT", "GLS",
    "GRADIENT", "GRAPH", "GRATE", "GROUPBOOK", "GROUPCOL", "GROUPROW", "GROUPSHEET", "HEAD", "HESSIAN",
    "HIDE", "IDENT", "IF", "INSERT", "INST", "ISFILEEXIST", "ITEMNAME", "LEGEND", "LEN", "LET",
    "LOADDATA", "LOADMODEL", "LOOP", "LSQ", "MA", "MA1TO", "MAKE", "MATRIX", "MAXIMIZE", "ML", "MOVE",
    "NEXT", "OF", "OFF", "OLS", "ON", "ONEBYONE", "OPTION", "OR", "PARAM", "PDL", "PRINT", "REMOVE",
    "REPORT", "RESET", "RETURN", "ROWITEMNAME", "RUN", "SAR", "SAVEDATA", "SCALAR", "SELECT", "SERIES",
    "SET", "SIZE", "SMA", "STEP", "STOP", "STR", "STRING", "SUM", "SUMCOL", "SUMROW", "TABLE2D",
    "TABLE3D", "TABLE4D", "THEN", "TIME", "TITLE", "TO", "TREND", "TSLS", "UNIT", "VAL", "VECTOR",
    "WEIGHT", "WHILE", "XTITLE", "YTITLE", "ZERO", "ZEROIFLAG"};
const char* const kFunctionNames[] = {
    "ABS", "ACOS", "ASIN", "ATAN", "COS", "DATE", "DAY", "DBETA", "DCAUCHY", "DCHISQUARE",
    "DDOUBLEEXPONENTIAL", "DEXPONENTIAL", "DFCHISQUARE", "DFDISTRIBUTION", "DFFDISTRIBUTION",
    "DFLOGNORMAL", "DFNORMAL", "DFSTUDENT", "DGAMMA", "DGUMBEL", "DLOGISTIC", "DLOGNORMAL",
    "DLOGNORMALGENERAL", "DLOGOFNORMAL", "DLOGOFNORMALGENERAL", "DNORMAL", "DNORMALGENERAL", "DPARETO",
    "DSTUDENT", "DUNIFORM", "DWEIBULL", "EXP", "EXP10", "HOUR", "INT", "LOG", "LOG10", "MAX", "MIN",
    "MINUTE", "MONTH", "NOW", "POW", "RND", "SECOND", "SIN", "SQR", "SQRT", "SRND", "TAN", "WEEK",
    "YEAR"};

// Both scans colour all listed words as key words. Just the block and end classes have a further
// effect, on the block tracking in Keyword.
enum WordClass : char { kNotListed = 0, kBlockWord = '6', kEndWord = '7', kKeyWord = '8', kFunctionWord = '9' };

struct ListedWord {
  WordClass wordClass = kNotListed;
  std::string spelling;  // as the key-word house stores it; empty when it holds none
};

// Built on the first call and constant afterwards, so the pointers FindListedWord returns stay
// valid. The spellings are copied at that moment; an entry added to the key-word house later does
// not show up here.
const std::unordered_map<std::string, ListedWord>& ListedWords() {
  static const std::unordered_map<std::string, ListedWord> words = [] {
    std::unordered_map<std::string, ListedWord> map;
    auto add = [&map](const char* word, WordClass wordClass) {
      ListedWord& entry = map[word];
      entry.wordClass = wordClass;
      if (CVariable* stored = FindKeyWordEntry(word)) entry.spelling = stored->GetName();
    };
    for (const char* w : kBlockWords) add(w, kBlockWord);
    add("END", kEndWord);
    for (const char* w : kKeywords) add(w, kKeyWord);
    for (const char* w : kFunctionNames) add(w, kFunctionWord);
    return map;
  }();
  return words;
}

// The listed word of an ASCII word, or null.
const ListedWord* FindListedWord(std::u16string_view word) {
  // Longer words cannot be in the lists, and the limit also keeps the copy within the buffer.
  if (word.size() > 32) return nullptr;
  char upper[33];
  for (std::size_t i = 0; i < word.size(); ++i) {
    char16_t c = word[i];
    if (c >= 0x80) return nullptr;
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    upper[i] = static_cast<char>(c);
  }
  const auto& words = ListedWords();
  auto it = words.find(std::string(upper, word.size()));
  return it == words.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- lexeme shapes

// End (exclusive) of a word starting at i, or -1.
std::ptrdiff_t WordEnd(std::u16string_view t, std::size_t i) {
  if (i >= t.size() || !IsNameStart(t[i])) return -1;
  std::size_t q = i + 1;
  while (q < t.size() && IsNameChar(t[q])) ++q;
  return static_cast<std::ptrdiff_t>(q);
}

// End of a bracketed word "[ word ]" starting at i, or -1.
std::ptrdiff_t BracketEnd(std::u16string_view t, std::size_t i) {
  // Exactly one word may stand between the brackets: "[ gdp ]" returns 7, while "[a b]" and "[]"
  // return -1.
  if (i >= t.size() || t[i] != u'[') return -1;
  std::size_t q = i + 1;
  while (q < t.size() && IsWhite(t[q])) ++q;
  const std::ptrdiff_t w = WordEnd(t, q);
  if (w < 0) return -1;
  q = static_cast<std::size_t>(w);
  while (q < t.size() && IsWhite(t[q])) ++q;
  if (q >= t.size() || t[q] != u']') return -1;
  return static_cast<std::ptrdiff_t>(q + 1);
}

// End of a NAME starting at i, or -1: a word or bracketed word followed by
// separators (full stop, double quote) each with a word or bracketed word;
// a bracketed word alone is no NAME.
std::ptrdiff_t NameEnd(std::u16string_view t, std::size_t i) {
  // A separator counts only when a word follows it, so "a." ends after the a. "[x].y" is a name
  // but "[x]" is not. Since the double quote is a separator too, a quote directly after a word
  // does not open a string: PRINT"abc" reads as the name PRINT"abc and a remaining quote.
  bool bracket = false;
  std::ptrdiff_t q = WordEnd(t, i);
  if (q < 0) {
    q = BracketEnd(t, i);
    if (q < 0) return -1;
    bracket = true;
  }
  int parts = 0;
  while (static_cast<std::size_t>(q) < t.size() && (t[static_cast<std::size_t>(q)] == u'.' || t[static_cast<std::size_t>(q)] == u'"')) {
    const std::size_t after = static_cast<std::size_t>(q) + 1;
    std::ptrdiff_t r = WordEnd(t, after);
    if (r < 0) r = BracketEnd(t, after);
    if (r < 0) break;
    q = r;
    ++parts;
  }
  if (bracket && parts == 0) return -1;
  return q;
}

// End of a NUMBER starting at i, or -1.
std::ptrdiff_t NumberEnd(std::u16string_view t, std::size_t i) {
  // Accepts "12", "1." and ".5", with no leading sign. The exponent is taken only when a digit
  // follows: "1e+5" is one number of 4 characters, while "1.5e" stops after 3 and leaves the e to
  // be read as a name.
  const std::size_t n = t.size();
  std::size_t q = i;
  if (q < n && IsDigit(t[q])) {
    while (q < n && IsDigit(t[q])) ++q;
    if (q < n && t[q] == u'.') {
      ++q;
      while (q < n && IsDigit(t[q])) ++q;
    }
  } else if (q + 1 < n && t[q] == u'.' && IsDigit(t[q + 1])) {
    q += 1;
    while (q < n && IsDigit(t[q])) ++q;
  } else {
    return -1;
  }
  if (q < n && (t[q] == u'E' || t[q] == u'e')) {
    std::size_t r = q + 1;
    if (r < n && (t[r] == u'+' || t[r] == u'-')) ++r;
    if (r < n && IsDigit(t[r])) {
      while (r < n && IsDigit(t[r])) ++r;
      q = r;
    }
  }
  return static_cast<std::ptrdiff_t>(q);
}

// Gives the text's size when no line feed follows, which callers use to recognise the last line.
std::size_t LineEnd(std::u16string_view t, std::size_t i) {
  const std::size_t k = t.find(u'\n', i);
  return k == std::u16string_view::npos ? t.size() : k;
}

// ---------------------------------------------------------------- the whole-text scan

class WholeTextScan {
 public:
  // Keeps a view of the text and a reference to the context, so both must outlive the scan.
  WholeTextScan(std::u16string_view text, const EditScanContext& context) : t_(text), context_(context) {}

  // Runs one step per turn according to commentState_. Each step must move i_ forward or stop the
  // scan, otherwise the loop would not end. The result is moved out, so an object serves one run.
  EditScanResult Run() {
    while (i_ < t_.size()) {
      bool stop = false;
      switch (commentState_) {
        case 0: stop = !Initial(); break;
        case 1: BlockComment(); break;
        case 2: RestOfLine(kEditLineComment, false); break;
        case 3: RestOfLine(kEditBookmarkComment, true); break;
        default: DefinitionLine(); break;
      }
      if (stop) {
        // An aborted scan returns what it has so far, without the closing end record.
        result_.aborted = true;
        return std::move(result_);
      }
    }
    // Closes a comment still open at the end of the text. A marker with nothing behind it gets its
    // record here: in "x //" the marker starts at 2 and pos_ is 4, so the record covers 2 to 3. An
    // unclosed block comment is recorded under the line where it began.
    const int lastPosition = pos_ - 1;
    switch (commentState_) {
      case 1: Record(blockLine_, blockStart_, lastPosition, kEditBlockComment); break;
      case 2: Record(line_, lastStart_, lastPosition, kEditLineComment); break;
      case 3: Record(line_, lastStart_, lastPosition, kEditBookmarkComment); break;
      default: break;
    }
    Record(line_, -1, lastPosition, kEditEnd);
    return std::move(result_);
  }

 private:
  // The location bookkeeping: the lexeme [from, to) starts at the current
  // position, which moves past it.
  void Advance(std::size_t from, std::size_t to) {
    // Positions skip carriage returns, while i_ counts every character: in "a\r\nb" the b has
    // index 3 but position 2. Any new code that moves i_ must keep this difference.
    lastStart_ = pos_;
    for (std::size_t k = from; k < to; ++k) {
      const char16_t c = t_[k];
      if (c == u'\n') {
        ++line_;
        ++pos_;
      } else if (c != u'\r') {
        ++pos_;
      }
    }
    i_ = to;
  }
  // The same, keeping the run start where it was (comment runs).
  void AdvanceKeepingRun(std::size_t from, std::size_t to) {
    // Lets a later record reach back to the comment marker although the text is consumed in
    // several steps.
    const int run = lastStart_;
    Advance(from, to);
    lastStart_ = run;
  }
  // The line feed ends the comment and returns the scan to code. It leaves lastStart_ alone.
  void LineFeedInComment() {
    ++pos_;
    ++line_;
    ++i_;
    commentState_ = 0;
  }

  // Most callers pass the position of the last character as the end. Comment runs recorded by
  // RestOfLine and DefinitionLine pass pos_, one further, and ScanEditLine copies that extra
  // character in its spans.
  void Record(int line, int start, int end, int kind, std::string text = std::string()) {
    result_.tokens.emplace_back(line, start, end, kind, std::move(text));
  }
  void Mark(int line, int start, int end, int kind, std::string text) {
    result_.marks.emplace_back(line, start, end, kind, std::move(text));
  }

  // The written form that later occurrences of a program name take: the
  // first one met, keyed by the upper-case name.
  const std::string& NameForm(std::u16string_view written) {
    // If "Gdp" is met first, a later "GDP" finds the same key and also gets "Gdp".
    auto [it, inserted] = result_.nameForms.try_emplace(UpperUtf8Of(written));
    if (inserted || it->second.empty()) it->second = Utf8Of(written);
    return it->second;
  }

  // Returns false when the scan is to stop.
  bool Initial() {
    const std::size_t i = i_;
    const char16_t c = t_[i];
    const std::size_t n = t_.size();
    if (IsBlank(c)) {
      std::size_t j = i;
      while (j < n && IsBlank(t_[j])) ++j;
      Advance(i, j);
      return true;
    }
    if (c == u'\r') {
      ++i_;
      return true;
    }
    // A "#" in the first column hides the whole line, without any record. This needs a line feed
    // after it; on the last line the "#" becomes an ordinary character and the rest is scanned as
    // code.
    if (c == u'#' && (i == 0 || t_[i - 1] == u'\n')) {
      const std::size_t k = LineEnd(t_, i);
      if (k < n) {
        Advance(i, k);
        return true;
      }
    }
    if (c == u'\n') {
      // Abort is polled at line feeds in code, not at those that end a line comment or lie inside
      // a block comment or string.
      if (context_.abort && context_.abort()) return false;
      Advance(i, i + 1);
      return true;
    }
    const int start = pos_;
    if (const std::ptrdiff_t e = NumberEnd(t_, i); e >= 0) {
      Advance(i, static_cast<std::size_t>(e));
      Record(line_, start, pos_ - 1, kEditNumber);
      return true;
    }
    if (const std::ptrdiff_t e = NameEnd(t_, i); e >= 0) {
      const std::u16string_view lexeme = t_.substr(i, static_cast<std::size_t>(e) - i);
      // Only a plain single word can be a key word. "FOR" is looked up, while "FOR.x" is a name
      // because its first word ends before the whole lexeme does.
      const ListedWord* listed = WordEnd(t_, i) == e ? FindListedWord(lexeme) : nullptr;
      // Must come before Keyword and Name, which take the lexeme's end from pos_.
      Advance(i, static_cast<std::size_t>(e));
      if (listed) {
        Keyword(lexeme, *listed, start);
      } else {
        Name(lexeme, start);
      }
      return true;
    }
    if (c == u'"') {
      // A string may run over several lines. It is recorded under the line of its closing quote,
      // as Advance has already counted the line feeds. A quote with no partner falls through and
      // is recorded as a single character.
      if (const std::size_t k = ClosingQuote(i + 1); k < n) {
        Advance(i, k + 1);
        Record(line_, start, pos_ - 1, kEditString);
        return true;
      }
    }
    const char16_t next = i + 1 < n ? t_[i + 1] : 0;
    if (c == u'/' && next == u'*') {
      Advance(i, i + 2);
      // Saved because Advance overwrites lastStart_ at each piece of the comment, while the final
      // record needs the place where it opened.
      blockStart_ = start;
      blockLine_ = line_;
      commentState_ = 1;
      return true;
    }
    if (c == u'/' && next == u'/') {
      Advance(i, i + 2);
      commentState_ = 2;
      return true;
    }
    if ((c == u'!' && next == u'/') || (c == u'/' && next == u'!')) {
      Advance(i, i + 2);
      Record(line_, start, pos_, kEditLineComment);
      commentState_ = c == u'!' ? 5 : 6;
      return true;
    }
    if (c == u'!' && next == u'!') {
      Advance(i, i + 2);
      commentState_ = 3;
      return true;
    }
    Advance(i, i + 1);
    Record(line_, start, start, kEditOther, Utf8Of(t_.substr(i, 1)));
    return true;
  }

  // The index of the double quote closing a string opened before `from`, or
  // the text's size when there is none.
  std::size_t ClosingQuote(std::size_t from) {
    if (from >= noQuoteFrom_) return t_.size();
    const std::size_t k = t_.find(u'"', from);
    if (k == std::u16string_view::npos) {
      noQuoteFrom_ = from;
      return t_.size();
    }
    return k;
  }

  // The token carries a text only when the written word differs from the stored spelling, so an
  // empty text means there is nothing to replace.
  void Keyword(std::u16string_view lexeme, const ListedWord& listed, int start) {
    std::string text;
    if (!listed.spelling.empty()) {
      std::string written = Utf8Of(lexeme);
      if (written != listed.spelling) text = listed.spelling;
    }
    Record(line_, start, pos_ - 1, kEditKeyword, std::move(text));
    // Block tracking for "SUB calc ... END SUB": the first SUB takes the state from 3 to 0, the
    // name calc to 1, END to 2, and the second SUB marks the block's end and returns to 3. A block
    // word met in state 0 or 1 changes nothing.
    if (listed.wordClass == kBlockWord) {
      if (definitionState_ == 3) {
        definitionState_ = 0;
      } else if (definitionState_ == 2) {
        Mark(line_, start, pos_ - 1, kMarkBlockEnd, Utf8Of(lexeme));
        definitionState_ = 3;
      }
    } else if (listed.wordClass == kEndWord) {
      definitionState_ = 2;
    }
  }

  void Name(std::u16string_view lexeme, int start) {
    std::string stored;
    // Data names win over program names and take the stored spelling. A name recognised here is
    // not entered in the name forms.
    if (context_.dataName) stored = context_.dataName(UpperUtf8Of(lexeme));
    if (!stored.empty()) {
      Record(line_, start, pos_ - 1, kEditDataName, std::move(stored));
    } else {
      Record(line_, start, pos_ - 1, kEditProgramName, NameForm(lexeme));
    }
    // The first name after an opening block word names the block, whether it is a data name or a
    // program name.
    if (definitionState_ == 0) {
      Mark(line_, start, pos_ - 1, kMarkBlockName, Utf8Of(lexeme));
      definitionState_ = 1;
    }
  }

  void BlockComment() {
    const std::size_t i = i_;
    const std::size_t n = t_.size();
    const char16_t c = t_[i];
    if (c == u'\n') {
      Advance(i, i + 1);
      return;
    }
    if (c != u'*') {
      std::size_t j = i;
      while (j < n && t_[j] != u'*' && t_[j] != u'\n') ++j;
      Advance(i, j);
      return;
    }
    std::size_t j = i;
    while (j < n && t_[j] == u'*') ++j;
    if (j < n && t_[j] == u'/') {
      Advance(i, j + 1);
      Record(blockLine_, blockStart_, pos_ - 1, kEditBlockComment);
      commentState_ = 0;
      return;
    }
    while (j < n && t_[j] != u'*' && t_[j] != u'/' && t_[j] != u'\n') ++j;
    Advance(i, j);
  }

  // A line comment or a bookmark line: the rest of the line is one record
  // from the marker on.
  void RestOfLine(int kind, bool bookmark) {
    // The run start is still that of the marker, so the record includes it while the mark's text
    // does not: "!! top" gives a record from 0 and the text " top".
    const std::size_t i = i_;
    if (t_[i] == u'\n') {
      LineFeedInComment();
      return;
    }
    const std::size_t k = LineEnd(t_, i);
    AdvanceKeepingRun(i, k);
    Record(line_, lastStart_, pos_, kind);
    if (bookmark) Mark(line_, lastStart_, pos_, kMarkBookmark, Utf8Of(t_.substr(i, k - i)));
  }

  // Reads the rest of a definition line a name or a character at a time. In "!/ ab c" the name ab
  // gets a comment record and then a name record on top of it. It also becomes the new run start,
  // so the blank after it records a comment from position 3 on, over the name again.
  void DefinitionLine() {
    const std::size_t i = i_;
    if (t_[i] == u'\n') {
      LineFeedInComment();
      return;
    }
    if (const std::ptrdiff_t e = NameEnd(t_, i); e >= 0) {
      const std::u16string_view name = t_.substr(i, static_cast<std::size_t>(e) - i);
      const int start = pos_;
      Advance(i, static_cast<std::size_t>(e));
      // "!/" files the name under its upper-case form and "/!" under its exact spelling. A
      // repeated definition replaces the earlier position.
      if (commentState_ == 5)
        result_.anyCaseDefinitions[UpperUtf8Of(name)] = start;
      else
        result_.exactCaseDefinitions[Utf8Of(name)] = start;
      Record(line_, start, pos_, kEditLineComment);
      Record(line_, start, pos_ - 1, kEditProgramName, NameForm(name));
      return;
    }
    AdvanceKeepingRun(i, i + 1);
    Record(line_, lastStart_, pos_, kEditLineComment);
  }

  std::u16string_view t_;
  const EditScanContext& context_;
  EditScanResult result_;
  std::size_t i_ = 0;       // index into the text
  // Counts UTF-16 units without carriage returns, so it lags behind i_ by the number of those
  // passed.
  int pos_ = 0;             // position after the last lexeme
  int line_ = 1;
  int lastStart_ = 0;       // start of the last lexeme (the run start of comments)
  int commentState_ = 0;    // 0 code, 1 block comment, 2 line comment, 3 bookmark, 5 "!/", 6 "/!"
  int blockStart_ = 0;
  int blockLine_ = 0;
  // 3 outside a block, 0 after an opening block word, 1 once the block has its name, 2 after END.
  int definitionState_ = 3;
  std::size_t noQuoteFrom_ = std::u16string_view::npos;  // no double quote from here on
};

std::u16string_view TrimmedEnd(std::u16string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsTrailingSpace(text[n - 1])) --n;
  return text.substr(0, n);
}

}  // namespace

// Trailing blanks and line feeds are cut first, so they produce no tokens and the last line is one
// with content. A text of blanks alone gives just the end record.
EditScanResult ScanEditText(std::u16string_view text, const EditScanContext& context) {
  return WholeTextScan(TrimmedEnd(text), context).Run();
}

// Positions in the result count UTF-16 units of the decoded text, not bytes of the input.
EditScanResult ScanEditTextUtf8(std::string_view text, const EditScanContext& context) {
  const std::u16string wide = Utf16Of(text);
  return ScanEditText(wide, context);
}

std::function<std::string(std::string_view)> DataNameLookup(CSymbolHouse* house) {
  // With no house the returned function is empty, which the scan tests for and treats as "no data
  // names".
  if (!house) return {};
  // Captures the bare pointer, so the house must outlive the returned function. An empty string
  // stands for "not found".
  return [house](std::string_view upperName) -> std::string {
    CVariable* variable = house->FindVariable(upperName);
    return variable ? variable->GetName() : std::string();
  };
}

// ---------------------------------------------------------------- line colouring

EditLineState ScanEditLine(std::u16string_view t, EditLineState start, const EditLineContext& context,
                           std::vector<EditSpan>& spans) {
  // Offsets count from the start of this line. Spans may overlap, and the order in which they are
  // added matters where a definition line colours the same characters twice.
  const std::size_t n = t.size();
  auto span = [&spans, n](std::size_t from, std::size_t to, int kind) {
    // Clamping lets callers ask for one character past a lexeme without checking for the line's
    // end.
    if (to > n) to = n;
    if (to > from) spans.push_back({static_cast<int>(from), static_cast<int>(to - from), kind});
  };
  std::size_t i = 0;
  // Finishes what the previous line left open. Without a closing mark the whole line belongs to it
  // and the state passes on unchanged.
  if (start == kLineInBlockComment) {
    const std::size_t close = t.find(u"*/");
    if (close == std::u16string_view::npos) {
      span(0, n, kEditBlockComment);
      return kLineInBlockComment;
    }
    span(0, close + 2, kEditBlockComment);
    i = close + 2;
  } else if (start == kLineInString) {
    const std::size_t close = t.find(u'"');
    if (close == std::u16string_view::npos) {
      span(0, n, kEditString);
      return kLineInString;
    }
    span(0, close + 1, kEditString);
    i = close + 1;
  }
  while (i < n) {
    const char16_t c = t[i];
    if (IsBlank(c) || c == u'\r') {
      ++i;
      continue;
    }
    // Stops with no spans for the line. The last line is excepted because the whole-text scan
    // skips a "#" line only when a line feed follows.
    if (c == u'#' && i == 0 && !context.lastLine) break;
    if (const std::ptrdiff_t e = NumberEnd(t, i); e >= 0) {
      span(i, static_cast<std::size_t>(e), kEditNumber);
      i = static_cast<std::size_t>(e);
      continue;
    }
    if (const std::ptrdiff_t e = NameEnd(t, i); e >= 0) {
      const std::u16string_view lexeme = t.substr(i, static_cast<std::size_t>(e) - i);
      int kind = kEditProgramName;
      if (WordEnd(t, i) == e && FindListedWord(lexeme))
        kind = kEditKeyword;
      else if (context.isDataName && context.isDataName(UpperUtf8Of(lexeme)))
        kind = kEditDataName;
      span(i, static_cast<std::size_t>(e), kind);
      i = static_cast<std::size_t>(e);
      continue;
    }
    if (c == u'"') {
      const std::size_t close = t.find(u'"', i + 1);
      if (close != std::u16string_view::npos) {
        span(i, close + 1, kEditString);
        i = close + 1;
        continue;
      }
      // No closing quote on this line: the caller is asked whether one follows later in the text.
      // If so, the string stays open into the next line; if not, the quote is coloured as a single
      // character.
      if (context.quoteFollows && context.quoteFollows()) {
        span(i, n, kEditString);
        return kLineInString;
      }
    }
    const char16_t next = i + 1 < n ? t[i + 1] : 0;
    if (c == u'/' && next == u'*') {
      const std::size_t close = t.find(u"*/", i + 2);
      if (close == std::u16string_view::npos) {
        span(i, n, kEditBlockComment);
        return kLineInBlockComment;
      }
      span(i, close + 2, kEditBlockComment);
      i = close + 2;
      continue;
    }
    if (c == u'/' && next == u'/') {
      // A marker that ends its line makes no record, except at the end of
      // the text (as in the whole-text scan).
      if (i + 2 < n || context.lastLine) span(i, n, kEditLineComment);
      break;
    }
    if (c == u'!' && next == u'!') {
      if (i + 2 < n || context.lastLine) span(i, n, kEditBookmarkComment);
      break;
    }
    if ((c == u'!' && next == u'/') || (c == u'/' && next == u'!')) {
      // A definition line: the marker and every character after it are
      // comment, a name there ends as a program name, as the records of
      // the whole-text scan colour them one after the other.
      std::size_t run = i;
      // Marker plus one character, because the matching record of the whole-text scan ends at
      // pos_.
      span(i, i + 3, kEditLineComment);
      std::size_t k = i + 2;
      while (k < n) {
        if (const std::ptrdiff_t e = NameEnd(t, k); e >= 0) {
          span(k, static_cast<std::size_t>(e) + 1, kEditLineComment);
          span(k, static_cast<std::size_t>(e), kEditProgramName);
          // As in DefinitionLine, the comment run restarts at the name, so a following character
          // colours from there.
          run = k;
          k = static_cast<std::size_t>(e);
        } else {
          ++k;
          span(run, k + 1, kEditLineComment);
        }
      }
      break;
    }
    span(i, i + 1, kEditOther);
    ++i;
  }
  // Line comments, bookmarks and definition lines end with their line, so the next one starts as
  // code.
  return kLineInCode;
}
