// Programs as large as generated ones get: long operator chains run in a
// loop rather than one stack level per operator; what still nests
// (parentheses, Sub calls) stops with an error line before the stack runs
// out; periods and matrices too large to hold are refused before anything
// is allocated.
#include <gtest/gtest.h>
#include <pthread.h>

#include <sstream>
#include <string>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "matrix/StackGuard.h"

namespace {

struct Ran {
  int status = 0;
  std::string out, err;
};

Ran RunProgram(const std::string& text, const RunOptions& options = RunOptions{}) {
  Process().Reset();
  std::ostringstream out, err;
  HeadlessHost host(out, err);
  ScopedHost installed(host);
  Ran ran;
  ran.status = CompileAndRunText(text, "deep.txt", nullptr, options);
  ran.out = out.str();
  ran.err = err.str();
  return ran;
}

// first op term op term ... with count terms after first.
std::string Chain(const std::string& first, const std::string& op, const std::string& term, int count) {
  std::string text = first;
  text.reserve(text.size() + static_cast<std::size_t>(count) * (op.size() + term.size()));
  for (int i = 0; i < count; ++i) text += op + term;
  return text;
}

std::string Nested(const std::string& inner, int depth) {
  return std::string(static_cast<std::size_t>(depth), '(') + inner + std::string(static_cast<std::size_t>(depth), ')');
}

TEST(DeepPrograms, LongOperatorChainsRunToTheirValue) {
  const struct {
    std::string program;
    const char* printed;
  } cases[] = {
      {"x = " + Chain("1", " + ", "1", 99999) + "; PRINT x;", "100000"},
      {"x = " + Chain("10000", " - ", "1", 9999) + "; PRINT x;", "1.00000"},
      {"x = " + Chain("3", " * ", "1", 10000) + " / 2 ^ 1; PRINT x;", "1.50000"},
      // Every operator's own checks still run: the division by zero inside
      // the chain reads as 0 and the rest adds up.
      {"x = " + Chain("1 / 0", " + ", "2", 5000) + "; PRINT x;", "10000"},
      {"m = |1, 2| , |3, 4|; r = " + Chain("m", " + ", "m", 19999) + "; PRINT r;", "80000"},
      {"m = |1, 2| , |3, 4|; r = " + Chain("m", " * ", "2", 10) + Chain("", " - ", "m", 5000) + "; PRINT r;",
       "-3976"},
      // Long in-line arrays, plain numbers mixed with names and
      // expressions, as a column and as a row.
      {"y = 2; m = |" + Chain("0.5", ", ", "1", 99999) + ", y, -y, y * 3, 7|; PRINT Sum(m), m[100003, 1], m[100004, 1];",
       "100012.\t6.00000\t7.00000"},
      {"y = 2; m = [y, " + Chain("1", ", ", "2.5", 50000) + ", y]; PRINT Sum(m), m[1, 2], m[1, 50003];", "125005.\t1.00000\t2.00000"},
  };
  for (const auto& c : cases) {
    const Ran ran = RunProgram(c.program);
    EXPECT_EQ(ran.status, 0) << ran.err.substr(0, 400);
    EXPECT_NE(ran.out.find(c.printed), std::string::npos) << c.printed << " in " << ran.out.substr(0, 400);
  }
}

TEST(DeepPrograms, ErrorsInsideAChainNameTheirPlace) {
  // A division by zero on line 3, a thousand operators down a chain that
  // starts on line 1, is reported on its own line.
  RunOptions zeroStop;
  zeroStop.zeroStop = true;
  const Ran ran = RunProgram("x = 1" + Chain("", " + ", "1", 1000) + "\n + 2\n + 1 / 0" + Chain("", " + ", "1", 1000) + ";",
                             zeroStop);
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("(Line=3, Pos="), std::string::npos) << ran.err.substr(0, 400);
}

TEST(DeepPrograms, DeepParenthesesRun) {
  const Ran scalar = RunProgram("x = " + Nested("1 + 2", 1000) + "; PRINT x;");
  EXPECT_EQ(scalar.status, 0) << scalar.err.substr(0, 400);
  EXPECT_NE(scalar.out.find("3.00000"), std::string::npos) << scalar.out;
  const Ran matrix = RunProgram("m = |1, 2|; r = " + Nested("m * 3", 1000) + "; PRINT r;");
  EXPECT_EQ(matrix.status, 0) << matrix.err.substr(0, 400);
  EXPECT_NE(matrix.out.find("6.00000"), std::string::npos) << matrix.out;
}

// Runs a program on a thread of its own with a small stack, as a worker
// thread of the workbench may have.
// The small stack of the nesting test. A sanitised build's frames are
// several times larger (the parser's alone takes about 150 KB there), so it
// runs the same program on a stack four times the size.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kSmallStack = 1024 * 1024;
#else
constexpr std::size_t kSmallStack = 256 * 1024;
#endif
#else
constexpr std::size_t kSmallStack = 256 * 1024;
#endif

Ran RunOnSmallStack(const std::string& text, std::size_t stackBytes) {
  struct Job {
    std::string text;
    Ran ran;
  } job{text, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_t thread;
  const auto body = [](void* p) -> void* {
    auto* j = static_cast<Job*>(p);
    j->ran = RunProgram(j->text);
    return nullptr;
  };
  EXPECT_EQ(pthread_create(&thread, &attributes, body, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return job.ran;
}

TEST(DeepPrograms, NestingBeyondTheStackEndsTheRunWithAnError) {
  // Plain scalar parentheses take little stack per level, so the nesting
  // is near what the parser accepts (a 256 KB stack runs out near 4600).
  const std::string deep = "x = " + Nested("1", 9000) + "; PRINT 7;";
  // The guard measures the stack of the thread it runs on.
  const Ran small = RunOnSmallStack(deep, kSmallStack);
  EXPECT_EQ(small.status, 1);
  EXPECT_NE(small.err.find(kNestedTooDeeply), std::string::npos) << small.err.substr(0, 400);
  EXPECT_EQ(small.out.find('7'), std::string::npos);
  EXPECT_EQ(RunOnSmallStack("x = " + Nested("1", 20) + "; PRINT 7;", kSmallStack).status, 0);

  // The test hook narrows the main thread's stack the same way, and the
  // real limit is measured again afterwards.
  SetStackAllowanceForTesting(96 * 1024);
  const Ran narrowed = RunProgram(deep);
  SetStackAllowanceForTesting(0);
  EXPECT_NE(narrowed.err.find(kNestedTooDeeply), std::string::npos) << narrowed.err.substr(0, 400);
  // A sanitised build's frames are large enough to run out under the deep
  // program even on the full stack, so the full limit is shown by a
  // nesting every build runs.
  EXPECT_EQ(RunProgram("x = " + Nested("1", 1000) + "; PRINT 7;").status, 0);
}

TEST(SizeBounds, PeriodsAndMatricesTooLargeAreRefusedBeforeAllocating) {
  const struct {
    const char* program;
    const char* error;
  } cases[] = {
      {"OPTION TIME = [1990 TO 19^93];\nLOADDATA a\n1 2 3\nEND LOADDATA;", "Time period too long"},
      {"OPTION TIME = [1 TO 20000000];", "Time period too long"},
      {"m = Ident[20000];", "Matrix too large: 20000 rows x 20000 cols"},
      {"m = Zero[100000000, 2];", "Matrix too large"},
      // A numbered range to Y19901990 once made twenty million names while
      // the program was parsed.
      {"SET S = Y1 TO Y19901990;", "Set too large: 19901990 members, more than 1000000"},
      {"SET S = X19901990 TO X1;", "Set too large: 19901990 members"},
      {"SET S = X1 TO X600000; SET T = S, S;", "Set too large: 1200000 members"},
      // Range numbers past 32 bits once wrapped, and the range became a set
      // of its two ends.
      {"SET S = X1 TO X99999999999;", "Set too large: 99999999999 members"},
      {"SET S = X1 TO X123456789012345678901234567890;", "Set too large"},
      // Refused while the program is parsed, on the statement's own line.
      {"x = 1;\nSET S = X1 TO X99999999999;", "(Line=2, Pos=7, Error): Set too large"},
      {"x = 1;\nOPTION TIME = [1 TO 20000000];", "(Line=2, Pos=21, Error): Time period too long"},
      // A point written far past a series' end once widened it to twenty
      // million points, a period that Option Time refuses.
      {"LOADDATA X\n[1990]\n1\n2\n[1991]\nEND LOADDATA;\nX [20000000] = -1;", "Time period too long"},
      // A lag past the longest period carried the years out of 32 bits.
      {"OPTION TIME = [1990 TO 1999];\nx = TIME;\ny = x(-2147483647);", "Lag out of range: -2147483647"},
      {"OPTION TIME = [1990 TO 1999];\nx = TIME;\ny = x(10000001);", "Lag out of range"},
  };
  for (const auto& c : cases) {
    const Ran ran = RunProgram(c.program);
    EXPECT_EQ(ran.status, 1) << c.program;
    EXPECT_NE(ran.err.find(c.error), std::string::npos) << c.program << "\n" << ran.err.substr(0, 400);
  }
  // At the limits themselves the program still runs.
  EXPECT_EQ(RunProgram("OPTION TIME = [1 TO 10000000 # 1];").status, 0);
}

}  // namespace
