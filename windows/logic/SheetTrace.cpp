#include "windows/logic/SheetTrace.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/StringTable.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TimePointText.h"
#include "matrix/Variable.h"
#include "util/TextCase.h"
#include "windows/logic/SheetLayout.h"

namespace {

constexpr int kConstantAdjustmentText = 63007;
constexpr SheetColor kRed = 255;
constexpr const char* kTracedMark = " =";

// One term of a definition: its operator code (-1 none) and its node.
struct TraceTerm {
  int code = -1;
  const ProgramNode* node = nullptr;
};

// The code list of CollectExpressionTerms made into terms: a code applies
// to the node after it; after code 7 the two nodes that follow are one term.
std::vector<TraceTerm> GroupTerms(const std::vector<ExpressionTerm>& list) {
  std::vector<TraceTerm> terms;
  int code = -1;
  bool pairOpen = false;
  for (const ExpressionTerm& entry : list) {
    if (!entry.node) {
      code = entry.code;
      pairOpen = entry.code == 7;
      continue;
    }
    if (pairOpen && !terms.empty() && terms.back().code == 7) {
      pairOpen = false;
      continue;  // the second operand belongs to the term before
    }
    terms.push_back({code, entry.node});
    if (code != 7) pairOpen = false;
    code = -1;
  }
  return terms;
}

int NodeCount(const std::vector<ExpressionTerm>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const ExpressionTerm& e) { return e.node; }));
}

// The models of the environment, last first.
std::vector<ModelRecord*> ModelsLastFirst(CEnvironment& env) {
  std::vector<ModelRecord*> out;
  for (auto it = env.m_aModels.rbegin(); it != env.m_aModels.rend(); ++it)
    if (*it) out.push_back(it->get());
  for (auto it = env.m_aPreviousModels.rbegin(); it != env.m_aPreviousModels.rend(); ++it)
    if (*it) out.push_back(it->get());
  return out;
}

struct Found {
  CVariable* variable = nullptr;
  std::vector<TraceTerm> terms;
};

// The definition of name and its terms; nothing when the name has none.
std::optional<Found> FindTraceTerms(SheetLayout& layout, CEnvironment& env, const std::string& name,
                                    const DefinitionLineChooser& chooser) {
  const std::string key = VariableKey(name);
  CVariable* variable = layout.m_pHouse ? layout.m_pHouse->GetVariable(key) : nullptr;
  if (!variable)
    for (ModelRecord* model : ModelsLastFirst(env))
      if (model->m_pHouse && (variable = model->m_pHouse->GetVariable(key))) break;
  Found found;
  if (variable) {
    ProgramNode* definition = env.DefiningNode(variable);
    if (!definition) definition = ChooseDefinition(env, variable, chooser);
    if (!definition) return std::nullopt;
    std::vector<ExpressionTerm> list;
    CollectExpressionTerms(list, definition->child2.node(), 0, true);
    found.variable = variable;
    found.terms = GroupTerms(list);
    if (found.terms.empty()) return std::nullopt;
    return found;
  }
  // A shown term of an earlier trace, by its text (or its negation).
  for (const void* shown : layout.m_aTraceNodes) {
    const auto* node = static_cast<const ProgramNode*>(shown);
    if (node->type != MatrixExpr_Type && node->type != ScalarExpr_Type) continue;
    const std::string text = env.GetNodeSourceText(node);
    if (!EqualIgnoringCase(text, name) && !EqualIgnoringCase(text, "-" + name)) continue;
    std::vector<ExpressionTerm> list;
    CollectExpressionTerms(list, node, 0, true);
    if (NodeCount(list) < 2) {
      list.clear();
      CollectExpressionTerms(list, node, 2, true);
    }
    if (NodeCount(list) < 2) {
      list.clear();
      CollectExpressionTerms(list, node, 7, true);
    }
    if (NodeCount(list) < 2) return std::nullopt;
    found.terms = GroupTerms(list);
    return found;
  }
  return std::nullopt;
}

// The header text of a term: its marker and its source text; a lag of one
// period reads "(-1)" after its operand.
std::string TermHeader(CEnvironment& env, const TraceTerm& term) {
  std::string text;
  if (term.node->subtype == 163 && term.node->child2.kind() == NodeSlot::Kind::Integer &&
      term.node->child2.integer() == 2 && term.node->child1.node())
    text = env.GetNodeSourceText(term.node->child1.node()) + "(-1)";
  else
    text = env.GetNodeSourceText(term.node);
  return TermMarker(term.code) + text;
}

// The values of a term: a scalar, or a matrix with its dating.
struct TermValues {
  bool ok = false;
  double scalar = 0.0;
  const Matrix* matrix = nullptr;
  TimePeriod period;
  // The value at time point (year, sub); NaN outside the matrix.
  double At(int year, int sub) const {
    if (!matrix) return scalar;
    const std::int64_t row = TimePointRow(period, year, sub);
    if (row < 1 || row > matrix->rows() || matrix->cols() < 1) return std::nan("");
    return matrix->data()[row - 1];
  }
};

TermValues RunTerm(CEnvironment& env, const ProgramNode* node) {
  TermValues values;
  CurrentEnvironmentScope scope(&env);
  try {
    RunValue result = RunNode(env, const_cast<ProgramNode*>(node));
    if (Matrix* m = result.GetMatrix()) {
      // A value the result owns goes with the result: it is kept as a
      // temporary of the environment.
      if (result.OwnsMatrix()) {
        std::unique_ptr<Matrix> taken = result.TakeMatrix();
        values.matrix = env.AddTempMatrix(std::move(taken));
      } else {
        values.matrix = m;
      }
      values.period = values.matrix->labels() ? values.matrix->labels()->m_TimePeriod : TimePeriod();
    } else {
      values.scalar = result.value;
    }
    values.ok = true;
  } catch (const CalcError&) {
    values.ok = false;
  }
  return values;
}

// The dated frame of the grid: column 1 (or row) labels from first to last.
struct Dating {
  int first = 0, last = 0;  // value rows (column-wise) or columns (row-wise)
  int headerRow = 0;
  TimePeriod period;
  // Year and sub-period of value row (or column) i.
  void PointOf(int i, int& year, int& sub) const {
    const int f = std::max(period.frequency, 1);
    const std::int64_t n = static_cast<std::int64_t>(period.startSub - 1) + (i - first);
    year = period.startYear + static_cast<int>(n / f);
    sub = static_cast<int>(n % f) + 1;
  }
};

// The period of labels from first to last over count points: the frequency
// is what makes the count fit (a label "1991.06" of monthly data has no
// sub-period that names the frequency).
bool PeriodOfLabels(const std::string& firstLabel, const std::string& lastLabel, int count, TimePeriod& period) {
  if (firstLabel.empty() || lastLabel.empty()) return false;
  const TimePeriod a = ParseTimePoint(firstLabel);
  const TimePeriod b = ParseTimePoint(lastLabel);
  if (a.startYear <= 0 || b.startYear < a.startYear) return false;
  const bool sub = firstLabel.find('.') != std::string::npos;
  int f = 1;
  if (sub) {
    const int years = b.startYear - a.startYear;
    if (years > 0) {
      const int numerator = count - 1 + a.startSub - b.startSub;
      if (numerator <= 0 || numerator % years != 0) return false;
      f = numerator / years;
    } else {
      f = std::max(b.startSub, a.startSub + count - 1);
    }
  } else if (b.startYear - a.startYear + 1 != count) {
    return false;
  }
  if (f < 1 || a.startSub < 1 || a.startSub > f) return false;
  period = TimePeriod(a.startYear, a.startSub, b.startYear, b.startSub, f);
  return period.GetPointCount64() == count;
}

bool IsText(const SheetCells& c, int col, int row) { return c.KindAt(col, row) == CellValue::kText; }

// Whether row r of a column stands over the series' values as a header: a
// text, or an empty field (an equation or a note the series does not have)
// in a row that column 1 marks as a header row, not a time point.
bool IsHeaderCell(const SheetCells& c, int col, int r) {
  if (IsText(c, col, r)) return true;
  return c.KindAt(col, r) == CellValue::kEmpty && !(IsText(c, 1, r) && ParseTimePoint(c.Text(1, r)).startYear > 0);
}

// Column-wise: header row and first value row found from the bottom in the
// active column (a term column once a trace was made), else in column 2;
// the labels of column 1 down to the last label.
bool FindColumnDating(const SheetCells& c, int activeCol, Dating& d) {
  int header = 0;
  for (int col : {activeCol, 2})
    for (int r = c.RowCount() - 1; r >= 1 && !header; --r)
      if (c.KindAt(col, r + 1) == CellValue::kNumber && IsHeaderCell(c, col, r)) header = r;
  if (!header) return false;
  d.headerRow = header;
  d.first = header + 1;
  d.last = d.first;
  while (d.last + 1 <= c.RowCount() && IsText(c, 1, d.last + 1)) ++d.last;
  return PeriodOfLabels(c.Text(1, d.first), c.Text(1, d.last), d.last - d.first + 1, d.period);
}

// Row-wise: the row above the active one whose cells from column 2 on are
// time labels.
bool FindRowDating(const SheetCells& c, int activeRow, Dating& d) {
  for (int r = activeRow - 1; r >= 1; --r) {
    int first = 0;
    for (int col = 2; col <= c.ColumnCount() && !first; ++col)
      if (IsText(c, col, r) && ParseTimePoint(c.Text(col, r)).startYear > 0 && c.KindAt(col, activeRow) == CellValue::kNumber)
        first = col;
    if (!first) continue;
    int last = first;
    while (last + 1 <= c.ColumnCount() && IsText(c, last + 1, r) && ParseTimePoint(c.Text(last + 1, r)).startYear > 0)
      ++last;
    d.headerRow = r;
    d.first = first;
    d.last = last;
    return PeriodOfLabels(c.Text(first, r), c.Text(last, r), last - first + 1, d.period);
  }
  return false;
}

// The name under a header: a marker or "<name> " before it goes.
std::string StripMarker(std::string text) {
  if (!text.empty() && text.front() == '<') {
    const std::size_t end = text.find("> ");
    if (end != std::string::npos) text = text.substr(end + 2);
  }
  return text;
}

// The extra series of a model variable shown before its terms: the
// automatic constant adjustment and the user's adjustment matrix.
struct ExtraSeries {
  std::string header;
  TermValues values;
};
std::vector<ExtraSeries> ModelExtras(const CVariable* variable) {
  std::vector<ExtraSeries> out;
  if (!variable) return out;
  const Matrix* m = variable->GetMatrix();
  const CSymbolHouse* house = variable->m_pOwner;
  const bool modelRun = house && (house->m_pSourceEnvironment || house->m_pModel);
  if (!m || !modelRun) return out;
  if (m->labels() && m->labels()->m_dModelValue != 0) {
    ExtraSeries extra;
    extra.header = LoadResourceString(kConstantAdjustmentText);
    extra.values.ok = true;
    extra.values.scalar = m->labels()->m_dModelValue;
    out.push_back(extra);
  }
  if (const Matrix* second = variable->m_pSecondMatrix.get()) {
    ExtraSeries extra;
    extra.header = "User Adjusted";
    extra.values.ok = true;
    extra.values.matrix = second;
    extra.values.period = second->labels() && second->labels()->m_TimePeriod.frequency > 0
                              ? second->labels()->m_TimePeriod
                              : variable->m_Period;
    out.push_back(extra);
  }
  return out;
}

void FillTerm(SheetLayout& layout, const Dating& d, const TermValues& values, bool columnWise, int at) {
  SheetCells& c = layout.Cells();
  if (columnWise)
    c.SetNumberFormat({at, d.first, at, d.last}, layout.settings.decimals, layout.settings.separator, 1);
  else
    c.SetNumberFormat({d.first, at, d.last, at}, layout.settings.decimals, layout.settings.separator, 1);
  for (int i = d.first; i <= d.last; ++i) {
    int year = 0, sub = 0;
    d.PointOf(i, year, sub);
    const double v = values.At(year, sub);
    if (std::isnan(v)) continue;
    if (columnWise)
      c.SetNumber(at, i, v);
    else
      c.SetNumber(i, at, v);
  }
}

void Header(SheetCells& c, int col, int row, const std::string& text) {
  c.SetCellType({col, row, col, row}, CellType::kText);
  c.SetText(col, row, text);
  // A long header gets a taller row rather than a cut text.
  const double width = c.ColumnWidth(col);
  const double height = c.RowHeight(row);
  const double length = static_cast<double>(text.size());
  if (width > 0 && height * width < 10 * length) c.SetRowHeight(row, std::floor(length / width) * 10);
}

void MarkName(SheetCells& c, int col, int row, const std::string& text, bool traced) {
  c.SetText(col, row, text);
  c.ModifyFormat({col, row, col, row}, [traced](CellFormat& f) { f.fore = traced ? kRed : kAutoColor; });
}

TraceOutcome TraceRowWise(SheetLayout& layout, CEnvironment& env, const DefinitionLineChooser& chooser) {
  SheetCells& c = layout.Cells();
  const int row = c.ActiveRow();
  if (!IsText(c, 1, row) || c.Text(1, row).empty()) return TraceOutcome::kBeep;
  std::string label = c.Text(1, row);
  const std::string shown = label;
  const int depth = TreeDepth(label);
  if (row + 1 <= c.RowCount() && IsText(c, 1, row + 1)) {
    std::string next = c.Text(1, row + 1);
    if (TreeDepth(next) > depth) {
      c.SetActiveCell(1, row + 1);
      c.ClearSelection();
      return TraceOutcome::kMoved;
    }
  }
  if (label.size() >= 2 && label.compare(label.size() - 2, 2, kTracedMark) == 0) label.resize(label.size() - 2);
  const std::string name = StripMarker(label);
  std::optional<Found> found = FindTraceTerms(layout, env, name, chooser);
  if (!found || (!found->variable && found->terms.size() < 2)) return TraceOutcome::kBeep;
  Dating d;
  if (!FindRowDating(c, row, d)) return TraceOutcome::kBeep;
  if (shown.find(kTracedMark) == std::string::npos) MarkName(c, 1, row, shown + kTracedMark, true);
  int at = row + 1;
  auto addRow = [&](const std::string& text, const TermValues& values) {
    c.InsertRows(at, 1);
    const std::string treeText = TreeLabel(depth + 1, text);
    c.SetCellType({1, at, 1, at}, CellType::kText);
    c.SetText(1, at, treeText);
    const double wanted = std::min<double>(static_cast<double>(treeText.size()), 60) + 3;
    if (c.ColumnWidth(1) < static_cast<double>(treeText.size())) c.SetColumnWidth(1, wanted);
    FillTerm(layout, d, values, false, at);
    ++at;
  };
  for (const ExtraSeries& extra : ModelExtras(found->variable)) addRow(extra.header, extra.values);
  for (const TraceTerm& term : found->terms) {
    const TermValues values = RunTerm(env, term.node);
    if (!values.ok) break;
    addRow(TermHeader(env, term), values);
    layout.m_aTraceNodes.push_back(term.node);
  }
  c.SetActiveCell(1, row + 1);
  c.ClearSelection();
  return TraceOutcome::kExpanded;
}

}  // namespace

std::string TermMarker(int code) {
  switch (code) {
    case 0: return "<+> ";
    case 1: return "<-> ";
    case 2: return "<*> ";
    case 3: return "</> ";
    case 8: return "<^> ";
    case 9: return "<Lag> ";
    case 19: return "<!> ";
    default: return std::string();
  }
}

int TreeDepth(std::string& text) {
  const std::size_t at = text.find("|-- ");
  if (at == std::string::npos) return 0;
  int depth = 1;
  for (std::size_t p = text.find("|   "); p != std::string::npos && p < at; p = text.find("|   ", p + 4)) ++depth;
  text = text.substr(at + 4);
  return depth;
}

std::string TreeLabel(int depth, const std::string& text) {
  std::string label;
  for (int i = 1; i < depth; ++i) label += "|   ";
  return label + "|-- " + text;
}

TraceOutcome TraceEquation(SheetLayout& layout, const DefinitionLineChooser& chooser) {
  auto* env = dynamic_cast<CEnvironment*>(layout.m_pEnvironment);
  if (!env) return TraceOutcome::kBeep;
  SheetCells& c = layout.Cells();
  const int col = c.ActiveColumn(), row = c.ActiveRow();
  auto otherwise = [&]() {
    if (layout.m_bStandalone && col != 1) {
      c.SetActiveCell(std::min(col + 1, c.ColumnCount()), row);
      c.ClearSelection();
      return TraceOutcome::kBeep;
    }
    return TraceRowWise(layout, *env, chooser);
  };
  if (col <= 1 || !IsText(c, col, row) || c.Text(col, row).empty()) return otherwise();
  const std::string shown = c.Text(col, row);
  if (shown.find(kTracedMark) != std::string::npos) {
    c.SetActiveCell(std::min(col + 1, c.ColumnCount()), std::min(row + 1, c.RowCount()));
    c.ClearSelection();
    return TraceOutcome::kMoved;
  }
  const std::string name = StripMarker(shown);
  std::optional<Found> found = FindTraceTerms(layout, *env, name, chooser);
  if (!found || (!found->variable && found->terms.size() < 2)) return otherwise();
  Dating d;
  if (!FindColumnDating(c, col, d) || d.headerRow < row) return otherwise();

  MarkName(c, col, row, shown + kTracedMark, true);
  if (IsText(c, 1, row + 1) && !c.Text(1, row + 1).empty()) {
    c.InsertRows(row + 1, 1);
    ++d.first;
    ++d.last;
    ++d.headerRow;
  }
  const int headerRow = row + 1;
  int at = col + 1;
  auto addColumn = [&](const std::string& text, const TermValues& values) {
    c.InsertColumns(at, 1);
    Header(c, at, headerRow, text);
    FillTerm(layout, d, values, true, at);
    ++at;
  };
  for (const ExtraSeries& extra : ModelExtras(found->variable)) addColumn(extra.header, extra.values);
  for (const TraceTerm& term : found->terms) {
    const TermValues values = RunTerm(*env, term.node);
    if (!values.ok) break;
    addColumn(TermHeader(*env, term), values);
    layout.m_aTraceNodes.push_back(term.node);
  }
  c.SetActiveCell(col + 1, headerRow);
  c.ClearSelection();
  return TraceOutcome::kExpanded;
}

TraceOutcome CancelTrace(SheetLayout& layout) {
  SheetCells& c = layout.Cells();
  const int col = c.ActiveColumn(), row = c.ActiveRow();
  auto untraced = [](std::string text) {
    const std::size_t at = text.find(kTracedMark);
    if (at != std::string::npos) text.resize(at);
    return text;
  };
  if (col == 1) {
    // Row-wise: the deeper rows below the traced name go.
    if (!IsText(c, 1, row)) return TraceOutcome::kBeep;
    std::string label = c.Text(1, row);
    const std::string shown = label;
    const int depth = TreeDepth(label);
    int end = row;
    while (end + 1 <= c.RowCount() && IsText(c, 1, end + 1)) {
      std::string next = c.Text(1, end + 1);
      if (TreeDepth(next) <= depth) break;
      ++end;
    }
    if (end == row || shown.find(kTracedMark) == std::string::npos) return TraceOutcome::kBeep;
    c.DeleteRows(row + 1, end - row);
    MarkName(c, 1, row, untraced(shown), false);
    c.SetActiveCell(1, row);
    c.ClearSelection();
    return TraceOutcome::kExpanded;
  }
  // Column-wise: the traced name is the active cell or the name above the
  // active term; its term columns reach to the next named column.
  int nameRow = row, nameCol = col;
  if (!(IsText(c, col, row) && c.Text(col, row).find(kTracedMark) != std::string::npos)) {
    nameRow = row - 1;
    nameCol = 0;
    for (int k = col; k >= 2 && nameRow >= 1; --k)
      if (IsText(c, k, nameRow) && c.Text(k, nameRow).find(kTracedMark) != std::string::npos) {
        nameCol = k;
        break;
      }
    if (!nameCol) return TraceOutcome::kBeep;
  }
  int end = nameCol;
  while (end + 1 <= c.ColumnCount() && !c.HasValue(end + 1, nameRow)) {
    // A term column holds its header and values only: nothing above the
    // header row.
    for (int r = 1; r < nameRow; ++r)
      if (c.HasValue(end + 1, r)) return TraceOutcome::kBeep;
    if (!c.HasValue(end + 1, nameRow + 1)) break;
    ++end;
  }
  if (end == nameCol) return TraceOutcome::kBeep;
  c.DeleteColumns(nameCol + 1, end - nameCol);
  MarkName(c, nameCol, nameRow, untraced(c.Text(nameCol, nameRow)), false);
  c.SetActiveCell(nameCol, nameRow);
  c.ClearSelection();
  return TraceOutcome::kExpanded;
}
