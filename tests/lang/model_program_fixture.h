#pragma once
// Compiles program texts in a window environment (with a source view, an
// output view and a message window, all of the recording host) with the
// parse-time services of the interpreter installed, and runs them as a run
// does: a run error ends the run with its message.
#include <cmath>
#include <string>
#include <vector>

#include "eval/ElementAssignment.h"
#include "eval/StringExpressions.h"
#include "lang/DataBlockStatements.h"
#include "lang/Dispatcher.h"
#include "lang/GeneralNodes.h"
#include "lang/GroupStatements.h"
#include "lang/ModelLoading.h"
#include "lang/OptionStatements.h"
#include "lang/ScalarExpressions.h"
#include "lang/SetStatements.h"
#include "lang/StatementRunner.h"
#include "lang/StringArrayStatements.h"
#include "lang/TimeSeriesNodes.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "parse_fixture.h"

// Taking the runners' addresses links their files, whose registrations
// then run.
inline const NodeRunner kLinkedRunners[] = {
    &RunScalarExpress, &RunStringExpress, &RunAssignStatement, &RunStatement,  &RunTimeNode,
    &RunSeriesNode,    &RunGeneralNode,   &RunOptionNode,      &RunSetNode,    &RunGroupNode,
    &RunStringArrayNode,
};

class ProgramRunTest : public ParseTest {
 protected:
  static constexpr HostHandle kSourceView = 101;
  static constexpr HostHandle kOutputView = 102;
  static constexpr HostHandle kMessageWindow = 103;

  void SetUp() override {
    ParseTest::SetUp();
    (void)kLinkedRunners;
    InstallModelLoading();
    OpenProgram("/work/p/main.txt");
  }
  void TearDown() override {
    Process().runFlag = 0;
    ParseTest::TearDown();
  }

  // A new window environment whose source view shows the program file path.
  void OpenProgram(const std::string& path) {
    scope_.reset();
    env_.reset();
    host_.views[kSourceView] = RecordingHost::View{path, path.substr(path.find_last_of('/') + 1), "", false};
    env_ = std::make_unique<CEnvironment>(&project_, kSourceView, kOutputView, kMessageWindow, "", 0);
    scope_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
  }

  // Compiles text (a run error raised while parsing counts as a compile
  // error); returns the root statement list.
  ProgramNode* Compile(const std::string& text) {
    Process().runFlag = 1;
    env_->m_szMessage[0] = '\0';
    ProgramNode* root = nullptr;
    try {
      root = Parse(text);
    } catch (const CalcError&) {
      env_->m_pScanner = nullptr;
      ++env_->m_nCompileErrors;
      compileRunError_ = env_->m_szMessage.data();
    }
    Process().runFlag = 0;
    return root;
  }

  // Runs a node as a run does; the run error's message, "" when none.
  std::string RunTree(ProgramNode* root) {
    Process().runFlag = 1;
    env_->m_szMessage[0] = '\0';
    std::string error;
    try {
      last_ = RunNode(*env_, root);
    } catch (const CalcError&) {
      error = env_->m_szMessage.data();
    }
    Process().runFlag = 0;
    return error;
  }

  // Compiles and runs; the run error's message ("" when none). A program
  // with compile errors is not run.
  std::string CompileAndRun(const std::string& text) {
    ProgramNode* root = Compile(text);
    if (Errors() > 0) return "compile errors";
    return RunTree(root);
  }

  double ScalarOf(std::string_view name) {
    CVariable* v = Var(name);
    return v ? v->GetScalar() : std::nan("");
  }
  std::vector<double> ValuesOf(std::string_view name) {
    std::vector<double> out;
    CVariable* v = Var(name);
    if (v && v->GetMatrix()) out.assign(v->GetMatrix()->data(), v->GetMatrix()->data() + v->GetMatrix()->element_count());
    return out;
  }
  std::vector<std::string> OutputTexts() const {
    std::vector<std::string> out;
    for (const std::string& call : host_.CallsTo("AppendOutputText")) out.push_back(call);
    return out;
  }

  RunValue last_;
  std::string compileRunError_;
};
