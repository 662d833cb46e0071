// RUN of a Sub with matrix arguments: a parameter shares the argument's
// matrix while the call runs and lets go of it when the call ends, so the
// matrix keeps exactly one owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ParserActions.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

class SubBindingTest : public testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    Process().options.fastCalculation = 1;
    env_ = std::make_unique<CEnvironment>(&project_, 0, 0, 0, "", 0);
    current_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
    previousMatrix_ = FindNodeRunner(RunnerId::MatrixExpress);
    previousBody_ = FindNodeRunner(RunnerId::TableStatement);
    RegisterNodeRunner(RunnerId::MatrixExpress, &MatrixOperand);
    RegisterNodeRunner(RunnerId::TableStatement, &WatchParameter);

    a_ = env_->m_pHouse->CreateVariable("A", tok::MATRIX_NAME);
    a_->StoreValue(VariableValue(static_cast<const void*>(new Matrix(3, 1))));
    parameter_ = env_->m_pHouse->CreateVariable("P", tok::MATRIX_NAME);
    watched_ = parameter_;
    seen_ = nullptr;
    assignInBody_ = false;

    SourceLocation at;
    auto definition = std::make_unique<SubDefinition>();
    definition->m_aParameters = {parameter_};
    definition->m_pBody = env_->NewNode(at, at, TableStatement_Type, 371);
    sub_ = env_->m_pHouse->CreateVariable("S", tok::SUB_NAME);
    sub_->StoreValue(VariableValue(static_cast<const void*>(env_->KeepObject(std::move(definition)))));
  }
  void TearDown() override {
    RegisterNodeRunner(RunnerId::MatrixExpress, previousMatrix_);
    RegisterNodeRunner(RunnerId::TableStatement, previousBody_);
    current_.reset();
    env_.reset();
  }

  // A matrix name gives the variable's matrix; any other operand a new one.
  static RunValue MatrixOperand(CEnvironment&, ProgramNode* node) {
    RunValue value;
    if (CVariable* variable = node->child1.variable())
      value.SetMatrix(variable->GetMatrix());
    else
      value.SetNewMatrix(std::make_unique<Matrix>(2, 2));
    return value;
  }
  // The Sub's body: notes what the parameter holds while the call runs,
  // then, when asked, gives it a new matrix as an assignment does.
  static RunValue WatchParameter(CEnvironment&, ProgramNode*) {
    seen_ = watched_->GetMatrix();
    seenRows_ = seen_ ? seen_->nrows : 0;
    if (assignInBody_) {
      watched_->FreeValue();
      watched_->StoreValue(VariableValue(static_cast<const void*>(new Matrix(4, 1))));
    }
    return RunValue{};
  }

  ProgramNode* RunSubWith(ProgramNode* argument) {
    SourceLocation at;
    auto record = std::make_unique<RunSubRecord>();
    record->m_pSub = sub_;
    record->m_aArguments = {argument};
    RunSubRecord* kept = env_->KeepRunSubRecord(std::move(record));
    return env_->NewNode(at, at, Statement_Type, Run_Sub_Node, {}, NodeSlot::Record(kept));
  }
  ProgramNode* MatrixName(CVariable* variable) {
    SourceLocation at;
    return env_->NewNode(at, at, MatrixExpr_Type, Matrix_Name_Node, {}, variable);
  }
  ProgramNode* MadeMatrix() {
    SourceLocation at;
    return env_->NewNode(at, at, MatrixExpr_Type, Constant_Matrix_Node);
  }

  void Run(ProgramNode* node) {
    Process().runFlag = 1;
    try {
      RunNode(*env_, node);
    } catch (const CalcError&) {
      ADD_FAILURE() << env_->m_szMessage.data();
    }
    Process().runFlag = 0;
  }

  CSymbolHouse project_;
  std::unique_ptr<CEnvironment> env_;
  std::unique_ptr<CurrentEnvironmentScope> current_;
  NodeRunner previousMatrix_ = nullptr, previousBody_ = nullptr;
  CVariable* a_ = nullptr;
  CVariable* parameter_ = nullptr;
  CVariable* sub_ = nullptr;
  static CVariable* watched_;
  static Matrix* seen_;
  static int seenRows_;
  static bool assignInBody_;
};

CVariable* SubBindingTest::watched_ = nullptr;
Matrix* SubBindingTest::seen_ = nullptr;
int SubBindingTest::seenRows_ = 0;
bool SubBindingTest::assignInBody_ = false;

TEST_F(SubBindingTest, MatrixArgumentIsSharedDuringTheCallAndReleasedAfterIt) {
  Matrix* original = a_->GetMatrix();
  Run(RunSubWith(MatrixName(a_)));
  EXPECT_EQ(seen_, original);
  EXPECT_EQ(parameter_->GetMatrix(), nullptr);
  EXPECT_EQ(a_->GetMatrix(), original);
}

TEST_F(SubBindingTest, MatrixMadeForTheCallLivesUntilTheCallEnds) {
  Run(RunSubWith(MadeMatrix()));
  EXPECT_NE(seen_, nullptr);
  EXPECT_EQ(seenRows_, 2);
  EXPECT_EQ(parameter_->GetMatrix(), nullptr);
}

TEST_F(SubBindingTest, AParameterThatOwnsAMatrixFreesItWhenRebound) {
  // Given a matrix of its own before the call (as an assignment gives it).
  parameter_->StoreValue(VariableValue(static_cast<const void*>(new Matrix(1, 1))));
  Run(RunSubWith(MatrixName(a_)));
  EXPECT_EQ(seen_, a_->GetMatrix());
  EXPECT_EQ(parameter_->GetMatrix(), nullptr);
}

TEST_F(SubBindingTest, AnAssignmentInTheBodyLetsGoOfTheSharedMatrix) {
  // The argument's matrix stays the argument's; the parameter keeps the
  // matrix the assignment gave it.
  Matrix* original = a_->GetMatrix();
  assignInBody_ = true;
  Run(RunSubWith(MatrixName(a_)));
  EXPECT_EQ(seen_, original);
  ASSERT_EQ(a_->GetMatrix(), original);
  EXPECT_TRUE(original->IsValid());
  EXPECT_EQ(original->rows(), 3);
  ASSERT_NE(parameter_->GetMatrix(), nullptr);
  EXPECT_EQ(parameter_->GetMatrix()->rows(), 4);
  EXPECT_FALSE(parameter_->IsValueLent());
}

}  // namespace
