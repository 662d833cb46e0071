// The statement runner's list walk and the release of statement
// temporaries, on hand-built node trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

class StatementListTest : public testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    Process().options.fastCalculation = 1;
    env_ = std::make_unique<CEnvironment>(&project_, 0, 0, 0, "", 0);
    current_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
    previous_ = FindNodeRunner(RunnerId::TableStatement);
    RegisterNodeRunner(RunnerId::TableStatement, &CountingStatement);
    order_.clear();
  }
  void TearDown() override {
    RegisterNodeRunner(RunnerId::TableStatement, previous_);
    Process().runFlag = 0;
    current_.reset();
    env_.reset();
  }

  // A statement that records its number and registers a temporary matrix,
  // as an evaluator does with its intermediate results.
  static RunValue CountingStatement(CEnvironment& env, ProgramNode* node) {
    order_ += std::to_string(node->subtype) + " ";
    RunValue value;
    value.SetTempMatrix(env.AddTempMatrix(std::make_unique<Matrix>(100, 10)));
    return value;
  }

  ProgramNode* Statement(int number) {
    SourceLocation at;
    return env_->NewNode(at, at, TableStatement_Type, number);
  }
  // ((((s1) s2) s3) ...): the list the parser builds.
  ProgramNode* List(int count, int firstNumber = 1) {
    SourceLocation at;
    ProgramNode* list = nullptr;
    for (int i = 0; i < count; ++i)
      list = env_->NewNode(at, at, Statement_Type, Statement_List_Node, {}, list, Statement(firstNumber + i));
    return list;
  }

  std::string RunInRun(ProgramNode* node) {
    Process().runFlag = 1;
    env_->m_szMessage[0] = '\0';
    try {
      RunNode(*env_, node);
    } catch (const CalcError&) {
      Process().runFlag = 0;
      return env_->m_szMessage.data();
    }
    Process().runFlag = 0;
    return "";
  }

  CSymbolHouse project_;
  std::unique_ptr<CEnvironment> env_;
  std::unique_ptr<CurrentEnvironmentScope> current_;
  NodeRunner previous_ = nullptr;
  static std::string order_;
};

std::string StatementListTest::order_;

TEST_F(StatementListTest, StatementsRunInSourceOrder) {
  EXPECT_EQ(RunInRun(List(4)), "");
  EXPECT_EQ(order_, "1 2 3 4 ");
}

TEST_F(StatementListTest, ALongListRunsWithoutNestingPerStatement) {
  // Deep enough to overflow a default stack if each statement nested a call.
  constexpr int kStatements = 300000;
  EXPECT_EQ(RunInRun(List(kStatements)), "");
  EXPECT_EQ(std::count(order_.begin(), order_.end(), ' '), kStatements);
}

TEST_F(StatementListTest, TemporariesOfAStatementAreReleasedAtItsEnd) {
  // A matrix registered before the run (by the parser) stays.
  env_->AddTempMatrix(std::make_unique<Matrix>(1, 1));
  EXPECT_EQ(RunInRun(List(50)), "");
  EXPECT_EQ(env_->m_TempMatrices.size(), 1u);
}

TEST_F(StatementListTest, StatementSubtypesWithoutRunnerEndTheRun) {
  SourceLocation at;
  const struct {
    int subtype;
    const char* message;
  } cases[] = {
      {21, "missing code for run statement node type 21"},
      {999, "missing code for run statement node type 999"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunInRun(env_->NewNode(at, at, Statement_Type, c.subtype)), c.message) << c.subtype;
}

}  // namespace
