#pragma once
// Fills a drawn object from the data its name names: the text rows of a
// text object (a matrix's report table when the object has a report
// format, else the variable's information lines), or an embedded chart
// from the variable's matrix. The data houses are asked through the
// workbench, in the data priority the user chose.
#include <string>
#include <vector>

class CDrawObj;
class Matrix;

// The rows of a report table of m: FormatMatrixText gives the table by
// columns; each row here holds its fields one after the other, each ended
// by a newline character.
std::vector<std::string> ReportRows(const Matrix& m, const std::string& format, int shareColumn);
// The rows of an information text: its lines up to the first empty one,
// tabs turned into field ends, each line ended by one more newline.
std::vector<std::string> InformationRows(const std::string& text);

// Refreshes the object's data. A chart whose name gives no matrix (or that
// has no chart) beeps and returns false; so does nothing else.
bool UpdateObjectData(CDrawObj& obj);
