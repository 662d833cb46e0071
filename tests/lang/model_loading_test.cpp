// LOADMODEL: a model file's statements run in place, a file is parsed once
// however often it is loaded, relative names follow the loading file's
// folder, and a file that loads itself (directly or further down) is a
// compile error.
#include "tests/lang/model_program_fixture.h"

namespace {

// The parse-error routine may add a hint after the message.
bool HasMessage(const std::vector<std::string>& messages, const std::string& text) {
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  for (const std::string& m : messages)
    if (m.rfind(text, 0) == 0) return true;
  return false;
}

}  // namespace

TEST_F(ProgramRunTest, ModelFilesRunInPlaceInSourceOrder) {
  const struct {
    const char* program;
    std::map<std::string, std::string> files;
    // Each statement appends one digit, so the value spells the order of execution. In the second
    // case s goes 1, 13, 134, 1343, 13435: the file runs at both of its places. In the third,
    // m2.txt is found beside m1.txt in sub, not beside the main program.
    double s;
  } cases[] = {
      {"s = 1; s = s * 10 + 2; LOADMODEL \"m.txt\"; s = s * 10 + 4;", {{"/work/p/m.txt", "s = s * 10 + 3;"}}, 1234},
      {"s = 1; LOADMODEL \"m.txt\"; s = s * 10 + 4; LOADMODEL \"m.txt\"; s = s * 10 + 5;",
       {{"/work/p/m.txt", "s = s * 10 + 3;"}}, 13435},
      {"s = 1; LOADMODEL \"sub/m1.txt\"; s = s * 10 + 5;",
       {{"/work/p/sub/m1.txt", "s = s * 10 + 2; LOADMODEL \"m2.txt\"; s = s * 10 + 4;"},
        {"/work/p/sub/m2.txt", "s = s * 10 + 3;"}},
       12345},
      {"s = 1; LOADMODEL \"M.TXT\"; s = s * 10 + 3;", {{"/work/p/M.TXT", "s = s * 10 + 2;"}}, 123},
  };
  for (const auto& c : cases) {
    SetUp();
    host_.programFiles = c.files;
    EXPECT_EQ(CompileAndRun(c.program), "") << c.program;
    EXPECT_EQ(ScalarOf("s"), c.s) << c.program;
    // Each file is parsed once and keeps its text.
    EXPECT_EQ(env_->m_CompiledFiles.size(), c.files.size()) << c.program;
    // The second case loads m.txt twice and still has one entry here.
    EXPECT_EQ(env_->m_LoadedTexts.size(), c.files.size()) << c.program;
    EXPECT_EQ(env_->m_strCurrentFile, "/work/p/main.txt") << c.program;
    // After the loads only the main program may be left on the list, and it must be the current
    // file again; otherwise later relative names would follow the wrong folder.
    EXPECT_TRUE(env_->m_aFilesBeingLoaded.size() == 1 && env_->m_aFilesBeingLoaded[0] == "/work/p/main.txt");
  }
}

TEST_F(ProgramRunTest, LoadingAModelFileWritesItsCompilingLine) {
  host_.programFiles = {{"/work/p/m.txt", "s = 2;"}};
  ASSERT_EQ(CompileAndRun("LOADMODEL \"m.txt\";"), "");
  const std::vector<std::string> lines = host_.CallsTo("AppendMessageText");
  ASSERT_EQ(lines.size(), 1u);
  // The host records a call as text with its string arguments escaped, hence the doubled
  // backslashes around the file name and the line end.
  EXPECT_EQ(lines[0], "AppendMessageText(103, \"Compiling \\\"m.txt\\\" ...\\r\\n\")");
  EXPECT_EQ(ScalarOf("s"), 2);
}

TEST_F(ProgramRunTest, ModelFilesThatCannotBeLoadedAreCompileErrors) {
  const struct {
    const char* program;
    std::map<std::string, std::string> files;
    // The second case closes its circle through b.txt with "A.txt" for a.txt: the check ignores
    // letter case, while the message keeps the case as written. The third shows that the main
    // program itself counts as a file being loaded.
    const char* message;
  } cases[] = {
      {"LOADMODEL \"m.txt\";", {{"/work/p/m.txt", "LOADMODEL \"m.txt\";"}},
       "Recursively loading model file /work/p/m.txt"},
      {"LOADMODEL \"a.txt\";", {{"/work/p/a.txt", "LOADMODEL \"b.txt\";"}, {"/work/p/b.txt", "LOADMODEL \"A.txt\";"}},
       "Recursively loading model file /work/p/A.txt"},
      {"LOADMODEL \"m.txt\";", {{"/work/p/m.txt", "LOADMODEL \"main.txt\";"}},
       "Recursively loading model file /work/p/main.txt"},
      {"LOADMODEL \"none.txt\";", {}, "Failed in opening file \"none.txt\"(File not exists.)"},
      // An empty name is no name, as a missing one is.
      {"LOADMODEL \"\";", {}, "No file name is given. Please give model file name directly."},
  };
  for (const auto& c : cases) {
    SetUp();
    host_.programFiles = c.files;
    Compile(c.program);
    EXPECT_EQ(Errors(), 1) << c.program;
    EXPECT_TRUE(HasMessage(Messages(), c.message)) << c.program << " -> " << (Messages().empty() ? "" : Messages()[0]);
    // A failed load must also take its files off the list, leaving the main program alone.
    EXPECT_EQ(env_->m_aFilesBeingLoaded.size(), 1u) << c.program;
    EXPECT_EQ(env_->m_strCurrentFile, "/work/p/main.txt") << c.program;
  }
}

TEST_F(ProgramRunTest, ModelPathsResolveAgainstTheCurrentFile) {
  const struct {
    const char* name;
    const char* current;
    const char* path;
  } cases[] = {
      {"m.txt", "/work/p/main.txt", "/work/p/m.txt"},
      {"../q/m.txt", "/work/p/main.txt", "/work/q/m.txt"},
      {"/abs/m.txt", "/work/p/main.txt", "/abs/m.txt"},
      {"m.txt", "C:\\work\\main.txt", "C:\\work\\m.txt"},
  };
  // Only the folder of the current file matters. "../" is folded into the path, an absolute name
  // ignores the folder, and a folder written with backslashes keeps them.
  for (const auto& c : cases) EXPECT_EQ(ResolveModelPath(*env_, c.name, c.current), c.path) << c.name;
  auto silent = CEnvironment::CEnvironmentSilent(&project_, "", 0, 0);
  // A silent environment resolves no model path and gives an empty one, even for a name that
  // resolves above.
  EXPECT_EQ(ResolveModelPath(*silent, "m.txt", "/work/p/main.txt"), "");
}
