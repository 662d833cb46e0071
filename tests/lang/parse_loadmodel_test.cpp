// LOADMODEL while parsing: the model file's own chain, the splice nodes,
// the rest of the input chained after them, and the recursion guard.
#include "tests/lang/parse_fixture.h"

#include <algorithm>
#include <cstdint>

class LoadModelTest : public ParseTest {
 protected:
  void SetUp() override {
    ParseTest::SetUp();
    env_->m_strCurrentFile = "/models/main.prg";
  }
};

TEST_F(LoadModelTest, ModelFileIsSplicedBeforeTheRestOfTheProgram) {
  host_.programFiles["/models/m.mdl"] = "y = 2;";
  ProgramNode* root = Parse("x = 1; LOADMODEL \"m.mdl\"; z = 3;");
  EXPECT_EQ(Errors(), 0) << (Messages().empty() ? "" : Messages().front());

  // The rest of the input hangs on the LOADMODEL node.
  ASSERT_TRUE(root && root->Is(Statement_Type, Statement_List_Node));
  EXPECT_EQ(root->child2.node()->child1.variable(), Var("z"));
  ProgramNode* load = root->child1.node();
  ASSERT_TRUE(load && load->Is(Statement_Type, Load_Model_Node));
  ASSERT_TRUE(load->value.node() && load->value.node()->Is(StringExpr_Type, Quoted_String_Node));

  // The model file's chain: its list starts with the marker.
  ProgramNode* modelList = load->child2.node();
  ASSERT_TRUE(modelList && modelList->Is(Statement_Type, Statement_List_Node));
  ProgramNode* marker = modelList->child1.node();
  ASSERT_TRUE(marker && marker->Is(Statement_Type, Load_Model_Return_Node));
  EXPECT_EQ(load->allocationLink, marker);
  EXPECT_EQ(modelList->child2.node()->child1.variable(), Var("y"));

  // The point to return to is the statement reached before LOADMODEL.
  const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(load->value.node()));
  ASSERT_EQ(env_->m_ReturnPointMap.count(key), 1u);
  ProgramNode* before = env_->m_ReturnPointMap[key];
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->child2.node()->child1.variable(), Var("x"));

  // The environment's chain runs from the newest node of the rest through
  // the LOADMODEL nodes to the nodes before it, without the model's nodes.
  std::vector<ProgramNode*> chain;
  ForEachNodeInChain(env_->NodeChainHead(), [&](ProgramNode* n) { chain.push_back(n); });
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.front(), root);
  EXPECT_NE(std::find(chain.begin(), chain.end(), load), chain.end());
  EXPECT_NE(std::find(chain.begin(), chain.end(), before), chain.end());
  EXPECT_EQ(std::find(chain.begin(), chain.end(), modelList), chain.end());

  // The file is registered and the environment's file and scanner are back.
  EXPECT_EQ(env_->m_CompiledFiles.count("/MODELS/M.MDL"), 1u);
  EXPECT_EQ(env_->m_strCurrentFile, "/models/main.prg");
  EXPECT_TRUE(env_->m_aFilesBeingLoaded.empty() ||
              env_->m_aFilesBeingLoaded.back() != "/models/m.mdl");
}

TEST_F(LoadModelTest, FilesLoadingThemselvesAreRefused) {
  const struct {
    std::map<std::string, std::string> files;
    const char* message;
  } cases[] = {
      {{{"/models/a.mdl", "LOADMODEL \"a.mdl\";"}}, "Recursively loading model file /models/a.mdl"},
      {{{"/models/a.mdl", "LOADMODEL \"b.mdl\";"}, {"/models/b.mdl", "LOADMODEL \"a.mdl\";"}},
       "Recursively loading model file /models/a.mdl"},
      {{}, "Failed in opening file \"a.mdl\"(File not exists.)"},
  };
  for (const auto& c : cases) {
    SetUp();
    host_.programFiles = c.files;
    Parse("LOADMODEL \"a.mdl\"; w = 1;");
    EXPECT_EQ(Errors(), 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front().rfind(c.message, 0), 0u) << Messages().front();
    // The statement after the LOADMODEL is still parsed.
    EXPECT_EQ(Var("w")->m_nKind, tok::SCALAR_NAME);
    EXPECT_EQ(env_->m_strCurrentFile, "/models/main.prg");
  }
}

TEST_F(ParseTest, SubCallsAreCheckedAgainstTheDefinition) {
  const struct {
    const char* call;
    const char* message;  // null: the call is built
  } cases[] = {
      {"RUN s(1, \"t\");", nullptr},
      {"RUN s(1);", "argument number is not the same."},
      {"RUN s(\"t\", 1);", "argument type is not the same."},
  };
  for (const auto& c : cases) {
    SetUp();
    Declare("n", tok::SCALAR_NAME);
    Declare("t", tok::STRING_NAME);
    ProgramNode* call = Only(std::string("SUB s(n, t) END SUB; ") + c.call);
    if (!c.message) {
      EXPECT_EQ(Errors(), 0) << c.call;
      ASSERT_TRUE(call && call->Is(Statement_Type, Run_Sub_Node)) << c.call;
    } else {
      EXPECT_EQ(Errors(), 1) << c.call;
      EXPECT_TRUE(call && call->Is(ElementAssign_Type, Sub_Define_Node)) << c.call << " " << (call ? call->type : -1) << "/" << (call ? call->subtype : -1);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().front().rfind(c.message, 0), 0u) << Messages().front();
    }
  }
}
