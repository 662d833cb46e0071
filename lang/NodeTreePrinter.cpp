/*
 * Writes a compiled program's node tree as indented text, one line per node, with kinds and token
 * codes turned into names. PrintNodeTree does the walk: for each node it takes the kind from
 * KindText, the operands that are not nodes from SlotText, and the source text from the
 * environment, then queues the child nodes for lines of their own. The name lookups read constant
 * tables and return null for codes they do not know, and the callers here then print the number
 * instead. NodeTreeText collects the same output in a string, and CompileAndPrintTree first
 * compiles a text in an environment of its own.
 */
#include "lang/NodeTreePrinter.h"

#include <charconv>
#include <ostream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "lang/CompileRun.h"
#include "lang/Environment.h"
#include "lang/ParseValue.h"
#include "lang/ProgramNode.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

// One row of the kind tables. Rows for types carry subtype 0, which NodeTypeName does not look at.
// The names are string literals, so the pointers handed out by the lookups stay valid for the
// whole run of the program.
struct NodeKindName {
  int type;
  int subtype;
  const char* name;
};

// The tables below are copies of the enumerations; a test checks them
// against the headers, so an enumerator added there without a row here
// fails the build's tests.
// BEGIN generated from lang/NodeKinds.h
constexpr NodeKindName kTypeNames[] = {
    {1, 0, "Statement_Type"},
    {27, 0, "Print_Type"},
    {42, 0, "ElementAssign_Type"},
    {60, 0, "MatrixAssign_Type"},
    {70, 0, "StringExpr_Type"},
    {82, 0, "ScalarExpr_Type"},
    {142, 0, "MatrixExpr_Type"},
    {244, 0, "StringArray_Type"},
    {252, 0, "Time_Type"},
    {261, 0, "Series_Type"},
    {269, 0, "Option_Type"},
    {293, 0, "Regression_Type"},
    {299, 0, "SetDeclare_Type"},
    {309, 0, "Group_Type"},
    {315, 0, "General_Type"},
    {330, 0, "Derivative_Type"},
    {354, 0, "TableExpr_Type"},
    {369, 0, "TableStatement_Type"},
};
// A subtype number is not unique by itself: 102 is Increment_Statement_Node under type 42 but
// Increment_Node under type 82, and 22, 26, 231, 334 and 343 also appear under more than one type.
// A row is therefore identified by both numbers. The rows are not strictly sorted either (384
// stands between 323 and 324), so a binary search would not work on this table as it is.
constexpr NodeKindName kSubtypeNames[] = {
    {1, 3, "Statement_List_Node"},
    {1, 4, "Run_Sub_Node"},
    {1, 5, "Run_Model_Node"},
    {1, 6, "If_Node"},
    {1, 7, "Select_Case_Node"},
    {1, 8, "Case_Node"},
    {1, 9, "While_Node"},
    {1, 10, "For_Head_Node"},
    {1, 11, "For_Next_Node"},
    {1, 12, "Loop_Set_Node"},
    {1, 13, "ExitForNode"},
    {1, 14, "ExitWhileNode"},
    {1, 15, "Exit_Loop_Node"},
    {1, 16, "ExitSubNode"},
    {1, 17, "Exit_Node"},
    {1, 18, "Stop_Node"},
    {1, 19, "Load_Model_Return_Node"},
    {1, 20, "Load_Model_Node"},
    {1, 22, "Make_3D_Table_Part_Node"},
    {1, 23, "Sub_Model_Sub_Node"},
    {1, 24, "Sub_Model_Model_Node"},
    {1, 25, "End_Model_Node"},
    {1, 26, "Make_4D_Table_Part_Node"},
    {1, 345, "Run_Equation_Name_Node"},
    {1, 346, "Run_Equation_Node"},
    {1, 353, "Run_Equation_Set_Node"},
    {27, 28, "Print_Scalar_Node"},
    {27, 29, "Reset_Report_Node"},
    {27, 30, "Reset_Model_Node"},
    {27, 31, "Report_Scalar_Node"},
    {27, 32, "Print_Matrix_Node"},
    {27, 33, "Report_Matrix_Node"},
    {27, 34, "Format_Report_Matrix_Node"},
    {27, 35, "Graph_Matrix_Node"},
    {27, 36, "Print_String_Node"},
    {27, 37, "Print_String_Array_Node"},
    {27, 38, "Report_String_Node"},
    {27, 39, "Report_Set_Node"},
    {27, 40, "Print_Empty_Node"},
    {27, 41, "Print_Table_Node"},
    {42, 43, "Assigned_Name_Node"},
    {42, 44, "Scalar_Assign_Node"},
    {42, 45, "Param_Assign_Node"},
    {42, 46, "Array_Scalar_Assign_Node"},
    {42, 47, "String_Assign_Node"},
    {42, 48, "Array_String_Assign_Node"},
    {42, 49, "Data_Scope_Assign_Node"},
    {42, 50, "Model_Define_Node"},
    {42, 51, "Sub_Define_Node"},
    {42, 52, "String_Array_Assign_Node"},
    {42, 54, "Time_Assign_Node"},
    {42, 55, "Time_Period_Assign_Node"},
    {42, 56, "Table_Data_Assign_Node"},
    {42, 57, "Scalar_Derivative_Assign_Node"},
    {42, 58, "Matrix_Derivative_Assign_Node"},
    {42, 59, "Item_Name_Assign_Node"},
    {42, 102, "Increment_Statement_Node"},
    {42, 348, "Matrix_Equation_Define_Node"},
    {42, 350, "Scalar_Equation_Define_Node"},
    {42, 352, "Regress_Equation_Define_Node"},
    {60, 61, "Matrix_Assign_Node"},
    {60, 62, "Matrix_Assign_With_Lag_Node"},
    {60, 63, "Matrix_Assign_Scalar_Node"},
    {60, 64, "Forecast_Assign_Node"},
    {60, 65, "Constant_Forecast_Assign_Node"},
    {60, 66, "Array_Matrix_Assign_Node"},
    {60, 67, "Array_Matrix_Assign_Scalar_Node"},
    {60, 68, "Matrix_Cell_Assign_Node"},
    {70, 71, "Quoted_String_Node"},
    {70, 72, "String_Concat_Node"},
    {70, 73, "String_Name_Node"},
    {70, 74, "Set_Member_String_Node"},
    {70, 75, "Number_To_String_Node"},
    {70, 76, "String_Format_Node"},
    {70, 77, "String_Function_Node"},
    {70, 78, "Derivative_Text_Node"},
    {70, 79, "Array_String_Name_Node"},
    {70, 80, "String_Load_Data_Node"},
    {70, 81, "String_Array_Element_Node"},
    {82, 83, "Zero_Constant_Node"},
    {82, 84, "Half_Constant_Node"},
    {82, 85, "One_Constant_Node"},
    {82, 86, "Two_Constant_Node"},
    {82, 87, "Hundred_Constant_Node"},
    {82, 88, "Minus_Half_Constant_Node"},
    {82, 89, "Minus_One_Constant_Node"},
    {82, 90, "Minus_Two_Constant_Node"},
    {82, 91, "Function_Lag_Node"},
    {82, 92, "Integer_Node"},
    {82, 93, "Double_Node"},
    {82, 94, "Scalar_Name_Node"},
    {82, 95, "String_Value_Node"},
    {82, 96, "Set_Member_Value_Node"},
    {82, 97, "String_Length_Node"},
    {82, 98, "Array_Scalar_Name_Node"},
    {82, 99, "Time_Value_Node"},
    {82, 100, "Trend_Node"},
    {82, 101, "Matrix_At_Time_Node"},
    {82, 102, "Increment_Node"},
    {82, 103, "Scalar_Negate_Node"},
    {82, 104, "Scalar_Unary_Plus_Node"},
    {82, 105, "Scalar_Power_Node"},
    {82, 106, "Function0_Node"},
    {82, 107, "Function_Int_Node"},
    {82, 108, "Function_Node"},
    {82, 109, "Function2_Node"},
    {82, 110, "Function3_Node"},
    {82, 111, "Scalar_Plus_Node"},
    {82, 112, "Scalar_Minus_Node"},
    {82, 113, "Scalar_Times_Node"},
    {82, 114, "Scalar_Divide_Node"},
    {82, 115, "Scalar_Modulo_Node"},
    {82, 116, "Scalar_Less_Node"},
    {82, 117, "Scalar_Greater_Node"},
    {82, 118, "Scalar_Equal_Node"},
    {82, 119, "Scalar_Not_Equal_Node"},
    {82, 120, "Scalar_Greater_Equal_Node"},
    {82, 121, "Scalar_Less_Equal_Node"},
    {82, 122, "String_Less_Node"},
    {82, 123, "String_Greater_Node"},
    {82, 124, "String_Equal_Node"},
    {82, 125, "String_Not_Equal_Node"},
    {82, 126, "String_Greater_Equal_Node"},
    {82, 127, "String_Less_Equal_Node"},
    {82, 128, "Scalar_Not_Node"},
    {82, 129, "Scalar_And_Node"},
    {82, 130, "Scalar_Or_Node"},
    {82, 131, "Matrix_Cell_Node"},
    {82, 132, "Matrix_Determinant_Node"},
    {82, 133, "Matrix_Sum_Node"},
    {82, 134, "Growth_Rate_Node"},
    {82, 135, "Regression_Scalar_Node"},
    {82, 136, "Scalar_Paren_Node"},
    {82, 137, "Param_Scalar_Name_Node"},
    {82, 138, "Param_Index_Node"},
    {82, 139, "Scalar_Derivative_Value_Node"},
    {82, 140, "File_Exists_Node"},
    {82, 141, "Scalar_Load_Data_Node"},
    {82, 334, "Scalar_Derivative_Name_Node"},
    {142, 143, "Declare_Node"},
    {142, 144, "Declare_With_Period_Node"},
    {142, 145, "Matrix_In_Scope_Node"},
    {142, 146, "Matrix_Name_Node"},
    {142, 147, "Param_Matrix_Name_Node"},
    {142, 148, "Dollar_Matrix_Node"},
    {142, 149, "Table_To_Matrix_Node"},
    {142, 150, "Constant_Matrix_Node"},
    {142, 151, "AR_Term_Node"},
    {142, 152, "AR1TO_Term_Node"},
    {142, 154, "MA_Term_Node"},
    {142, 155, "MA1TO_Term_Node"},
    {142, 157, "PDL_Matrix_Node"},
    {142, 158, "Matrix_Lag_Range_Node"},
    {142, 159, "Time_Matrix_Node"},
    {142, 162, "Table_Data_Matrix_Node"},
    {142, 163, "Matrix_Lag_Node"},
    {142, 166, "Dummy_At_Time_Node"},
    {142, 167, "Dummy_In_Period_Node"},
    {142, 169, "Matrix_Function_Node"},
    {142, 170, "Matrix_Function2_Node"},
    {142, 171, "Matrix_Function3_Node"},
    {142, 172, "Matrix_Dot_Node"},
    {142, 173, "Matrix_Negate_Node"},
    {142, 174, "Matrix_Unary_Plus_Node"},
    {142, 175, "Matrix_Paren_Node"},
    {142, 176, "Scalar_Plus_Matrix_Node"},
    {142, 177, "Scalar_Minus_Matrix_Node"},
    {142, 178, "Scalar_Times_Matrix_Node"},
    {142, 179, "Scalar_Divide_Matrix_Node"},
    {142, 182, "Matrix_Plus_Scalar_Node"},
    {142, 183, "Matrix_Minus_Scalar_Node"},
    {142, 184, "Matrix_Times_Scalar_Node"},
    {142, 185, "Matrix_Divide_Scalar_Node"},
    {142, 186, "Matrix_Plus_Matrix_Node"},
    {142, 187, "Matrix_Minus_Matrix_Node"},
    {142, 188, "Matrix_Times_Matrix_Node"},
    {142, 189, "Matrix_Divide_Matrix_Node"},
    {142, 190, "Sum_Matrix_Set_Node"},
    {142, 191, "Matrix_Power_Node"},
    {142, 192, "Matrix_Sum_Set_Name_Node"},
    {142, 193, "Matrix_Sum_Col_Node"},
    {142, 194, "Matrix_Sum_Row_Node"},
    {142, 195, "Matrix_Delt_Node"},
    {142, 196, "Matrix_Sum_Period_Node"},
    {142, 197, "Array_Matrix_Name_Node"},
    {142, 198, "Scalar_List_Matrix_Node"},
    {142, 199, "Matrix_Join_Rows_Node"},
    {142, 200, "Matrix_Join_Columns_Node"},
    {142, 201, "Matrix_Join_Rows_Count_Node"},
    {142, 202, "Matrix_Join_Columns_Count_Node"},
    {142, 203, "Count_Join_Rows_Matrix_Node"},
    {142, 204, "Count_Join_Columns_Matrix_Node"},
    {142, 205, "Spread_Matrix_Node"},
    {142, 206, "Gradient_Matrix_Node"},
    {142, 207, "Hessian_Matrix_Node"},
    {142, 211, "Matrix_Inverse_Node"},
    {142, 212, "Matrix_Transpose_Node"},
    {142, 213, "Identity_Matrix_Node"},
    {142, 214, "Matrix_Tilde_Node"},
    {142, 215, "Matrix_Diag_Node"},
    {142, 216, "Matrix_Product_Node"},
    {142, 217, "Matrix_Range_Node"},
    {142, 218, "Matrix_In_Period_Node"},
    {142, 219, "Zero_Matrix_Node"},
    {142, 220, "Unit_Matrix_Node"},
    {142, 222, "Group_Matrix_Node"},
    {142, 223, "Regression_Matrix_Node"},
    {142, 224, "Matrix_Less_Node"},
    {142, 225, "Matrix_Greater_Node"},
    {142, 226, "Matrix_Equal_Node"},
    {142, 227, "Matrix_Not_Equal_Node"},
    {142, 228, "Matrix_Greater_Equal_Node"},
    {142, 229, "Matrix_Less_Equal_Node"},
    {142, 230, "Matrix_Derivative_Value_Node"},
    {142, 231, "Matrix_Derivative_Name_Node"},
    {142, 232, "Lagged_Derivative_Node"},
    {142, 233, "Unit_Derivative_Node"},
    {142, 234, "Zero_If_Lag_Node"},
    {142, 235, "Weighted_Matrix_Node"},
    {142, 236, "Regression_Setup_Matrix_Node"},
    {244, 245, "String_Array_Name_Node"},
    {244, 247, "Item_Names_Of_Matrix_Node"},
    {244, 248, "Item_Names_Of_Axis_Node"},
    {244, 249, "String_List_Node"},
    {244, 250, "String_List_More_Node"},
    {244, 251, "Item_Names_Of_Table_Node"},
    {244, 266, "String_Array_Literal_Node"},
    {252, 253, "Time_Name_Node"},
    {252, 254, "Time_Point_Node"},
    {252, 255, "Time_Period_Name_Node"},
    {252, 256, "Time_Period_Node"},
    {252, 260, "Period_After_First_Point_Node"},
    {261, 264, "Scalar_List_Node"},
    {261, 265, "Scalar_List_More_Node"},
    {261, 267, "Table_Data_Literal_Node"},
    {261, 268, "Table_Data_Name_Node"},
    {269, 270, "Option_Time_On_Node"},
    {269, 272, "Option_Model_Node"},
    {269, 273, "Option_On_Zero_Node"},
    {269, 274, "Option_Time_Off_Node"},
    {269, 275, "Option_Time_Period_Node"},
    {269, 276, "Option_Graph_Size_Node"},
    {269, 277, "Option_Graph_Title_On_Node"},
    {269, 278, "Option_Graph_Title_Off_Node"},
    {269, 279, "Option_Graph_YTitle_On_Node"},
    {269, 280, "Option_Graph_YTitle_Off_Node"},
    {269, 281, "Option_Graph_XTitle_On_Node"},
    {269, 282, "Option_Graph_XTitle_Off_Node"},
    {269, 283, "Option_Graph_Legend_On_Node"},
    {269, 284, "Option_Graph_Legend_Off_Node"},
    {269, 285, "Option_Graph_One_By_One_On_Node"},
    {269, 286, "Option_Graph_One_By_One_Off_Node"},
    {293, 294, "Regress_Node"},
    {293, 295, "Regress_Single_Node"},
    {293, 297, "Regress_Statement_Node"},
    {299, 300, "Set_Declare_Node"},
    {299, 301, "Set_Declare_From_Set_Node"},
    {299, 302, "Set_Member_Node"},
    {299, 303, "Set_Members_Of_Set_Node"},
    {299, 304, "Set_Member_Range_Node"},
    {309, 310, "Group_Declare_Node"},
    {309, 311, "Group_Start_Node"},
    {309, 312, "Group_Member_Node"},
    {309, 313, "Group_Member_Range_Node"},
    {309, 314, "Group_List_Node"},
    {315, 316, "Cell_Node"},
    {315, 317, "Range_Node"},
    {315, 318, "Matrix_Save_Node"},
    {315, 319, "Table_Save_Node"},
    {315, 320, "Report_Save_Node"},
    {315, 321, "Scalar_Row_Start_Node"},
    {315, 322, "Scalar_Row_More_Node"},
    {315, 323, "Scalar_Row_Close_Node"},
    {315, 384, "Scalar_Row_Numbers_Node"},
    {315, 324, "Data_Scope_Name_Node"},
    {315, 325, "Model_Case_Scope_Node"},
    {315, 326, "Model_Index_Scope_Node"},
    {315, 327, "Index_Scope_Node"},
    {315, 328, "Load_Data_Node"},
    {315, 329, "Load_Data_Block_Node"},
    {330, 231, "Matrix_Derivative_Variable_Node"},
    {330, 331, "Maximize_Node"},
    {330, 332, "Derivative_Scalar_Variable_Node"},
    {330, 333, "Derivative_Param_Index_Node"},
    {330, 334, "Scalar_Derivative_Variable_Node"},
    {330, 335, "Matrix_Derivative_Node"},
    {330, 336, "Scalar_Derivative_Node"},
    {330, 337, "Matrix_Hessian_Node"},
    {330, 338, "Matrix_Gradient_Node"},
    {330, 339, "Scalar_Hessian_Node"},
    {330, 340, "Scalar_Gradient_Node"},
    {330, 341, "Derivative_Variable_Matrix_Node"},
    {330, 342, "Derivative_Pair_Node"},
    {330, 343, "Derivative_Chain_Node"},
    {82, 343, "Derivative_Chain_Node"},
    {142, 343, "Derivative_Chain_Node"},
    {354, 355, "Table_Name_Node"},
    {354, 356, "Table_Op_Table_Node"},
    {354, 357, "Table_Op_Matrix_Node"},
    {354, 358, "Matrix_Op_Table_Node"},
    {354, 359, "Table_Op_Scalar_Node"},
    {354, 360, "Scalar_Op_Table_Node"},
    {354, 361, "Table_Child_By_Set_Node"},
    {354, 362, "Table_Child_By_Name_Node"},
    {354, 363, "Table_Child_By_Text_Node"},
    {354, 364, "Table_Child_By_Index_Node"},
    {354, 365, "Table_Sheet_Node"},
    {354, 366, "Table_Append_Columns_Node"},
    {354, 367, "Table_Append_Rows_Node"},
    {354, 368, "Table_Group_Node"},
    {369, 22, "Make_3D_Table_Node"},
    {369, 26, "Make_4D_Table_Node"},
    {369, 53, "Axis_Name_Assign_Node"},
    {369, 370, "Table_Assign_Node"},
    {369, 371, "Table_Assign_Scalar_Node"},
    {369, 372, "Table_Cell_Assign_Node"},
    {369, 373, "Table_Cell_Copy_Node"},
    {369, 374, "Table_Range_Assign_Node"},
    {369, 375, "Table_Row_Group_Assign_Node"},
    {369, 376, "Table_Col_Group_Assign_Node"},
    {369, 377, "Table_Row_Group_Copy_Node"},
    {369, 378, "Table_Col_Group_Copy_Node"},
    {369, 379, "Axis_Names_Assign_Node"},
    {369, 380, "Matrix_Item_Names_Assign_Node"},
    {369, 381, "Item_Name_Assign_At_Node"},
    {369, 382, "Item_Names_Assign_Node"},
    {369, 383, "Table_Restructure_Node"},
};
// END generated from lang/NodeKinds.h

// BEGIN generated from matrix/TokenCodes.h
constexpr const char* kTokenNames[] = {
    "DOUBLE",
    "MATRIX",
    "SCALAR",
    "STRING",
    "PARAM",
    "INTEGER",
    "NUMBER",
    "TABLE2D",
    "TABLE3D",
    "TABLE4D",
    "quoted_string",
    "BLANK_NAME",
    "MATRIX_NAME",
    "STRING_NAME",
    "FUNCTIONSTR",
    "FUNCTION",
    "FUNCTION2",
    "FUNCTION3",
    "FUNCTION0",
    "FUNCTION_INT",
    "TABLE_NAME",
    "SUB_NAME",
    "MODEL_NAME",
    "DATA_SCOPE_NAME",
    "SCALAR_NAME",
    "SET_NAME",
    "CASE_NAME",
    "STRING_ARRAY_NAME",
    "C4DTABLE_NAME",
    "C3DTABLE_NAME",
    "C2DTABLE_NAME",
    "GROUP_NAME",
    "TIME_PERIOD_NAME",
    "TIME_NAME",
    "PARAM_SCALAR_NAME",
    "PARAM_MATRIX_NAME",
    "TABLE_DATA_NAME",
    "STRING_LIST_NAME",
    "MATRIX_DERIVATIVE_NAME",
    "SCALAR_DERIVATIVE_NAME",
    "ARRAY_MATRIX_NAME",
    "ARRAY_SCALAR_NAME",
    "ARRAY_STRING_NAME",
    "ARRAY_PARAM_SCALAR_NAME",
    "ARRAY_PARAM_MATRIX_NAME",
    "ARRAY_NAME",
    "FORMAT_NAME",
    "ARRAY_C2DTABLE_NAME",
    "ARRAY_C3DTABLE_NAME",
    "ARRAY_C4DTABLE_NAME",
    "MATRIX_EQ_NAME",
    "SCALAR_EQ_NAME",
    "REGRESS_EQ_NAME",
    "PRINT",
    "IF",
    "ELSE",
    "ELSEIF",
    "THEN",
    "WHILE",
    "EQ",
    "GE",
    "LE",
    "OLS",
    "LSQ",
    "INST",
    "ML",
    "AR1",
    "AR1CORC",
    "AR1CORC2",
    "AR1HILU",
    "GEN",
    "TSLS",
    "GLS",
    "ISFILEEXIST",
    "FOR",
    "TO",
    "NEXT",
    "STEP",
    "AND",
    "OR",
    "AXISNAME",
    "ITEMNAME",
    "HEAD",
    "ROWITEMNAME",
    "COLITEMNAME",
    "GROUP",
    "GROUPCOL",
    "GROUPROW",
    "GROUPSHEET",
    "GROUPBOOK",
    "GRATE",
    "NOTEQ",
    "INSERT",
    "COPY",
    "REMOVE",
    "MOVE",
    "SET",
    "RESET",
    "OPTION",
    "SERIES",
    "GRAPH",
    "DUMMY",
    "CONSTANT",
    "TREND",
    "SELECT",
    "LET",
    "MAKE",
    "INVER",
    "TRANS",
    "IDENT",
    "MMULT",
    "ZERO",
    "UNIT",
    "SAVEDATA",
    "STOP",
    "RETURN",
    "END",
    "EXIT",
    "DIAG",
    "FORECAST",
    "VAL",
    "STR",
    "LEN",
    "AR",
    "SAR",
    "AR1TO",
    "MA",
    "SMA",
    "MA1TO",
    "DERIV",
    "HESSIAN",
    "GRADIENT",
    "ELAST",
    "ZEROIFLAG",
    "PDL",
    "MAXIMIZE",
    "WEIGHT",
    "TIME",
    "VECTOR",
    "REPORT",
    "HIDE",
    "FORMAT",
    "SUB",
    "MODEL",
    "CASE",
    "RUN",
    "DOT",
    "DELT",
    "SUM",
    "SUMCOL",
    "SUMROW",
    "LOADDATA",
    "LOADMODEL",
    "SIZE",
    "TITLE",
    "LEGEND",
    "XTITLE",
    "YTITLE",
    "ON",
    "OFF",
    "OF",
    "ONEBYONE",
    "LOOP",
    "MINUSMINUS",
    "PLUSPLUS",
};
// END generated from matrix/TokenCodes.h

std::string Quoted(std::string_view text) {
  // The quotes are added even around an empty text, so the result is never an empty string.
  // SlotText relies on this: a text operand of length zero still appears on the line as "", while
  // an empty slot does not appear at all.
  std::string out = "\"";
  // Works byte by byte. The bytes of a multi-byte UTF-8 character are all above the ASCII range,
  // so none of them can match a case below and such characters pass through whole.
  for (char c : text) {
    switch (c) {
      // Quotes and backslashes are escaped so that the end of the text can be told from its
      // content; line breaks are escaped so that a node stays on one line. A text of a, quote, b,
      // newline comes out as "a\"b\n". Control characters without a case here are copied
      // unchanged.
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

// Gives the shortest text that reads back as the same double, whatever the locale: 0.1 stays 0.1,
// and 100000 becomes 1e+05 because that form is one character shorter.
std::string NumberText(double value) {
  // The longest such text has 24 characters, for example -2.2250738585072014e-308, so 32 bytes are
  // enough and the error code of to_chars need not be looked at.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero; the string must be built from the end pointer it returns.
  return std::string(buffer, result.ptr);
}

// Joins name and kind with a colon, as in x:MATRIX; a kind code outside the token table is shown
// as its number. The variable is dereferenced at once, so it must not be null.
std::string VariableText(const CVariable* variable) {
  const char* kind = TokenCodeName(variable->m_nKind);
  return variable->GetName() + ":" + (kind ? kind : std::to_string(variable->m_nKind));
}

// An operand that is not a node, as it appears on its node's line.
std::string SlotText(const NodeSlot& slot) {
  // An empty result means that there is nothing to show on the line, and PrintNodeTree then leaves
  // out the role as well. A new kind of slot needs a case here, or it falls through to the empty
  // result at the end and stays invisible in the output.
  switch (slot.kind()) {
    case NodeSlot::Kind::Empty: return {};
    // A child node gets a line of its own below its parent, so it is left out here to avoid
    // showing it twice.
    case NodeSlot::Kind::Node: return {};
    case NodeSlot::Kind::Variable: return VariableText(slot.variable());
    case NodeSlot::Kind::Text: return Quoted(slot.text());
    case NodeSlot::Kind::Integer: return std::to_string(slot.integer());
    // Shows the number that the cell holds at the moment of printing.
    case NodeSlot::Kind::NumberCell: return NumberText(*slot.numberCell());
    // Only a marker that the slot is filled; the contents of the record are not printed.
    case NodeSlot::Kind::Record: return "<record>";
  }
  return {};
}

// Type and subtype fall back to their numbers independently of each other: type 1 with subtype 6
// gives Statement_Type/If_Node, while type 1 with subtype 99, which has no row, gives
// Statement_Type/99.
std::string KindText(const ProgramNode& node) {
  const char* type = NodeTypeName(node.type);
  const char* subtype = NodeSubtypeName(node.type, node.subtype);
  return (type ? std::string(type) : std::to_string(node.type)) + "/" +
         (subtype ? std::string(subtype) : std::to_string(node.subtype));
}


// Pairs an operand's label with its slot. The slot is pointed to, not copied, so an Operand must
// not outlive its node.
struct Operand {
  const char* role;
  const NodeSlot* slot;
};

}  // namespace

// Plain scan of the type rows. Null for an unknown number, which a caller must test before it
// makes a string of the result.
const char* NodeTypeName(int type) {
  for (const NodeKindName& row : kTypeNames)
    if (row.type == type) return row.name;
  return nullptr;
}

// Both numbers must match in the same row, so a valid subtype asked for under the wrong type also
// gives null.
const char* NodeSubtypeName(int type, int subtype) {
  for (const NodeKindName& row : kSubtypeNames)
    if (row.type == type && row.subtype == subtype) return row.name;
  return nullptr;
}

// Turns a token code into its name by position: the first named token is entry 0, the next one
// entry 1, and so on. The table must therefore keep the order of the codes without gaps; one entry
// inserted or dropped in the middle would shift every name after it.
const char* TokenCodeName(int code) {
  // Keeps the index inside the table, provided that the table has exactly one entry for each code
  // from the first to the last named token.
  if (code < tok::kFirstNamedToken || code > tok::kLastNamedToken) return nullptr;
  return kTokenNames[code - tok::kFirstNamedToken];
}

// Writes the tree in depth-first order, parent before children. A line holds two spaces per level,
// the role in the parent, type/subtype, the operands that are not nodes, the value kind and the
// quoted source text. The environment should be the one the nodes were compiled in, because a
// node's location refers to the files and text kept there.
void PrintNodeTree(std::ostream& out, const CEnvironment& env, const ProgramNode* root) {
  // Walked with an explicit stack: a long statement list is a deep
  // left-leaning chain. A node met again on its own path is not re-entered.
  struct Pending {
    const ProgramNode* node;
    // Label of the slot in the parent that led here, always a string literal, so keeping the bare
    // pointer is enough; empty for the root.
    const char* role;
    int depth;
    // True for the marker that closes a node: it prints nothing and only takes the node off the
    // path.
    bool leaving;
  };
  std::vector<Pending> stack;
  // Holds just the ancestors of the node being printed, not every node seen so far. A node shared
  // by two separate branches is thus printed in full under both, and only a node that contains
  // itself is cut short.
  std::unordered_set<const ProgramNode*> onPath;
  // A null root leaves the stack empty, and nothing is written.
  if (root) stack.push_back({root, "", 0, false});
  while (!stack.empty()) {
    // Copied rather than referenced, because the entry is removed on the next line and later
    // pushes may move the vector's storage.
    const Pending item = stack.back();
    stack.pop_back();
    // The marker was pushed beneath the node's children, so when it comes up the whole subtree has
    // been printed and the node is no longer an ancestor of what follows.
    if (item.leaving) {
      onPath.erase(item.node);
      continue;
    }
    const ProgramNode& node = *item.node;
    out << std::string(static_cast<std::size_t>(item.depth) * 2, ' ') << item.role << KindText(node);
    // Tested after the kind is written, so that the line still tells which node closes the loop. A
    // node whose child1 is itself gives two lines: its full line, and one level deeper a line with
    // role c1, its kind and the cycle mark.
    if (onPath.count(&node)) {
      out << " (cycle)\n";
      // Leaves before any marker is pushed. The marker of the outer visit is the one that must
      // remove the node; a second marker here would take it off the path while its subtree is
      // still being walked.
      continue;
    }
    // Lists the operands in the order they are shown, value first. An operand on the node's line
    // is written as c2=..., whereas a child node in the same slot starts its own line with "c2: ".
    const Operand operands[] = {{"value", &node.value}, {"c1", &node.child1}, {"c2", &node.child2},
                                {"c3", &node.child3},   {"c4", &node.child4}};
    for (const Operand& operand : operands) {
      const std::string text = SlotText(*operand.slot);
      // Skips empty slots and slots that hold child nodes.
      if (!text.empty()) out << ' ' << operand.role << '=' << text;
    }
    // A value kind of 0 is left out; other kinds are shown by token name, or by number when the
    // code has no name.
    if (node.valueKind) {
      const char* kind = TokenCodeName(node.valueKind);
      out << " kind=" << (kind ? std::string(kind) : std::to_string(node.valueKind));
    }
    // Escaping keeps source text that spans several lines on this one line. A node without source
    // text shows an empty pair of quotes.
    out << ' ' << Quoted(env.GetNodeSourceText(&node)) << '\n';

    // Must come after the cycle test above, which would otherwise find every node on its own path
    // at its first visit.
    onPath.insert(&node);
    // Pushed before the children, so it lies under them in the stack and is popped once they and
    // all their descendants are done.
    stack.push_back({&node, "", item.depth, true});
    // In reverse order, because the stack hands back the last entry first. With nodes in value and
    // child1, the stack holds marker, c1, value from the bottom up, so the value's subtree is
    // printed first, then that of c1, and then the marker is taken. This array and the slots below
    // are matched by index and must be changed together.
    static const char* const kRoles[] = {"c4: ", "c3: ", "c2: ", "c1: ", "value: "};
    const NodeSlot* slots[] = {&node.child4, &node.child3, &node.child2, &node.child1, &node.value};
    // node() also serves as the test for a child: slots where it gives null are passed over, their
    // content having been shown on the node's line if there was any.
    for (int i = 0; i < 5; ++i)
      if (const ProgramNode* child = slots[i]->node()) stack.push_back({child, kRoles[i], item.depth + 1, false});
  }
}

// Runs PrintNodeTree on a string stream and returns what it wrote; a null root gives an empty
// string.
std::string NodeTreeText(const CEnvironment& env, const ProgramNode* root) {
  std::ostringstream out;
  PrintNodeTree(out, env, root);
  return out.str();
}

// Compiles the text in a temporary environment and writes the resulting tree to out. The result is
// the environment's count of compile errors, so a caller has to check it to tell a complete tree
// from what was left after errors.
int CompileAndPrintTree(std::string_view text, std::string_view fileName, CSymbolHouse* project,
                        std::uintptr_t messageWindow, std::ostream& out) {
  // Compiled as a program window compiles it, its lines going to the
  // message window; the tree is printed whatever the errors.
  CEnvironment env(project, 0, 0, messageWindow, text, 0);
  // The constructor is given only the text, so the file name is set separately, and this has to
  // happen before the compilation starts.
  env.m_strCurrentFile.assign(fileName);
  CompileProgram(env);
  // Printed while the environment is still alive: the source text of each node is cut from program
  // text stored in it, and it is destroyed when this function returns.
  PrintNodeTree(out, env, env.NewestStatement());
  return env.m_nCompileErrors;
}
