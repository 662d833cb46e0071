/*
 * Produces matrices in two ways: by running a list of item expressions once for each column of a
 * source matrix, and by copying the matrix inside a 2D table together with its headings. In table
 * making, the items find their column through the shared state returned by CurrentTableMaking,
 * which has to be set before they run. The row names come from the source text of the items, so
 * cleaning that text and splitting it at commas must stay in step.
 */
#include "eval/TableConversion.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "util/WhiteSpaceTrim.h"
#include "eval/MatrixExpress.h"
#include "eval/TableExpressions.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/Table2D.h"

namespace {

// Zero-based and unchecked, with elements stored by column: in a matrix of 4 rows, (1, 2) is at 2
// * 4 + 1 = 9. Widening before the multiplication keeps large offsets from overflowing int.
double& At(Matrix& m, int r, int c) { return m.data()[static_cast<std::size_t>(c) * m.rows() + r]; }

// A new matrix holding the transpose of m's elements (no texts, undated).
std::unique_ptr<Matrix> TransposedCopy(const Matrix& m) {
  auto t = std::make_unique<Matrix>(m.cols(), m.rows());
  for (int r = 0; r < m.rows(); ++r)
    for (int c = 0; c < m.cols(); ++c) At(*t, c, r) = m.data()[static_cast<std::size_t>(c) * m.rows() + r];
  return t;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

const bool registered = RegisterMatrixSubtype(Table_Data_Matrix_Node, &RunTableMaking) &&
                        RegisterMatrixSubtype(Table_To_Matrix_Node, &RunTableToMatrix);

}  // namespace

std::string CleanTableMakingText(std::string text) {
  // The upper-case copy serves only to find GRATE in any case. Positions found in it are used in
  // the original, so both strings must lose the same characters.
  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // RunTableMaking splits the names at commas, so a comma inside GRATE's arguments would cut one
  // name into two. The comma lies behind the match, so erasing it leaves the search position
  // valid.
  for (std::size_t at = upper.find("GRATE"); at != std::string::npos; at = upper.find("GRATE", at + 1)) {
    const std::size_t comma = upper.find(',', at);
    if (comma == std::string::npos) break;
    upper.erase(comma, 1);
    text.erase(comma, 1);
  }
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char c) { return c == ' ' || c == '$' || c == '{' || c == '}' || c == '[' || c == ']'; }),
             text.end());
  // The two-letter forms must go before the single T, or "To" would become "/o". For example,
  // "Sum(2 To 4)" has lost its blanks by now and turns into "Sum(2/4)".
  ReplaceAll(text, "To", "/");
  ReplaceAll(text, "TO", "/");
  ReplaceAll(text, "to", "/");
  ReplaceAll(text, "T", "/");
  return text;
}

RunValue RunTableMaking(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  Matrix* source = RunMatrixChild(env, node->child2.node()).GetMatrix();
  const RunValue items = RunNode(env, node->value.node());
  if (!source || !items.itemList) return result;
  // Held as a copy, so that running the items cannot alter the list while it is being walked.
  const std::vector<NodeSlot> list = *items.itemList;
  const int n = static_cast<int>(list.size());
  const std::string cleaned = CleanTableMakingText(env.GetNodeSourceText(items.sourceNode));

  // One row for each item and one column for each column of the source, whose column texts are
  // taken over. The rows are named, not dated, so the frequency is set to zero.
  auto table = std::make_unique<Matrix>(n, source->cols());
  if (source->labels()) table->labels()->m_ColumnTexts = source->labels()->m_ColumnTexts;
  table->labels()->m_TimePeriod.frequency = 0;
  {
    TableMakingGuard making(source, 1);
    for (int c = 0; c < source->cols(); ++c) {
      // The column number is one-based and is set before the items run, as their `$` refers to the
      // matrix being processed. Each item is thus run once per source column.
      CurrentTableMaking().column = c + 1;
      for (int i = 0; i < n; ++i) At(*table, i, c) = RunNode(env, list[static_cast<std::size_t>(i)].node()).value;
    }
  }
  CStringArray& rowNames = table->labels()->m_RowNames;
  rowNames.assign(static_cast<std::size_t>(n), std::string());
  std::size_t start = 0;
  // Names are matched to items by position. With three items and the text "A,B" the third name
  // stays empty; surplus pieces are ignored. A start equal to the length is allowed, since a
  // trailing comma yields one last empty name.
  for (int i = 0; i < n && start <= cleaned.size(); ++i) {
    const std::size_t comma = cleaned.find(',', start);
    const std::size_t end = comma == std::string::npos ? cleaned.size() : comma;
    rowNames[static_cast<std::size_t>(i)] = TrimWhiteSpace(cleaned.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Transposing the numbers alone would leave the headings on the wrong sides, so row names and
  // column texts change places as well.
  if (node->child3.integer() == 1) {
    std::unique_ptr<Matrix> transposed = TransposedCopy(*table);
    transposed->labels()->m_ColumnTexts = table->labels()->m_RowNames;
    transposed->labels()->m_RowNames = table->labels()->m_ColumnTexts;
    table = std::move(transposed);
  }
  result.SetMatrix(env.AddTempMatrix(std::move(table)));
  return result;
}

RunValue RunTableToMatrix(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  void* table = ValueTable(RunNode(env, node->child1.node()));
  auto* sheet = static_cast<C2DTable*>(table);
  if (!sheet || !sheet->m_pMatrix) {
    RaiseError("Can not turn non-initiated 2D-table to a matrix");
    // A table without a matrix may still have been made for this evaluation, so it is released on
    // the error path too; a null pointer is accepted.
    DeleteIfFree(table, tok::C2DTABLE_NAME);
    return result;
  }
  // Matrix and headings are copied before the table is released, because the release may delete
  // all of them. Item list 0 supplies the column texts and list 1 the row names.
  auto copy = std::make_unique<Matrix>(*sheet->m_pMatrix);
  copy->labels()->m_ColumnTexts = sheet->m_aItems[0];
  copy->labels()->m_RowNames = sheet->m_aItems[1];
  // A table made for this evaluation goes; a variable's table stays.
  DeleteIfFree(table, tok::C2DTABLE_NAME);
  SetFreshResult(env, result, std::move(copy));
  return result;
}

