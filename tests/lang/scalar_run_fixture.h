#pragma once
// Parses a program text in a window environment and runs one expression of
// it as a run would: errors end the run with their message.
#include <cmath>
#include <string>

#include "lang/Dispatcher.h"
#include "matrix/RaiseError.h"
#include "parse_fixture.h"

class ExpressionRunTest : public ParseTest {
 protected:
  void TearDown() override {
    Process().runFlag = 0;
    ParseTest::TearDown();
  }

  // The item of "PRINT item;" (a number or text expression), null when the
  // text did not parse.
  ProgramNode* PrintedItem(const std::string& item) {
    const std::string text = "PRINT " + item + ";";
    env_->m_strProgramText = text;  // messages quote the source text of nodes
    ProgramNode* print = Only(text);
    EXPECT_EQ(Errors(), 0) << item;
    return print ? print->child2.node() : nullptr;
  }

  // Runs the node as a run does; false when a run error ended it (its
  // message is in error_).
  bool RunInRun(ProgramNode* node, RunValue& value) {
    error_.clear();
    Process().runFlag = 1;
    env_->m_szMessage[0] = '\0';
    try {
      value = RunNode(*env_, node);
    } catch (const CalcError&) {
      error_ = env_->m_szMessage.data();
      Process().runFlag = 0;
      return false;
    }
    Process().runFlag = 0;
    return true;
  }

  // The number of a printed expression; NaN after a run error.
  double Eval(const std::string& expression) {
    RunValue value;
    if (!RunInRun(PrintedItem(expression), value)) return std::nan("");
    return value.value;
  }

  // The message of the run error that the expression raises ("" when none).
  std::string ErrorOf(const std::string& expression) {
    RunValue value;
    RunInRun(PrintedItem(expression), value);
    return error_;
  }

  CVariable* Scalar(const std::string& name, double value) {
    Declare(name, tok::SCALAR_NAME);
    CVariable* variable = Var(name);
    variable->SetScalar(value);
    return variable;
  }

  std::string error_;
};
