#include "draw/logic/LinkRouting.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "draw/logic/DrawingModel.h"

namespace {

constexpr int kCell = 64;  // drawing units

int CellOf(int v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }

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

// Whether an axis-parallel segment (y up) runs for more than a point
// inside a box (y down) or along its edge, where the box hides it.
bool HiddenByBox(DrawPoint a, DrawPoint b, const DrawRect& box) {
  const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const int y0 = std::min(-a.y, -b.y), y1 = std::max(-a.y, -b.y);
  if (y0 == y1) return y0 >= box.top && y0 <= box.bottom && std::min(x1, box.right) > std::max(x0, box.left);
  if (x0 == x1) return x0 >= box.left && x0 <= box.right && std::min(y1, box.bottom) > std::max(y0, box.top);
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

// The placements tried, nearest to the table's first.
std::vector<LinkPlacement> Choices(const CDrawObj& from, const CDrawObj& to, const LinkPlacement& table) {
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
      for (const auto& [f, e] : kEnds) {
        choices.push_back({HandleChoices(2)[f], HandleChoices(2)[e], 0, 2 * out});
        choices.push_back({HandleChoices(6)[f], HandleChoices(6)[e], 0, -2 * out});
      }
  } else {
    // Between rows: up or down first, across in the gap under the upper box.
    for (int step = 1; step <= 4; ++step) choices.push_back({t.top < b.top ? 2 : 6, t.top < b.top ? 6 : 2, 0, -step});
  }
  return choices;
}

}  // namespace

std::array<DrawPoint, 4> LinkPath(const CDrawObj& link) {
  const DrawRect& r = link.m_rcPosition;
  return BrokenLinePath({r.left, r.top}, {r.right, r.bottom}, link.m_bBendHorizontal != 0, link.m_nBend);
}

std::int64_t LinkRouter::Key(int cx, int cy) {
  return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
}

template <class Visit>
void LinkRouter::ForCells(DrawPoint a, DrawPoint b, Visit visit) const {
  const int x0 = CellOf(std::min(a.x, b.x)), x1 = CellOf(std::max(a.x, b.x));
  const int y0 = CellOf(std::min(a.y, b.y)), y1 = CellOf(std::max(a.y, b.y));
  for (int cx = x0; cx <= x1; ++cx)
    for (int cy = y0; cy <= y1; ++cy) visit(Key(cx, cy));
}

LinkRouter::LinkRouter(const DrawingModel& drawing) {
  for (const auto& obj : drawing.Objects()) {
    if (obj->m_nShapeKind == kShapeBrokenLine) {
      AddLink(*obj);
      continue;
    }
    const int id = static_cast<int>(m_boxes.size());
    m_boxes.push_back(Downward(obj->m_rcPosition));
    m_boxSeen.push_back(0);
    const DrawRect& r = obj->m_rcPosition;
    ForCells({r.left, r.top}, {r.right, r.bottom}, [&](std::int64_t key) { m_boxCells[key].push_back(id); });
  }
}

void LinkRouter::AddLink(const CDrawObj& link) {
  const std::array<DrawPoint, 4> path = LinkPath(link);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const DrawPoint a = path[i], b = path[i + 1];
    if (a == b) continue;
    if (a.y == b.y) m_horizontal[a.y].push_back({std::min(a.x, b.x), std::max(a.x, b.x)});
    else if (a.x == b.x) m_vertical[a.x].push_back({std::min(a.y, b.y), std::max(a.y, b.y)});
  }
}

// Runs on another link's runs count most; runs a box hides count one each.
// The count stops at limit (a placement no better than one known).
int LinkRouter::Faults(const std::array<DrawPoint, 4>& path, int limit) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < path.size() && count < limit; ++i) {
    const DrawPoint a = path[i], b = path[i + 1];
    if (a == b) continue;
    // Only runs on the same line can lie on each other.
    const bool across = a.y == b.y;
    const auto& lines = across ? m_horizontal : m_vertical;
    if (auto it = lines.find(across ? a.y : a.x); it != lines.end()) {
      const int from = across ? std::min(a.x, b.x) : std::min(a.y, b.y);
      const int to = across ? std::max(a.x, b.x) : std::max(a.y, b.y);
      for (const auto& [lo, hi] : it->second)
        if (std::min(to, hi) > std::max(from, lo)) count += 10;
    }
    ++m_stamp;
    ForCells(a, b, [&](std::int64_t key) {
      if (auto it = m_boxCells.find(key); it != m_boxCells.end())
        for (int id : it->second) {
          if (m_boxSeen[static_cast<std::size_t>(id)] == m_stamp) continue;
          m_boxSeen[static_cast<std::size_t>(id)] = m_stamp;
          if (HiddenByBox(a, b, m_boxes[static_cast<std::size_t>(id)])) ++count;
        }
    });
  }
  return count;
}

LinkPlacement LinkRouter::Place(const CDrawObj& from, const CDrawObj& to, const LinkPlacement& table) {
  LinkPlacement best = table;
  int fewest = -1;
  for (const LinkPlacement& place : Choices(from, to, table)) {
    const int count = Faults(BrokenLinePath(from.GetHandle(place.fromHandle), to.GetHandle(place.toHandle),
                                            place.bendHorizontal != 0, place.bend),
                             fewest < 0 ? std::numeric_limits<int>::max() : fewest);
    if (fewest < 0 || count < fewest) {
      best = place;
      fewest = count;
    }
    if (count == 0) break;
  }
  return best;
}
