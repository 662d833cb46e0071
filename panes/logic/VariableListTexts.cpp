/*
 * Turns a variable into the texts and image indices that the lists show for it. The list functions
 * choose by column first or by kind first and fetch what they need through small helpers, which
 * return null or an empty text when the variable has no value, labels or model of the wanted sort.
 * Titles and some words come from the string table by number. Report rows take another path: they
 * are stored as one text and split again when their fields are needed.
 */
#include "panes/logic/VariableListTexts.h"

#include <cstdio>
#include <cstdlib>

#include "estim/RegressEquation.h"
#include "host/StringTable.h"
#include "lang/ModelRecord.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "util/StringArrayFields.h"
#include "windows/logic/DisplayNumberText.h"

namespace {

std::string S(int id) { return LoadResourceString(id); }

// The gate to a variable's matrix: null for a null variable, another kind or a missing value, so
// callers test just the result.
const Matrix* MatrixOf(const CVariable* v) {
  return v && IsMatrixKind(v->m_nKind) && v->HasValue() ? v->GetMatrix() : nullptr;
}

// Null when there is no matrix or the matrix carries no labels; the label readers below rest on
// this.
const MatrixLabels* LabelsOf(const CVariable* v) {
  const Matrix* m = MatrixOf(v);
  return m ? m->labels() : nullptr;
}

// Field f of the first column text: the note is field 1, attribute values
// the fields after the name.
std::string FirstColumnField(const CVariable* v, int f) {
  const MatrixLabels* labels = LabelsOf(v);
  return labels ? GetArrayField(labels->m_ColumnTexts, 0, f) : std::string();
}

std::string SizeText(int rows, int cols) { return std::to_string(rows) + "*" + std::to_string(cols); }

// The equation behind an equation variable, else null; other kinds are never cast to an equation.
const CRegressEquation* EquationOf(const CVariable* v) {
  return v && v->m_nKind == tok::REGRESS_EQ_NAME && v->HasValue() ? v->GetValueAs<CRegressEquation>() : nullptr;
}

// The model record a variable belongs to: its matrix labels' for series,
// the model house's for scalars.
const ModelRecord* ModelOf(const CVariable* v) {
  // Labels decide alone when they exist: a matrix whose labels name no model gives null, without a
  // look at the owning house.
  if (const MatrixLabels* labels = LabelsOf(v)) return labels->m_pModel;
  return v && v->m_pOwner ? v->m_pOwner->m_pModel : nullptr;
}

// Roles 2 and 1 have a word each; any other role gets the third.
std::string VariableTypeText(const CVariable* v) {
  if (v->m_iModelRole == 2) return S(61522);
  if (v->m_iModelRole == 1) return S(61523);
  return S(61524);
}

// Serves columns 3 to 5 of the model list; whatever is neither 3 nor 4 gets the simulation type.
// Without a model the text is empty.
std::string ModelColumnText(const ModelRecord* model, int column) {
  if (!model) return {};
  if (column == 3) return model->m_strModelName;
  if (column == 4) return model->m_strCaseName;
  return model->GetSimulationTypeName(0);
}

}  // namespace

bool IsMatrixKind(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }
bool IsTableKind(int kind) {
  return kind == tok::C2DTABLE_NAME || kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME;
}

// The position of an entry here is the column number that the text functions below switch on, so
// the two must change together.
std::vector<ListColumn> ListColumns(int mode, int windowWidth) {
  std::vector<ListColumn> data = {{S(61509), 100}, {S(61600), 150}, {S(61510), 50}, {S(61511), 50},
                                  {S(61512), 50},  {S(61513), 50},  {S(5275), 50},  {S(61514), 750}};
  switch (mode) {
    case kListProject:
      return data;
    case kListResultVariables:
      // The result's variables page keeps the first six columns, up to the end of the period, and
      // drops the attribute and file columns.
      data.resize(6);
      return data;
    case kListModel:
      return {{S(61509), 100}, {S(61600), 150}, {S(61521), 50}, {S(61517), 50}, {S(61518), 50},
              {S(61543), 50},  {S(61519), 50},  {S(61512), 50}, {S(61513), 50}, {S(61601), 150}};
    case kListCompletion:
      // The widths use whole-number division: a window of 500 gives 200, 100 and 500.
      return {{S(61509), windowWidth * 2 / 5}, {S(61521), windowWidth / 5}, {S(61600), windowWidth}};
    case kListReport:
      return {{S(61509), 150}, {S(10204), 50}};
    case kListRecent:
      return {{S(62039) + S(62031), windowWidth - 15}};
    default:
      return {};
  }
}

std::string ListNumberText(double value, int floatNum) {
  // Whole numbers round half away from zero, as tips, charts and the grid
  // show them (-2.7 is -3).
  return FormatSignificantDigits(value, floatNum);
}

std::string DataListText(const CVariable* v, int column, const ListTextSettings& settings) {
  if (!v || !v->m_pOwner) return {};
  const int kind = v->m_nKind;
  // With the usual four titles this is 7, the last project column; a fifth title moves it to 8 and
  // frees column 7 for an attribute.
  const int fileColumn = settings.attributeTitleCount + 3;
  if (column == 0) return v->GetName();
  // Tested before the switch because its number moves with the titles; the default case there
  // would otherwise take it for an attribute.
  if (column == fileColumn) {
    const DataSource& source = v->m_Source;
    // Row -1 marks a source without a cell position, shown by its file name alone.
    if (source.m_iRow == -1) return source.m_strFileName;
    // The fixed text takes 23 characters and three 32-bit numbers at most 11 each, so 56 and the
    // terminator fit.
    char buffer[64];
    // Positions are stored from 0 and shown from 1: sheet 0, row 4, column 2 reads ", Sheet=1,
    // Row=5, Column=3".
    std::snprintf(buffer, sizeof buffer, ", Sheet=%d, Row=%d, Column=%d", source.m_iSheet + 1, source.m_iRow + 1,
                  source.m_iColumn + 1);
    return source.m_strFileName + buffer;
  }
  switch (column) {
    case 1:
      return IsMatrixKind(kind) ? FirstColumnField(v, 1) : std::string();
    case 2:
      return std::to_string(v->m_iListItem);
    case 3:
      // The value column: tables show a word with their size or item count, a scalar its number,
      // an equation its period and a matrix its rows and columns.
      switch (kind) {
        case tok::C2DTABLE_NAME: {
          const auto* table = v->GetValueAs<C2DTable>();
          if (!table) return {};
          return S(5310) + " " + SizeText(table->MatrixRows(), table->MatrixCols());
        }
        case tok::C3DTABLE_NAME: {
          const auto* book = v->GetValueAs<C3DTable>();
          if (!book) return {};
          return S(5311) + " " + std::to_string(book->m_aItems[2].size()) + " " + S(5313);
        }
        case tok::C4DTABLE_NAME: {
          const auto* group = v->GetValueAs<C4DTable>();
          if (!group) return {};
          return S(5312) + " " + std::to_string(group->m_aItems[3].size()) + " " + S(5313);
        }
        case tok::SCALAR_NAME:
          return ListNumberText(v->GetScalar(), settings.floatNum);
        case tok::REGRESS_EQ_NAME: {
          const CRegressEquation* eq = EquationOf(v);
          return eq ? eq->m_period.Format() : std::string();
        }
        default: {
          const Matrix* m = MatrixOf(v);
          return m ? SizeText(m->rows(), m->cols()) : std::string();
        }
      }
    case 4:
    case 5: {
      // The period comes from the matrix's labels or from the equation; a variable is one kind, so
      // at most one of the two sets it.
      const TimePeriod* period = nullptr;
      if (const MatrixLabels* labels = LabelsOf(v)) period = &labels->m_TimePeriod;
      if (const CRegressEquation* eq = EquationOf(v)) period = &eq->m_period;
      // A period with a frequency below 1 has no dates to show, so both columns stay empty.
      if (!period || period->frequency < 1) return {};
      return column == 4 ? period->FormatStartLabel() : period->FormatEndLabel();
    }
    default:
      // Column 6 reads field 2, column 7 field 3 and so on, past the note in field 1.
      return column >= 6 && IsMatrixKind(kind) ? FirstColumnField(v, column - 4) : std::string();
  }
}

std::string ModelListText(const CVariable* v, int column, const ListTextSettings& settings) {
  if (!v) return {};
  const int kind = v->m_nKind;
  // Scalars have no matrix labels, so they take their own path: the model comes from the owning
  // house, and the note and period columns stay empty.
  if (kind == tok::SCALAR_NAME || kind == tok::PARAM_SCALAR_NAME) {
    const ModelRecord* model = ModelOf(v);
    switch (column) {
      case 0: return v->GetName();
      case 2: return VariableTypeText(v);
      case 3: case 4: case 5: return ModelColumnText(model, column);
      // The scalar's value is shown as it stands with a percent sign: 5 reads "5%".
      case 6: return ListNumberText(v->GetScalar(), settings.floatNum) + "%";
      default: return {};
    }
  }
  if (!IsMatrixKind(kind)) return {};
  const MatrixLabels* labels = LabelsOf(v);
  // A matrix outside any model shows just its name. Past this line labels and model are both known
  // to be there.
  if (!labels || !labels->m_pModel) return column == 0 ? v->GetName() : std::string();
  const ModelRecord* model = labels->m_pModel;
  switch (column) {
    case 0: return v->GetName();
    case 1: return GetArrayField(labels->m_ColumnTexts, 0, 1);
    case 2: return VariableTypeText(v);
    case 3: case 4: case 5: return ModelColumnText(model, column);
    case 6:
      // Simulation type 3 shows the value itself; the others show it as a percentage, 0.05 as
      // "5%".
      if (model->m_SimulationSettings.SimulationType == 3) return ListNumberText(labels->m_dModelValue, settings.floatNum);
      return ListNumberText(labels->m_dModelValue * 100, settings.floatNum) + "%";
    case 7: return labels->m_TimePeriod.FormatStartLabel();
    case 8: return labels->m_TimePeriod.FormatEndLabel();
    // Columns from 9 on read the fields from 2 on; the note, field 1, is already column 1.
    default: return column >= 9 ? GetArrayField(labels->m_ColumnTexts, 0, column - 7) : std::string();
  }
}

std::string CompletionKindWord(int kind) {
  if (kind == 0) return "Token";
  if (kind == tok::DOUBLE) return "Constant";
  if (IsMatrixKind(kind)) return "Matirx";
  // A range test: it relies on the function codes standing together between these two values.
  if (kind >= tok::FUNCTIONSTR && kind <= tok::FUNCTION_INT) return "Function";
  if (kind == tok::SCALAR_NAME) return "Scalar";
  if (kind == tok::C2DTABLE_NAME) return "Table";
  return "Data";
}

std::string CompletionListText(const CVariable* v, int column, const ListTextSettings& settings) {
  if (!v) return {};
  const int kind = v->m_nKind;
  const bool isFunction = kind >= tok::FUNCTIONSTR && kind <= tok::FUNCTION_INT;
  const Matrix* m = MatrixOf(v);
  // A two-dimensional table is shown through the matrix it holds, so its size and labels come out
  // like a matrix's.
  if (kind == tok::C2DTABLE_NAME && v->HasValue()) m = v->GetValueAs<C2DTable>()->m_pMatrix;
  switch (column) {
    case 0: {
      // Kinds not named here give no name, so their row has an empty first column.
      const bool shown = kind == 0 || kind == tok::DOUBLE || isFunction || kind == tok::SCALAR_NAME ||
                         IsMatrixKind(kind) || kind == tok::C2DTABLE_NAME || kind == tok::REGRESS_EQ_NAME;
      return shown ? v->GetName() : std::string();
    }
    case 1: {
      std::string text = CompletionKindWord(kind);
      // The kind word gets what tells variables of one kind apart: a scalar's value, a matrix's
      // size in brackets or an equation's period.
      if (kind == tok::SCALAR_NAME) text += ListNumberText(v->GetScalar(), settings.floatNum);
      else if ((IsMatrixKind(kind) || kind == tok::C2DTABLE_NAME) && m)
        text += " [" + SizeText(m->rows(), m->cols()) + "]";
      else if (const CRegressEquation* eq = EquationOf(v))
        text += eq->m_period.Format();
      return text;
    }
    case 2: {
      // The cast drops the fraction: 2.9 reads "2".
      if (kind == tok::DOUBLE) return std::to_string(static_cast<long long>(v->GetScalar()));
      if (isFunction) return v->m_strDescription;
      const Matrix* labelled = m;
      // An equation has no labels of its own here; those of its m_pY matrix give the period and
      // the note.
      if (const CRegressEquation* eq = EquationOf(v)) labelled = eq->m_pY.get();
      if (labelled && labelled->labels())
        return labelled->labels()->m_TimePeriod.Format() + " " +
               GetArrayField(labelled->labels()->m_ColumnTexts, 0, 1);
      return {};
    }
    default:
      return {};
  }
}

int VariableImage(const CVariable* v) {
  if (!v) return 0;
  switch (v->m_nKind) {
    case 0: return 8;
    case tok::DOUBLE: return 42;
    case tok::FUNCTIONSTR: case tok::FUNCTION: case tok::FUNCTION0: case tok::FUNCTION_INT: return 43;
    case tok::FUNCTION2: case tok::FUNCTION3: return 10;
    case tok::SCALAR_NAME: return 13;
    case tok::C4DTABLE_NAME: return 39;
    case tok::C3DTABLE_NAME: return 38;
    case tok::C2DTABLE_NAME: return 37;
    case tok::REGRESS_EQ_NAME: return 24;
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: {
      const MatrixLabels* labels = LabelsOf(v);
      if (!labels || !labels->m_pModel) return 4;
      // The index picks one of three image pairs, repeating after three models: index 4 gives 1,
      // so image 19 for role 2 and 20 for role 1.
      const int m = labels->m_pModel->m_iModelIndex % 3;
      if (v->m_iModelRole == 2) return 17 + 2 * m;
      if (v->m_iModelRole == 1) return 18 + 2 * m;
      return 4;
    }
    default: return 0;
  }
}

// Priority 0 and 1 have an image each; any other value gets 31.
int RecentNameImage(int priorityData) { return priorityData == 0 ? 29 : priorityData == 1 ? 30 : 31; }

int ReportRowImage(int kind) {
  if (kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME) return 4;
  if (kind == tok::STRING_NAME) return 40;
  if (kind == tok::SCALAR_NAME) return 13;
  return 4;
}

// Must stay the inverse of ParseReportRowText, which SortReportRows also uses.
std::string ReportRowText(const ReportRow& row) {
  return row.name + "=" + std::to_string(row.number) + "=" + std::to_string(row.kind);
}

ReportRow ParseReportRowText(const std::string& text) {
  // The name may hold "=" itself: the two numbers are the last two fields.
  ReportRow row;
  // For "a=b=3=7" last is 5 and middle 3, which gives the name "a=b", number 3 and kind 7.
  const std::size_t last = text.rfind('=');
  // At last == 0 there is nothing before the sign, and last - 1 would wrap round to npos and
  // search the whole text again.
  const std::size_t middle = last == std::string::npos || last == 0 ? std::string::npos : text.rfind('=', last - 1);
  // Fewer than two signs is no stored row: the whole text becomes the name and both numbers stay
  // 0.
  if (middle == std::string::npos) {
    row.name = text;
    return row;
  }
  row.name = text.substr(0, middle);
  // atoi stops at the second "=", so the number needs no cutting out.
  row.number = std::atoi(text.c_str() + middle + 1);
  row.kind = std::atoi(text.c_str() + last + 1);
  return row;
}

int FindFirstEmptyLabelField(const CVariable* v) {
  const MatrixLabels* labels = LabelsOf(v);
  // Without this test a matrix with no columns would count field 0 as empty everywhere.
  if (!labels || labels->m_ColumnTexts.empty()) return 10;
  for (int f = 0; f < 10; ++f) {
    bool empty = true;
    // Stops at the first column that has text in field f, as one is enough to rule the field out.
    for (int i = 0; i < static_cast<int>(labels->m_ColumnTexts.size()) && empty; ++i)
      empty = GetArrayField(labels->m_ColumnTexts, i, f).empty();
    if (empty) return f;
  }
  return 10;
}
