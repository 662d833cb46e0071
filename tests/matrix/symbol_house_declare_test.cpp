/*
 * Exercises the life of variables in a symbol house: creating, declaring, renaming, copying their
 * matrices, clearing after a run and destroying the house. Variables are keyed by upper-cased name
 * but keep their own spelling, and a declaration looks through the parent chain before it creates
 * anything. Values can be tied to their variable, and freed, through hooks registered per kind;
 * hooks and services are global, so tests put back what they change. The last test covers joining
 * a loaded series with the one already held.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

// Resets the process state around each test and saves the global house services, since a test may
// replace one of them. The host is declared before the scope that refers to it, so it is still
// there when the scope ends.
class SymbolHouseDeclareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    saved_ = HouseServices();
  }
  void TearDown() override {
    HouseServices() = saved_;
    Process().Reset();
  }

  SymbolHouseServices saved_;
  RecordingHost host_;
  ScopedHost scoped_{host_};
};

// Builds a one-column matrix with one row per point of the period, holding 1, 2, 3 and so on, so a
// row's value tells its place. The name becomes the first line of the first column's text.
std::unique_ptr<Matrix> DatedColumn(const char* name, TimePeriod period) {
  auto m = std::make_unique<Matrix>(period.GetPointCount(), 1);
  m->labels()->m_TimePeriod = period;
  SetArrayField(m->labels()->m_ColumnTexts, 0, 0, name);
  for (int i = 0; i < m->element_count(); ++i) m->data()[i] = i + 1;
  return m;
}

// The clash is found although the spellings differ in case. The message quotes the name as given
// in the second call, and the first variable keeps its entry.
TEST_F(SymbolHouseDeclareTest, CreatingAnExistingNameShowsTheMessageAndThrows) {
  CSymbolHouse house;
  CVariable* first = house.CreateVariable("Gdp", tok::SCALAR_NAME);
  EXPECT_THROW(house.CreateVariable("gdp", tok::MATRIX_NAME), CalcError);
  ASSERT_EQ(host_.CallsTo("MessageBox").size(), 1u);
  EXPECT_NE(host_.CallsTo("MessageBox")[0].find("gdp already existing at symbol house."),
            std::string::npos);
  EXPECT_EQ(house.GetVariable("GDP"), first);
}

TEST_F(SymbolHouseDeclareTest, CreatingAnExistingNameInASilentEnvironmentReplacesTheEntry) {
  CEnvironmentCore silent;
  silent.m_bSilent = 1;
  Process().currentEnvironment = &silent;
  CSymbolHouse house;
  // Once its entry is replaced the house no longer lists this variable, so the test takes
  // ownership of it. The replacement is left to the house.
  std::unique_ptr<CVariable> old(house.CreateVariable("Gdp", tok::SCALAR_NAME));
  old->SetScalar(1.0);
  CVariable* fresh = house.CreateVariable("GDP", tok::MATRIX_NAME);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(house.GetVariable("gdp"), fresh);
  EXPECT_EQ(fresh->m_strName, "GDP");
  EXPECT_EQ(fresh->m_nKind, tok::MATRIX_NAME);
  EXPECT_EQ(old->GetScalar(), 1.0);  // the old variable lives on, unkeyed
  // Renaming the old one leaves the new one's entry alone.
  house.RenameVariable(old.get(), "Old");
  EXPECT_EQ(house.GetVariable("GDP"), fresh);
  EXPECT_EQ(house.GetVariable("OLD"), old.get());
  // The unique_ptr owns this variable, so it is taken out of the map before the house is destroyed
  // and deletes what it lists.
  house.m_mapVariables.erase("OLD");
}

TEST_F(SymbolHouseDeclareTest, CreatedVariablesKeepTheirSpellingUnderTheUpperCasedKey) {
  CSymbolHouse house;
  CVariable* v = house.CreateVariable("gDp", tok::SCALAR_NAME);
  EXPECT_EQ(v->m_pOwner, &house);
  EXPECT_EQ(v->m_strName, "gDp");
  EXPECT_EQ(v->m_nKind, tok::SCALAR_NAME);
  EXPECT_FALSE(v->HasValue());
  EXPECT_EQ(house.m_mapVariables.count("GDP"), 1u);
}

// The requested kind matters only when a variable has to be made. A hit in the parent comes back
// with its own kind, and a new variable goes into the house that was asked, not into the parent.
TEST_F(SymbolHouseDeclareTest, FindOrCreateReturnsAVariableOfTheChainUnchanged) {
  CSymbolHouse parent, house;
  house.m_pParent = &parent;
  CVariable* inParent = parent.CreateVariable("x", tok::SCALAR_NAME);
  EXPECT_EQ(house.FindOrCreateVariable("X", tok::MATRIX_NAME), inParent);
  EXPECT_EQ(inParent->m_nKind, tok::SCALAR_NAME);
  CVariable* made = house.FindOrCreateVariable("y", tok::MATRIX_NAME);
  EXPECT_EQ(made->m_pOwner, &house);
  EXPECT_EQ(made->m_nKind, tok::MATRIX_NAME);
}

void DummyFunction() {}

// What becomes of the id depends on the kind. Function kinds store it as function id along with
// the description; a key word or number takes it as its value, for numbers up to 1000 but not
// 1001; a scalar drops both id and description.
TEST_F(SymbolHouseDeclareTest, DeclarationStoresKindValueIdAndDescription) {
  struct Case {
    const char* label;
    int kind;
    VariableValue value;
    int id;
    const char* description;
    int expectedFunctionId;
    const char* expectedDescription;
    bool expectIdAsValue;
  };
  const Case cases[] = {
      {"function", tok::FUNCTION, VariableValue(&DummyFunction), 12, "help", 12, "help", false},
      {"function without routine", tok::FUNCTION2, {}, 7, "two", 7, "two", false},
      {"function without text", tok::FUNCTION0, {}, 3, "", 3, "", false},
      {"key word", 0, {}, tok::PRINT, "", 0, "", true},
      {"number id 1000", tok::DOUBLE, {}, 1000, "", 0, "", true},
      {"number id 1001", tok::DOUBLE, {}, 1001, "", 0, "", false},
      {"scalar", tok::SCALAR_NAME, {}, 5, "ignored", 0, "", false},
  };
  for (const Case& c : cases) {
    CSymbolHouse house;
    CVariable* v = house.DeclareVariable(c.label, c.kind, c.value, c.id, c.description);
    ASSERT_NE(v, nullptr) << c.label;
    EXPECT_EQ(v->m_nKind, c.kind) << c.label;
    EXPECT_EQ(v->m_iFunctionId, c.expectedFunctionId) << c.label;
    EXPECT_EQ(v->m_strDescription, c.expectedDescription) << c.label;
    // Three outcomes are told apart: the id became the value, no value was given and none may
    // appear, or the given routine is stored.
    if (c.expectIdAsValue)
      EXPECT_EQ(v->GetValue().AsInt32(), c.id) << c.label;
    else if (c.value.IsZero())
      EXPECT_FALSE(v->HasValue()) << c.label;
    else
      EXPECT_EQ(v->GetValue().AsFunction(), c.value.AsFunction()) << c.label;
  }
}

TEST_F(SymbolHouseDeclareTest, DeclarationTrimsAndUpdatesAVariableOfTheChain) {
  CSymbolHouse parent, house;
  house.m_pParent = &parent;
  CVariable* inParent = parent.CreateVariable("Gdp", tok::BLANK_NAME);
  CVariable* declared = house.DeclareVariable("  gdp ", tok::MATRIX_NAME, new Matrix(2, 1));
  EXPECT_EQ(declared, inParent);
  EXPECT_EQ(inParent->m_nKind, tok::MATRIX_NAME);
  EXPECT_EQ(inParent->GetMatrix()->rows(), 2);
  // GetVariable looks only in the house itself, so null here proves that the declaration updated
  // the parent's variable instead of adding a second one.
  EXPECT_EQ(house.GetVariable("GDP"), nullptr);
  // A declaration without value keeps the value it has.
  house.DeclareVariable("gdp", tok::PARAM_MATRIX_NAME);
  EXPECT_NE(inParent->GetMatrix(), nullptr);
  CVariable* fresh = house.DeclareVariable(" New ", tok::SCALAR_NAME);
  EXPECT_EQ(fresh->m_strName, "New");
  EXPECT_EQ(house.GetVariable("NEW"), fresh);
}

TEST_F(SymbolHouseDeclareTest, DeclaredMatrixTakesTheHousesModel) {
  CSymbolHouse house;
  // Just the pointer is compared, so an arbitrary address does and no model has to be built.
  auto* model = reinterpret_cast<ModelRecord*>(0x1234);
  house.m_pModel = model;
  CVariable* v = house.DeclareVariable("y", tok::MATRIX_NAME, new Matrix(1, 1));
  EXPECT_EQ(v->GetMatrix()->labels()->m_pModel, model);
}

// The hook is a lambda without captures and cannot reach the test's locals, so it reports through
// these globals.
CVariable* g_attached = nullptr;
void* g_attachedValue = nullptr;

TEST_F(SymbolHouseDeclareTest, DeclaredTableIsLinkedToItsVariable) {
  // The pair is a hook that frees a value and one that links a value to its variable. The first is
  // null here because the table is a local int that must not be deleted.
  RegisterVariableValueHooks(tok::C2DTABLE_NAME, {nullptr, [](void* value, CVariable* v) {
                                                    g_attachedValue = value;
                                                    g_attached = v;
                                                  }});
  int table = 0;
  CSymbolHouse house;
  CVariable* v = house.DeclareVariable("Sheet1", tok::C2DTABLE_NAME, &table);
  EXPECT_EQ(g_attached, v);
  EXPECT_EQ(g_attachedValue, &table);
  // Takes the address of the local out of the variable before the house is destroyed; then the
  // empty pair removes the hook for later tests.
  v->StoreValue(nullptr);
  RegisterVariableValueHooks(tok::C2DTABLE_NAME, {});
}

// Stands in for the service that lists an array's element names. "Known" already exists in both
// houses, to show that existing variables are left alone.
void TwoElements(CVariable*, std::vector<std::string>& names) { names = {"a", "b", "Known"}; }

// Declaring an array also declares its elements, each with the kind that matches the array's, but
// only if the house has an environment. The twin house without one gets the same call and must
// stay without "a" and "b".
TEST_F(SymbolHouseDeclareTest, ArrayDeclarationDeclaresElementsOnlyInEnvironmentHouses) {
  HouseServices().setElementNames = &TwoElements;
  struct Case {
    int arrayKind;
    int elementKind;
  };
  const Case cases[] = {
      {tok::ARRAY_MATRIX_NAME, tok::MATRIX_NAME},     {tok::ARRAY_SCALAR_NAME, tok::SCALAR_NAME},
      {tok::ARRAY_STRING_NAME, tok::STRING_NAME},     {tok::ARRAY_C2DTABLE_NAME, tok::C2DTABLE_NAME},
      {tok::ARRAY_C3DTABLE_NAME, tok::C3DTABLE_NAME}, {tok::ARRAY_C4DTABLE_NAME, tok::C4DTABLE_NAME},
  };
  for (const Case& c : cases) {
    CEnvironmentCore environment;
    CSymbolHouse withEnvironment, without;
    withEnvironment.m_pEnvironment = &environment;
    for (CSymbolHouse* house : {&withEnvironment, &without})
      house->CreateVariable("Known", tok::BLANK_NAME);
    withEnvironment.DeclareVariable("arr", c.arrayKind);
    without.DeclareVariable("arr", c.arrayKind);
    for (const char* element : {"a", "b"}) {
      CVariable* v = withEnvironment.GetVariable(element);
      ASSERT_NE(v, nullptr) << c.arrayKind << " " << element;
      EXPECT_EQ(v->m_strName, element);
      EXPECT_EQ(v->m_nKind, c.elementKind);
      EXPECT_EQ(without.GetVariable(element), nullptr);
    }
    EXPECT_EQ(withEnvironment.GetVariable("known")->m_nKind, tok::BLANK_NAME);  // not redeclared
  }
}

// A rename has to change three places together: the map key, the variable's own name and the first
// line of the matrix's column text.
TEST_F(SymbolHouseDeclareTest, RenamedMatrixIsKeyedAndLabelledByItsNewName) {
  CSymbolHouse house;
  CVariable* v = house.DeclareVariable("x", tok::MATRIX_NAME,
                                       DatedColumn("x", TimePeriod(2000, 1, 2001, 1, 1)).release());
  EXPECT_EQ(house.RenameVariable(v, "y"), v);
  EXPECT_EQ(house.GetVariable("Y"), v);
  EXPECT_EQ(house.m_mapVariables.count("X"), 0u);
  EXPECT_EQ(v->m_strName, "y");
  EXPECT_EQ(GetArrayField(v->GetMatrix()->labels()->m_ColumnTexts, 0, 0), "y");
  // Destroying it afterwards clears the entry under its new name.
  delete v;
  // The key stays in the map with a null pointer, so code that walks the map must expect null
  // entries.
  EXPECT_EQ(house.m_mapVariables.at("Y"), nullptr);
}

TEST_F(SymbolHouseDeclareTest, SetVariableMatrixStoresACopyWithItsPeriod) {
  CSymbolHouse house;
  CVariable* v = house.DeclareVariable("x", tok::MATRIX_NAME, new Matrix(1, 1));
  // Four years of four quarters make 16 points, so the last element, at index 15, holds 16.
  const TimePeriod period(2000, 1, 2003, 4, 4);
  auto source = DatedColumn("src", period);
  house.SetVariableMatrix(source.get(), v);
  ASSERT_NE(v->GetMatrix(), source.get());
  EXPECT_EQ(v->GetMatrix()->rows(), 16);
  EXPECT_EQ(v->GetMatrix()->data()[15], 16.0);
  EXPECT_EQ(v->m_Period, period);
  EXPECT_EQ(GetArrayField(v->GetMatrix()->labels()->m_ColumnTexts, 0, 0), "src");
  // A copy of its own matrix.
  house.SetVariableMatrix(v->GetMatrix(), v);
  EXPECT_EQ(v->GetMatrix()->data()[15], 16.0);
  // Storing null empties the variable.
  house.SetVariableMatrix(nullptr, v);
  EXPECT_EQ(v->GetMatrix(), nullptr);
}

TEST_F(SymbolHouseDeclareTest, CopyVariableMatrixDataCopiesBothMatrices) {
  CSymbolHouse house;
  const TimePeriod period(1990, 1, 1992, 1, 1);
  CVariable* from = house.DeclareVariable("from", tok::MATRIX_NAME, DatedColumn("f", period).release());
  // The second matrix is held apart from the variable's value. Its 9.0 shows that its elements are
  // copied too, over a target of another size.
  from->m_pSecondMatrix = std::make_unique<Matrix>(3, 1);
  from->m_pSecondMatrix->data()[2] = 9.0;
  CVariable* to = house.DeclareVariable("to", tok::MATRIX_NAME, new Matrix(5, 5));
  to->m_pSecondMatrix = std::make_unique<Matrix>(1, 1);

  CopyVariableMatrixData(from, to);
  ASSERT_NE(to->GetMatrix(), from->GetMatrix());
  EXPECT_EQ(to->GetMatrix()->rows(), 3);
  EXPECT_EQ(to->m_Period, period);
  ASSERT_NE(to->m_pSecondMatrix, nullptr);
  EXPECT_EQ(to->m_pSecondMatrix->data()[2], 9.0);

  // A source without matrices empties the target.
  CVariable* empty = house.DeclareVariable("empty", tok::MATRIX_NAME);
  CopyVariableMatrixData(empty, to);
  EXPECT_EQ(to->GetMatrix(), nullptr);
  EXPECT_EQ(to->m_pSecondMatrix, nullptr);
  // A scalar's number is no matrix.
  CVariable* scalar = house.DeclareVariable("s", tok::SCALAR_NAME);
  scalar->SetScalar(3.0);
  // Fills the target again, so that the following copy has something to clear.
  CopyVariableMatrixData(from, to);
  CopyVariableMatrixData(scalar, to);
  EXPECT_EQ(to->GetMatrix(), nullptr);
}

TEST_F(SymbolHouseDeclareTest, CopyVariableMatrixDataRefusesNullVariables) {
  CSymbolHouse house;
  CVariable* v = house.CreateVariable("v", tok::MATRIX_NAME);
  EXPECT_THROW(CopyVariableMatrixData(nullptr, v), CalcError);
  EXPECT_THROW(CopyVariableMatrixData(v, nullptr), CalcError);
  // Each refused call shows its own box, whichever side is null.
  ASSERT_EQ(host_.CallsTo("MessageBox").size(), 2u);
  EXPECT_NE(host_.CallsTo("MessageBox")[0].find("Copy matrix data form to failed"), std::string::npos);
}

// Of the two parameter kinds only the matrix survives; the scalar one goes. Names are built from
// the kind number, so each case has its own key.
TEST_F(SymbolHouseDeclareTest, ResetAfterARunKeepsMatricesScalarsTablesAndParameterMatrices) {
  struct Case {
    int kind;
    bool kept;
  };
  const Case cases[] = {
      {tok::MATRIX_NAME, true},     {tok::SCALAR_NAME, true},      {tok::C2DTABLE_NAME, true},
      {tok::C3DTABLE_NAME, true},   {tok::C4DTABLE_NAME, true},    {tok::PARAM_MATRIX_NAME, true},
      {tok::BLANK_NAME, false},     {tok::STRING_NAME, false},     {tok::SET_NAME, false},
      {tok::PARAM_SCALAR_NAME, false}, {tok::SUB_NAME, false},     {tok::REGRESS_EQ_NAME, false},
  };
  CSymbolHouse house;
  for (const Case& c : cases) house.CreateVariable("v" + std::to_string(c.kind), c.kind);
  // On-demand variables sit in a map of their own, which is emptied whatever the kind.
  house.m_mapOnDemand["X"] = new CVariable;
  house.RemoveTransientVariables();
  for (const Case& c : cases) {
    const std::string key = "V" + std::to_string(c.kind);
    EXPECT_EQ(house.GetVariable(key) != nullptr, c.kept) << key;
    // Counting keys as well shows that a dropped variable's entry is erased and not left behind as
    // null, which GetVariable alone could not tell apart.
    EXPECT_EQ(house.m_mapVariables.count(key), c.kept ? 1u : 0u) << key;
  }
  EXPECT_TRUE(house.m_mapOnDemand.empty());
}

TEST_F(SymbolHouseDeclareTest, DestroyingAHouseCopesWithVariablesThatDeleteOthers) {
  // A parent table deletes its children's variables, which are listed in
  // the house too; each is deleted once.
  static int destroyed;
  // Being static, the counter keeps its value if the test runs again in the same process, so it is
  // set back here.
  destroyed = 0;
  struct Parent {
    std::vector<CVariable*> children;
    ~Parent() {
      for (CVariable* child : children) delete child;
    }
  };
  // Freeing the parent's value deletes the child variables while the house is still being
  // destroyed, so the house must notice entries that have gone in the meantime.
  RegisterVariableValueHooks(tok::C3DTABLE_NAME, {[](void* p) { delete static_cast<Parent*>(p); }, nullptr});
  RegisterVariableValueHooks(tok::C2DTABLE_NAME, {[](void* p) {
                                                    ++destroyed;
                                                    delete static_cast<int*>(p);
                                                  },
                                                  nullptr});
  {
    CSymbolHouse house;
    auto* parent = new Parent;
    for (const char* name : {"B.S1", "B.S2", "A.S"}) {
      CVariable* child = house.DeclareVariable(name, tok::C2DTABLE_NAME, new int(0));
      // Only the two "B." tables belong to the parent; "A.S" is left for the house itself to
      // delete.
      if (name[0] == 'B') parent->children.push_back(child);
    }
    house.DeclareVariable("B", tok::C3DTABLE_NAME, parent);
    house.m_mapVariables["NULL"] = nullptr;
  }
  // Three tables, each freed once: two through the parent and one directly. A second deletion
  // would raise the count.
  EXPECT_EQ(destroyed, 3);
  RegisterVariableValueHooks(tok::C3DTABLE_NAME, {});
  RegisterVariableValueHooks(tok::C2DTABLE_NAME, {});
}

}  // namespace

namespace {

// A series loaded into one of the same name joins it over the union of the
// two periods; the union meets the longest period a program may write. Far
// apart (1990 and year 20,000,000) the load is refused with the period's
// message and the old series stays; near, the series grows.
TEST(SymbolHouseCombine, ALoadJoinsASeriesNoFurtherThanTheLongestPeriod) {
  // There is no fixture here, so the test resets the process state itself, before and after.
  Process().Reset();
  RecordingHost host;
  ScopedHost scoped(host);
  const auto series = [](TimePeriod period) {
    auto m = std::make_unique<Matrix>(period.GetPointCount(), 1);
    for (int r = 0; r < m->rows(); ++r) m->data()[r] = r + 1;
    m->labels()->m_TimePeriod = period;
    return m;
  };
  CSymbolHouse house;
  CVariable* x = house.CreateVariable("X", tok::MATRIX_NAME);
  x->StoreValue(VariableValue(series(TimePeriod(1990, 1, 1991, 1, 1)).release()));
  // The temporary series lives until the call has finished, so the house can read it throughout. A
  // refusal must come before the held matrix is touched, as the next two checks show.
  EXPECT_THROW(house.CombineMatrixInto(x, *series(TimePeriod(20000000, 1, 20000001, 1, 1))), CalcError);
  EXPECT_EQ(x->GetMatrix()->rows(), 2);
  EXPECT_EQ(x->GetMatrix()->labels()->m_TimePeriod, TimePeriod(1990, 1, 1991, 1, 1));
  house.CombineMatrixInto(x, *series(TimePeriod(1995, 1, 1996, 1, 1)));
  // The union runs from 1990 to 1996, seven yearly rows although only four years have data. Row
  // index 6 is 1996, the second value of the loaded series, hence 2.0.
  EXPECT_EQ(x->GetMatrix()->rows(), 7);
  EXPECT_EQ(x->GetMatrix()->data()[6], 2.0);
  Process().Reset();
}

}  // namespace
