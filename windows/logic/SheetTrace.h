#pragma once
// The equation trace of a grid that shows a run's (or a model's) variables:
// the equation that defines the series under the active cell is expanded
// into its terms, one column per term (or, where names stand in column 1
// and time runs across, one row per term, marked with tree prefixes), each
// with the term's values over the grid's time points. A term can be traced
// again, building a tree; a cancel removes one expansion.
#include <functional>
#include <string>
#include <vector>

#include "eval/DefinitionChooser.h"

class CEnvironment;
class SheetLayout;

// What a trace or cancel did: the grid changed, only the selection moved,
// or nothing could be done (the computer beeps).
enum class TraceOutcome { kExpanded, kMoved, kBeep };

// The marker of an operator code before a term's text: 0 "<+> ", 1 "<-> ",
// 2 "<*> ", 3 "</> ", 8 "<^> ", 9 "<Lag> ", 19 "<!> ", every other none.
std::string TermMarker(int code);
// The depth of a tree label: text is cut to the part after "|-- " and the
// depth is 1 + the "|   " before it; 0 (text unchanged) without "|-- ".
int TreeDepth(std::string& text);
// The label of a term of depth d: "|   " d - 1 times, "|-- ", the text.
std::string TreeLabel(int depth, const std::string& text);

// The trace on the active cell of the layout's cells, in the layout's
// environment (m_pEnvironment) and house (m_pHouse); chooser picks among
// several definitions. Settings of the layout format the new number cells.
TraceOutcome TraceEquation(SheetLayout& layout, const DefinitionLineChooser& chooser);
TraceOutcome CancelTrace(SheetLayout& layout);
