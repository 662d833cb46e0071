#pragma once
// The structure diagram of a model: a box per variable (the exogenous
// ones first, dotted, five to a row; the endogenous ones two rows further
// down), and a broken line from each equation variable's box to the box of
// every variable its equation's right side uses, the arrow head at the
// equation variable. The diagram's coordinates are drawing units: the
// same boxes at every zoom and screen resolution.
#include <string>
#include <vector>

#include "draw/logic/DrawingModel.h"
#include "draw/logic/LinkRouting.h"

class ModelRecord;
struct ProgramNode;

// The names an expression uses, in the order of a depth-first walk, each
// once (names compare without regard to case; the first spelling stays).
std::vector<std::string> CollectEquationNames(const ProgramNode* expression);

// The placement the table gives a link from box B to box T.
LinkPlacement PlaceLink(const DrawRect& from, const DrawRect& to);

// Adds the boxes of the exogenous and then the endogenous names; the
// drawing gets more pages down when the rows do not fit. penWidth is the
// default attributes' pen width.
void LayoutModelVariables(DrawingModel& drawing, const std::vector<std::string>& exogenous,
                          const std::vector<std::string>& endogenous, const DrawAttributes& defaults);
// A link from box B to box T named "B_To_T", unless one of that name is
// there already; null then or when either is missing. The link is placed
// by PlaceLink, moved where it would not be told apart (LinkRouter).
CDrawObj* AddLink(DrawingModel& drawing, CDrawObj* from, CDrawObj* to, const DrawAttributes& defaults);

// The links of every equation, in order: from the box of the equation's
// variable to the box of each name it uses (names without a box get none).
struct EquationUses {
  std::string name;
  std::vector<std::string> uses;
};
void AddModelStructureLinks(DrawingModel& drawing, const std::vector<EquationUses>& equations,
                            const DrawAttributes& defaults);

// The whole diagram of a model record (nothing for null).
void DrawModelStructure(DrawingModel& drawing, const ModelRecord* model, const DrawAttributes& defaults);
