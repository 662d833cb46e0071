#pragma once
// The rules of the two file dialogs, apart from their windows.
//
// Open-as kinds (the application's open-file kind): -1 by the file's own
// kind, 0 project, 1 data, 2 program, 3 result. The open dialog shows one
// radio button per kind; the chosen filter and the typed name narrow them.
#include <array>
#include <string>
#include <string_view>

// The kind a filter entry chooses (filterIndex counted from 1): 1 project,
// 2 data, 3, 5 and 6 program, 4 result; -1 for any other.
int OpenKindForFilterIndex(int filterIndex);
// The kind a typed name's extension chooses: "cbp" 0, "xls" 1, "cbv",
// "htm", "mht", "html" 2 (without regard to case); -1 for any other.
int OpenKindForFileName(std::string_view name);

struct OpenKindRadios {
  std::array<bool, 4> enabled{{true, true, true, true}};
  std::array<bool, 4> checked{{true, false, false, false}};
};
// Kinds 0 to 3 leave only that radio enabled and checked; any other kind
// enables all four and keeps the checks. Returns the open-file kind the
// radios now give: the checked one, or -1 when none is checked.
int SetOpenKindRadios(OpenKindRadios& radios, int kind);

// Save dialog for data: the file kind of a filter entry (from 1): 2
// workbook (11), 3 text data (12), 4 special format (13), else binary (10).
int DataFileKindForFilterIndex(int filterIndex);
// The path the sheet probe reads: ".xls" appended unless it ends so.
std::string WorkbookProbePath(std::string_view path);
