#pragma once
// Work the parser hands to the interpreter while it parses: statements that
// run at once (SET declarations, OPTION TIME, the label list of a data
// block), model files loaded by LOADMODEL and the AR/MA expansion of
// equations. The interpreter installs its routines in ParseTimeServices();
// until it does, the parser does what needs no evaluator itself.
#include <optional>
#include <string>

#include "matrix/TimePeriod.h"

class CEnvironment;
class CLanguageScanner;
class CVariable;
class ModelRecord;
struct ProgramNode;

struct ParseTimeServices {
  // CEnvironment::RunNode with the result dropped.
  void (*runNode)(CEnvironment& environment, ProgramNode* node) = nullptr;
  // CEnvironment::LoadModelFile: evaluates the file name, parses the file
  // with its own scanner and returns its chain head (null after an error).
  ProgramNode* (*loadModelFile)(CEnvironment& environment, ProgramNode* fileNameExpression) = nullptr;
  // CEnvironment::ExpandArMaTerms.
  ProgramNode* (*expandArMaTerms)(CEnvironment& environment, CVariable* function, CVariable* target,
                                  int operatorCode, ProgramNode* operand, ProgramNode* expression) = nullptr;
  // FindModelRecord: the model record of that model name and second name
  // (compared without case), or null.
  ModelRecord* (*findModelRecord)(CEnvironment& environment, const std::string& modelName,
                                  const std::string& caseName) = nullptr;
  // The data finisher of the general runner, called at END LOADDATA.
  void (*finishDataBlock)(CEnvironment& environment, ProgramNode* block, int flag) = nullptr;
};
ParseTimeServices& ParseTimeServicesHooks();

// Runs a node at parse time: through the installed runner, else by the
// built-in fallback (OPTION TIME with ON, OFF or a literal period; other
// nodes wait for the run).
void RunAtParseTime(ProgramNode* node);

// The value of a scalar expression made only of number literals, signs,
// parentheses and the four operations; empty otherwise.
std::optional<double> LiteralScalarValue(const ProgramNode* node);
// A time period written with literal numbers ([1990 To 2000], [1990.1 To
// 1995.4 # 4], [t1] To [t2]); empty otherwise.
std::optional<TimePeriod> LiteralTimePeriod(const ProgramNode* node);

// LOADMODEL at parse time: the chain head of the model file's nodes, or
// null after an error. Without an installed loader, a file named by a
// literal text is read from disk and parsed here.
ProgramNode* LoadModelFile(CEnvironment& environment, ProgramNode* fileNameExpression);

// END LOADDATA hands the filled block to the data finisher.
void FinishDataBlockAtParse(CEnvironment& environment, ProgramNode* block);

// Parses the rest of the scanner's input as a continuation of the current
// statement list (after a LOADMODEL statement).
int ContinueParse(CLanguageScanner& scanner);
