/*
 * Edits regression statements as text: it swaps the method name, finds the method in use, closes a
 * statement for running and keeps lists of statements. A statement may carry a period in brackets
 * before or after its method name, and both the rewriting and the lookup set that period aside
 * before they read the first word. Methods and statements are compared without regard to case
 * throughout.
 */
#include "windows/logic/regression/RegressionStatementText.h"

#include <algorithm>

#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"

namespace regression {

namespace {

std::string LeftTrimmed(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpaceChar(text[i])) ++i;
  return std::string(text.substr(i));
}

// The first "=" after the text's first blank, or anywhere when it has no
// blank.
std::size_t EqualsAfterFirstBlank(std::string_view text) {
  // Starting at the blank tells "OLS CP=Const" from "CP=Const, GDP": in the second the "=" comes
  // before the blank and is not found, so its first word is not taken for a method name.
  const std::size_t blank = text.find(' ');
  return text.find('=', blank == std::string_view::npos ? 0 : blank);
}

struct MethodHelp {
  const char* method;
  const char* help;
};

// The help texts, in the order a name is looked up.
constexpr MethodHelp kHelp[] = {
    {"ols",
     "Ordinary Least Squares. Example: OLS CP = Const, GDP, CP(-1); OLS [1970 To 2000] CP = Const, GDP, CP(-1); "
     "[1970 To 2000] OLS CP = Const, GDP, CP(-1);"},
    {"ar1",
     "Maximum Likelihood AR1 Procedure (with iteration and inclusion of the first observation with a weight of "
     "root of 1-rho*rho), to eleminate the First-Order Series Correlation in distrubance. Example: AR1 CP = Const, "
     "GDP, CP(-1);"},
    {"ar1corc",
     "Cochrane-Orcutt (with iteration), to eleminate the First-Order Series Correlation in distrubance. Example: "
     "AR1CORC CP = Const, GDP, CP(-1);"},
    {"ar1corc2",
     "Cochrane-Orcutt (without iteration), to eleminate the First-Order Series Correlation in distrubance. "
     "Example: AR1CORC2 CP = Const, GDP, CP(-1);"},
    {"tsls",
     "Two-Stage Leaset Sqaures, to solve the correlation between explanantory and disturbance. Example: TSLS CP = "
     "Const, GDP, CP(-1) INST = CG, CP(-1);"},
    {"lsq",
     "Least Square, to estimate Non-Linear equation with parameters. Example: Param a, b, r; LSQ CP = "
     "a+b*GDP+r*(CP(-1)-a-b*GDP(-1));"},
    {"ml",
     "Method of Maximum Likelihood of a specified distribution function. Example: Param a, b; ML "
     "DLogOfNormal(CP-(a+b*GDP));"},
};

}  // namespace

const std::vector<std::string>& MethodNames() {
  static const std::vector<std::string> names{"OLS", "LSQ", "AR1", "AR1CORC", "AR1CORC2", "TSLS", "ML"};
  return names;
}

// Leaves help untouched when the name has no entry, as with "GLS".
bool MethodHelpText(std::string_view method, std::string& help) {
  for (const MethodHelp& entry : kHelp) {
    if (EqualIgnoringCase(method, entry.method)) {
      help = entry.help;
      return true;
    }
  }
  return false;
}

bool IsExecutableMethod(std::string_view method) {
  // Accepted for running although MethodNames does not list it.
  if (EqualIgnoringCase(method, "GLS")) return true;
  for (const std::string& name : MethodNames())
    if (EqualIgnoringCase(method, name)) return true;
  return false;
}

// The result has the order period, method, equation. With "AR1", "OLS [1970 To 2000] CP = Const"
// becomes "[1970 To 2000] AR1 CP = Const", and so does "[1970 To 2000] OLS CP = Const".
std::string RewriteStatementForMethod(std::string_view text, std::string_view method) {
  if (method.empty()) return std::string(text);
  std::string rest = LeftTrimmed(text);

  // A period in front: "[...]" with the equation's "=" after it.
  std::string period;
  bool methodBeforePeriod = false;
  const std::size_t open = rest.find('[');
  const std::size_t close = rest.find(']');
  const std::size_t equals = EqualsAfterFirstBlank(rest);
  // Brackets that close after the "=" belong to the equation and are not a period.
  if (open != std::string::npos && close != std::string::npos && close > open && equals != std::string::npos &&
      equals > close) {
    period = rest.substr(0, close + 1);
    // LeftTrimmed returns a copy, so the view into rest is no longer needed when rest is replaced.
    rest = LeftTrimmed(std::string_view(rest).substr(close + 1));
    const std::size_t blank = period.find(' ');
    if (blank != std::string::npos && blank < period.find('[')) {
      // A method name written before the period goes with it.
      period.erase(0, blank + 1);
      // The old name left with the period, so the first word of rest is now part of the equation
      // and must not be replaced.
      methodBeforePeriod = true;
    }
  }

  const std::size_t blank = rest.find(' ');
  if (EqualsAfterFirstBlank(rest) != std::string::npos) {
    // Otherwise the word before the first blank counts as the old method name and is replaced; the
    // blank itself is kept by substr.
    if (blank == std::string::npos || methodBeforePeriod)
      rest = std::string(method) + " " + rest;
    else
      rest = std::string(method) + rest.substr(blank);
  } else {
    rest = std::string(method) + " " + rest;
  }
  if (!period.empty()) rest = period + " " + rest;
  return rest;
}

// Returns a position in the caller's list, or -1 when the first word is not in it. "[1970 To 2000]
// ols CP = Const" gives 0 with the list of MethodNames.
int MethodIndexOfStatement(std::string_view statement, const std::vector<std::string>& methods) {
  std::string text = TrimWhiteSpace(statement);
  const std::size_t open = text.find('[');
  const std::size_t close = open == std::string::npos ? std::string::npos : text.find(']');
  const std::size_t equals = text.find('=');
  if (open != std::string::npos && close != std::string::npos && close > open && equals != std::string::npos &&
      equals > close)
    text.erase(open, close - open + 1);
  // Removing a leading period leaves the blank behind it, which would make the first word empty.
  text = LeftTrimmed(text);
  const std::string word = text.substr(0, text.find(' '));
  for (std::size_t i = 0; i < methods.size(); ++i)
    if (EqualIgnoringCase(word, methods[i])) return static_cast<int>(i);
  return -1;
}

std::string ExecutableStatement(std::string_view text) {
  std::string statement = TrimWhiteSpace(text);
  // Empty text stays empty instead of turning into a lone ";".
  if (statement.empty()) return statement;
  if (statement.back() != ';') statement += ';';
  return statement;
}

std::vector<std::string> PushRecentStatement(std::vector<std::string> recent, const std::string& statement) {
  // An older entry that differs only in case is removed too, so the newest spelling stands in
  // front. The list is not shortened here.
  recent.erase(std::remove_if(recent.begin(), recent.end(),
                              [&](const std::string& entry) { return EqualIgnoringCase(entry, statement); }),
               recent.end());
  recent.insert(recent.begin(), statement);
  return recent;
}

std::vector<std::string> FirstEntries(const std::vector<std::string>& list, int limit) {
  // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
  // count.
  const std::size_t n = std::min(list.size(), static_cast<std::size_t>(std::max(0, limit)));
  return std::vector<std::string>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<std::string> MergeStatements(std::vector<std::string> held, const std::vector<std::string>& project) {
  for (const std::string& statement : project) {
    // The search covers entries added in earlier rounds, so a statement repeated in project is
    // added once. Held entries keep their order and spelling.
    const bool present = std::any_of(held.begin(), held.end(),
                                     [&](const std::string& entry) { return EqualIgnoringCase(entry, statement); });
    if (!present) held.push_back(statement);
  }
  return held;
}

}  // namespace regression
