/*
 * Turns a looked-up variable into text for tips and status lines, branching on the variable's kind
 * token. GetVariableTipText builds the multi-line text, or draws into a chart target and returns
 * blanks that reserve the chart's room; GetVariableSummary builds the description for status lines
 * and has no chart path. Both settle null and valueless variables before their switch, and only
 * scalars go on without a value. Kinds that have no branch end as empty text. Number format, page
 * and chart size come in through TipSettings at each call, and nothing is kept between calls.
 */
#include "editor/logic/VariableTipText.h"

#include <algorithm>
#include <memory>

#include "editor/logic/MatrixTipTable.h"
#include "estim/RegressEquation.h"
#include "eval/OperationSubtypes.h"
#include "host/StringTable.h"
#include "lang/ModelRecord.h"
#include "lang/grammar.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
#include "windows/logic/DisplayNumberText.h"

namespace {

// Keys for LoadResourceString; each must match its entry in the string table, since the wording of
// these labels and chart titles is not held here.
constexpr int kTableKindText = 5310;
constexpr int kParentTableText = 5314;
constexpr int kVariableNameText = 63111;
constexpr int kKindText = 63112;
constexpr int kNoValueText = 63113;
constexpr int kDependentChart = 62044;
constexpr int kErrorChart = 62045;
constexpr int kContributionChart = 6226;

// For a text that is empty or all white space the search gives npos, and everything is erased.
// Otherwise the cut is one past the last kept character: in "ab \n" that character has index 1, so
// the erase starts at 2 and leaves "ab".
std::string RightTrimmed(std::string text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

std::string TabsToBlanks(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

// The kind is tested before the typed read because GetValueAs takes the type from its caller. Null
// stands for no variable, another kind or no value, so callers need a single test.
const CRegressEquation* EquationOf(const CVariable* v) {
  if (!v || v->m_nKind != tok::REGRESS_EQ_NAME || !v->HasValue()) return nullptr;
  return v->GetValueAs<CRegressEquation>();
}

// Built from the inside out: the members first, then the dashes below them, then the loop line and
// the name put in front. Members A and B give the lines " 1.  A" and " 2.  B". A null set still
// gives the name header and the dashes.
std::string SetListing(const CVariable& v) {
  const SetValue* set = v.GetValueAs<SetValue>();
  std::string body;
  if (set) {
    int i = 0;
    for (const std::string& member : set->m_aMembers) body += " " + std::to_string(++i) + ".  " + member + "\n";
  }
  body += "------------------";
  if (set && set->m_bLooping) body = "Looping at [" + set->m_strCurrentMember + "]\n------------------\n" + body;
  body = "Set Name: " + v.GetName() + "\n==================\n" + body;
  return RightTrimmed(body);
}

// The names are joined with nothing between them, so they stand apart only if they bring their own
// separators.
std::string ElementNames(const CVariable& v) {
  std::vector<std::string> names;
  GetSetElementNames(&v, names);
  std::string out;
  for (const std::string& n : names) out += n;
  return out;
}

// The data matrix of a table completed for its tip: its name and the
// column and row texts from the table's items.
std::unique_ptr<Matrix> CompletedTableMatrix(const C2DTable& table) {
  if (!table.m_pMatrix || !table.m_pMatrix->IsValid()) return nullptr;
  // The name and label texts are filled into a second Matrix, which the caller owns and must keep
  // alive while the tip text is formatted from it.
  auto m = std::make_unique<Matrix>(*table.m_pMatrix);
  m->set_name(table.m_pMatrix->GetName());
  if (m->GetName().empty()) m->set_name(const_cast<C2DTable&>(table).GetFullName());
  MatrixLabels* labels = m->labels();
  // Texts the matrix already has win; the table's items fill only an empty set, items 0 for the
  // columns and items 1 for the rows.
  if (labels->m_ColumnTexts.empty()) labels->m_ColumnTexts = table.m_aItems[0];
  if (labels->m_RowNames.empty()) labels->m_RowNames = table.m_aItems[1];
  return m;
}

// Every value other than 1 and 2, negative ones included, reads as "Unused".
std::string RoleText(int role) {
  if (role == 2) return "Endogenous";
  if (role == 1) return "Exogenous";
  return "Unused";
}

}  // namespace

std::string TipNumberText(double value, const TipSettings& settings) {
  return FormatSignificantDigits(value, settings.floatNum);
}

// A negative width counts as 0, since converting it to size_t would ask for a huge string. A
// height of 0 or less gives an empty text. Width 3 and height 2 give 10 characters: two lines of
// three blanks, each with its two end characters.
std::string ChartPlaceholderText(int width, int height) {
  const std::string line = std::string(static_cast<std::size_t>(std::max(width, 0)), ' ') + "\r\n";
  std::string out;
  for (int i = 0; i < height; ++i) out += line;
  return out;
}

std::string FormatEmptyVariableTip(const CVariable* variable) {
  if (!variable) return {};
  // A kind without a grammar name comes back as null and is shown by its number instead.
  const char* kind = GrammarTokenName(variable->m_nKind);
  return LoadResourceString(kVariableNameText) + variable->GetName() + ". \n" + LoadResourceString(kKindText) +
         (kind ? kind : std::to_string(variable->m_nKind)) + " \n" + LoadResourceString(kNoValueText);
}

std::string GetTableInfoText(const CVariable* variable) {
  if (!variable || !variable->HasValue()) return {};
  if (variable->m_nKind == tok::C3DTABLE_NAME) return variable->GetValueAs<C3DTable>()->GetInfoText();
  if (variable->m_nKind == tok::C4DTABLE_NAME) return variable->GetValueAs<C4DTable>()->GetInfoText();
  return {};
}

// The full form ends the fitted equation with a semicolon and puts "//" before the t line and the
// summary. Empty text means that the variable holds no estimated equation.
std::string GetRegressEquationText(const CVariable* variable, bool full) {
  const CRegressEquation* eq = EquationOf(variable);
  if (!eq) return {};
  if (!full) return eq->m_strSummary;
  return eq->m_strEquation + "\n\n" + eq->m_strFittedEquation + ";\n\n//" + eq->m_strTLine + "\n//" +
         eq->m_strSummary + "\n";
}

bool IsTipChartKind(const CVariable* variable) {
  if (!variable) return false;
  switch (variable->m_nKind) {
    // Scalars skip the value test here just as they do in GetVariableTipText; the two must agree
    // on this.
    case tok::SCALAR_NAME:
      return true;
    case tok::MATRIX_NAME:
    case tok::C2DTABLE_NAME:
    case tok::PARAM_SCALAR_NAME:
    case tok::PARAM_MATRIX_NAME:
    case tok::MATRIX_DERIVATIVE_NAME:
    case tok::ARRAY_MATRIX_NAME:
    case tok::ARRAY_PARAM_MATRIX_NAME:
    case tok::ARRAY_C2DTABLE_NAME:
    case tok::REGRESS_EQ_NAME:
      return variable->HasValue();
    default:
      return false;
  }
}

VariableTipResult GetVariableTipText(const CVariable* v, const VariableTipRequest& request,
                                     const TipSettings& settings, TipChartTarget* chart) {
  VariableTipResult result;
  if (!v) return result;
  // Without force, both the switch and at least one mode must be on: tipsOn with data, graph and
  // definition modes all off still gives an empty result.
  if (!request.force && !(settings.tipsOn && settings.AnyMode())) return result;
  const int kind = v->m_nKind;
  if (!v->HasValue() && kind != tok::SCALAR_NAME) {
    result.text = FormatEmptyVariableTip(v);
    if (request.forTip) result.text = TabsToBlanks(result.text);
    return result;
  }
  // A request for a chart without a target falls back to the text, so the branches below can use
  // chart without testing it again.
  const bool charting = request.chart && chart;
  // The size of the blank text in characters: factors of 1.0 give 80 by 20. The cast drops
  // fractions, so a width factor of 1.03 gives 82.
  const int W = static_cast<int>(settings.chartWidthFactor * 80);
  const int H = static_cast<int>(settings.chartHeightFactor * 20);
  // TipChartTarget takes non-const pointers, hence the cast.
  CVariable* mutableVariable = const_cast<CVariable*>(v);
  std::string text;
  switch (kind) {
    case 0:
    case tok::FUNCTIONSTR:
    case tok::FUNCTIONSTR + 1:
    case tok::FUNCTIONSTR + 2:
    case tok::FUNCTIONSTR + 3:
    case tok::FUNCTIONSTR + 4:
    case tok::FUNCTION_INT:
      text = "Keyword [" + v->GetName() + "]\nPress F1 for help.";
      break;
    case tok::STRING_NAME: {
      // A null pointer must not reach the string concatenation, so it is shown as an empty pair of
      // quotes.
      const char* s = v->GetValueAs<const char>();
      text = v->GetName() + " = \"" + (s ? s : "") + "\"";
      break;
    }
    case tok::SCALAR_NAME:
      // Chart branches return at once: their blanks need no tab replacement, and the paging fields
      // keep their defaults.
      if (charting) {
        chart->ShowScalars({mutableVariable});
        result.charted = true;
        result.text = ChartPlaceholderText(W, H);
        return result;
      }
      text = v->GetName() + " = " + TipNumberText(v->GetScalar(), settings);
      break;
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: {
      if (charting) {
        chart->ShowVariables({mutableVariable});
        result.charted = true;
        result.text = ChartPlaceholderText(W, H);
        return result;
      }
      const MatrixTipTable table =
          FormatMatrixTipText(v->GetMatrix(), v->m_iModelRole, request.forTip, false, settings);
      text = table.text;
      // The page is taken from the formatter and not from settings.rowPage, because the request
      // may hold 999 or a page past the end.
      result.morePages = table.morePages;
      result.page = table.page;
      break;
    }
    case tok::SET_NAME:
      text = SetListing(*v);
      break;
    case tok::STRING_ARRAY_NAME: {
      const auto* array = v->GetValueAs<std::vector<std::string>>();
      text = array ? JoinArrayStrings(*array) : std::string();
      break;
    }
    case tok::ARRAY_STRING_NAME:
      text = ElementNames(*v);
      break;
    case tok::C4DTABLE_NAME:
    case tok::C3DTABLE_NAME:
      text = GetTableInfoText(v);
      break;
    case tok::C2DTABLE_NAME: {
      const C2DTable* table = v->GetValueAs<C2DTable>();
      // Charting is decided before the row limit below, so a table too long for a text tip can
      // still be drawn.
      if (charting && table) {
        chart->ShowTable(*table);
        result.charted = true;
        result.text = ChartPlaceholderText(W, H);
        return result;
      }
      // A table of 1000 rows is still listed; one of 1001 rows leaves the text empty, as does a
      // missing or invalid matrix.
      if (table && table->m_pMatrix && table->m_pMatrix->IsValid() && table->m_pMatrix->rows() <= 1000) {
        const std::unique_ptr<Matrix> m = CompletedTableMatrix(*table);
        const MatrixTipTable tip = FormatMatrixTipText(m.get(), v->m_iModelRole, request.forTip, false, settings);
        text = tip.text;
        result.morePages = tip.morePages;
        result.page = tip.page;
      }
      break;
    }
    case tok::REGRESS_EQ_NAME: {
      const CRegressEquation* eq = EquationOf(v);
      if (charting && eq) {
        std::string title, subtitle;
        const Matrix* m = nullptr;
        std::string widest;
        // Picks the title, the subtitle, the text that sets the width and the matrix together. Any
        // choice other than 0 and 1 shows the contributions.
        switch (settings.regressionChart) {
          case 0:
            title = LoadResourceString(kDependentChart);
            subtitle = eq->m_strFittedEquation + "\n" + eq->m_strTLine;
            widest = eq->m_strFittedEquation;
            m = eq->m_pYY.get();
            break;
          case 1:
            title = LoadResourceString(kErrorChart);
            subtitle = eq->m_strSummary;
            widest = eq->m_strSummary;
            m = eq->m_pE.get();
            break;
          default:
            title = LoadResourceString(kContributionChart);
            subtitle = eq->m_strFittedEquation;
            widest = eq->m_strFittedEquation;
            m = eq->m_pContrib.get();
            break;
        }
        // The blanks are returned even when there is no valid matrix to draw; charted then stays
        // false, and that flag is what tells the caller whether the chart was filled.
        if (m && m->IsValid()) {
          chart->ShowMatrix(*m, title + "\n" + subtitle + "\n");
          result.charted = true;
        }
        // One and a half times the text's length in bytes, with 110 as the least length: a text of
        // 80 gives 165, one of 200 gives 300. The width factor plays no part here.
        const int width = static_cast<int>(1.5 * std::max<std::size_t>(110, widest.size()));
        result.text = ChartPlaceholderText(width, static_cast<int>(settings.chartHeightFactor * 25));
        return result;
      }
      text = GetRegressEquationText(v, true);
      break;
    }
    default:
      break;
  }
  // Tabs are replaced once for all text branches, so a new branch only has to set text.
  result.text = request.forTip ? TabsToBlanks(text) : text;
  return result;
}

// Unlike the tip text, this looks at neither the tip modes nor the paging, and it leaves tabs as
// they are.
std::string GetVariableSummary(const CVariable* v, const TipSettings& settings) {
  if (!v) return {};
  const int kind = v->m_nKind;
  if (!v->HasValue() && kind != tok::SCALAR_NAME) return FormatEmptyVariableTip(v);
  switch (kind) {
    case tok::SCALAR_NAME:
      return v->GetName() + " = " + TipNumberText(v->GetScalar(), settings);
    case tok::STRING_NAME: {
      const char* s = v->GetValueAs<const char>();
      return s ? s : "";
    }
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: {
      const Matrix* m = v->GetMatrix();
      std::string out = v->GetName() + ":";
      // The name and colon alone stand for a matrix that cannot be read; everything below needs
      // its labels, size or data.
      if (!m || !m->IsValid()) return out;
      const MatrixLabels* labels = m->labels();
      if (labels && labels->m_pModel) {
        out += RoleText(v->m_iModelRole) + "@" + labels->m_pModel->m_strModelName + "[" +
               labels->m_pModel->m_strCaseName + "], ";
      }
      // Both choices are const lvalues of one type, so the reference binds without a copy; empty
      // must be declared first to outlive it.
      const CStringArray empty;
      const CStringArray& texts = labels ? labels->m_ColumnTexts : empty;
      std::string note = GetArrayField(texts, 0, 1);
      // Only the part before the first "@" is shown: "Price@x" gives "Price". Without an "@" find
      // returns npos, and substr then takes the whole note.
      if (!note.empty()) out += " " + note.substr(0, note.find('@'));
      const std::string unit = GetArrayField(texts, 0, 2);
      if (!unit.empty()) out += "; " + unit;
      // A period with a frequency of at least 1 is shown in place of the row and column counts.
      if (labels && labels->m_TimePeriod.frequency >= 1)
        out += "; " + labels->m_TimePeriod.Format();
      else
        out += "; [Rows=" + std::to_string(m->rows()) + ", Cols=" + std::to_string(m->cols()) + "]";
      out += "; [Last Row = ";
      for (int c = 1; c <= m->cols(); ++c) {
        if (c > 1) out += ", ";
        // The data lies column after column, so the last value of column c is at c * rows - 1:
        // with 3 rows, column 2 ends at index 5. The product is widened to 64 bits before the
        // multiplication so that large matrices do not overflow int.
        out += TipNumberText(m->data()[static_cast<std::int64_t>(c) * m->rows() - 1], settings);
      }
      return out + "]";
    }
    case tok::SET_NAME: {
      const SetValue* set = v->GetValueAs<SetValue>();
      std::string out = "Set Name " + v->GetName() + " | ";
      if (set && set->m_bLooping) out += "Looping at [" + set->m_strCurrentMember + "] | ";
      if (set)
        for (const std::string& member : set->m_aMembers) out += member + "\n";
      return RightTrimmed(out);
    }
    case tok::STRING_ARRAY_NAME: {
      const auto* array = v->GetValueAs<std::vector<std::string>>();
      return array ? JoinArrayStrings(*array) : std::string();
    }
    case tok::ARRAY_STRING_NAME:
      return ElementNames(*v);
    case tok::C3DTABLE_NAME:
    case tok::C4DTABLE_NAME:
      return GetTableInfoText(v);
    case tok::C2DTABLE_NAME: {
      const C2DTable* table = v->GetValueAs<C2DTable>();
      if (!table) return {};
      // Describes only the shape, the axis names (0 for columns, 1 for rows) and the parent, so no
      // cell is formatted and no row limit is needed.
      std::string out = v->GetName() + "; " + LoadResourceString(kTableKindText) +
                        " [Rows= " + std::to_string(table->MatrixRows()) +
                        ", Cols=" + std::to_string(table->MatrixCols()) + "]; [ColName=" + table->m_strAxisNames[0] +
                        ", RowName=" + table->m_strAxisNames[1] + "]";
      if (table->m_pParentVariable) out += LoadResourceString(kParentTableText) + table->m_pParentVariable->GetName();
      return out;
    }
    case tok::REGRESS_EQ_NAME:
      return GetRegressEquationText(v, false);
    default:
      return {};
  }
}
