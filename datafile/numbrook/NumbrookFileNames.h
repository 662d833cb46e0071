#pragma once
// The names of the files of one data set of Numbrook. That
// product wrote and read its file names in varying letter case ("DataInd"
// written, "DATAIND" opened), so every name is looked up in its folder
// without regard to case.
#include <string>
#include <string_view>

// The data and index files that belong to a file of a data set, both in the
// opened file's folder (not yet looked up).
struct NumbrookDataSetNames {
  std::string dataTitle;
  std::string indexTitle;
};

// The pair chosen by the title (name without folder) of a file of the data
// set, compared without case: "WRKDAT" -> WRKDAT with DATAIND; "dataind" ->
// WRKDAT with the title; R...ind -> the title without "ind" with the title;
// R and two characters that read as a number above 0 -> the title with the
// title followed by "ind". False for any other title.
bool ChooseNumbrookDataSetNames(std::string_view title, NumbrookDataSetNames& names);

// The path of the file called name in folder (a folder as GetPathFolder gives
// it, with its separator, or empty for the current one): the entry whose
// name equals name exactly, else the first (in name order) equal without
// regard to case, else folder + name as given. Writers use it too, so that
// a file is replaced under the spelling it already has.
std::string FindFileIgnoringCase(const std::string& folder, std::string_view name);
