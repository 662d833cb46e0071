#pragma once
// Attribute titles of a symbol house: which line of a column text holds
// which attribute (line 0 the name, then note, unit, source, ... and last
// the equation and the file). The members that keep them are
// CSymbolHouse::FindAttributeColumn, AddAttributeColumn and
// AddNoteAndUnitColumns.
#include <string>
#include <string_view>

// String-table ids of the default and keyword titles.
enum AttributeTitleId : int {
  kTitleVariableName = 61509,
  kTitleNote = 61600,
  kTitleUnit = 61601,
  kTitleSource = 61602,
  kTitleEquation = 5275,
  kTitleFile = 61514,
};

// The string-table title that an attribute keyword ("note", "unit",
// "source", in any case) stands for; any other title as it is.
std::string MapAttributeKeyword(std::string_view title);
