#pragma once
// The import of a project of Numbrook from its folder:
// its work data set "Wrkdat" loads into the project's data, and its model
// files M1..M20, case files S<i><j> and report files T<i><j> become program
// texts through that product's readers and converters (tests put their own
// in their place).
#include <string>
#include <vector>

class CSymbolHouse;
struct SameNameFlags;

struct NumbrookConverters {
  // Reads a data set into house; renames receives (old, new) name pairs of
  // the series whose names the language cannot take. Nonzero on success.
  int (*loadDataSet)(CSymbolHouse& house, const std::string& path, SameNameFlags& flags,
                     std::vector<std::string>& renames) = nullptr;
  // Program text of a model, case or report file; empty when the file is
  // missing or holds nothing.
  std::string (*convertModel)(const std::string& path, int number, const std::vector<std::string>& renames) = nullptr;
  std::string (*convertCase)(const std::string& path, int number, const std::vector<std::string>& renames) = nullptr;
  std::string (*convertReport)(const std::string& path, int number, const std::vector<std::string>& renames) = nullptr;
};

NumbrookConverters DefaultNumbrookConverters();
NumbrookConverters& NumbrookConverterHooks();
bool NumbrookImportAvailable();

struct ConvertedProgram {
  std::string title;  // "Model3", "Case12", "Report45"
  std::string text;   // with the renamed names replaced
};

// Runs the import over folder (with its trailing separator). False when
// the data set did not load; programs holds the converted texts in the
// order models, cases, reports.
bool ImportNumbrookFolder(const std::string& folder, CSymbolHouse& house, SameNameFlags& flags,
                          std::vector<ConvertedProgram>& programs);

// Replaces every whole-word occurrence of each old name (any letter case)
// by its new name; pairs are consecutive (old, new) elements.
std::string ReplaceWholeWords(std::string text, const std::vector<std::string>& pairs);
