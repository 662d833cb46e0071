/*
 * Turns a model's equations into boxes and broken lines on a drawing. A walk over each equation's
 * expression tree yields the names it uses, the variables get boxes on a grid, and each used name
 * that has a box gets a link. Boxes have to be in the drawing first, because links look them up by
 * name and the router learns its obstacles from the objects present when it is made. One router
 * serves a whole batch, so every link placed becomes an obstacle for the next.
 */
#include "draw/logic/ModelDiagram.h"

#include <algorithm>

#include "lang/ModelRecord.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Variable.h"
#include "util/TextCase.h"

namespace {

bool In(int subtype, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), subtype) != list.end();
}

void AddName(std::vector<std::string>& names, const std::string& name) {
  for (const std::string& known : names)
    if (EqualIgnoringCase(known, name)) return;
  names.push_back(name);
}

// The walk, by the node's subtype; depth is bounded so that no expression
// can exhaust the stack. Kinds the walk has no rule of their own for are
// walked through all their expressions.
void Collect(const ProgramNode* node, std::vector<std::string>& names, int depth) {
  // The last branch of a node is followed by this loop and only the earlier ones by a call, so a
  // long chain on that side uses no stack. Both ways raise depth, and whatever lies below level
  // 10000 adds no names.
  while (node && depth < 10000) {
    const int s = node->subtype;
    if (In(s, {94, 137, 146})) {
      if (const CVariable* v = node->child1.variable()) AddName(names, v->GetName());
      return;
    }
    if (In(s, {103, 104, 128, 136, 173, 174, 175})) {
      node = node->child1.node();
      ++depth;
      continue;
    }
    const bool pair = s == 105 || (s >= 111 && s <= 127) || s == 129 || s == 130 || s == 163 ||
                      (s >= 176 && s <= 179) || (s >= 182 && s <= 189) || s == 191 || s == 199;
    if (pair) {
      // The first operand is walked completely before the second, which keeps the names in reading
      // order.
      Collect(node->child1.node(), names, depth + 1);
      node = node->child2.node();
      ++depth;
      continue;
    }
    // Only child2 is followed for these kinds; their other slots add no names.
    if (In(s, {107, 108, 169})) {
      node = node->child2.node();
      ++depth;
      continue;
    }
    if (In(s, {109, 170})) {
      Collect(node->child2.node(), names, depth + 1);
      node = node->value.node();
      ++depth;
      continue;
    }
    // The order is child2, value, child3, and it decides the order of the names and so the order
    // in which links are placed.
    if (In(s, {110, 171})) {
      Collect(node->child2.node(), names, depth + 1);
      Collect(node->value.node(), names, depth + 1);
      node = node->child3.node();
      ++depth;
      continue;
    }
    // A parameter matrix is a variable the equation uses too.
    if (s == 147) {
      if (const CVariable* v = node->child1.variable()) AddName(names, v->GetName());
      return;
    }
    // Every other kind (a lag range, a sum, a value at a time, ...): the
    // expressions below it, so that no variable under it is lost.
    for (const NodeSlot* slot : {&node->value, &node->child1, &node->child2, &node->child3, &node->child4})
      Collect(slot->node(), names, depth + 1);
    return;
  }
}


// The rectangle with y down (as a window shows it), each pair ordered.
DrawRect Downward(const DrawRect& r) {
  return DrawRect(std::min(r.left, r.right), -std::max(r.top, r.bottom), std::max(r.left, r.right),
                  -std::min(r.top, r.bottom));
}

const ProgramNode* EquationOf(const CVariable* variable) {
  if (!variable) return nullptr;
  // The variable's own equation wins; the defining node kept in its matrix labels is used only
  // without one. Null means the variable has no equation.
  if (variable->m_pModelEquation) return variable->m_pModelEquation;
  const Matrix* m = variable->GetMatrix();
  return m && m->labels() ? m->labels()->m_pDefiningNode : nullptr;
}

}  // namespace

// A null expression gives an empty list, which DrawModelStructure relies on for variables without
// an equation.
std::vector<std::string> CollectEquationNames(const ProgramNode* expression) {
  std::vector<std::string> names;
  Collect(expression, names, 0);
  return names;
}

LinkPlacement PlaceLink(const DrawRect& from, const DrawRect& to) {
  // With y turned down, a larger top means further down the page, so the tests below read as they
  // look on screen.
  const DrawRect b = Downward(from), t = Downward(to);
  const bool right = t.left > b.right;
  if (t.top > b.bottom) {
    if (right) return {8, 4, 1, 5};
    // The same column is recognised by exactly equal left edges. Boxes laid out by
    // LayoutModelVariables meet this because they share one column step; a box moved by a single
    // unit takes one of the other placements.
    if (t.left == b.left) return {6, 2, 0, 0};
    return {4, 8, 1, 5};
  }
  if (t.top == b.top) return right ? LinkPlacement{4, 8, 1, 0} : LinkPlacement{8, 4, 1, 0};
  if (right) return {4, 8, 1, 5};
  if (t.left == b.left) return {2, 6, 0, 0};
  return {8, 4, 1, 5};
}

void LayoutModelVariables(DrawingModel& drawing, const std::vector<std::string>& exogenous,
                          const std::vector<std::string>& endogenous, const DrawAttributes& defaults) {
  const int s = defaults.penWidth;
  // With a pen width of 1 a box is 102 wide and 27 high, the column step is 152 and the row step
  // 32, which leaves gaps of 50 across and 5 down. The height is negative because y grows upward.
  const DrawRect box(0, 0, 2 * s + 100, -(2 * s + 25));
  const int columnStep = 2 * (s + 75);
  const int rowStep = 2 * (s + 15);
  int row = 0, column = 0;
  auto place = [&](const std::string& name, bool dotted) {
    auto obj = std::make_unique<CDrawRect>(box.Offset(column * columnStep, -row * rowStep), defaults);
    obj->m_strName = name;
    if (dotted) {
      obj->m_outlinePen.style = kPenDot;
      obj->m_outlinePen.widthX = obj->m_outlinePen.widthY = 1;
    }
    drawing.Add(std::move(obj), true);
    // Moves on after the fifth box, so the sixth name starts row 1 at x 0.
    if (++column == 5) {
      column = 0;
      ++row;
    }
  };
  for (const std::string& name : exogenous) place(name, true);
  // Counts from the row the next exogenous box would take. Four names end with row 0, so the
  // endogenous ones start in row 2; five have already moved on to row 1, so they start in row 3.
  row += 2;
  column = 0;
  for (const std::string& name : endogenous) place(name, false);
  const int needed = rowStep * (row + 1);
  const int height = drawing.GetSize().cy;
  if (height > 0 && needed > height) drawing.SetPageCount(drawing.m_nPagesAcross, needed / height + 1);
}

namespace {

CDrawObj* AddRoutedLink(DrawingModel& drawing, LinkRouter& router, CDrawObj* from, CDrawObj* to,
                        const DrawAttributes& defaults) {
  if (!from || !to) return nullptr;
  const std::string name = from->m_strName + "_To_" + to->m_strName;
  // The name carries the direction, so A to B and B to A are two links, while a repeated use of
  // the same variable adds nothing. This lookup scans the object list for every link.
  if (drawing.FindObjectByName(name)) return nullptr;
  const LinkPlacement place = router.Place(*from, *to, PlaceLink(from->m_rcPosition, to->m_rcPosition));
  auto link = std::make_unique<CDrawRect>(DrawRect(from->GetHandle(place.fromHandle), to->GetHandle(place.toHandle)),
                                          defaults);
  link->m_nShapeKind = kShapeBrokenLine;
  link->m_strName = name;
  link->m_bBendHorizontal = place.bendHorizontal;
  link->m_nBend = place.bend;
  link->m_bArrowStart = 1;
  // Goes in at the head of the list so that it is painted before the boxes and lies under them.
  // The unique_ptr is empty afterwards, hence the use of the returned pointer.
  CDrawObj* added = drawing.Add(std::move(link), false);
  added->Connect(to, place.toHandle, false);
  added->Connect(from, place.fromHandle, true);
  // Without this the next link placed with the same router could be laid on top of this one.
  router.AddLink(*added);
  return added;
}

}  // namespace

CDrawObj* AddLink(DrawingModel& drawing, CDrawObj* from, CDrawObj* to, const DrawAttributes& defaults) {
  // Making a router walks the whole drawing, so a series of links is better added through
  // AddModelStructureLinks, which makes one for all of them.
  LinkRouter router(drawing);
  return AddRoutedLink(drawing, router, from, to, defaults);
}

void AddModelStructureLinks(DrawingModel& drawing, const std::vector<EquationUses>& equations,
                            const DrawAttributes& defaults) {
  LinkRouter router(drawing);
  for (const EquationUses& equation : equations) {
    // May be null; AddRoutedLink then returns at once for each used name and the equation gets no
    // links.
    CDrawObj* box = drawing.FindObjectByName(equation.name);
    for (const std::string& used : equation.uses)
      if (CDrawObj* target = drawing.FindObjectByName(used)) AddRoutedLink(drawing, router, box, target, defaults);
  }
}

void DrawModelStructure(DrawingModel& drawing, const ModelRecord* model, const DrawAttributes& defaults) {
  if (!model) return;
  std::vector<std::string> exogenous, endogenous;
  for (const CVariable* v : model->m_aRightSeries)
    if (v) exogenous.push_back(v->GetName());
  for (const CVariable* v : model->m_aLeftSeries)
    if (v) endogenous.push_back(v->GetName());
  LayoutModelVariables(drawing, exogenous, endogenous, defaults);
  std::vector<EquationUses> equations;
  for (const CVariable* e : model->m_aLeftSeries) {
    if (!e) continue;
    const ProgramNode* equation = EquationOf(e);
    // child2 is the right side of the equation, so the variable on the left is not counted as used
    // merely for being defined.
    equations.push_back({e->GetName(), CollectEquationNames(equation ? equation->child2.node() : nullptr)});
  }
  AddModelStructureLinks(drawing, equations, defaults);
}
