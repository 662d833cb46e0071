// The node dispatcher: missing runners, the cancel poll before statements,
// the fault guard, location tracking, and the run value's ownership.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/Host.h"
#include "host/IHost.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

// Passed to the environment in SetUp as its fourth argument; no test below reads it back.
constexpr HostHandle kMessages = 7;

// A host that can cancel and pause, and counts its polls.
class PollHost : public IHost {
 public:
  // Answers each poll until a test changes it, unlike pause, which is used up by the first
  // request.
  bool cancel = false;
  bool pause = false;
  int polls = 0;
  bool CheckCancel() override {
    ++polls;
    return cancel;
  }
  // The exchange hands the request out once and clears it, so a second poll in the same run sees
  // no pause.
  bool TakePauseRequest() override { return std::exchange(pause, false); }
};

// Runners plugged in for a test and taken out again afterwards.
class RunnerSwap {
 public:
  // The old runner must be looked up before the body registers the new one, or the destructor
  // would put back the replacement. A null runner is accepted and leaves the type without one.
  RunnerSwap(RunnerId id, NodeRunner runner) : id_(id), previous_(FindNodeRunner(id)) {
    RegisterNodeRunner(id, runner);
  }
  ~RunnerSwap() { RegisterNodeRunner(id_, previous_); }

 private:
  RunnerId id_;
  NodeRunner previous_;
};

// Each test gets a reset process state and a fresh environment made current. Tests plug in runners
// with RunnerSwap, build nodes with Node and run them through RunInRun, or call RunNode directly
// when they need the returned value.
class DispatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    env_ = std::make_unique<CEnvironment>(&project_, 0, 0, kMessages, "", 0);
    current_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
  }
  // The scope was given the raw environment pointer, so it goes before the environment does.
  void TearDown() override {
    Process().runFlag = 0;
    current_.reset();
    env_.reset();
  }

  ProgramNode* Node(std::int32_t type, std::int32_t subtype, int line = 1) {
    SourceLocation at;
    at.line = line;
    at.startChar = line * 10;
    return env_->NewNode(at, at, type, subtype);
  }

  // Runs the node as a run does; the message of the error that ended it,
  // or "" when none did.
  std::string RunInRun(ProgramNode* node) {
    Process().runFlag = 1;
    // Table tests call this repeatedly on one environment; without clearing, an earlier case's
    // message could be taken for this one's.
    env_->m_szMessage[0] = '\0';
    // Only CalcError is caught. Any other exception that leaves RunNode fails the test, which the
    // fault test below relies on.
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
};

TEST_F(DispatcherTest, NodeTypeWithoutRunnerEndsTheRunNamingTheType) {
  // Unknown types, and a known type whose runner is not registered.
  RunnerSwap noTableStatements(RunnerId::TableStatement, nullptr);
  const struct {
    std::int32_t type;
    const char* message;
  } cases[] = {
      {999, "missing code for run node type 999"},
      {0, "missing code for run node type 0"},
      {-5, "missing code for run node type -5"},
      {TableStatement_Type, "missing code for run node type 369"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunInRun(Node(c.type, 1)), c.message) << c.type;
}

TEST_F(DispatcherTest, NullNodeGivesTheDefaultValueAndPollsNothing) {
  PollHost host;
  ScopedHost installed(host);
  // Called without RunInRun because the returned value itself is checked, field by field.
  const RunValue value = RunNode(*env_, nullptr);
  EXPECT_EQ(value.value, 0.0);
  EXPECT_EQ(value.GetMatrix(), nullptr);
  EXPECT_EQ(value.text, nullptr);
  EXPECT_EQ(value.timePeriod, TimePeriod(-1, 1, -1, 1, 0));
  EXPECT_EQ(host.polls, 0);
}

TEST_F(DispatcherTest, StatementsArePolledForCancelUnlessCalculationIsFast) {
  // In the last row cancel is set but calculation is fast, so the host is asked 0 times and the
  // run ends without a message. The first two rows poll once and differ only in the answer.
  const struct {
    bool fast, cancel;
    int polls;
    const char* message;
  } cases[] = {
      {false, false, 1, ""},
      {false, true, 1, "Calculation Cancelled..."},
      {true, true, 0, ""},
  };
  for (const auto& c : cases) {
    PollHost host;
    host.cancel = c.cancel;
    ScopedHost installed(host);
    Process().options.fastCalculation = c.fast;
    EXPECT_EQ(RunInRun(Node(Statement_Type, Exit_Loop_Node)), c.message) << c.fast << c.cancel;
    EXPECT_EQ(host.polls, c.polls) << c.fast << c.cancel;
  }
}

TEST_F(DispatcherTest, ExpressionNodesAreNotPolled) {
  PollHost host;
  // Had the expression been polled, this would end the run with the cancel message, so the empty
  // message and the zero count confirm each other.
  host.cancel = true;
  ScopedHost installed(host);
  RunnerSwap scalars(RunnerId::ScalarExpress, [](CEnvironment&, ProgramNode*) {
    RunValue value;
    value.value = 4.0;
    return value;
  });
  EXPECT_EQ(RunInRun(Node(ScalarExpr_Type, Integer_Node)), "");
  EXPECT_EQ(host.polls, 0);
}

TEST_F(DispatcherTest, PauseAtThePollSetsTheStepFlag) {
  PollHost host;
  host.pause = true;
  ScopedHost installed(host);
  // Fast calculation keeps the value that Reset gave it; the step flag can only be set here if
  // that value lets statements be polled.
  RunInRun(Node(Statement_Type, Exit_Loop_Node));
  EXPECT_EQ(env_->m_bStep, 1);
}

TEST_F(DispatcherTest, RunOfAModelIsRefusedInASilentEnvironment) {
  env_->m_bSilent = 1;
  EXPECT_EQ(RunInRun(Node(Statement_Type, Run_Model_Node)), "don't run me while silent");
}

TEST_F(DispatcherTest, FaultInsideARunnerBecomesTheReadErrorOfTheRun) {
  // The return type is spelled out because the body only throws and would otherwise be deduced as
  // void, which does not fit a NodeRunner.
  RunnerSwap faulty(RunnerId::TableStatement, [](CEnvironment&, ProgramNode*) -> RunValue {
    throw std::out_of_range("index");
  });
  // An out_of_range is not caught by RunInRun, so getting a message back at all shows that the
  // dispatcher turned it into a CalcError.
  EXPECT_EQ(RunInRun(Node(TableStatement_Type, 371)), LoadResourceString(63101));
}

TEST_F(DispatcherTest, ErrorsLeaveTheFailingNodeAsCurrentLocation) {
  RunnerSwap failing(RunnerId::TableStatement, [](CEnvironment&, ProgramNode*) -> RunValue {
    RaiseError("table failed");
    return RunValue{};
  });
  RunnerSwap outer(RunnerId::TableExpress, [](CEnvironment& env, ProgramNode* node) {
    return RunNode(env, node->child1.node());
  });
  env_->m_bTrackLocation = 1;
  ProgramNode* inner = Node(TableStatement_Type, 371, 4);
  ProgramNode* generated = Node(TableExpr_Type, 356, kGeneratedNodeLine);
  generated->child1 = inner;
  ProgramNode* top = Node(TableExpr_Type, 356, 2);
  top->child1 = generated;
  EXPECT_EQ(RunInRun(top), "table failed");
  EXPECT_EQ(env_->m_CurrentLocation.line, 4);
  EXPECT_EQ(env_->m_CurrentLocation.startChar, 40);
}

TEST_F(DispatcherTest, NormalReturnGivesTheLocationBackToTheCaller) {
  RunnerSwap quiet(RunnerId::TableStatement, [](CEnvironment&, ProgramNode*) { return RunValue{}; });
  env_->m_bTrackLocation = 1;
  env_->m_CurrentLocation.line = 9;
  RunNode(*env_, Node(TableStatement_Type, 371, 3));
  EXPECT_EQ(env_->m_CurrentLocation.line, 9);
}

TEST_F(DispatcherTest, StringResultKeepsOnlyItsText) {
  // Static, so the lambda can use it without a capture and still convert to a plain function
  // pointer.
  static const char kText[] = "abc";
  RunnerSwap strings(RunnerId::StringExpress, [](CEnvironment&, ProgramNode*) {
    RunValue value;
    value.text = kText;
    value.value = 5.0;
    value.messageId = 3;
    return value;
  });
  const RunValue value = RunNode(*env_, Node(StringExpr_Type, Quoted_String_Node));
  EXPECT_EQ(value.text, kText);
  EXPECT_EQ(value.value, 0.0);
  EXPECT_EQ(value.messageId, 0);
}

TEST_F(DispatcherTest, PrintRunsOnlyOutsideModelsAndNotWhenSilent) {
  static int prints;
  // A static keeps its count if the test is repeated in one process, so it is cleared here and
  // again for each case.
  prints = 0;
  RunnerSwap printing(RunnerId::PrintStatement, [](CEnvironment&, ProgramNode*) {
    ++prints;
    return RunValue{};
  });
  const struct {
    int silent, runMode;
    int expected;
  } cases[] = {{0, 4, 1}, {1, 4, 0}, {0, 0, 0}, {0, 3, 0} /* no current model */};
  for (const auto& c : cases) {
    prints = 0;
    env_->m_bSilent = c.silent;
    env_->m_iRunMode = c.runMode;
    RunNode(*env_, Node(Print_Type, Print_Empty_Node));
    EXPECT_EQ(prints, c.expected) << c.silent << " " << c.runMode;
  }
}

// --- run values ---

std::unique_ptr<Matrix> NewMatrix(double first) {
  auto matrix = std::make_unique<Matrix>(2, 1);
  matrix->data()[0] = first;
  return matrix;
}

// Taking a borrowed matrix must leave the variable's own untouched, so it yields a copy and the
// value still points at the original. Taking a made one hands over the same object.
TEST(RunValueTest, OwnedMatrixMovesOutAndBorrowedOneIsCopied) {
  Matrix variableMatrix(2, 1);
  variableMatrix.data()[0] = 7.0;

  RunValue borrowed;
  borrowed.SetMatrix(&variableMatrix);
  EXPECT_EQ(borrowed.IsNewMatrix(), 0);
  std::unique_ptr<Matrix> copy = borrowed.TakeMatrix();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), &variableMatrix);
  EXPECT_EQ(copy->data()[0], 7.0);
  EXPECT_EQ(borrowed.GetMatrix(), &variableMatrix);

  RunValue made;
  made.SetNewMatrix(NewMatrix(3.0));
  Matrix* address = made.GetMatrix();
  EXPECT_EQ(made.IsNewMatrix(), 1);
  // Copies of a value share one ownership. Taking through either ends it for both, so the matrix
  // cannot be freed twice; the copy still sees the address, valid as long as the taker keeps it.
  RunValue sharedCopy = made;
  EXPECT_TRUE(sharedCopy.OwnsMatrix());
  std::unique_ptr<Matrix> taken = made.TakeMatrix();
  EXPECT_EQ(taken.get(), address);
  EXPECT_FALSE(made.OwnsMatrix());
  EXPECT_FALSE(sharedCopy.OwnsMatrix());  // the taker owns it now
  EXPECT_EQ(sharedCopy.GetMatrix(), address);

  RunValue none;
  EXPECT_EQ(none.TakeMatrix(), nullptr);
}

}  // namespace
