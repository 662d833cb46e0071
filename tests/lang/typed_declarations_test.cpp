#include <gtest/gtest.h>

#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "matrix/TokenCodes.h"
#include "lang/TypedDeclarations.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

using namespace tok;

struct KindCase {
  int type;
  int current;
  int expected;  // 0: refused
};

TEST(TypedDeclarationKind, KindRuleTable) {
  const KindCase cases[] = {
      // a fresh name takes the plain kind
      {MATRIX, BLANK_NAME, MATRIX_NAME},
      {SCALAR, BLANK_NAME, SCALAR_NAME},
      {STRING, BLANK_NAME, STRING_NAME},
      {TABLE2D, BLANK_NAME, C2DTABLE_NAME},
      {TABLE3D, BLANK_NAME, C3DTABLE_NAME},
      {TABLE4D, BLANK_NAME, C4DTABLE_NAME},
      // an open array takes the array form
      {SCALAR, ARRAY_NAME, ARRAY_SCALAR_NAME},
      {MATRIX, ARRAY_NAME, ARRAY_MATRIX_NAME},
      {STRING, ARRAY_NAME, ARRAY_STRING_NAME},
      {TABLE2D, ARRAY_NAME, ARRAY_C2DTABLE_NAME},
      {TABLE3D, ARRAY_NAME, ARRAY_C3DTABLE_NAME},
      {TABLE4D, ARRAY_NAME, ARRAY_C4DTABLE_NAME},
      // redeclaring the same kind or its array form is allowed
      {MATRIX, MATRIX_NAME, MATRIX_NAME},
      {MATRIX, ARRAY_MATRIX_NAME, ARRAY_MATRIX_NAME},
      {TABLE3D, C3DTABLE_NAME, C3DTABLE_NAME},
      // any other kind is refused
      {MATRIX, SCALAR_NAME, 0},
      {SCALAR, MATRIX_NAME, 0},
      {STRING, ARRAY_SCALAR_NAME, 0},
      {TABLE2D, C3DTABLE_NAME, 0},
      {SCALAR, PARAM_SCALAR_NAME, 0},
      // PARAM: matrices become parameter matrices, everything else a parameter scalar
      {PARAM, BLANK_NAME, PARAM_SCALAR_NAME},
      {PARAM, ARRAY_NAME, PARAM_SCALAR_NAME},
      {PARAM, MATRIX_NAME, PARAM_MATRIX_NAME},
      {PARAM, PARAM_MATRIX_NAME, PARAM_MATRIX_NAME},
      {PARAM, PARAM_SCALAR_NAME, PARAM_SCALAR_NAME},
      {PARAM, ARRAY_PARAM_SCALAR_NAME, PARAM_SCALAR_NAME},
      {PARAM, SCALAR_NAME, 0},
      {PARAM, STRING_NAME, 0},
      {PARAM, ARRAY_MATRIX_NAME, 0},
      // a code that is no type key word keeps the kind
      {INTEGER, SET_NAME, SET_NAME},
      {0, BLANK_NAME, BLANK_NAME},
  };
  for (const KindCase& c : cases)
    EXPECT_EQ(TypedDeclarationKind(c.type, c.current), c.expected)
        << "type " << c.type << " on kind " << c.current;
}

class DeclareTypedNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    env = CEnvironment::CEnvironmentSilent(&project, "", 0, 0);
  }
  CSymbolHouse project;
  std::unique_ptr<CEnvironment> env;
};

TEST_F(DeclareTypedNameTest, DeclaresInTheHouseOrRefusesUnchanged) {
  CVariable* x = env->m_pHouse->CreateVariable("x", ARRAY_NAME);
  CVariable* s = env->m_pHouse->CreateVariable("s", SCALAR_NAME);
  EXPECT_EQ(env->DeclareTypedName(SCALAR, x), 1);
  EXPECT_EQ(x->m_nKind, ARRAY_SCALAR_NAME);
  EXPECT_EQ(env->DeclareTypedName(MATRIX, s), 0);
  EXPECT_EQ(s->m_nKind, SCALAR_NAME);
  EXPECT_EQ(env->m_bParametersDeclared, 0);
  EXPECT_TRUE(env->m_ParameterList.empty());
}

TEST_F(DeclareTypedNameTest, ParamDeclarationsAreListed) {
  CVariable* m = project.CreateVariable("M", MATRIX_NAME);
  CVariable* s = env->m_pHouse->CreateVariable("s", SCALAR_NAME);
  EXPECT_EQ(env->DeclareTypedName(PARAM, m), 1);
  EXPECT_EQ(m->m_nKind, PARAM_MATRIX_NAME);
  EXPECT_EQ(project.GetVariable("M"), m);  // updated where it lives
  EXPECT_EQ(env->m_pHouse->GetVariable("M"), nullptr);
  // a refused PARAM is still listed; only parameter kinds are reverted later
  EXPECT_EQ(env->DeclareTypedName(PARAM, s), 0);
  EXPECT_EQ(s->m_nKind, SCALAR_NAME);
  EXPECT_EQ(env->m_bParametersDeclared, 1);
  EXPECT_EQ(env->m_ParameterList, (std::vector<CVariable*>{m, s}));
}

}  // namespace
