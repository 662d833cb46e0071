#include "draw/logic/ModelDiagram.h"

#include <algorithm>
#include <array>
#include <utility>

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
      Collect(node->child1.node(), names, depth + 1);
      node = node->child2.node();
      ++depth;
      continue;
    }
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

// The polyline a broken line from s to e draws (as the painter draws it):
// horizontal first, the vertical run at the leftmost end's x + bend; or
// vertical first, the horizontal run at the upper end's y + bend.
std::array<DrawPoint, 4> BrokenLinePath(DrawPoint s, DrawPoint e, bool horizontal, int bend) {
  if (horizontal) {
    const int x = std::min(s.x, e.x) + bend;
    return {s, DrawPoint{x, s.y}, DrawPoint{x, e.y}, e};
  }
  const int y = std::max(s.y, e.y) + bend;
  return {s, DrawPoint{s.x, y}, DrawPoint{e.x, y}, e};
}

// Whether two axis-parallel segments lie on one line and share more than
// a point.
bool SegmentsOverlap(DrawPoint a0, DrawPoint a1, DrawPoint b0, DrawPoint b1) {
  auto overlap = [](int p0, int p1, int q0, int q1) {
    return std::min(std::max(p0, p1), std::max(q0, q1)) > std::max(std::min(p0, p1), std::min(q0, q1));
  };
  if (a0.y == a1.y && b0.y == b1.y && a0.y == b0.y) return overlap(a0.x, a1.x, b0.x, b1.x);
  if (a0.x == a1.x && b0.x == b1.x && a0.x == b0.x) return overlap(a0.y, a1.y, b0.y, b1.y);
  return false;
}

// Whether an axis-parallel segment (y up) runs for more than a point
// inside a box (y down) or along its edge, where the box hides it.
bool HiddenByBox(DrawPoint a, DrawPoint b, const DrawRect& box) {
  const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const int y0 = std::min(-a.y, -b.y), y1 = std::max(-a.y, -b.y);
  if (y0 == y1) return y0 >= box.top && y0 <= box.bottom && std::min(x1, box.right) > std::max(x0, box.left);
  if (x0 == x1) return x0 >= box.left && x0 <= box.right && std::min(y1, box.bottom) > std::max(y0, box.top);
  return false;
}

bool PathsOverlap(const std::array<DrawPoint, 4>& a, const std::array<DrawPoint, 4>& b) {
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    for (std::size_t j = 0; j + 1 < b.size(); ++j)
      if (SegmentsOverlap(a[i], a[i + 1], b[j], b[j + 1])) return true;
  return false;
}

// The handles a link may leave a box from instead of a middle one: the
// corners at the two ends of that side.
std::array<int, 3> HandleChoices(int middle) {
  switch (middle) {
    case 2: return {2, 1, 3};
    case 4: return {4, 3, 5};
    case 6: return {6, 7, 5};
    case 8: return {8, 1, 7};
    default: return {middle, middle, middle};
  }
}

// The table's placement unless a run of it would lie on a run of a link
// already drawn; then the first of the nearby placements whose runs lie
// apart from every other link, so that each link can be told from the
// others: corner handles beside the table's middle ones, wider bends, and
// for boxes of one row a detour over the row or under it, each further
// out. The placement with the fewest faults when none is clear of all.
LinkPlacement SpreadLink(const DrawingModel& drawing, const CDrawObj& from, const CDrawObj& to,
                         const LinkPlacement& table) {
  std::vector<std::array<DrawPoint, 4>> drawn;
  for (const auto& obj : drawing.Objects())
    if (obj->m_nShapeKind == kShapeBrokenLine) drawn.push_back(LinkPath(*obj));
  std::vector<DrawRect> boxes;  // y down
  for (const auto& obj : drawing.Objects())
    if (obj->m_nShapeKind != kShapeBrokenLine) boxes.push_back(Downward(obj->m_rcPosition));
  // Runs on another link's runs count most; a run under a box is hidden
  // by it (links are painted first).
  auto faults = [&](const LinkPlacement& place) {
    const auto path = BrokenLinePath(from.GetHandle(place.fromHandle), to.GetHandle(place.toHandle),
                                     place.bendHorizontal != 0, place.bend);
    int count = 0;
    for (const auto& other : drawn)
      if (PathsOverlap(path, other)) count += 10;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
      for (const DrawRect& box : boxes)
        if (HiddenByBox(path[i], path[i + 1], box)) ++count;
    return count;
  };
  std::vector<LinkPlacement> choices;
  const std::array<int, 3> fromChoices = HandleChoices(table.fromHandle), toChoices = HandleChoices(table.toHandle);
  // The same corner side at both ends first (a run parallel to the
  // middle one), then mixed ends.
  static constexpr std::pair<std::size_t, std::size_t> kEnds[] = {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {2, 1},
                                                                  {0, 1}, {0, 2}, {1, 0}, {2, 0}};
  for (const auto& [f, t] : kEnds) {
    choices.push_back({fromChoices[f], toChoices[t], table.bendHorizontal, table.bend});
    // A bend in the gap between two columns moves along it.
    if (table.bend != 0)
      for (int extra = 1; extra < 9; ++extra)
        choices.push_back({fromChoices[f], toChoices[t], table.bendHorizontal, table.bend + 5 * extra});
  }
  const DrawRect b = Downward(from.m_rcPosition), t = Downward(to.m_rcPosition);
  if (b.top == t.top) {
    for (int out = 1; out <= 16; ++out)
      for (const auto& [f, t] : kEnds) {
        choices.push_back({HandleChoices(2)[f], HandleChoices(2)[t], 0, 2 * out});
        choices.push_back({HandleChoices(6)[f], HandleChoices(6)[t], 0, -2 * out});
      }
  } else {
    // Between rows: up or down first, across in the gap under the upper box.
    for (int step = 1; step <= 4; ++step) choices.push_back({t.top < b.top ? 2 : 6, t.top < b.top ? 6 : 2, 0, -step});
  }
  LinkPlacement best = table;
  int fewest = -1;
  for (const LinkPlacement& place : choices) {
    const int count = faults(place);
    if (fewest < 0 || count < fewest) {
      best = place;
      fewest = count;
    }
    if (count == 0) break;
  }
  return best;
}

const ProgramNode* EquationOf(const CVariable* variable) {
  if (!variable) return nullptr;
  if (variable->m_pModelEquation) return variable->m_pModelEquation;
  const Matrix* m = variable->GetMatrix();
  return m && m->labels() ? m->labels()->m_pDefiningNode : nullptr;
}

}  // namespace

std::vector<std::string> CollectEquationNames(const ProgramNode* expression) {
  std::vector<std::string> names;
  Collect(expression, names, 0);
  return names;
}

std::array<DrawPoint, 4> LinkPath(const CDrawObj& link) {
  const DrawRect& r = link.m_rcPosition;
  return BrokenLinePath({r.left, r.top}, {r.right, r.bottom}, link.m_bBendHorizontal != 0, link.m_nBend);
}

LinkPlacement PlaceLink(const DrawRect& from, const DrawRect& to) {
  const DrawRect b = Downward(from), t = Downward(to);
  const bool right = t.left > b.right;
  if (t.top > b.bottom) {
    if (right) return {8, 4, 1, 5};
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
    if (++column == 5) {
      column = 0;
      ++row;
    }
  };
  for (const std::string& name : exogenous) place(name, true);
  row += 2;
  column = 0;
  for (const std::string& name : endogenous) place(name, false);
  const int needed = rowStep * (row + 1);
  const int height = drawing.GetSize().cy;
  if (height > 0 && needed > height) drawing.SetPageCount(drawing.m_nPagesAcross, needed / height + 1);
}

CDrawObj* AddLink(DrawingModel& drawing, CDrawObj* from, CDrawObj* to, const DrawAttributes& defaults) {
  if (!from || !to) return nullptr;
  const std::string name = from->m_strName + "_To_" + to->m_strName;
  if (drawing.FindObjectByName(name)) return nullptr;
  const LinkPlacement place = SpreadLink(drawing, *from, *to, PlaceLink(from->m_rcPosition, to->m_rcPosition));
  auto link = std::make_unique<CDrawRect>(DrawRect(from->GetHandle(place.fromHandle), to->GetHandle(place.toHandle)),
                                          defaults);
  link->m_nShapeKind = kShapeBrokenLine;
  link->m_strName = name;
  link->m_bBendHorizontal = place.bendHorizontal;
  link->m_nBend = place.bend;
  link->m_bArrowStart = 1;
  CDrawObj* added = drawing.Add(std::move(link), false);
  added->Connect(to, place.toHandle, false);
  added->Connect(from, place.fromHandle, true);
  return added;
}

void DrawModelStructure(DrawingModel& drawing, const ModelRecord* model, const DrawAttributes& defaults) {
  if (!model) return;
  std::vector<std::string> exogenous, endogenous;
  for (const CVariable* v : model->m_aRightSeries)
    if (v) exogenous.push_back(v->GetName());
  for (const CVariable* v : model->m_aLeftSeries)
    if (v) endogenous.push_back(v->GetName());
  LayoutModelVariables(drawing, exogenous, endogenous, defaults);
  for (const CVariable* e : model->m_aLeftSeries) {
    if (!e) continue;
    CDrawObj* box = drawing.FindObjectByName(e->GetName());
    const ProgramNode* equation = EquationOf(e);
    const ProgramNode* right = equation ? equation->child2.node() : nullptr;
    for (const std::string& used : CollectEquationNames(right))
      if (CDrawObj* target = drawing.FindObjectByName(used)) AddLink(drawing, box, target, defaults);
  }
}
