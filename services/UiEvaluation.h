#pragma once
// Values for names and small expressions that the user points at or types,
// outside any program run: the information tips, the mini information, the
// variable browser's boxes and the drawing editor ask here.
//
// One silent evaluation environment is kept and built anew for every
// evaluation, so a variable handed out stays valid only until the next
// evaluation. Only text free of effects is run: statements that estimate,
// simulate, print, change options or read or write files are refused (see
// EffectFreeProgram.h); LastRefusal() says why.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CEnvironment;
class CSymbolHouse;
class CVariable;

// Where the data sets the user can browse live. Every member may be empty.
struct UiDataSources {
  // The project document's house (data kind 0).
  std::function<CSymbolHouse*()> projectHouse;
  // Sets the main frame's time option (the first value of a new
  // environment's time-cut flag) and returns the value it had.
  std::function<int(int)> exchangeTimeOption;
};

// The status text for a name that a look-up of the user's (a tip, the name
// box, a drawing box) did not find in the data it searched: the name,
// " not found at " and the data's name (kind 0 project, 1 result, 2 model),
// then where the user picks the data that look-ups search first.
std::string NameNotFoundInDataText(std::string_view name, int kind);

class CUiEvaluation {
 public:
  // The evaluated expression is assigned to this name.
  static constexpr std::string_view kResultName = "_cb_tmp_name";
  // Texts and programs longer than these are not evaluated (tips and boxes
  // hold short texts; longer ones are pasted programs).
  static constexpr std::size_t kMaxTextLength = 1300;
  static constexpr std::size_t kMaxProgramLength = 780;
  static constexpr int kMaxCarriageReturns = 10;

  explicit CUiEvaluation(UiDataSources sources = {});
  ~CUiEvaluation();
  CUiEvaluation(const CUiEvaluation&) = delete;
  CUiEvaluation& operator=(const CUiEvaluation&) = delete;

  // A new evaluation environment for text (the old one deleted), bound to
  // the first output window, current from now on.
  CEnvironment* RecreateEnvironment(std::string_view text, int flag);
  // Compiles text into a fresh evaluation environment: 1 without compile
  // errors (and free of effects), else 0. With reportErrors the errors
  // become lines of the message window.
  int EvaluateProgramText(std::string_view text, int reportErrors);
  // Runs what EvaluateProgramText compiled: 1 without run errors, else 0.
  int RunEvaluationEnvironment();

  // The house of data kind 0 (project), 1 (the result window's run) or
  // 2 (that run's first model); with fallback the project's house stands in
  // for a missing one.
  CSymbolHouse* GetDataSymbolHouse(int kind, int fallback);
  CVariable* FindVariableInData(std::string_view name, int kind, int fallback, int keywords);
  // The variable named by text, else the variable text evaluates to.
  CVariable* GetVariableForText(std::string_view text, int kind, int fallback);
  // The variable a typed expression or assignment evaluates to, or null.
  CVariable* EvaluateTextToVariable(std::string_view text);

  CEnvironment* Environment() const { return m_pEnvironment.get(); }
  // Why the last evaluation was refused (empty when it was not).
  const std::string& LastRefusal() const { return m_strRefusal; }

 private:
  UiDataSources m_sources;
  std::unique_ptr<CEnvironment> m_pEnvironment;
  std::string m_strRefusal;
};
