#pragma once
// Where the links of a structure diagram run, so that each can be told from
// the others: a link takes the placement the diagram's table gives unless
// a run of it would lie on a run of a link already drawn, or under a box
// (links are painted first, under the boxes); then the first nearby
// placement clear of both: corner handles beside the table's middle ones,
// wider bends, and for boxes of one row a detour over or under the row.
// When none is clear, the one with the fewest such runs. Runs are kept by
// the line they lie on and boxes in a grid of cells, so that a diagram of
// thousands of links is placed in moments.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "draw/logic/DrawObjects.h"

class DrawingModel;

// Where a link between two boxes starts and ends: handles on the equation
// variable's box B and on the used variable's box T, the bend orientation
// (1 horizontal first) and the bend offset.
struct LinkPlacement {
  int fromHandle = 0;
  int toHandle = 0;
  int bendHorizontal = 1;
  int bend = 0;
  friend bool operator==(const LinkPlacement&, const LinkPlacement&) = default;
};

// The four corners of the polyline a broken line draws, start to end.
std::array<DrawPoint, 4> LinkPath(const CDrawObj& link);

class LinkRouter {
 public:
  // Knows the broken lines and the other objects of the drawing.
  explicit LinkRouter(const DrawingModel& drawing);

  LinkPlacement Place(const CDrawObj& from, const CDrawObj& to, const LinkPlacement& table);
  // A link added to the drawing after the router was made.
  void AddLink(const CDrawObj& link);

 private:
  int Faults(const std::array<DrawPoint, 4>& path, int limit);
  template <class Visit>
  void ForCells(DrawPoint a, DrawPoint b, Visit visit) const;
  static std::int64_t Key(int cx, int cy);

  // The drawn runs by the line they lie on: horizontal ones by y, vertical
  // ones by x, each as its extent along that line.
  std::unordered_map<int, std::vector<std::pair<int, int>>> m_horizontal, m_vertical;
  std::vector<DrawRect> m_boxes;  // y down, found through the cells they cover
  std::unordered_map<std::int64_t, std::vector<int>> m_boxCells;
  std::vector<int> m_boxSeen;
  int m_stamp = 0;
};
