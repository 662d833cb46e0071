/*
 * Turns the name held by a drawn object into content for it, either text rows or the data of an
 * embedded chart. UpdateObjectData resolves the name to a variable through the workbench, then
 * takes one of three routes: the chart model is filled from the variable's matrix, ReportRows
 * builds a report table, or InformationRows cuts up the information text. Both row builders give
 * one string per row with a newline after each field, so m_textRows has the same format whichever
 * route filled it.
 */
#include "draw/objects/ObjectData.h"

#include <QApplication>
#include <QString>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "draw/logic/DrawObjects.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/InfoTips.h"
#include "eval/MatrixTextTable.h"
#include "matrix/Matrix.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "util/StringArrayFields.h"
#include "windows/logic/ChartFill.h"

namespace {

// Names this long name no data (the data page's limit).
constexpr std::size_t kNameLimit = 260;

// The status bar says when a name was found in none of the data searched
// (in the data priority the user picked), and the text goes once a later
// look-up finds its name.
CVariable* VariableOfName(const std::string& name) {
  CUiEvaluation* evaluation = Workbench().Evaluation();
  // A name of 259 bytes is still looked up and one of 260 is not; a refused name leaves the status
  // bar text as it was.
  if (name.empty() || name.size() >= kNameLimit) return nullptr;
  // An explicit refresh: a typed expression is evaluated when no variable
  // has the name.
  const int priority = Workbench().PriorityData();
  CVariable* variable = evaluation ? evaluation->GetVariableForText(name, priority, 1) : nullptr;
  Workbench().SetStatusText(variable ? QString() : QString::fromStdString(NameNotFoundInDataText(name, priority)));
  return variable;
}

// Accepts null, so the result of a look-up can be passed straight in and only the matrix needs
// testing.
const Matrix* MatrixOf(const CVariable* variable) {
  if (!variable || !variable->HasValue() || variable->m_nKind != tok::MATRIX_NAME) return nullptr;
  return variable->GetMatrix();
}

}  // namespace

std::vector<std::string> ReportRows(const Matrix& m, const std::string& format, int shareColumn) {
  std::vector<std::string> columns;
  MatrixTextSettings settings;
  settings.attributeLinesShown = Workbench().Options().m_iLevelIndex;
  settings.decimalPlaces = Workbench().Options().m_nFloatNum;
  FormatMatrixText(columns, m, nullptr, format, shareColumn, settings);
  // The longest column gives the row count.
  int rows = 0;
  // Newlines are counted because each ends one field: "a\nb\n" makes two rows.
  for (const std::string& column : columns) {
    int lines = 0;
    for (char c : column) lines += c == '\n';
    rows = std::max(rows, lines);
  }
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
      // Turns columns into rows: from the columns "A\n1\n" and "B\n2\n", row 1 becomes "1\n2\n".
      row += GetArrayField(columns, c, r);
      row += '\n';
    }
    out.push_back(std::move(row));
  }
  return out;
}

std::vector<std::string> InformationRows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  // With a final newline the last pass starts at text.size(), sees an empty line and stops;
  // without one, at ends up past the size.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // The carriage return goes before the emptiness test, so a blank line ended by "\r\n" also
    // ends the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;
    for (char& c : line)
      if (c == '\t') c = '\n';
    line += '\n';
    rows.push_back(std::move(line));
    at = end + 1;
  }
  return rows;
}

bool UpdateObjectData(CDrawObj& obj) {
  if (obj.m_bChart) {
    auto* ole = dynamic_cast<CDrawOleObj*>(&obj);
    ChartModel* chart = ole ? ole->Chart() : nullptr;
    const Matrix* m = MatrixOf(VariableOfName(obj.m_strName));
    bool filled = false;
    if (chart && m) {
      ChartFillSettings settings;
      settings.labelLevel = Workbench().Options().m_iLevelIndex;
      filled = SetChartDataFromMatrix(*chart, *m, Workbench().Options().m_resultGraph, obj.m_strName, settings);
    }
    if (!filled) {
      QApplication::beep();
      return false;
    }
    obj.Changed();
    return true;
  }
  // Cleared before the look-up, so a name that is no longer found leaves an empty object, not old
  // rows; that still returns true.
  obj.m_textRows.clear();
  if (obj.m_strName.empty() || obj.m_strName.size() >= kNameLimit) {
    obj.Changed();
    return true;
  }
  const CVariable* variable = VariableOfName(obj.m_strName);
  if (!obj.m_strFormat.empty()) {
    // With a report format, m_nSkipRows is passed as the share column and is not a scroll
    // position.
    if (const Matrix* m = MatrixOf(variable)) obj.m_textRows = ReportRows(*m, obj.m_strFormat, obj.m_nSkipRows);
  } else if (variable) {
    VariableTipRequest request;
    request.forTip = false;
    request.force = true;
    obj.m_textRows = InformationRows(GetVariableTipText(variable, request, InfoTips::Instance().Settings(), nullptr).text);
  }
  obj.Changed();
  return true;
}
