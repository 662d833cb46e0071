#include "eval/ReportStatements.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matrix/ReportFormat.h"
#include "eval/MatrixEvaluation.h"
#include "eval/NumberText.h"
#include "eval/PrintStatement.h"
#include "host/Host.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/Variable.h"

namespace {

// Kinds of report-list entries.
constexpr int kNumberEntry = tok::SCALAR_NAME;
constexpr int kTextEntry = tok::STRING_NAME;
constexpr int kMatrixEntry = tok::MATRIX_NAME;

// Title kinds of a matrix block (the node's value word).
enum TitleKind : int { kNoTitle = 0, kNumberTitle = 1, kTextTitle = 2, kSetTitle = 3 };

// The report frame of the result window the environment keeps (got or
// opened through the main frame when it keeps none yet) and its list; both
// 0 when the host has none.
struct ReportTarget {
  HostHandle frame = 0;
  HostHandle list = 0;
};

ReportTarget TargetOf(CEnvironment& env) {
  IHost& host = Host();
  if (!env.m_hResultWindow)
    env.m_hResultWindow = host.GetOrOpenPane(kPaneReportResultWindow);
  ReportTarget target;
  if (env.m_hResultWindow) target.frame = host.ReportFrame(env.m_hResultWindow);
  if (target.frame) target.list = host.ReportList(target.frame);
  return target;
}

// Row of the first cell of a new block of items: the current row of a
// sheet just reset, else one empty row below the rows written.
int ItemBlockRow(const ReportSheetState& sheet) { return sheet.justReset ? sheet.outputRow : sheet.rowCount + 1; }
int MatrixBlockRow(const ReportSheetState& sheet) { return sheet.justReset ? 0 : sheet.rowCount + 1; }

// A source text as a list entry: cut before its first comma, trailing
// blanks removed and " ..." appended; whole when it has no comma.
std::string EntryNameOfSource(std::string text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return text;
  text.erase(comma);
  const auto end = text.find_last_not_of(" \t");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text + " ...";
}

// The current element of a set that a loop runs over; raises
// "Set %s must be looping." for any other.
std::optional<std::string> LoopingElement(const CVariable* set) {
  const SetValue* value = set && set->m_nKind == tok::SET_NAME ? set->GetValueAs<SetValue>() : nullptr;
  if (!value || !value->m_bLooping) {
    RaiseError("Set %s must be looping.", set ? set->GetName().c_str() : "");
    return std::nullopt;
  }
  return value->m_strCurrentMember;
}

bool IsReportItem(const ProgramNode* node) {
  return node && node->type == Print_Type &&
         (node->subtype == Report_Scalar_Node || node->subtype == Report_String_Node ||
          node->subtype == Report_Set_Node);
}

// The items of one REPORT statement in source order; each holds the one
// before it in its value word.
std::vector<ProgramNode*> ItemChain(ProgramNode* last) {
  std::vector<ProgramNode*> items;
  for (ProgramNode* item = last; IsReportItem(item); item = item->value.node()) items.push_back(item);
  return {items.rbegin(), items.rend()};
}

// One evaluated cell: a number or a text, with the list entry it would
// name as a block's first item.
struct Cell {
  bool isNumber = false;
  double number = 0.0;
  std::string text;
  std::string entry;
  int entryKind = kTextEntry;
};

std::optional<Cell> EvaluateItem(CEnvironment& env, ProgramNode* item) {
  Cell cell;
  switch (item->subtype) {
    case Report_Scalar_Node:
      cell.isNumber = true;
      cell.number = RunNode(env, item->child1.node()).value;
      cell.entry = EntryNameOfSource(env.GetNodeSourceText(item->child1.node()));
      cell.entryKind = kNumberEntry;
      return cell;
    case Report_String_Node: {
      const RunValue value = RunNode(env, item->child1.node());
      cell.text = value.text ? value.text : "";
      cell.entry = cell.text;
      return cell;
    }
    default: {
      std::optional<std::string> element = LoopingElement(item->child1.variable());
      if (!element) return std::nullopt;
      cell.text = *element;
      cell.entry = cell.text;
      return cell;
    }
  }
}

void PutCell(HostHandle frame, const Cell& cell) {
  if (cell.isNumber) Host().PutOutputNumber(frame, cell.number);
  else Host().PutOutputText(frame, cell.text);
}

std::string EchoText(const Cell& cell) {
  return cell.isNumber ? NumberText(cell.number, PrintDigits(-1)) : cell.text;
}

// The time-cut switch is off while a matrix block is made, so a reported
// matrix is never cut to the program's period; it is restored however the
// block ends.
class TimeCutOff {
 public:
  explicit TimeCutOff(CEnvironment& env) : env_(env), saved_(env.m_bTimeChecked) { env.m_bTimeChecked = 0; }
  ~TimeCutOff() { env_.m_bTimeChecked = saved_; }
  TimeCutOff(const TimeCutOff&) = delete;
  TimeCutOff& operator=(const TimeCutOff&) = delete;

 private:
  CEnvironment& env_;
  int saved_;
};

const C2DTable* SourceTable(const RunValue& value) {
  const CVariable* variable = value.sourceVariable;
  return variable && variable->m_nKind == tok::C2DTABLE_NAME ? variable->GetValueAs<C2DTable>() : nullptr;
}

// The title cell of a matrix block, evaluated after the matrix.
std::optional<Cell> EvaluateTitle(CEnvironment& env, ProgramNode* node, const std::string& source) {
  Cell cell;
  switch (node->value.integer()) {
    case kNumberTitle:
      cell.isNumber = true;
      cell.number = RunNode(env, node->child2.node()).value;
      cell.entry = EntryNameOfSource(source);
      return cell;
    case kTextTitle: {
      const RunValue value = RunNode(env, node->child2.node());
      cell.text = value.text ? value.text : "";
      cell.entry = cell.text;
      return cell;
    }
    case kSetTitle: {
      std::optional<std::string> element = LoopingElement(node->child2.variable());
      if (!element) return std::nullopt;
      cell.text = *element;
      cell.entry = cell.text;
      return cell;
    }
    default:
      return std::nullopt;
  }
}

// Report format number n (from 1) of the project; none past the list.
std::optional<std::string> ProjectReportFormat(int n) {
  if (const std::string* format = FindReportFormat(n - 1)) return *format;
  return std::nullopt;
}

// ---- model records

bool SameNameNoCase(const std::string& a, const std::string& b) { return VariableKey(a) == VariableKey(b); }

// Drops the records chosen by the predicate: each leaves the environment's
// array, its own house goes with it. Refused while a model runs, since the
// simulation holds its records.
template <class Chosen>
void DropModelRecords(CEnvironment& env, Chosen chosen) {
  if (env.m_iRunMode != 4) {
    RaiseError("Models can not be reset while a model runs");
    return;
  }
  // Nothing may go on pointing at a dropped record.
  auto& work = env.m_aModelWork;
  work.erase(std::remove_if(work.begin(), work.end(), [&](ModelRecord* record) { return record && chosen(*record); }),
             work.end());
  if (env.m_pCurrentModel && chosen(*env.m_pCurrentModel)) env.m_pCurrentModel = nullptr;
  auto& records = env.m_aModels;
  records.erase(std::remove_if(records.begin(), records.end(),
                               [&](const Owned<ModelRecord>& record) { return chosen(*record.get()); }),
                records.end());
}

void DropAllModelRecords(CEnvironment& env) {
  DropModelRecords(env, [](const ModelRecord&) { return true; });
}

// Drops the records a data scope designates; false after an error.
bool DropScopeRecords(CEnvironment& env, const DataScope& scope) {
  switch (scope.m_iIndex) {
    case 0:
      RaiseError("Resetting %s data is not allowed", "Project");
      return false;
    case 1:
      RaiseError("Resetting %s data is not allowed", "Result");
      return false;
    case -1: {
      // A model case that no record matches is reported rather than taken
      // as leave to drop every record.
      if (!FindModelRecord(env.m_aModels, scope.m_ModelName, scope.m_SubName)) {
        RaiseError("Model Case of %s[%s] not found", scope.m_ModelName.c_str(), scope.m_SubName.c_str());
        return false;
      }
      DropModelRecords(env, [&](const ModelRecord& record) {
        return SameNameNoCase(record.m_strModelName, scope.m_ModelName) &&
               SameNameNoCase(record.m_strCaseName, scope.m_SubName);
      });
      return true;
    }
    default:
      break;
  }
  if (scope.m_iIndex >= 3) {
    const int n = scope.m_iIndex - 2;
    const int count = static_cast<int>(env.m_aModels.size());
    if (n > count) {
      RaiseError("Model index %d not found in total %d models", n, count);
      return false;
    }
    const ModelRecord* designated = env.m_aModels[static_cast<std::size_t>(n - 1)].get();
    DropModelRecords(env, [&](const ModelRecord& record) { return &record == designated; });
    return true;
  }
  DropAllModelRecords(env);  // [# 2] and scopes that designate no record
  return true;
}

}  // namespace

void RunReportItems(CEnvironment& env, ProgramNode* node) {
  const ReportTarget target = TargetOf(env);
  IHost& host = Host();
  bool first = true;
  for (ProgramNode* item : ItemChain(node)) {
    if (target.frame) {
      const ReportSheetState sheet = host.GetReportSheetState(target.frame);
      if (first) host.SetReportSheetCursor(target.frame, ItemBlockRow(sheet), 0);
      else host.SetReportSheetCursor(target.frame, sheet.outputRow, sheet.outputColumn + 1);
    }
    const std::optional<Cell> cell = EvaluateItem(env, item);
    if (!cell) return;
    if (target.frame) {
      PutCell(target.frame, *cell);
      if (first)
        host.ListInsertNamedItem(target.list, cell->entry, host.GetReportSheetState(target.frame).outputRow + 1,
                                 cell->entryKind);
      host.SetReportLastWriter(target.frame, &env, env.m_pHouse.get());
    } else {
      OutputText(env, EchoText(*cell) + "\t");
    }
    first = false;
  }
  if (!target.frame) OutputText(env, "\n");
}

void RunReportMatrix(CEnvironment& env, ProgramNode* node, const std::string* format, int share) {
  if (!node) return;
  TimeCutOff timeCutOff(env);
  const ReportTarget target = TargetOf(env);
  IHost& host = Host();
  const bool titled = node->value.integer() != kNoTitle;
  int row = 0;
  if (target.frame) {
    row = MatrixBlockRow(host.GetReportSheetState(target.frame));
    host.SetReportSheetCursor(target.frame, titled ? row + 1 : row, 0);
  }
  ProgramNode* expression = node->child1.node();
  const std::string source = env.GetNodeSourceText(expression);
  const RunValue value = EvaluateMatrixExpression(env, expression);

  const Matrix* echoed = nullptr;
  if (target.frame) {
    if (const C2DTable* table = SourceTable(value)) host.ShowTable(target.frame, *table);
    else if (const Matrix* matrix = value.GetMatrix())
      host.ShowMatrix(target.frame, *matrix, env.m_pHouse.get(), format ? *format : std::string(), share);
    host.SetReportLastWriter(target.frame, &env, env.m_pHouse.get());
  } else {
    echoed = MatrixToShow(env, value);
  }

  std::string entry = EntryNameOfSource(source);
  if (titled) {
    const std::optional<Cell> title = EvaluateTitle(env, node, source);
    if (!title) return;
    entry = title->entry;
    if (target.frame) {
      host.SetReportSheetCursor(target.frame, row, 0);
      PutCell(target.frame, *title);
    } else {
      OutputText(env, EchoText(*title) + "\n");
    }
  }
  if (target.frame) host.ListInsertNamedItem(target.list, entry, row + 1, kMatrixEntry);
  else if (echoed) PrintMatrix(env, *echoed, -1);
}

void RunFormatReport(CEnvironment& env, ProgramNode* node) {
  ProgramNode* block = node->child1.node();
  if (!block || block->type != Print_Type || block->subtype != Report_Matrix_Node) {
    RaiseError("missing code for print node type %d", node->subtype);
    return;
  }
  std::optional<std::string> format;
  if (ProgramNode* number = node->value.node()) {
    format = ProjectReportFormat(TruncateTowardZero(RunNode(env, number).value));
  } else if (const CVariable* named = node->child3.variable()) {
    if ((named->m_nKind == tok::FORMAT_NAME || named->m_nKind == tok::STRING_NAME) && named->GetValuePointer())
      format = std::string(named->GetValueAs<const char>());
  }
  int share = -1;
  if (ProgramNode* shareNode = node->child2.node()) share = TruncateTowardZero(RunNode(env, shareNode).value);
  RunReportMatrix(env, block, format ? &*format : nullptr, share);
}

void ResetReport(CEnvironment& env) {
  const ReportTarget target = TargetOf(env);
  if (target.frame) Host().ResetSheet(target.frame);
  if (target.list) Host().ListDeleteAllItems(target.list);
}

void RunResetStatement(CEnvironment& env, ProgramNode* node) {
  if (ProgramNode* scopeNode = node->child1.node()) {
    const RunValue value = RunNode(env, scopeNode);
    if (!value.dataScope) {
      RaiseError("Failed to get Data.");
      return;
    }
    const DataScope scope = *value.dataScope;
    if (!DropScopeRecords(env, scope)) return;
  } else {
    DropAllModelRecords(env);
  }
  ResetReport(env);
}
