#pragma once
// Model, case and report files of Numbrook as program text of
// this language, for the import of its projects: a model block with
// commented run statements, a sub of period assignments, and a sub with a
// format definition and report statements. Each converter returns the text,
// or an empty string when the file cannot be read or gives nothing. The
// renames of the data import are accepted for the callers and not used.
#include <string>
#include <vector>

// "Model" + number names the model block.
std::string ConvertNumbrookModel(const std::string& path, int number, const std::vector<std::string>& renames);

// "Sub Case" + the last two characters of path names the sub.
std::string ConvertNumbrookCase(const std::string& path, int number, const std::vector<std::string>& renames);

// "Sub Report" + the last two characters of path names the sub.
std::string ConvertNumbrookReport(const std::string& path, int number, const std::vector<std::string>& renames);

// The last two characters of a path (all of it when shorter).
std::string LastTwoCharacters(const std::string& path);
