// The structure diagram of a model: a box per variable, laid out in rows
// of five, and a link from each equation variable to every variable its
// right side uses, placed by where the boxes lie.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

#include "../estim/model_run_fixture.h"
#include "draw/logic/ModelDiagram.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CSplitFrame.h"
#include "tests/draw/LinkOverlap.h"
#include "tests/support/FakeWorkbench.h"

namespace {

DrawAttributes Defaults() {
  DrawAttributes a = AttributesOf(DefaultDrawOptions(134));
  a.penWidth = 1;
  return a;
}

std::vector<std::string> Names(const char* prefix, int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

TEST(ModelDiagram, BoxesFiveToARowInDrawingUnits) {
  DrawingModel three;
  LayoutModelVariables(three, Names("x", 3), Names("e", 4), Defaults());
  ASSERT_EQ(three.Count(), 7u);
  const auto& boxes = three.Objects();
  EXPECT_EQ(boxes[0]->m_rcPosition, (DrawRect{0, 0, 102, -27}));
  EXPECT_EQ(boxes[2]->m_rcPosition.left, 2 * 152);
  EXPECT_EQ(boxes[0]->m_outlinePen.style, kPenDot) << "exogenous boxes are dotted";
  EXPECT_EQ(boxes[3]->m_outlinePen.style, kPenInsideFrame);
  EXPECT_EQ(boxes[3]->m_rcPosition.top, -2 * 32) << "one empty row between the groups";
  DrawingModel five;
  LayoutModelVariables(five, Names("x", 5), Names("e", 1), Defaults());
  EXPECT_EQ(five.Objects()[5]->m_rcPosition.top, -3 * 32);
  // Many rows take more pages down.
  DrawingModel many;
  LayoutModelVariables(many, Names("x", 100), Names("e", 100), Defaults());
  EXPECT_EQ(many.m_nPagesDown, 32 * 43 / 1100 + 1);
}

TEST(ModelDiagram, LinksArePlacedByWhereTheBoxesLie) {
  const DrawRect b(200, -100, 300, -127);
  struct Case {
    DrawRect t;
    LinkPlacement place;
  } cases[] = {
      {{400, -200, 500, -227}, {8, 4, 1, 5}},  // below, to the right
      {{200, -200, 300, -227}, {6, 2, 0, 0}},  // below, same column
      {{0, -200, 100, -227}, {4, 8, 1, 5}},    // below, to the left
      {{400, -100, 500, -127}, {4, 8, 1, 0}},  // same row, to the right
      {{0, -100, 100, -127}, {8, 4, 1, 0}},    // same row, to the left
      {{400, 0, 500, -27}, {4, 8, 1, 5}},      // above, to the right
      {{200, 0, 300, -27}, {2, 6, 0, 0}},      // above, same column
      {{0, 0, 100, -27}, {8, 4, 1, 5}},        // above, to the left
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceLink(b, c.t), c.place) << c.t.left << "," << c.t.top;
}

// A model of a thousand equations gets its diagram in moments: the links'
// placement does not grow with the square of their number.
TEST(ModelDiagram, AThousandEquationsArePlacedInMoments) {
  DrawingModel drawing;
  LayoutModelVariables(drawing, Names("x", 200), Names("e", 1000), Defaults());
  std::vector<EquationUses> equations;
  for (int i = 0; i < 1000; ++i) {
    EquationUses equation{"e" + std::to_string(i), {}};
    for (int k = 0; k < 5; ++k)
      equation.uses.push_back(k % 2 ? "x" + std::to_string((i * 7 + k * 13) % 200)
                                    : "e" + std::to_string((i * 3 + k) % 1000));
    equations.push_back(std::move(equation));
  }
  const std::size_t boxes = drawing.Count();
  const auto start = std::chrono::steady_clock::now();
  AddModelStructureLinks(drawing, equations, Defaults());
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(drawing.Count() - boxes, 5000u);
  EXPECT_LT(seconds, 10.0) << "took " << seconds << " s";
}

class KleinDiagramTest : public ModelRunTest {
 protected:
  // The right side of the first assignment below node.
  static const ProgramNode* RightSide(const ProgramNode* node) {
    if (!node) return nullptr;
    if (node->type == MatrixAssign_Type) return node->child2.node();
    for (const NodeSlot* slot : {&node->value, &node->child1, &node->child2, &node->child3})
      if (const ProgramNode* found = RightSide(slot->node())) return found;
    return nullptr;
  }
};

// Every variable of the right side is collected, under whatever node: the
// kinds with rules of their own and the others (a lag range, a sum, a
// value at a time) alike.
TEST_F(KleinDiagramTest, TheWalkCollectsTheVariablesUnderEveryKindOfNode) {
  for (const char* name : {"y", "a", "b", "c", "d", "e", "f", "g"}) ProjectSeries(name, 1990, std::vector<double>(12, 1.0));
  struct Case {
    const char* equation;
    std::vector<std::string> names;
  } cases[] = {
      {"y = 1 + 0.5 * a + Log(b) + Pow(c, 2);", {"a", "b", "c"}},
      {"y = a(-1 To -2) + b;", {"a", "b"}},
      {"y = Sum(a) + b[1995] + c;", {"a", "b", "c"}},
      {"y = -(a + A) * Exp(b(-1)) / Abs(c - d);", {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    MakeEnvironment(false);
    ProgramNode* root = Parse(std::string("MODEL m\n  ") + c.equation + "\nEND MODEL;\n");
    ASSERT_EQ(Errors(), 0) << c.equation << (Messages().empty() ? "" : Messages().front());
    EXPECT_EQ(CollectEquationNames(RightSide(root)), c.names) << c.equation;
  }
}

TEST_F(KleinDiagramTest, ABoxPerVariableAndALinkPerUsedName) {
  for (const char* name : {"C", "P", "Wp", "I", "K", "X", "Wg", "G", "T", "A"})
    ProjectSeries(name, 1920, std::vector<double>(22, 10.0));
  ASSERT_TRUE(RunModelProgram(
      "MODEL Klein\n"
      "  C = 16.5 + 0.017 * P + 0.21 * P(-1) + 0.81 * (Wp + Wg);\n"
      "  I = 20.2 + 0.15 * p + 0.61 * P(-1) - 0.15 * K(-1);\n"
      "  Wp = 1.5 + 0.43 * X + 0.14 * X(-1) + 0.13 * A;\n"
      "  LET X = C + I + G;\n"
      "  LET P = X - T - Wp;\n"
      "  LET K = K(-1) + I;\n"
      "END MODEL;\n"
      "RUN Klein([1921 To 1941], CBS_FINAL);"))
      << error_;
  ModelRecord* model = LastModel();
  ASSERT_NE(model, nullptr);
  DrawingModel drawing;
  DrawModelStructure(drawing, model, Defaults());
  const std::size_t boxes = model->m_aRightSeries.size() + model->m_aLeftSeries.size();
  ASSERT_EQ(model->m_aLeftSeries.size(), 6u);
  // The equations' names, each once whatever its spelling.
  const std::map<std::string, std::vector<std::string>> uses = {
      {"C", {"P", "Wp", "Wg"}}, {"I", {"P", "K"}},      {"Wp", {"X", "A"}},
      {"X", {"C", "I", "G"}},   {"P", {"X", "T", "Wp"}}, {"K", {"K", "I"}},
  };
  std::size_t links = 0;
  for (const auto& [e, used] : uses) links += used.size();
  ASSERT_EQ(drawing.Count(), boxes + links);
  std::set<std::string> seen;
  for (const auto& obj : drawing.Objects()) {
    if (obj->m_nShapeKind != kShapeBrokenLine) continue;
    seen.insert(obj->m_strName);
    EXPECT_EQ(obj->m_bArrowStart, 1) << obj->m_strName;
    ASSERT_TRUE(obj->m_pFrom && obj->m_pTo) << obj->m_strName;
    // Each end on the first box of its name, at the handle it follows.
    const std::string from = obj->m_strName.substr(0, obj->m_strName.find("_To_"));
    const std::string to = obj->m_strName.substr(obj->m_strName.find("_To_") + 4);
    EXPECT_EQ(obj->m_pFrom, drawing.FindObjectByName(from)) << obj->m_strName;
    EXPECT_EQ(obj->m_pTo, drawing.FindObjectByName(to)) << obj->m_strName;
    EXPECT_EQ(obj->GetHandle(1), obj->m_pFrom->GetHandle(obj->m_nFromHandle));
    EXPECT_EQ(obj->GetHandle(5), obj->m_pTo->GetHandle(obj->m_nToHandle));
  }
  for (const auto& [e, used] : uses)
    for (const std::string& u : used) EXPECT_TRUE(seen.count(e + "_To_" + u)) << e << " uses " << u;
  EXPECT_EQ(OverlappingLinks(drawing), std::vector<std::string>{});
  // The links lie under the boxes; moving a box drags its links along.
  EXPECT_EQ(drawing.Objects().front()->m_nShapeKind, kShapeBrokenLine);
  CDrawObj* c = drawing.FindObjectByName("C");
  c->MoveTo(c->m_rcPosition.Offset(500, -700));
  CDrawObj* link = drawing.FindObjectByName("C_To_P");
  EXPECT_EQ(link->GetHandle(1), c->GetHandle(link->m_nFromHandle));
}

TEST_F(KleinDiagramTest, TheDiagramCommandOpensADrawingOfTheModel) {
  for (const char* name : {"C", "I", "G"}) ProjectSeries(name, 1920, std::vector<double>(22, 10.0));
  ASSERT_TRUE(RunModelProgram(
      "MODEL Small\n"
      "  C = 1 + 0.5 * C(-1) + 0.1 * G;\n"
      "  LET I = C + G;\n"
      "END MODEL;\n"
      "RUN Small([1921 To 1941], CBS_FINAL);"))
      << error_;
  FakeWorkbench bench;
  CSplitFrame* frame = OpenModelStructureDrawing(LastModel());
  ASSERT_NE(frame, nullptr);
  const DrawingModel& drawing = frame->GetDocument()->model();
  // Boxes for G (and C, read before it was assigned) and C, I; links C->C,
  // C->G, I->C, I->G, each once.
  std::set<std::string> links;
  for (const auto& obj : drawing.Objects())
    if (obj->IsConnector()) links.insert(obj->m_strName);
  EXPECT_EQ(links, (std::set<std::string>{"C_To_C", "C_To_G", "I_To_C", "I_To_G"}));
  EXPECT_EQ(frame->GetDocument()->scene()->items().size(), static_cast<qsizetype>(drawing.Count()));
  frame->GetDocument()->SetModifiedFlag(false);
  delete frame;
}

}  // namespace
