#pragma once
// The structure diagram of a model: a box per variable (the exogenous
// ones first, dotted, five to a row; the endogenous ones two rows further
// down), and a broken line from each equation variable's box to the box of
// every variable its equation's right side uses, the arrow head at the
// equation variable. The diagram's coordinates are drawing units: the
// same boxes at every zoom and screen resolution.
#include <array>
#include <string>
#include <vector>

#include "draw/logic/DrawingModel.h"

class ModelRecord;
struct ProgramNode;

// The names an expression uses, in the order of a depth-first walk, each
// once (names compare without regard to case; the first spelling stays).
std::vector<std::string> CollectEquationNames(const ProgramNode* expression);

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
LinkPlacement PlaceLink(const DrawRect& from, const DrawRect& to);

// The four corners of the polyline a broken line draws, start to end.
std::array<DrawPoint, 4> LinkPath(const CDrawObj& link);

// Adds the boxes of the exogenous and then the endogenous names; the
// drawing gets more pages down when the rows do not fit. penWidth is the
// default attributes' pen width.
void LayoutModelVariables(DrawingModel& drawing, const std::vector<std::string>& exogenous,
                          const std::vector<std::string>& endogenous, const DrawAttributes& defaults);
// A link from box B to box T named "B_To_T", unless one of that name is
// there already; null then or when either is missing. The link is placed
// by PlaceLink, moved to a corner handle or a wider bend where a run of it
// would lie on a run of another link.
CDrawObj* AddLink(DrawingModel& drawing, CDrawObj* from, CDrawObj* to, const DrawAttributes& defaults);

// The whole diagram of a model record (nothing for null).
void DrawModelStructure(DrawingModel& drawing, const ModelRecord* model, const DrawAttributes& defaults);
