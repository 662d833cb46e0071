#pragma once
// A program window's environment over a project house, made current, in
// which program texts are parsed; parse messages are recorded.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/NodeKinds.h"
#include "lang/ParseErrors.h"
#include "lang/ParseTimeEvaluation.h"
#include "lang/ProgramNode.h"
#include "matrix/TokenCodes.h"
#include "lang/grammar.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

class ParseTest : public ::testing::Test {
 protected:
  // The parser's hooks as the rest of the program installed them; each
  // test runs with the parser's own fallbacks and puts them back after.
  ParseTest() : savedServices_(ParseTimeServicesHooks()), savedOutput_(ParseErrorOutputHooks()) {}
  ~ParseTest() override {
    ParseTimeServicesHooks() = savedServices_;
    ParseErrorOutputHooks() = savedOutput_;
  }

  void SetUp() override {
    Process().Reset();
    ResetTokenPosition();
    CrossReference() = CrossRefState{};
    RecordedErrorLines().clear();
    ParseErrorOutputHooks() = ParseErrorOutput{};
    ParseTimeServicesHooks() = ParseTimeServices{};
    MakeEnvironment(false);
  }
  void TearDown() override {
    scope_.reset();
    env_.reset();
    CrossReference() = CrossRefState{};
  }

  void MakeEnvironment(bool silent) {
    scope_.reset();
    env_.reset();
    if (silent)
      env_ = CEnvironment::CEnvironmentSilent(&project_, "", 0, 0);
    else
      env_ = std::make_unique<CEnvironment>(&project_, 0, 0, 0, "", 0);
    scope_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
  }

  // Parses text; returns the root statement list (the value of program).
  ProgramNode* Parse(const std::string& text) {
    std::istringstream in(text);
    CLanguageScanner scanner(&in);
    env_->m_pScanner = &scanner;
    ResetTokenPosition(1);
    result_ = yyparse(scanner);
    env_->m_pScanner = nullptr;
    return env_->NewestStatement();
  }

  // The statements of a list in source order.
  static std::vector<ProgramNode*> Statements(ProgramNode* list) {
    std::vector<ProgramNode*> out;
    while (list && list->Is(Statement_Type, Statement_List_Node)) {
      out.insert(out.begin(), list->child2.node());
      list = list->child1.node();
    }
    if (list) out.insert(out.begin(), list);
    return out;
  }
  ProgramNode* Only(const std::string& text) {
    auto statements = Statements(Parse(text));
    return statements.empty() ? nullptr : statements.back();
  }

  CVariable* Var(std::string_view name) { return env_->m_pHouse->GetVariable(name); }
  void Declare(std::string_view name, int kind) { env_->m_pHouse->DeclareVariable(name, kind); }
  int Errors() const { return env_->m_nCompileErrors; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& line : RecordedErrorLines()) out.push_back(line.text);
    return out;
  }

  ParseTimeServices savedServices_;
  ParseErrorOutput savedOutput_;
  RecordingHost host_;
  ScopedHost hostScope_{host_};
  CSymbolHouse project_;
  std::unique_ptr<CEnvironment> env_;
  std::unique_ptr<CurrentEnvironmentScope> scope_;
  int result_ = -1;
};

inline double Number(const ProgramNode* scalar) {
  const double* cell = scalar ? scalar->child1.numberCell() : nullptr;
  return cell ? *cell : -12345.0;
}
