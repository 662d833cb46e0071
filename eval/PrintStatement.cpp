/*
 * Dispatches print-type nodes by subtype, writing numbers, texts and matrices itself and passing
 * graph, report and reset nodes to their own runners. Number and text items arrive as a chain
 * linked from last to first, which is put back in source order before anything is evaluated.
 * Evaluated matrices go through MatrixToShow, which swaps a table cut for a copy carrying the
 * table's labels, and then to PrintMatrix. A null result there means there is nothing to write.
 */
#include "eval/PrintStatement.h"

#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/GraphStatement.h"
#include "eval/MatrixEvaluation.h"
#include "eval/NumberText.h"
#include "eval/ReportStatements.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/Table2D.h"
#include "matrix/Variable.h"

namespace {

// Also ends the walk in ItemChain: a null child or a node of another kind stops it.
bool IsPrintItem(const ProgramNode* node) {
  return node && node->type == Print_Type &&
         (node->subtype == Print_Scalar_Node || node->subtype == Print_String_Node);
}

// The items of one PRINT statement in source order: each item holds the
// one before it as child 1, and the statement is the last item.
std::vector<ProgramNode*> ItemChain(ProgramNode* last) {
  std::vector<ProgramNode*> items;
  for (ProgramNode* item = last; IsPrintItem(item); item = item->child1.node()) items.push_back(item);
  // The walk collects c, b, a for a statement that prints a, b, c; the reverse iterators restore
  // source order.
  return {items.rbegin(), items.rend()};
}

void PrintNumberItem(CEnvironment& env, ProgramNode* item) {
  const double value = RunNode(env, item->child2.node()).value;
  int digits = Process().options.floatDigits;
  // A precision expression on the item overrides the digits from the process options, and its
  // fraction is dropped.
  if (ProgramNode* precision = item->value.node()) digits = TruncateTowardZero(RunNode(env, precision).value);
  OutputText(env, NumberText(value, digits) + "\t");
}

void PrintTextItem(CEnvironment& env, ProgramNode* item) {
  const RunValue text = RunNode(env, item->child2.node());
  // A null text writes nothing, and unlike a number a text gets no tab after it.
  if (text.text) OutputText(env, text.text);
}

void PrintItems(CEnvironment& env, ProgramNode* node) {
  // Each item is written before the next one is evaluated, so anything an evaluation prints itself
  // appears between the items.
  for (ProgramNode* item : ItemChain(node)) {
    if (item->subtype == Print_Scalar_Node) PrintNumberItem(env, item);
    else PrintTextItem(env, item);
  }
}

void PrintTextArray(CEnvironment& env, ProgramNode* node) {
  const RunValue list = RunNode(env, node->child2.node());
  std::string text = "{";
  // Without a list the output is just "{}"; two entries a and b give "{a, ", a tab and "b}".
  if (list.stringList) {
    for (std::size_t i = 0; i < list.stringList->size(); ++i) {
      if (i > 0) text += ", \t";
      text += GetArrayField(*list.stringList, static_cast<int>(i), 0);
    }
  }
  text += "}\n";
  OutputText(env, text);
}

void PrintMatrixItem(CEnvironment& env, ProgramNode* node) {
  const RunValue value = EvaluateMatrixExpression(env, node->child1.node());
  int digits = -1;
  if (ProgramNode* precision = node->value.node()) digits = TruncateTowardZero(RunNode(env, precision).value);
  if (const Matrix* matrix = MatrixToShow(env, value)) PrintMatrix(env, *matrix, digits);
}

// PRINT of a named item: the matrix its variable holds.
void PrintNamedItem(CEnvironment& env, ProgramNode* node) {
  const Matrix* matrix = nullptr;
  // The item is either an expression node to evaluate or a direct reference to a variable. Only
  // the second way raises an error here when no matrix is found; variables of other kinds count as
  // having no value.
  if (ProgramNode* child = node->child1.node()) {
    const RunValue value = RunNode(env, child);
    matrix = MatrixToShow(env, value);
  } else if (const CVariable* variable = node->child1.variable()) {
    if (variable->m_nKind == tok::MATRIX_NAME || variable->m_nKind == tok::PARAM_MATRIX_NAME)
      matrix = variable->GetMatrix();
    if (!matrix) RaiseError("%s has no value", variable->GetName().c_str());
  }
  if (matrix) PrintMatrix(env, *matrix, -1);
}

}  // namespace

void PrintMatrix(CEnvironment& env, const Matrix& matrix, int digits) {
  OutputText(env, "\n" + MatrixText(matrix, digits));
}

std::unique_ptr<Matrix> TableLabelledCopy(const Matrix& matrix, const CVariable* sourceTable) {
  // A variable that is no table, or holds none, returns null quietly; only a mismatch below raises
  // an error.
  if (!sourceTable || sourceTable->m_nKind != tok::C2DTABLE_NAME) return nullptr;
  const C2DTable* table = sourceTable->GetValueAs<C2DTable>();
  if (!table) return nullptr;
  // A table without a matrix counts as a mismatch too. The matrices are described before the error
  // is raised because its message refers to those above it.
  if (!table->m_pMatrix || !table->m_pMatrix->IsSameSpan(matrix)) {
    if (table->m_pMatrix) table->m_pMatrix->print_info();
    matrix.print_info();
    RaiseError("The matrices above are incompatible");
    return nullptr;
  }
  auto copy = std::make_unique<Matrix>(matrix);
  copy->labels()->m_ColumnTexts = table->m_aItems[0];
  copy->labels()->m_RowNames = table->m_aItems[1];
  copy->set_name(table->m_strName);
  return copy;
}

const Matrix* MatrixToShow(CEnvironment& env, const RunValue& value) {
  const Matrix* matrix = value.GetMatrix();
  // A value with no source variable is shown as it is. Once a source variable is set, a failed
  // copy yields null rather than the unlabelled matrix.
  if (!matrix || !value.sourceVariable) return matrix;
  std::unique_ptr<Matrix> copy = TableLabelledCopy(*matrix, value.sourceVariable);
  // The environment takes ownership of the copy, so the returned pointer outlives this call and
  // the caller must not delete it.
  return copy ? env.AddTempMatrix(std::move(copy)) : nullptr;
}

RunValue RunPrintStatement(CEnvironment& env, ProgramNode* node) {
  // This guard covers every subtype below, so a graph, report or reset node is skipped as well
  // when there is no output view.
  if (!node || env.m_bSilent || !env.m_hOutputRichEdit) return RunValue{};
  switch (node->subtype) {
    // The node is the last item of its statement, so either subtype may stand for a mixed chain.
    case Print_Scalar_Node:
    case Print_String_Node: PrintItems(env, node); break;
    case Print_String_Array_Node: PrintTextArray(env, node); break;
    case Print_Empty_Node: OutputText(env, "\n"); break;
    case Print_Matrix_Node: PrintMatrixItem(env, node); break;
    case Print_Table_Node: PrintNamedItem(env, node); break;
    case Graph_Matrix_Node: RunGraphStatement(env, node); break;
    case Reset_Report_Node: ResetReport(env); break;
    case Reset_Model_Node: RunResetStatement(env, node); break;
    case Report_Scalar_Node:
    case Report_String_Node:
    case Report_Set_Node: RunReportItems(env, node); break;
    // A plain REPORT has no format and share 0; RunFormatReport passes its own values for both.
    case Report_Matrix_Node: RunReportMatrix(env, node, nullptr, 0); break;
    case Format_Report_Matrix_Node: RunFormatReport(env, node); break;
    default: RaiseError("missing code for print node type %d", node->subtype); break;
  }
  return RunValue{};
}

// Registration happens during static initialization, so the dispatcher reaches this runner without
// a direct call.
static const bool kPrintRunnerRegistered = RegisterNodeRunner(RunnerId::PrintStatement, &RunPrintStatement);
