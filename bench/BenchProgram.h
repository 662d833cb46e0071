#pragma once
// The set-up the benchmarks share: a program window environment over its
// own project house, current while it lives, with series defined from a
// value function, program texts parsed once and statements run as a run
// runs them.
#include <memory>
#include <istream>
#include <string>

#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/ParseErrors.h"
#include "lang/ProgramNode.h"
#include "lang/TextViewBuffer.h"
#include "matrix/TokenCodes.h"
#include "lang/grammar.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

class BenchProgram {
 public:
  BenchProgram() {
    Process().Reset();
    env_ = std::make_unique<CEnvironment>(&project_, 0, 0, 0, "", 0);
    scope_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
  }
  ~BenchProgram() {
    scope_.reset();
    env_.reset();
  }
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  // A one-column series of rows values over the period.
  template <class Value>
  Matrix* Define(const std::string& name, int rows, const TimePeriod& period, Value value) {
    CVariable* variable = env_->m_pHouse->CreateVariable(name, tok::MATRIX_NAME);
    auto matrix = std::make_unique<Matrix>(rows, 1);
    for (int r = 0; r < rows; ++r) matrix->data()[r] = value(r);
    matrix->set_name(name);
    matrix->labels()->m_TimePeriod = period;
    Matrix* raw = matrix.release();
    variable->StoreValue(VariableValue(static_cast<const void*>(raw)));
    variable->m_Period = period;
    return raw;
  }

  // The only statement of the parsed text (the first of a statement list);
  // null when the text did not compile.
  ProgramNode* Compile(const std::string& text) {
    env_->m_strProgramText = text;
    TextViewBuffer textBuffer(env_->m_strProgramText);
    std::istream in(&textBuffer);
    CLanguageScanner scanner(&in);
    env_->m_pScanner = &scanner;
    ResetTokenPosition(1);
    yyparse(scanner);
    env_->m_pScanner = nullptr;
    if (env_->m_nCompileErrors != 0) return nullptr;
    ProgramNode* node = env_->NewestStatement();
    while (node && node->Is(Statement_Type, Statement_List_Node) && node->child2.node()) node = node->child2.node();
    return node;
  }

  // Runs the node as a run does; false after a run error.
  bool Run(ProgramNode* node) {
    Process().runFlag = 1;
    bool ok = true;
    try {
      RunNode(*env_, node);
    } catch (const CalcError&) {
      ok = false;
    }
    Process().runFlag = 0;
    return ok;
  }

  const Matrix* Result(const char* name) const {
    const CVariable* variable = env_->m_pHouse->GetVariable(name);
    return variable ? variable->GetMatrix() : nullptr;
  }

  CEnvironment& env() { return *env_; }

 private:
  CSymbolHouse project_;
  std::unique_ptr<CEnvironment> env_;
  std::unique_ptr<CurrentEnvironmentScope> scope_;
};
