#pragma once
// General nodes (type 315): cell and range references, in-line arrays of
// numbers, data-scope references, LOADDATA and SAVEDATA; and the finisher
// that dates and labels the matrices of an in-line data block.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

RunValue RunGeneralNode(CEnvironment& env, ProgramNode* node);

// Gives the targets of an in-line data block their time period (withTime
// set: at END LOADDATA while parsing) and their column texts, then forgets
// the block's time marks and label list.
void FinishDataBlock(CEnvironment& env, ProgramNode* block, int withTime);

// The statements that read and write data files (SAVEDATA, LOADDATA of a
// file) are run by the data-file layer, which installs its runners here.
// Until it does, they end the run as missing code.
struct DataFileStatementRunners {
  RunValue (*saveData)(CEnvironment& env, ProgramNode* node) = nullptr;      // subtypes 318-320
  RunValue (*loadDataFile)(CEnvironment& env, ProgramNode* node) = nullptr;  // subtype 328
};
DataFileStatementRunners& DataFileStatementHooks();
