#pragma once
// REPORT, FORMAT ... REPORT and RESET: blocks of cells in the report sheet
// of the run's result window, each block listed in the report list beside
// it, and the resets of the report and of the model records.
//
// The sheet and the list are host windows (IResultHost, IPaneHost). When
// the host has no report frame, as the command-line runner has none, the
// cells of each REPORT are echoed to the output view instead: the items of
// one statement on one line, each followed by a tab, and a matrix block as
// its title line and the matrix's text table.
#include <string>

class CEnvironment;
struct ProgramNode;

// REPORT of numbers, texts and set elements (subtypes 31, 38, 39): the
// items of the statement fill one sheet row from the left.
void RunReportItems(CEnvironment& env, ProgramNode* node);

// A matrix block (subtype 33) with a report format (null: none) and a
// share (0 from REPORT, -1 or the share expression from FORMAT).
void RunReportMatrix(CEnvironment& env, ProgramNode* node, const std::string* format, int share);

// FORMAT ( n [, s] ) REPORT and FORMAT ( name [, s] ) REPORT (subtype 34).
void RunFormatReport(CEnvironment& env, ProgramNode* node);

// RESET REPORT (subtype 29): the sheet cleared, the list emptied.
void ResetReport(CEnvironment& env);

// RESET MODEL and RESET of a data scope (subtype 30): model records
// dropped, then the report reset.
void RunResetStatement(CEnvironment& env, ProgramNode* node);
