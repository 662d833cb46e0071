/*
 * Builds the fixed vocabulary of the language from static tables and answers the scanner's word
 * lookups. Key words, named constants and built-in functions all become variables of one symbol
 * house, and the kind of each entry tells a reader which sort it is. The first lookup fills the
 * house and then copies its entries into a hash index, so both exist before any answer is given.
 * Later lookups touch only the index, which holds pointers into the house and would not notice a
 * name declared afterwards.
 */
#include "lang/KeyWords.h"

#include <string>
#include <unordered_map>

#include "lang/BuiltinFunctions.h"
#include "matrix/TokenCodes.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The loop that reads this table stops at the null spelling, so new rows must go before the last
// one. A row placed after it would never be declared, and its word would scan as an ordinary name.
const KeywordRow kKeywords[] = {
    {tok::CONSTANT, "Const"},
    {tok::IDENT, "Ident"},
    {tok::UNIT, "Unit"},
    {tok::ZERO, "Zero"},
    {tok::SAVEDATA, "SaveData"},
    {tok::RESET, "Reset"},
    {tok::OPTION, "Option"},
    {tok::AND, "And"},
    {tok::OR, "Or"},
    {tok::ON, "On"},
    {tok::OF, "Of"},
    {tok::OFF, "Off"},
    {tok::SIZE, "Size"},
    {tok::AXISNAME, "AxisName"},
    {tok::TITLE, "Title"},
    {tok::XTITLE, "XTitle"},
    {tok::YTITLE, "YTitle"},
    {tok::LEGEND, "Legend"},
    {tok::ONEBYONE, "OneByOne"},
    {tok::DIAG, "Diag"},
    {tok::SUM, "Sum"},
    {tok::SUMROW, "SumRow"},
    {tok::SUMCOL, "SumCol"},
    {tok::LOOP, "Loop"},
    {tok::ISFILEEXIST, "IsFileExist"},
    {tok::VECTOR, "Vector"},
    {tok::MATRIX, "Matrix"},
    {tok::SCALAR, "Scalar"},
    {tok::STRING, "String"},
    {tok::PARAM, "Param"},
    {tok::SET, "Set"},
    {tok::LET, "Let"},
    {tok::SUB, "Sub"},
    {tok::CASE, "Case"},
    {tok::MODEL, "Model"},
    {tok::GROUP, "Group"},
    {tok::TIME, "Time"},
    {tok::ITEMNAME, "ItemName"},
    {tok::ROWITEMNAME, "RowItemName"},
    {tok::COLITEMNAME, "ColItemName"},
    {tok::RUN, "Run"},
    {tok::LOADDATA, "LoadData"},
    {tok::LOADMODEL, "LoadModel"},
    {tok::FORECAST, "Forecast"},
    {tok::TREND, "Trend"},
    {tok::SERIES, "Series"},
    {tok::MAKE, "Make"},
    {tok::TABLE2D, "Table2D"},
    {tok::TABLE3D, "Table3D"},
    {tok::TABLE4D, "Table4D"},
    {tok::IF, "If"},
    {tok::ELSE, "Else"},
    {tok::ELSEIF, "ElseIf"},
    {tok::SELECT, "Select"},
    {tok::THEN, "Then"},
    {tok::WHILE, "While"},
    {tok::FOR, "For"},
    {tok::TO, "To"},
    {tok::STEP, "Step"},
    {tok::NEXT, "Next"},
    {tok::PRINT, "Print"},
    {tok::GRAPH, "Graph"},
    {tok::DUMMY, "Dummy"},
    {tok::OLS, "OLS"},
    {tok::LSQ, "LSQ"},
    {tok::INST, "INST"},
    {tok::ML, "ML"},
    {tok::AR1, "AR1"},
    {tok::AR1CORC, "AR1CORC"},
    {tok::AR1CORC2, "AR1CORC2"},
    {tok::TSLS, "TSLS"},
    {tok::GLS, "GLS"},
    {tok::AR1HILU, "AR1HILU"},
    {tok::STR, "Str"},
    {tok::VAL, "Val"},
    {tok::LEN, "Len"},
    {tok::RETURN, "Return"},
    {tok::STOP, "Stop"},
    {tok::AR, "AR"},
    {tok::AR1TO, "AR1To"},
    {tok::SAR, "SAR"},
    {tok::MA, "MA"},
    {tok::MA1TO, "MA1To"},
    {tok::SMA, "SMA"},
    {tok::PDL, "PDL"},
    {tok::WEIGHT, "WEIGHT"},
    {tok::MAXIMIZE, "Maximize"},
    {tok::DERIV, "Deriv"},
    {tok::ZEROIFLAG, "ZeroIfLag"},
    {tok::HESSIAN, "Hessian"},
    {tok::GRADIENT, "Gradient"},
    {tok::ELAST, "Elast"},
    {tok::END, "End"},
    {tok::EXIT, "Exit"},
    {tok::GROUPROW, "GroupRow"},
    {tok::GROUPCOL, "GroupCol"},
    {tok::GROUPSHEET, "GroupSheet"},
    {tok::GROUPBOOK, "GroupBook"},
    {tok::REPORT, "Report"},
    {tok::HIDE, "Hide"},
    {tok::FORMAT, "Format"},
    {tok::GRATE, "GRate"},
    {tok::MOVE, "Move"},
    {tok::INSERT, "Insert"},
    {tok::REMOVE, "Remove"},
    {tok::COPY, "Copy"},
    {tok::HEAD, "Head"},
    {0, nullptr},
};

// CBR_RHO and CBR_T_OF_RHO stand twice with the same values; the house keeps
// one entry for each.
const NamedConstantRow kNamedConstants[] = {
    {1, "CBS_PARTIAL"},
    {2, "CBS_TOTAL"},
    {3, "CBS_FINAL"},
    {4, "CBS_FORECAST"},
    {5, "CBS_AUTO_CONST"},
    {6, "CBS_USE_ACTUAL_Y"},
    {7, "CBS_USE_ACTUAL_X"},
    {8, "CBS_SHOW_SUMMARY"},
    {9, "CBS_SHOW_DETAIL"},
    {10, "CBS_WHEN_LACK_X_ERROR"},
    {11, "CBS_WHEN_LACK_X_USE_ZERO"},
    {12, "CBS_WHEN_LACK_X_USE_LAST"},
    {1, "CBR_B"},
    {2, "CBR_CORR"},
    {3, "CBR_COVA"},
    {4, "CBR_E"},
    {5, "CBR_E_AR1"},
    {6, "CBR_V"},
    {7, "CBR_X"},
    {8, "CBR_Y"},
    {9, "CBR_YFIT"},
    {10, "CBR_YFIT_AR1"},
    {11, "CBR_YX"},
    {12, "CBR_YY"},
    {13, "CBR_YY_AR1"},
    {14, "CBR_Z"},
    {15, "CBR_RHO"},
    {16, "CBR_T_OF_RHO"},
    {17, "CBR_DW"},
    {18, "CBR_ESS"},
    {19, "CBR_K"},
    {20, "CBR_N"},
    {15, "CBR_RHO"},
    {21, "CBR_R2"},
    {22, "CBR_R2A"},
    {23, "CBR_RSS"},
    {24, "CBR_S2"},
    {16, "CBR_T_OF_RHO"},
    {25, "CBR_TSS"},
    {0, "CBC_AXIS_COL"},
    {1, "CBC_AXIS_ROW"},
    {2, "CBC_AXIS_SHEET"},
    {3, "CBC_AXIS_BOOK"},
    {0, "CBC_AXIS_X"},
    {1, "CBC_AXIS_Y"},
    {2, "CBC_AXIS_Z"},
    {3, "CBC_AXIS_W"},
    {1, "CBC_FIRST_SHEET"},
    {1, "CBC_FIRST_ROW"},
    {1, "CBC_FIRST_COL"},
    {0, "CBC_TRANSPOSE_YES"},
    {1, "CBC_TRANSPOSE_NOT"},
    {0, "CBC_FILE_NEW"},
    {1, "CBC_FILE_APPEND"},
    {0, "CBC_DATA_PROJECT"},
    {1, "CBC_DATA_RESULT"},
    {2, "CBC_DATA_MODEL"},
    {0, "CBC_NO"},
    {1, "CBC_YES"},
    {0, "CBC_FALSE"},
    {1, "CBC_TRUE"},
    {0, nullptr},
};

}  // namespace

const KeywordRow* KeywordTable() { return kKeywords; }
// Walk this table until the name is null, not until the value is 0: CBC_AXIS_COL, CBC_NO and
// CBC_FALSE are real rows with value 0.
const NamedConstantRow* NamedConstantTable() { return kNamedConstants; }

// Kind 0 marks a key word for ScanWord, which then returns the stored value as the token: "While"
// gives tok::WHILE.
void FillKeyWordHouse(CSymbolHouse& house) {
  // A key word stores its token as its value, a named constant its value
  // (both through the declaration's id), a function its routine.
  for (const KeywordRow* row = kKeywords; row->spelling; ++row)
    house.DeclareVariable(row->spelling, 0, nullptr, row->token);
  // The kind is DOUBLE, yet ScanWord reads the value back as a 32-bit integer and returns an
  // INTEGER token, so CBR_DW scans like the numeral 17.
  for (const NamedConstantRow* row = kNamedConstants; row->name; ++row)
    house.DeclareVariable(row->name, tok::DOUBLE, nullptr, row->value);
  // The kind of a function row is itself the token the parser receives, so it must differ from 0
  // and tok::DOUBLE, or ScanWord would take the function for a key word or a constant. A null
  // description is replaced by an empty view because a string_view cannot be built from a null
  // pointer.
  const BuiltinFunctionRow* const* groups = BuiltinFunctionGroups();
  for (int g = 0; g < kBuiltinGroupCount; ++g)
    for (const BuiltinFunctionRow* row = groups[g]; row->name; ++row)
      house.DeclareVariable(row->name, row->kind, BuiltinFunctionAddressOf(*row), row->id,
                            row->description ? row->description : std::string_view());
}

// The static's initializer runs once, even if several threads arrive together. Nothing called
// while filling may ask for this house again, since re-entering the initialization is undefined.
CSymbolHouse& KeyWordHouse() {
  static CSymbolHouse* house = [] {
    auto* filled = new CSymbolHouse;  // lives as long as the process
    FillKeyWordHouse(*filled);
    return filled;
  }();
  return *house;
}

// ScanWord asks here before it resolves a variable, so a single word of the vocabulary cannot
// serve as a program's variable name. Words joined by "&" or "." skip this lookup. The entry
// returned still belongs to the house, so callers must not delete it.
CVariable* FindKeyWordEntry(std::string_view word) {
  // The scanner asks at every word it reads; the house, filled once and
  // read-only afterwards, is indexed by hash instead of searched by order.
  static const std::unordered_map<std::string, CVariable*> index = [] {
    const VariableMap& entries = KeyWordHouse().m_mapVariables;
    return std::unordered_map<std::string, CVariable*>(entries.begin(), entries.end());
  }();
  // The word must be turned into the same key form the house's map uses, or the hash would miss
  // entries that differ only in letter case.
  auto it = index.find(VariableKey(word));
  return it == index.end() ? nullptr : it->second;
}
