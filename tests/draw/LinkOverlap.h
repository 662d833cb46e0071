#pragma once
// The pairs of a drawing's links that draw a run of one on a run of the
// other (collinear axis-parallel runs sharing more than a point), which a
// reader cannot tell apart.
#include <algorithm>
#include <string>
#include <vector>

#include "draw/logic/DrawingModel.h"
#include "draw/logic/ModelDiagram.h"

inline std::vector<std::string> OverlappingLinks(const DrawingModel& drawing) {
  std::vector<const CDrawObj*> links;
  for (const auto& obj : drawing.Objects())
    if (obj->m_nShapeKind == kShapeBrokenLine) links.push_back(obj.get());
  auto runsShare = [](DrawPoint a0, DrawPoint a1, DrawPoint b0, DrawPoint b1) {
    auto shared = [](int p0, int p1, int q0, int q1) {
      return std::min(std::max(p0, p1), std::max(q0, q1)) - std::max(std::min(p0, p1), std::min(q0, q1));
    };
    if (a0.y == a1.y && b0.y == b1.y && a0.y == b0.y) return shared(a0.x, a1.x, b0.x, b1.x) > 0;
    if (a0.x == a1.x && b0.x == b1.x && a0.x == b0.x) return shared(a0.y, a1.y, b0.y, b1.y) > 0;
    return false;
  };
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < links.size(); ++i)
    for (std::size_t j = i + 1; j < links.size(); ++j) {
      const auto a = LinkPath(*links[i]), b = LinkPath(*links[j]);
      bool hit = false;
      for (std::size_t p = 0; p + 1 < a.size() && !hit; ++p)
        for (std::size_t q = 0; q + 1 < b.size() && !hit; ++q) hit = runsShare(a[p], a[p + 1], b[q], b[q + 1]);
      if (hit) pairs.push_back(links[i]->m_strName + " / " + links[j]->m_strName);
    }
  return pairs;
}
