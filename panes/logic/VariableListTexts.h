#pragma once
// The texts, images and columns of the variable lists, computed from the
// variable whenever a row is drawn: one list mode per control id (the
// project list, the variables, model and report pages of a result, the
// name completion of the program editor, the recent names of the variable
// browser). Nothing here keeps a variable; the rows are the caller's.
#include <string>
#include <vector>

class CVariable;

enum ListMode : int {
  kListProject = 61477,
  kListResultVariables = 61479,
  kListModel = 61480,
  kListCompletion = 61485,
  kListReport = 61486,
  kListRecent = 62028,
};

struct ListColumn {
  std::string title;
  int width = 50;
};

// The columns of a mode; widths that depend on the window use its width.
// Attribute titles beyond the usual four add a column each (at k + 4).
std::vector<ListColumn> ListColumns(int mode, int windowWidth);

// What the texts read of the options.
struct ListTextSettings {
  int floatNum = 6;             // significant digits; 0 whole numbers
  int attributeTitleCount = 4;  // titles of the project's house: the file column is this + 3
};

// A value shown as a number.
std::string ListNumberText(double value, int floatNum);

// Column texts of the data lists (61477, 61479), the model list and the
// name completion; empty for columns without a text.
std::string DataListText(const CVariable* variable, int column, const ListTextSettings& settings);
std::string ModelListText(const CVariable* variable, int column, const ListTextSettings& settings);
std::string CompletionListText(const CVariable* variable, int column, const ListTextSettings& settings);
// The kind word the completion list shows and sorts by ("Token", "Matirx", ...).
std::string CompletionKindWord(int kind);

// The image index of a variable's row and of its tree node.
int VariableImage(const CVariable* variable);
// The image of a recent-names row by the priority data.
int RecentNameImage(int priorityData);
// The image of a report row by the kind of its entry.
int ReportRowImage(int kind);

// A report-list row keeps "name=number=kind".
struct ReportRow {
  std::string name;
  int number = 0;
  int kind = 0;
};
std::string ReportRowText(const ReportRow& row);
ReportRow ParseReportRowText(const std::string& text);

// The smallest field f (0 to 9) that is empty in every column text of the
// matrix's labels; 10 when none is, or the matrix has no column.
int FindFirstEmptyLabelField(const CVariable* variable);

// Kinds the lists treat alike.
bool IsMatrixKind(int kind);
bool IsTableKind(int kind);
