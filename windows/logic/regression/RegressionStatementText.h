#pragma once
// The texts of the regression form: the method list with its help texts,
// the statement rewritten when another method is chosen, the method read
// back from a statement, and the list of recent statements.
#include <string>
#include <string_view>
#include <vector>

namespace regression {

// The method list in the order the form shows it: OLS, LSQ, AR1, AR1CORC,
// AR1CORC2, TSLS, ML.
const std::vector<std::string>& MethodNames();

// The help text of a method (any case); false for a name without one.
bool MethodHelpText(std::string_view method, std::string& help);

// Whether a statement of the method can be executed: one of the list or
// GLS, in any case.
bool IsExecutableMethod(std::string_view method);

// The statement text rewritten for the method: a period in brackets in
// front keeps its place (a method name written before it is dropped), the
// method name that starts the equation is replaced, and a text without one
// gets the method in front. An empty method leaves the text as it is.
std::string RewriteStatementForMethod(std::string_view text, std::string_view method);

// The entry of methods (compared without case) that the statement's first
// word names once a leading period is taken out; -1 when none does.
int MethodIndexOfStatement(std::string_view statement, const std::vector<std::string>& methods);

// The text Execute runs: trimmed at both ends, ";" added when it does not
// end with one; empty for a blank text.
std::string ExecutableStatement(std::string_view text);

// The recent list after a successful statement: equal entries (without
// case) removed, the statement put at the top.
std::vector<std::string> PushRecentStatement(std::vector<std::string> recent, const std::string& statement);

// The first `limit` entries of a list (the project keeps that many).
std::vector<std::string> FirstEntries(const std::vector<std::string>& list, int limit);

// The combo's list before it opens: the project's statements that it does
// not hold yet (whole text, without case) added at its end, in order.
std::vector<std::string> MergeStatements(std::vector<std::string> held, const std::vector<std::string>& project);

}  // namespace regression
