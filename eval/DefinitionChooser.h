#pragma once
// Services over compiled programs: the statement that defines a variable,
// the terms and factors of an expression tree, column texts of result
// matrices written from the program text, and numbered ranges of names.
#include <functional>
#include <string>
#include <vector>

class CEnvironment;
class CVariable;
class Matrix;
struct ProgramNode;

// The newest node of the chain that is a matrix assignment (type 60) or an
// element assignment (type 42) whose target variable has an owner house and
// the given variable's name (without case); null when none.
ProgramNode* FindDefiningNode(const CVariable* variable, ProgramNode* chainHead);

// The defining statements of the variable over every compiled file, in the
// order of the compiled-file map.
std::vector<ProgramNode*> CollectDefinitions(const CEnvironment& env, const CVariable* variable);

// One line of the definition list: the candidate's source text (260
// characters at most), the file's title and path, line and position.
std::string DefinitionLine(const CEnvironment& env, const ProgramNode* candidate);

// Shows the definition lines (the list's first row is the last candidate)
// and returns the chosen row, or -1 when the choice is cancelled.
using DefinitionLineChooser = std::function<int(const std::vector<std::string>& lines)>;

// The statement that defines the variable: null when none; the one when
// only one; otherwise the candidate of the row the chooser returns (null
// when it is cancelled or no chooser is given).
ProgramNode* ChooseDefinition(CEnvironment& env, const CVariable* variable,
                              const DefinitionLineChooser& chooser);

// One entry of the list CollectExpressionTerms fills: an expression node, or
// a code word between the parts (0 plus, 1 minus, 2 times, 3 divided by,
// 5 parentheses, 7 function, 8 power, 9 lag, 12 value of a derivative,
// 19 logical not).
struct ExpressionTerm {
  const ProgramNode* node = nullptr;  // null for a code word
  int code = -1;                      // -1 for a node
  bool operator==(const ExpressionTerm&) const = default;
};

// Appends the parts of the expression: mode 0 additive terms, mode 2
// factors, mode 7 operands. True when the list is not empty afterwards.
bool CollectExpressionTerms(std::vector<ExpressionTerm>& out, const ProgramNode* node, int mode,
                            bool withCodes);

// Empties the column texts when the matrix has labels whose frequency is
// not -1.
void ClearMatrixColumnTexts(Matrix* matrix);
// Writes the text into fields 0, 1 and 3 of every column text.
void SetMatrixColumnTexts(Matrix* matrix, const std::string& text);

// The source text of the node with bracketed set names replaced by set
// members, written into fields 0 and 1 (the name and its description) of
// every column text; a non-looping set labels column c with member c.
void MakeColumnTextsFromSource(CEnvironment& env, Matrix* matrix, const ProgramNode* node);

// Appends the numbered names strictly between the list's last member and
// name (X1 .. X4 appends X2, X3), then name itself.
void ExpandSetRange(std::vector<std::string>& members, const std::string& name);
