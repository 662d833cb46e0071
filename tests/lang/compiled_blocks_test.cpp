// Compiled statement lists behave as the node walk does: each program runs
// once compiled and once walking its nodes, and the printed output, the
// message lines (error lines with their line and position, the run
// summary) and the number of cancel polls must be the same.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "lang/CompiledBlocks.h"
#include "matrix/TokenCodes.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

class CountingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  int cancelAtPoll = 0;
  int polls = 0;
  bool CheckCancel() override { return ++polls == cancelAtPoll; }
};

struct RunResult {
  std::string out, err;
  int status = 0;
  int polls = 0;
  std::uint64_t stepsCompiled = 0;  // statements the run compiled to steps of their own
};

struct Case {
  const char* name;
  const char* program;
  const char* expected;  // a text the output or the messages must hold
  bool zeroStop = false;
  int cancelAtPoll = 0;
  bool projectScalar = false;  // the project holds a scalar s of 5
};

class CompilingSwitch {
 public:
  explicit CompilingSwitch(bool on) : before_(StatementCompilingOn()) { SetStatementCompiling(on); }
  ~CompilingSwitch() { SetStatementCompiling(before_); }
  CompilingSwitch(const CompilingSwitch&) = delete;
  CompilingSwitch& operator=(const CompilingSwitch&) = delete;

 private:
  bool before_;
};

RunResult RunProgram(const Case& c, bool compiled) {
  Process().Reset();
  CompilingSwitch compiling(compiled);
  std::ostringstream out, err;
  CountingHost host(out, err);
  host.cancelAtPoll = c.cancelAtPoll;
  ScopedHost installed(host);
  RunOptions options;
  options.zeroStop = c.zeroStop;
  RunResult run;
  const std::uint64_t stepsBefore = CompiledStepsMade();
  CSymbolHouse project;
  if (c.projectScalar) project.CreateVariable("s", tok::SCALAR_NAME)->SetScalar(5.0);
  run.status = CompileAndRunText(c.program, "/p/compiled.txt", &project, options);
  run.out = out.str();
  run.err = err.str();
  run.polls = host.polls;
  run.stepsCompiled = CompiledStepsMade() - stepsBefore;
  return run;
}

// Programs longer than a compiled list keeps whole: the run compiles
// their statements a window at a time. Each holds blocks, a Sub and its
// calls spread over several windows.
std::string LongList(int statements, const std::string& late) {
  std::string text = "x = 0;\nc = 0;\nn = 0;\nSUB Bump(n)\n  c = c + n;\nEND SUB;\n";
  for (int i = 0; i < statements; ++i) {
    if (i % 997 == 0) text += "IF x > 10 THEN\n  RUN Bump(2);\nELSE\n  c = c - 1;\nEND IF;\n";
    if (i == statements - 100) text += late;
    text += "x = x + 1;\n";
  }
  return text + "PRINT x, c;\n";
}

// A Sub whose body is longer than a list keeps whole, run in a loop.
std::string LongSubBody(int statements) {
  std::string text = "x = 0;\nd = 0;\nn = 0;\nSUB Deep(n)\n";
  for (int i = 0; i < statements; ++i) text += "  x = x + n;\n";
  text += "  d = d + 1;\nEND SUB;\n";
  return text + "FOR i = 1 TO 3;\n  RUN Deep(i);\nNEXT i;\nPRINT x, d;\n";
}

const std::string kLongList = LongList(9000, "");
const std::string kLongListError = LongList(9000, "y = 1 / (x - x);\n");
const std::string kLongSubBody = LongSubBody(5000);

const Case kCases[] = {
    {"LongList", kLongList.c_str(), "9000.00\t17.0000"},
    {"LongListErrorInALateWindow", kLongListError.c_str(), "(Line=8952, Pos=", true},
    // The compile polls about once a line, so the cancel comes in the
    // run's seventh window.
    {"CancelInALateWindowOfALongList", kLongList.c_str(), "Calculation Cancelled", false, 16000},
    {"LongSubBodyInALoop", kLongSubBody.c_str(), "30000.0\t3.00000"},
    {"ForArithmetic", "s = 0;\nFOR i = 1 TO 10;\n  s = s + i * 0.5 - (i - 1) / 4;\nNEXT i;\nPRINT s, i;\n", "16.2500\t11.0000"},
    {"NestedLoopsAndBranches",
     "t = 0;\nFOR i = 1 TO 4;\n  j = 0;\n  WHILE j < i;\n    j = j + 1;\n    IF (i + j) % 3 == 0 THEN\n"
     "      t = t + 100;\n    ELSE\n      t = t + j ^ 2;\n    END IF;\n  END WHILE;\nNEXT i;\nPRINT t, j;\n",
     "336.000\t4.00000"},
    {"DivisionByZeroMidLoop", "x = 0;\nFOR i = 1 TO 5;\n  x = x + 10 / (3 - i);\nNEXT i;\nPRINT x;\n",
     "(Line=3, Pos=", true},
    {"DivisionByZeroWithoutZeroStop", "x = 0;\nFOR i = 1 TO 5;\n  x = x + 10 / (3 - i);\nNEXT i;\nPRINT x;\n",
     "Running finished."},
    {"RemainderByZeroInACondition",
     "c = 0;\nFOR i = 1 TO 5;\n  IF i % (i - 4) == 0 THEN\n    c = c + 1;\n  END IF;\nNEXT i;\nPRINT c;\n",
     "(Line=3, Pos=", true},
    {"PowerOfZeroInAWhileCondition", "k = 2;\nWHILE (k - 1) ^ -1 > 0;\n  k = k - 1;\nEND WHILE;\nPRINT k;\n",
     "Running finished.", true},
    {"RightOperandNotNeeded",
     "c = 0;\nFOR i = 1 TO 3;\n  IF i > 5 AND 1 / (i - 2) > 0 THEN\n    c = c + 1;\n  END IF;\n"
     "  IF i < 5 OR 1 / (i - 2) > 0 THEN\n    c = c + 10;\n  END IF;\nNEXT i;\nPRINT c;\n",
     "30", true},
    // The project's s is read while the first pass makes the program's own
    // s, which the later passes assign.
    {"ProjectScalarThenOwnScalar", "FOR i = 1 TO 3;\n  t = s;\n  s = s + i;\nNEXT i;\nPRINT s, t;\n", "5.00000\t5.00000",
     false, 0, true},
    {"NewNamesMadeInsideTheLoop",
     "FOR i = 1 TO 3;\n  IF i == 2 THEN\n    late = 5;\n  END IF;\n  total = i * 2;\nNEXT i;\nPRINT total, late;\n",
     "6"},
    {"ExitsFromCompiledBlocks",
     "n = 0;\nFOR i = 1 TO 10;\n  IF i == 4 THEN\n    EXIT FOR;\n  END IF;\n  n = n + i;\nNEXT i;\n"
     "k = 0;\nWHILE 1;\n  k = k + 1;\n  IF k > 6 THEN\n    EXIT WHILE;\n  END IF;\nEND WHILE;\nPRINT n, i, k;\n",
     "6.00000\t4.00000\t7.00000"},
    {"StrayExit", "FOR i = 1 TO 3;\n  IF i == 2 THEN\n    EXIT WHILE;\n  END IF;\nNEXT i;\n", "(Line="},
    {"SubCallsInALoop",
     "x = 0;\nn = 0;\nSUB AddTo(n)\n  IF n > 2 THEN\n    EXIT SUB;\n  END IF;\n  x = x + n;\nEND SUB;\n"
     "FOR i = 1 TO 5;\n  RUN AddTo(i * 1);\nNEXT i;\nPRINT x;\n",
     "3.00000"},
    {"ErrorInsideASubInALoop",
     "x = 0;\nn = 0;\nSUB Bad(n)\n  x = x + 1 / (n - 3);\nEND SUB;\nFOR i = 1 TO 5;\n  RUN Bad(i);\nNEXT i;\n",
     "(Line=4, Pos=", true},
    {"SubWithAMatrixArgument",
     "Matrix m[1 To 3];\nMatrix p[1 To 3];\nt = 0;\nSUB Total(p)\n  t = t + 1;\nEND SUB;\n"
     "FOR i = 1 TO 3;\n  RUN Total(m);\nNEXT i;\nPRINT t;\n",
     "3"},
    {"ElementWrites",
     "Matrix m[1 To 4];\nMatrix w[1 To 2];\nFOR i = 1 TO 4;\n  m[i, 1] = i * 2;\n  IF i < 3 THEN\n"
     "    w[3 - i, 1] = m[i, 1] + 0.5;\n  END IF;\nNEXT i;\nPRINT m, w;\n",
     "8.00000"},
    {"ElementWriteOutOfBoundsMidLoop",
     "Matrix m[1 To 3];\nFOR i = 1 TO 5;\n  m[i, 1] = i;\nNEXT i;\nPRINT m;\n", "(Line=3, Pos="},
    {"ElementIndexFailsMidLoop",
     "Matrix m[1 To 3];\nFOR i = 1 TO 3;\n  m[1 + 2 / (2 - i), 1] = i;\nNEXT i;\nPRINT m;\n", "(Line=3, Pos=", true},
    {"CancelInACompiledLoop",
     "n = 0;\nFOR i = 1 TO 100000;\n  n = n + 1;\n  IF n % 3 == 0 THEN\n    m = n;\n  END IF;\nNEXT i;\n",
     "Calculation Cancelled", false, 1234},
    {"CancelInAWhileInASub",
     "k = 0;\nSUB Spin(k)\n  WHILE 1;\n    k = k + 1;\n  END WHILE;\nEND SUB;\nRUN Spin(0);\n",
     "Calculation Cancelled", false, 777},
};

class CompiledBlocks : public testing::TestWithParam<Case> {};

TEST_P(CompiledBlocks, RunAsTheNodeWalkRuns) {
  const Case& c = GetParam();
  const RunResult walked = RunProgram(c, false);
  const RunResult compiled = RunProgram(c, true);
  EXPECT_EQ(compiled.out, walked.out);
  EXPECT_EQ(compiled.err, walked.err);
  EXPECT_EQ(compiled.status, walked.status);
  EXPECT_EQ(compiled.polls, walked.polls);
  // Every program has a loop or a Sub: the compiled run must have taken the
  // compiled path, the walked one never.
  EXPECT_GT(compiled.stepsCompiled, 0u);
  EXPECT_EQ(walked.stepsCompiled, 0u);
  EXPECT_NE((walked.out + walked.err).find(c.expected), std::string::npos) << walked.out << walked.err;
  EXPECT_EQ(walked.err.find("missing code"), std::string::npos) << walked.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, CompiledBlocks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
