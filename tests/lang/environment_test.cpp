/*
 * Checks the life of a CEnvironment, from the text, file and period it takes on at construction,
 * through what it keeps while in use, to what its destructor frees or reverts. Window environments
 * are constructed directly on a view, silent ones come from CEnvironmentSilent, and several tests
 * compare the two. Both read the fake host and the project house that the fixture sets up, so a
 * test changes those before it builds the environment. Destruction is tested by ending a block or
 * resetting the pointer, then looking at objects that outlive the environment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "environment_test_host.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/ModelRecord.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The host is declared before the ScopedHost that installs it, so it is destroyed after it.
// Environments are locals of the tests and therefore end before the project house they are given.
class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    host.titles[kView] = "prog.cbp";
    project.m_aAttributeTitles = {"Note", "Unit"};
    // The baseline period, 1990 quarter 1 to 2000 quarter 4, which the period tests below expect
    // back or override.
    project.m_tpCommon = TimePeriod(1990, 1, 2000, 4, 4);
  }
  static constexpr HostHandle kView = 7;
  static constexpr HostHandle kMessages = 9;
  ProgramViewHost host;
  ScopedHost installed{host};
  CSymbolHouse project;
};

TEST_F(EnvironmentTest, WindowEnvironmentAppendsSemicolonToGivenText) {
  // The given text has no closing semicolon; the window constructor adds one, while the silent
  // test further down shows a text kept as given.
  CEnvironment env(&project, kView, 0, kMessages, "x = 1", 0);
  EXPECT_EQ(env.m_strProgramText, "x = 1;");
  EXPECT_EQ(env.m_iRunMode, 4);
  EXPECT_EQ(env.m_bSilent, 0);
  EXPECT_EQ(env.m_nCompileErrors + env.m_nRunErrors + env.m_nWarnings, 0);
}

TEST_F(EnvironmentTest, EmptyTextCompilesTheWholeViewText) {
  host.texts[kView] = "PRINT 1;\nPRINT 2";
  CEnvironment env(&project, kView, 0, kMessages, "", 0);
  // Text fetched from the view gets no semicolon, although its last statement lacks one; only text
  // passed in does.
  EXPECT_EQ(env.m_strProgramText, "PRINT 1;\nPRINT 2");
}

TEST_F(EnvironmentTest, CurrentFileIsTheViewsPathOrElseItsTitle) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // With an empty path the expected name is the title from SetUp. The same name must appear as
  // current file, as first source file and as the file being loaded.
  const Case cases[] = {{"/work/p/prog.cbp", "/work/p/prog.cbp"}, {"", "prog.cbp"}};
  for (const Case& c : cases) {
    host.paths[kView] = c.path;
    CEnvironment env(&project, kView, 0, kMessages, "x=1", 0);
    EXPECT_EQ(env.m_strCurrentFile, c.expected);
    EXPECT_EQ(env.m_aSourceFiles, std::vector<std::string>{c.expected});
    EXPECT_EQ(env.m_aFilesBeingLoaded, std::vector<std::string>{c.expected});
  }
}

TEST_F(EnvironmentTest, RegressionViewRecordsNoFile) {
  host.regressionView = kView;
  CEnvironment env(&project, kView, 0, kMessages, "y = 2", 0);
  EXPECT_EQ(env.m_strCurrentFile, "");
  // The source list still holds one entry, an empty name, so index 0 is taken even without a file.
  // The list of files being loaded stays empty instead.
  EXPECT_EQ(env.m_aSourceFiles, std::vector<std::string>{""});
  EXPECT_TRUE(env.m_aFilesBeingLoaded.empty());
}

TEST_F(EnvironmentTest, OwnHouseHangsUnderTheProjectHouse) {
  auto env = CEnvironment::CEnvironmentSilent(&project, "x = 1;", kMessages, 0);
  ASSERT_NE(env->m_pHouse, nullptr);
  // The environment gets a house of its own below the project's, with the attribute titles copied
  // over, and the house points back to its environment.
  EXPECT_EQ(env->m_pHouse->m_pParent, &project);
  EXPECT_EQ(env->m_pHouse->m_pEnvironment, env.get());
  EXPECT_EQ(env->m_pHouse->m_aAttributeTitles, project.m_aAttributeTitles);
  EXPECT_EQ(env->m_bSilent, 1);
  EXPECT_EQ(env->m_hSourceView, 0u);
  EXPECT_EQ(env->m_iDefaultNameKind, tok::BLANK_NAME);
  EXPECT_EQ(env->m_strProgramText, "x = 1;");  // a silent text is taken as given
  // The period with years of -1 marks a time point that has not been set; both time points start
  // that way.
  EXPECT_EQ(env->m_EvaluationTimePoint, TimePeriod(-1, 1, -1, 1, 0));
  EXPECT_EQ(env->m_CurrentModelTimePoint, TimePeriod(-1, 1, -1, 1, 0));
}

TEST_F(EnvironmentTest, HousePeriodWithNumbersAtLeastOne) {
  struct Case {
    TimePeriod project;
    std::optional<TimePeriod> chosen;  // the main frame's period, when its option is on
    TimePeriod expected;
  };
  // Numbers below 1 are raised to 1, one by one: (1990, 0, 2000, 0, 0) becomes (1990, 1, 2000, 1,
  // 1), and years of -1 become 1. A chosen period replaces the project's entirely and then goes
  // through the same rule.
  const Case cases[] = {
      {TimePeriod(1990, 1, 2000, 4, 4), std::nullopt, TimePeriod(1990, 1, 2000, 4, 4)},
      {TimePeriod(-1, 1, -1, 1, 1), std::nullopt, TimePeriod(1, 1, 1, 1, 1)},
      {TimePeriod(1990, 0, 2000, 0, 0), std::nullopt, TimePeriod(1990, 1, 2000, 1, 1)},
      {TimePeriod(1990, 1, 2000, 4, 4), TimePeriod(1995, 1, 1999, 12, 12), TimePeriod(1995, 1, 1999, 12, 12)},
      {TimePeriod(1990, 1, 2000, 4, 4), TimePeriod(1995, 0, 1999, 0, 1), TimePeriod(1995, 1, 1999, 1, 1)},
  };
  for (const Case& c : cases) {
    project.m_tpCommon = c.project;
    host.chosenPeriod = c.chosen;
    CEnvironment window(&project, kView, 0, kMessages, "x=1", 0);
    auto silent = CEnvironment::CEnvironmentSilent(&project, "x=1", 0, 0);
    // Window and silent environments are built from the same inputs and must agree, so each row is
    // checked on both.
    for (CEnvironment* env : {&window, silent.get()}) {
      EXPECT_EQ(env->m_pHouse->m_tpCommon, c.expected) << c.project.Format();
      EXPECT_EQ(env->m_DefaultTimePeriod, c.expected) << c.project.Format();
      EXPECT_EQ(env->m_bTimeOption, c.chosen ? 1 : 0);
      EXPECT_EQ(env->m_bTimeChecked, env->m_bTimeOption);
    }
  }
}

TEST_F(EnvironmentTest, SilentPeriodCoversTheModelsBehindResultData) {
  CEnvironment run(&project, kView, 0, kMessages, "", 0);
  // The silent period runs from the earliest start to the latest end: 1985 quarter 3 from the
  // first model, 2005 quarter 2 from the second. The unsolved one must be left out, or its -1
  // would become the start.
  const TimePeriod modelPeriods[] = {TimePeriod(1985, 3, 1995, 4, 4), TimePeriod(1992, 1, 2005, 2, 4),
                                     TimePeriod(-1, 1, -1, 1, 0)};  // a model never solved
  for (const TimePeriod& period : modelPeriods) {
    // The environment owns the record; the pointer returned is only for filling in the period.
    ModelRecord* model = run.KeepModelRecord(std::make_unique<ModelRecord>("m", "case", &run));
    model->m_Period = period;
  }
  host.resultEnvironment = &run;
  struct Case {
    int dataKind;
    TimePeriod expected;
  };
  const Case cases[] = {
      {0, TimePeriod(1990, 1, 2000, 4, 4)},  // project data: the project's period
      {1, TimePeriod(1985, 3, 2005, 2, 4)},
      {2, TimePeriod(1985, 3, 2005, 2, 4)},
  };
  for (const Case& c : cases) {
    // Read when the silent environment is built, so it is set before the call. Kinds 1 and 2 take
    // the models' span, 0 ignores the models.
    Process().currentDataKind = c.dataKind;
    auto silent = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
    EXPECT_EQ(silent->m_pHouse->m_tpCommon, c.expected) << c.dataKind;
  }
}

TEST_F(EnvironmentTest, SilentNormalisationOfEvaluationTexts) {
  struct Case {
    const char* text;
    int normalise;
    const char* expected;
  };
  // With the switch on, each carriage return becomes a line feed, so a CR LF pair yields two line
  // feeds and the length stays the same. Leading slashes are dropped from the one-line text, but
  // kept when a line end follows, and a later comment is not touched. With the switch off nothing
  // changes.
  const Case cases[] = {
      {"a=1;\r\nb=2;", 1, "a=1;\n\nb=2;"},
      {"//x=1;", 1, "x=1;"},
      {"//x=1;\r", 1, "//x=1;\n"},
      {"a=1; // note", 1, "a=1; // note"},
      {"//x=1;\r\n", 0, "//x=1;\r\n"},
  };
  for (const Case& c : cases) {
    auto env = CEnvironment::CEnvironmentSilent(&project, c.text, 0, c.normalise);
    EXPECT_EQ(env->m_strProgramText, c.expected) << c.text;
  }
  // While the cross-reference is built, texts stay as they are.
  CrossReference().active = true;
  // The same rows run again, now expecting the input text itself whatever the switch says.
  for (const Case& c : cases) {
    auto env = CEnvironment::CEnvironmentSilent(&project, c.text, 0, c.normalise);
    EXPECT_EQ(env->m_strProgramText, c.text);
  }
  // The flag is shared state outside the environment, so it is cleared before other tests build
  // theirs.
  CrossReference().active = false;
}

TEST_F(EnvironmentTest, AddSourceFileComparesWithoutCase) {
  CEnvironment env(&project, kView, 0, kMessages, "x=1", 0);
  // The constructor already recorded prog.cbp at index 0, so the first added file gets 1. A name
  // that differs only in case returns the existing index and the first spelling stays in the list.
  EXPECT_EQ(env.AddSourceFile("model.cbm"), 1);
  EXPECT_EQ(env.AddSourceFile("PROG.CBP"), 0);
  EXPECT_EQ(env.AddSourceFile("Model.CBM"), 1);
  EXPECT_EQ(env.AddSourceFile("other.cbm"), 2);
  EXPECT_EQ(env.m_aSourceFiles, (std::vector<std::string>{"prog.cbp", "model.cbm", "other.cbm"}));
}

TEST_F(EnvironmentTest, DestructionRevertsParameterKindsWhereverTheyLive) {
  // This variable lives in the project house and outlives the environment, so its kind can still
  // be read after the block. The local one belongs to the environment's house and is only checked
  // inside.
  CVariable* inProject = project.CreateVariable("Beta", tok::MATRIX_NAME);
  {
    auto env = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
    CVariable* local = env->m_pHouse->CreateVariable("alpha", tok::BLANK_NAME);
    // Declaring a parameter changes the kind according to the old one: a matrix name becomes a
    // matrix parameter, a blank name a scalar parameter. Destruction must put the old kind back,
    // or the project would keep a parameter kind from a finished program.
    ASSERT_EQ(env->DeclareTypedName(tok::PARAM, inProject), 1);
    ASSERT_EQ(env->DeclareTypedName(tok::PARAM, local), 1);
    EXPECT_EQ(inProject->m_nKind, tok::PARAM_MATRIX_NAME);
    EXPECT_EQ(local->m_nKind, tok::PARAM_SCALAR_NAME);
  }
  EXPECT_EQ(inProject->m_nKind, tok::MATRIX_NAME);
}

// Counts destructions in an integer held outside the object, so the total can be read after the
// object is gone. A double free would show as a count that is too high.
struct Counted {
  explicit Counted(int& count) : count_(count) {}
  ~Counted() { ++count_; }
  int& count_;
};

TEST_F(EnvironmentTest, EverythingKeptIsFreedOnceWithTheEnvironment) {
  int freed = 0;
  {
    auto env = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
    env->KeepObject(std::make_unique<Counted>(freed));
    env->KeepGroupEntry(std::make_unique<Counted>(freed));
    // The returned pointer must be the kept object itself; comparing the address of the counter it
    // refers to shows that.
    Counted* kept = env->KeepObject(std::make_unique<Counted>(freed));
    EXPECT_EQ(&kept->count_, &freed);
    EXPECT_EQ(freed, 0);
  }
  EXPECT_EQ(freed, 3);
}

TEST_F(EnvironmentTest, ReleasedTemporaryMatrixBelongsToTheCallerAlone) {
  // Declared outside the block so that it outlives the environment that first owned the matrix.
  std::unique_ptr<Matrix> released;
  Matrix outside(1, 1);
  {
    auto env = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
    Matrix* first = env->AddTempMatrix(std::make_unique<Matrix>(1, 1));
    Matrix* middle = env->AddTempMatrix(std::make_unique<Matrix>(2, 3));
    Matrix* last = env->AddTempMatrix(std::make_unique<Matrix>(1, 1));
    // The middle one is taken so that the test also shows that the remaining two keep their order.
    released = env->ReleaseTempMatrix(middle);
    EXPECT_EQ(released.get(), middle);
    ASSERT_EQ(env->m_TempMatrices.size(), 2u);
    EXPECT_EQ(env->m_TempMatrices[0].get(), first);
    EXPECT_EQ(env->m_TempMatrices[1].get(), last);
    // Neither a released matrix nor one never registered is handed out.
    EXPECT_EQ(env->ReleaseTempMatrix(middle), nullptr);
    // A foreign or null pointer gives null and removes nothing. Handing out the foreign one would
    // make a unique_ptr delete a matrix on the stack.
    EXPECT_EQ(env->ReleaseTempMatrix(&outside), nullptr);
    EXPECT_EQ(env->ReleaseTempMatrix(nullptr), nullptr);
    EXPECT_EQ(env->m_TempMatrices.size(), 2u);
  }
  // The environment is gone; the released matrix is still whole.
  ASSERT_NE(released, nullptr);
  EXPECT_TRUE(released->IsValid());
  // The 2 by 3 matrix still reports 6 elements, so destroying the environment did not free it.
  EXPECT_EQ(released->element_count(), 6);
}

TEST_F(EnvironmentTest, KeptTextsAndCellsKeepTheirAddresses) {
  auto env = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
  const char* first = env->KeepPlainText("first");
  const char* heap = env->KeepHeapText("heap");
  double* cell = env->NewNumberCell(2.5);
  // Callers hold raw pointers into the environment's stores. This many additions force the stores
  // to grow, and storage that moved its elements would leave the three earlier pointers dangling.
  for (int i = 0; i < 5000; ++i) {
    env->KeepPlainText(std::to_string(i));
    env->KeepHeapText(std::to_string(i));
    env->NewNumberCell(i);
  }
  EXPECT_STREQ(first, "first");
  EXPECT_STREQ(heap, "heap");
  EXPECT_EQ(*cell, 2.5);
}

TEST_F(EnvironmentTest, CurrentEnvironmentScopeRestoresOnEveryPath) {
  auto outer = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
  auto inner = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
  EXPECT_EQ(CurrentEnvironment(), nullptr);
  {
    CurrentEnvironmentScope first(outer.get());
    EXPECT_EQ(CurrentEnvironment(), outer.get());
    // The exception leaves the inner block while its scope is active, so only the scope's
    // destructor can bring the outer environment back.
    EXPECT_THROW(
        {
          CurrentEnvironmentScope second(inner.get());
          EXPECT_EQ(CurrentEnvironment(), inner.get());
          EXPECT_EQ(Process().currentEnvironment, inner.get());
          throw std::runtime_error("unwind");
        },
        std::runtime_error);
    EXPECT_EQ(CurrentEnvironment(), outer.get());
  }
  EXPECT_EQ(CurrentEnvironment(), nullptr);
}

TEST_F(EnvironmentTest, DestroyingTheCurrentEnvironmentLeavesNoneCurrent) {
  auto env = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
  // Set without a scope, so nothing else restores it; the destructor has to clear the process
  // pointer or it would dangle.
  SetCurrentEnvironment(env.get());
  env.reset();
  EXPECT_EQ(Process().currentEnvironment, nullptr);
  EXPECT_EQ(CurrentEnvironment(), nullptr);
}

TEST_F(EnvironmentTest, DestructionEndsAStoppedRun) {
  CEnvironmentCore stoppedElsewhere;
  ProgramNode node;
  struct Case {
    bool window;
    bool stoppedHere;
    bool cleared;
  };
  // A window environment clears any stop, a silent one only its own. In the middle row the stop
  // belongs to another record and both pointers must survive.
  const Case cases[] = {
      {true, false, true},    // a program window's environment ends any stopped run
      {false, false, false},  // a silent one leaves another's stop alone
      {false, true, true},    // but never leaves itself behind
  };
  for (const Case& c : cases) {
    std::unique_ptr<CEnvironment> env =
        c.window ? std::make_unique<CEnvironment>(&project, kView, 0, kMessages, "x=1", 0)
                 : CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
    Process().stoppedNode = &node;
    // The cast brings both arms to the same base pointer type, which the conditional operator
    // needs here.
    Process().stoppedEnvironment = c.stoppedHere ? static_cast<CEnvironmentCore*>(env.get()) : &stoppedElsewhere;
    env.reset();
    EXPECT_EQ(Process().stoppedEnvironment == nullptr, c.cleared) << c.window << c.stoppedHere;
    EXPECT_EQ(Process().stoppedNode == nullptr, c.cleared) << c.window << c.stoppedHere;
  }
}

TEST_F(EnvironmentTest, KernelOnlyRecordIsNoCurrentEnvironment) {
  CEnvironmentCore core;
  // The process pointer has the base type, so it can hold a record that is not a full
  // CEnvironment. CurrentEnvironment gives null for it rather than a wrongly typed pointer.
  Process().currentEnvironment = &core;
  EXPECT_EQ(CurrentEnvironment(), nullptr);
  // The record is a local, so the process must let go of it before the test returns.
  Process().currentEnvironment = nullptr;
}

TEST_F(EnvironmentTest, NewNodeRecordsDefiningAssignmentsAndKeepsTheAssignedFlag) {
  auto env = CEnvironment::CEnvironmentSilent(&project, "x = y;", 0, 0);
  CVariable* x = env->m_pHouse->CreateVariable("x", tok::MATRIX_NAME);
  x->m_bAssigned = 1;
  // The accessor returns a reference, so this sets the index. Neither location below contains a 2,
  // so the file index found in the node must come from here.
  env->CurrentSourceFileIndex() = 2;
  const SourceLocation first{0, 0, 0, 0, 1, 0, 0};
  const SourceLocation last{4, 4, 4, 4, 1, 0, 0};
  ProgramNode* assign =
      env->NewNode(first, last, MatrixAssign_Type, Matrix_Assign_Node, {}, NodeSlot(x));
  // Made after the assignment, so it becomes the head of the allocation chain and its link leads
  // back to the assignment.
  ProgramNode* list = env->NewNode(first, last, Statement_Type, Statement_List_Node, {}, {}, assign);
  EXPECT_EQ(x->m_bAssigned, 1);  // set by the grammar action before the node is made
  EXPECT_EQ(env->DefiningNode(x), assign);
  EXPECT_EQ(env->NewestStatement(), list);
  EXPECT_EQ(env->NodeChainHead(), list);
  EXPECT_EQ(list->allocationLink, assign);
  EXPECT_EQ(assign->location.fileIndex, 2);
  // Freeing must also reset the chain head, the newest statement and the compiled files, since the
  // first two would otherwise point at freed nodes.
  env->FreeNodes();
  EXPECT_EQ(env->NodeChainHead(), nullptr);
  EXPECT_EQ(env->NewestStatement(), nullptr);
  EXPECT_TRUE(env->m_CompiledFiles.empty());
}

}  // namespace
