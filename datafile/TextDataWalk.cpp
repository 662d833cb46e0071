#include "datafile/TextDataWalk.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "util/PathNames.h"
#include "util/TextCase.h"
#include "datafile/InsertVariables.h"
#include "datafile/TextDataColumns.h"
#include "datafile/TextEncoding.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/GeneralNodes.h"
#include "lang/KeyWords.h"
#include "lang/LanguageScanner.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "lang/ParserActions.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

// Thrown inside the walk when the text holds what it does not vouch for.
struct NotTaken {};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// A word of a data statement: a letter, '_' or a non-ASCII byte first, then
// digits too (the statement check's words).
bool IsWordStart(char c) { return IsAsciiLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
bool IsWordByte(char c) { return IsWordStart(c) || IsDigit(c); }

// What the compile would have said, held until the whole text is known to
// be data (a word that is not would refuse the file before any compile).
struct Said {
  HostHandle window = 0;  // a message line; 0: an output bar line
  std::string text;
};

class Walk {
 public:
  Walk(std::string_view text, const std::string& path, std::vector<LoadedSeries>& loaded)
      : p_(text.data()), end_(text.data() + text.size()), path_(path), loaded_(loaded) {
    CEnvironment* outer = CurrentEnvironment();
    messages_ = outer ? outer->m_hMessageWindow : 0;
  }

  TextDataWalk Read(int& compileErrors) {
    try {
      for (;;) {
        SkipBetween(true);
        if (p_ == end_) break;
        if (*p_ == ';') {
          ++p_;
          continue;
        }
        const std::string_view word = Word();
        if (EqualIgnoringCase(word, "LOADDATA"))
          ReadBlock();
        else
          ReadScalar(word);
      }
      CloseRun();
    } catch (const NotTaken&) {
      return NotTakenHere();
    } catch (const CalcError&) {
      if (!cancelled_) return NotTakenHere();
      ++compileErrors;
      return TextDataWalk::kFailed;
    } catch (const std::bad_alloc&) {
      return NotTakenHere();
    }
    SayAll();
    return TextDataWalk::kRead;
  }

 private:
  struct Run {
    std::unique_ptr<CEnvironment> env;
    std::optional<RunFlagScope> running;
    std::optional<CurrentEnvironmentScope> current;
    std::map<std::string, TimePeriod> periods;
    std::set<std::string> keys;
    std::string statusBefore;
  };

  // The status bar as it was; the runs read so far are dropped.
  TextDataWalk NotTakenHere() {
    if (run_) Host().SetStatusText(run_->statusBefore);
    run_.reset();
    return TextDataWalk::kNotTaken;
  }

  // ---- the runs: blocks read together in an environment of their own, as
  // the compile reads them; a block that fills a series again, or a scalar
  // assignment, ends a run.

  void OpenRun() {
    run_ = std::make_unique<Run>();
    Run& run = *run_;
    run.env = CEnvironment::CEnvironmentSilent(nullptr, std::string_view(), messages_, 0);
    CEnvironment& env = *run.env;
    env.m_bSilent = 0;
    env.m_bCollectLoaded = 1;
    env.m_strCurrentFile = path_;
    run.statusBefore = Host().StatusText();
    run.running.emplace();
    Host().SetStatusText("Preparing compilation ...");
    env.m_bTrackLocation = 0;
    env.m_iRunMode = 4;
    run.current.emplace(&env);
    env.CurrentSourceFileIndex() = env.AddSourceFile(path_);
    SayMessage("Compiling \"" + GetPathFileTitle(path_) + "\" ...\r\n");
    Host().SetStatusText("Compiling ...");
  }

  void CloseRun() {
    if (!run_) return;
    Run& run = *run_;
    Host().SetStatusText(run.statusBefore);
    SayMessage("    Number of compiling error = 0\r\n");
    run.current.reset();
    run.running.reset();
    std::vector<std::string> lines;
    TakeBlockSeries(*run.env, run.periods, path_, loaded_, lines);
    for (std::string& line : lines) said_.push_back({0, std::move(line)});
    run_.reset();
  }

  void SayMessage(std::string text) {
    if (messages_) said_.push_back({messages_, std::move(text)});
  }

  void SayAll() {
    for (const Said& said : said_) {
      if (said.window)
        Host().AppendMessageText(said.window, said.text);
      else
        WriteOutputBarLine(said.text);
    }
    said_.clear();
  }

  // A cancel ends the load as it ends the compile: what the runs before
  // said, then the run's error line and count.
  void PollCancel() {
    if (!run_ || Process().options.fastCalculation) return;
    const bool cancelled = Host().CheckCancel();
    if (Host().TakePauseRequest())
      if (CEnvironment* env = CurrentEnvironment()) env->m_bStep = 1;
    if (!cancelled) return;
    CEnvironment& env = *run_->env;
    try {
      RaiseErrorText("Calculation Cancelled...");
    } catch (const CalcError&) {
    }
    SayAll();
    WriteErrorLine(env, 1, 0, std::string(env.m_szMessage.data()));
    ++env.m_nCompileErrors;
    Host().SetStatusText(run_->statusBefore);
    AppendMessage(env, "    Number of compiling error = 1\r\n");
    Host().CloseProgressDialog();
    run_.reset();
    cancelled_ = true;
    throw CalcError();
  }

  // ---- bytes

  // A line end as the text's line ends are made plain (CR LF, CR CR LF and
  // a lone CR are one); poll says whether the compile polls there.
  void LineEnd(bool poll) {
    if (*p_ == '\r') {
      if (end_ - p_ > 2 && p_[1] == '\r' && p_[2] == '\n')
        p_ += 2;
      else if (end_ - p_ > 1 && p_[1] == '\n')
        p_ += 1;
    }
    ++p_;
    if (poll) PollCancel();
  }

  static void CheckUtf8(const char* from, const char* to) {
    for (const char* q = from; q < to; ++q)
      if (static_cast<unsigned char>(*q) >= 0x80) {
        if (!IsValidUtf8(std::string_view(q, static_cast<std::size_t>(to - q)))) throw NotTaken{};
        return;
      }
  }

  // Blanks, line ends and comments; a "//Period: " comment notes the period
  // of the next block. An unclosed block comment ends the text only between
  // statements.
  void SkipBetween(bool betweenStatements) {
    while (p_ < end_) {
      const char c = *p_;
      if (c == ' ' || c == '\t' || c == '\f') {
        ++p_;
      } else if (c == '\n' || c == '\r') {
        LineEnd(true);
      } else if (c == '/' && end_ - p_ > 1 && p_[1] == '/') {
        const char* stop = p_;
        while (stop < end_ && *stop != '\n' && *stop != '\r') ++stop;
        CheckUtf8(p_, stop);
        if (auto period = ParsePeriodComment(std::string_view(p_, static_cast<std::size_t>(stop - p_))))
          period_ = period;
        p_ = stop;
        if (p_ < end_) LineEnd(false);  // the comment's own line end polls nothing
      } else if (c == '/' && end_ - p_ > 1 && p_[1] == '*') {
        const char* stop = nullptr;
        for (const char* q = p_ + 2; q + 1 < end_; ++q)
          if (q[0] == '*' && q[1] == '/') {
            stop = q + 2;
            break;
          }
        if (!stop) {
          if (!betweenStatements) throw NotTaken{};
          stop = end_;
        }
        CheckUtf8(p_, stop);
        p_ = stop;
      } else {
        return;
      }
    }
  }

  std::string_view Word() {
    if (p_ == end_ || !IsWordStart(*p_)) throw NotTaken{};
    const char* from = p_;
    while (p_ < end_ && IsWordByte(*p_)) ++p_;
    return std::string_view(from, static_cast<std::size_t>(p_ - from));
  }

  bool AtNumeral() const {
    return p_ < end_ && (IsDigit(*p_) || (*p_ == '.' && end_ - p_ > 1 && IsDigit(p_[1])));
  }

  // A numeral as the language reads it; a second point in the run (which
  // the check reads as one word, the language as two numbers) is left to
  // the compile.
  double Numeral() {
    double value = 0;
    const auto [next, error] = std::from_chars(p_, end_, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
      value = DecimalNumeralValue(std::string_view(p_, static_cast<std::size_t>(next - p_)));
    else if (error != std::errc() || next == p_)
      throw NotTaken{};
    p_ = next;
    if (p_ < end_ && *p_ == '.') throw NotTaken{};
    return value;
  }

  // ---- statements

  // name = [+-]number; read as the statement check reads it.
  void ReadScalar(std::string_view name) {
    CheckUtf8(name.data(), name.data() + name.size());
    SkipBetween(false);
    if (p_ == end_ || *p_ != '=') throw NotTaken{};
    ++p_;
    SkipBetween(false);
    std::string number;
    if (p_ < end_ && (*p_ == '-' || *p_ == '+')) {
      if (*p_ == '-') number = "-";
      ++p_;
      SkipBetween(false);
    }
    if (!AtNumeral()) throw NotTaken{};
    const char* from = p_;
    while (p_ < end_ && (IsDigit(*p_) || *p_ == '.')) ++p_;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      const char* k = p_ + 1;
      if (k < end_ && (*k == '+' || *k == '-')) ++k;
      if (k < end_ && IsDigit(*k)) {
        while (k < end_ && IsDigit(*k)) ++k;
        p_ = k;
      }
    }
    number.append(from, p_);
    SkipBetween(false);
    if (p_ == end_ || *p_ != ';') throw NotTaken{};
    ++p_;
    CloseRun();
    LoadedSeries scalar;
    scalar.name = std::string(name);
    scalar.scalar = true;
    scalar.value = std::strtod(number.c_str(), nullptr);
    loaded_.push_back(std::move(scalar));
  }

  // A name the language reads as the same single name, of no key word,
  // function or constant.
  void CheckBlockName(std::string_view name) const {
    for (std::size_t i = 0; i < name.size();) {
      if (static_cast<unsigned char>(name[i]) < 0x80) {
        ++i;
        continue;
      }
      const std::size_t sequence = Utf8SequenceAt(name.substr(i));
      if (!sequence || IsBlankSequence(name.substr(i, sequence))) throw NotTaken{};
      i += sequence;
    }
    if (p_ < end_ && (*p_ == '$' || *p_ == '&' || (*p_ == '.' && !(end_ - p_ > 1 && IsDigit(p_[1])))))
      throw NotTaken{};
    if (FindKeyWordEntry(name)) throw NotTaken{};
  }

  // LOADDATA names [{"text", ...}] ([mark] | [+-]number)* END LOADDATA;
  void ReadBlock() {
    std::vector<std::string_view> names;
    std::vector<std::string> keys;
    for (;;) {
      SkipBetween(false);
      if (p_ == end_ || !IsWordStart(*p_)) break;
      const char* at = p_;
      const std::string_view name = Word();
      if (EqualIgnoringCase(name, "END")) {
        p_ = at;
        break;
      }
      CheckBlockName(name);
      keys.push_back(VariableKey(name));
      for (std::size_t k = 0; k + 1 < keys.size(); ++k)
        if (keys[k] == keys.back()) throw NotTaken{};
      names.push_back(name);
    }
    if (names.empty()) throw NotTaken{};
    bool repeats = false;
    if (run_)
      for (const std::string& key : keys) repeats = repeats || run_->keys.count(key) > 0;
    if (repeats) CloseRun();
    if (!run_) OpenRun();
    Run& run = *run_;
    run.keys.insert(keys.begin(), keys.end());
    CEnvironment& env = *run.env;

    VariableList targets;
    for (std::string_view name : names) {
      const std::string text(name);
      CVariable* variable = env.m_pHouse->GetVariable(text);
      if (variable && variable->m_nKind != tok::BLANK_NAME && variable->m_nKind != tok::MATRIX_NAME &&
          variable->m_nKind != tok::PARAM_MATRIX_NAME)
        throw NotTaken{};
      if (!variable) variable = env.m_pHouse->DeclareVariable(text, tok::BLANK_NAME);
      if (!variable) throw NotTaken{};
      if (variable->m_nKind == tok::BLANK_NAME) SetKind(variable, tok::MATRIX_NAME);
      targets.push_back(variable);
    }
    Host().SetStatusText("Reading matrix variable " + targets.front()->GetName() + " ..");

    std::vector<std::string> labels;
    SkipBetween(false);
    if (p_ < end_ && *p_ == '{') {
      ++p_;
      for (;;) {
        SkipBetween(false);
        labels.push_back(QuotedText() + "\n");
        SkipBetween(false);
        if (p_ < end_ && *p_ == ',') {
          ++p_;
          continue;
        }
        if (p_ < end_ && *p_ == '}') {
          ++p_;
          break;
        }
        throw NotTaken{};
      }
    }

    BlockColumns values(targets.size());
    double firstMark = 0, lastMark = 0;
    ReadItems(values, firstMark, lastMark);
    // END is passed; LOADDATA and the statement's end follow.
    SkipBetween(false);
    if (!EqualIgnoringCase(Word(), "LOADDATA")) throw NotTaken{};
    SkipBetween(false);
    if (p_ == end_ || *p_ != ';') throw NotTaken{};
    ++p_;

    values.CompleteRow();
    // No numbers, or more than a matrix holds: the compile says so.
    if (values.rows() == 0 || values.rows() > kMaxMatrixElements || values.zeros() > INT32_MAX) throw NotTaken{};
    for (std::size_t c = 0; c < targets.size(); ++c) {
      std::unique_ptr<Matrix> matrix = values.TakeMatrix(c);
      targets[c]->FreeValue();
      targets[c]->StoreValue(VariableValue(static_cast<const void*>(matrix.release())));
    }
    env.m_dFirstTimeMark = firstMark;
    env.m_dLastTimeMark = lastMark;
    env.m_nBlockRowZeros = static_cast<int>(values.zeros());
    env.m_pLabelList = labels.empty() ? nullptr : &labels;
    ProgramNode block;
    block.type = General_Type;
    block.subtype = Load_Data_Block_Node;
    block.child1 = NodeSlot::Record(&targets);
    FinishDataBlock(env, &block, 1);
    env.m_pLabelList = nullptr;
    if (period_)
      for (const std::string& key : keys) run.periods[key] = *period_;
    period_.reset();
  }

  // The text of a quoted string, with its line ends made plain.
  std::string QuotedText() {
    if (p_ == end_ || *p_ != '"') throw NotTaken{};
    const char* from = p_ + 1;
    const void* close = std::memchr(from, '"', static_cast<std::size_t>(end_ - from));
    if (!close) throw NotTaken{};
    const char* stop = static_cast<const char*>(close);
    const std::string_view text(from, static_cast<std::size_t>(stop - from));
    // The language keeps a string as C text: a NUL byte would cut it.
    if (text.find('\0') != std::string_view::npos) throw NotTaken{};
    CheckUtf8(text.data(), text.data() + text.size());
    p_ = stop + 1;
    return text.find('\r') == std::string_view::npos ? std::string(text) : NormalizeLineEnds(text);
  }

  // The block's numbers and time marks, up to its END (passed). The marks
  // are kept as the language's block keeps them: 0 stands as -1, the last
  // mark is kept unless one was 0.
  void ReadItems(BlockColumns& values, double& firstMark, double& lastMark) {
    for (;;) {
      if (p_ == end_) throw NotTaken{};
      const char c = *p_;
      if (c == ' ' || c == '\t') {
        ++p_;
      } else if (IsDigit(c) || (c == '.' && AtNumeral())) {
        values.Add(Numeral());
      } else if (c == '\r' || c == '\n') {
        LineEnd(true);
      } else if (c == '-' || c == '+') {
        ++p_;
        if (!AtNumeral()) SkipBetween(false);
        if (!AtNumeral()) throw NotTaken{};
        const double number = Numeral();
        values.Add(c == '-' ? -number : number);
      } else if (c == '[') {
        ++p_;
        SkipBetween(false);
        if (!AtNumeral()) throw NotTaken{};
        double time = Numeral();
        SkipBetween(false);
        if (p_ == end_ || *p_ != ']') throw NotTaken{};
        ++p_;
        if (time == 0) time = -1;
        if (firstMark == 0) firstMark = time;
        if (lastMark != -1) lastMark = time;
        values.CompleteRow();
      } else if (c == '/' || c == '\f') {
        const char* at = p_;
        SkipBetween(false);
        if (p_ == at) throw NotTaken{};
      } else if (EqualIgnoringCase(Word(), "END")) {
        return;
      } else {
        throw NotTaken{};
      }
    }
  }

  const char* p_;
  const char* const end_;
  const std::string& path_;
  std::vector<LoadedSeries>& loaded_;
  HostHandle messages_ = 0;
  std::unique_ptr<Run> run_;
  std::optional<TimePeriod> period_;
  std::vector<Said> said_;
  bool cancelled_ = false;
};

}  // namespace

TextDataWalk WalkTextData(std::string_view text, const std::string& path, std::vector<LoadedSeries>& loaded,
                          int& compileErrors) {
  std::vector<LoadedSeries> read;
  Walk walk(text, path, read);
  const TextDataWalk result = walk.Read(compileErrors);
  if (result == TextDataWalk::kRead) loaded = std::move(read);
  return result;
}
