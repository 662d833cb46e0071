/*
 * Runs the LOADDATA and SAVEDATA statements and keeps the tables that give a reader or writer for
 * a document kind. Loading evaluates the file name and position arguments, settles the path and
 * passes it to LoadDataFileByKind, which finds the reader and refuses what is not a regular file.
 * Saving first gathers the named variables into a list, then hands list and path to the writer for
 * the file's kind; a report goes through the host instead. The tables and the two statement hooks
 * are filled during static initialisation, before a program can run a statement.
 */
#include "datafile/DataFileStatements.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <map>

#include "util/PathNames.h"
#include "util/DocumentKind.h"
#include "datafile/InsertVariables.h"
#include "host/Host.h"
#include "host/StatusTextRestore.h"
#include "datafile/OnDemandVariables.h"
#include "eval/OperationSubtypes.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/GeneralNodes.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "lang/ProgramNode.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The map is a local static, built at the first call. Formats register from initialisers in other
// source files, whose order is not fixed, so a map at namespace scope might not exist yet when
// they do.
std::map<int, DataFileReader>& Readers() {
  static std::map<int, DataFileReader> readers;
  return readers;
}
std::map<int, DataFileWriter>& Writers() {
  static std::map<int, DataFileWriter> writers;
  return writers;
}

// Serves the text of an error message, so a folder that cannot be determined gives an empty string
// rather than an exception.
std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

// Runs the node and copies its text at once into a string of its own. A missing node or a result
// without text gives an empty string.
std::string NodeText(CEnvironment& env, ProgramNode* node) {
  if (!node) return {};
  const RunValue value = RunNode(env, node);
  return value.text ? std::string(value.text) : std::string();
}

double NodeNumber(CEnvironment& env, ProgramNode* node) { return RunNode(env, node).value; }

// Cuts towards zero, 2.9 to 2 and -2.9 to -2. Converting a NaN or a double outside the range of
// int is undefined in C++, so NaN becomes 0 and larger values stop at the limits.
int Truncate(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// The base of relative file names: the program's file, else the folder of
// the process.
std::string RelativeBase(const CEnvironment& env) { return env.m_strCurrentFile; }

// The full path a program's file name stands for: beside the program when
// the name is relative.
std::string AbsoluteDataPath(const CEnvironment& env, const std::string& fileName) {
  const std::string path = MakeAbsolutePath(RelativeBase(env), fileName);
  return path.empty() ? fileName : path;
}

// --- LOADDATA file [, a, b [, text]] ---

RunValue RunLoadDataFile(CEnvironment& env, ProgramNode* node) {
  const std::string fileName = NodeText(env, node->child1.node());
  LoadDataArguments arguments;
  // Programs count sheets, rows and columns from 1 and the readers get them from 0: sheet 1 is
  // passed as 0. An argument left out keeps the default of LoadDataArguments.
  if (ProgramNode* first = node->child2.node()) arguments.sheet = Truncate(NodeNumber(env, first)) - 1;
  if (ProgramNode* second = node->value.node()) {
    // A division here is a notation for a cell and is never carried out: its two sides are
    // evaluated separately, so 3/2 means row 2 and column 1 counted from 0. Any other expression
    // is a single number, 5 giving row 4 with column -1.
    if (second->type == ScalarExpr_Type && second->subtype == Scalar_Divide_Node) {
      arguments.row = Truncate(NodeNumber(env, second->child1.node())) - 1;
      arguments.column = Truncate(NodeNumber(env, second->child2.node())) - 1;
    } else {
      arguments.row = Truncate(NodeNumber(env, second)) - 1;
      arguments.column = -1;
    }
  }
  if (ProgramNode* text = node->child3.node()) arguments.text = NodeText(env, text);

  // A relative name is read beside the program when a file is there, else
  // from the folder of the process.
  std::string path = fileName;
  if (const std::string beside = AbsoluteDataPath(env, fileName); beside != fileName) {
    std::error_code error;
    if (std::filesystem::exists(beside, error)) path = beside;
  }
  SameNameFlags flags;
  // Emptied before the load, so that text found here after a failure belongs to this load. That
  // text is then raised in place of the general message.
  env.m_szMessage[0] = '\0';
  const int loaded = LoadDataFileByKind(*env.m_pHouse, path, flags, arguments);
  if (!loaded) {
    if (env.m_szMessage[0] == '\0')
      RaiseError("failed in loading data file [%s]. Current Path is [%s].", fileName.c_str(),
                 CurrentFolder().c_str());
    else
      RaiseErrorText(std::string(env.m_szMessage.data()));
  }
  return RunValue();
}

// --- SAVEDATA ---

// A name of the program as a variable to save: the results of its model
// runs, else the own house's, else the parent's when the own one has no
// value.
CVariable* LookUpSaveVariable(CEnvironment& env, const std::string& name) {
  CSymbolHouse* house = env.m_pHouse.get();
  // The results of model runs are asked first and therefore hide a house variable of the same
  // name.
  if (!env.m_aModels.empty() || !env.m_aPreviousModels.empty())
    if (CVariable* result = LoadVariableOnDemand(*house, name, &env)) return result;
  CVariable* found = house->GetVariable(name);
  // A variable of the own house without a value still gives way to the parent's. When the parent
  // has none either, the valueless one is returned, or null if the name is unknown.
  if ((!found || !found->HasValue()) && house->m_pParent) {
    if (CVariable* inParent = house->m_pParent->FindVariable(name)) return inParent;
  }
  return found;
}

// Walks the expression of a matrix save and appends its variables in the order written. Names,
// arrays of names and row joins are accepted; anything else, such as a computed matrix, has no
// variable to be stored under and raises an error.
void CollectSaveVariables(CEnvironment& env, ProgramNode* node, std::vector<CVariable*>& list) {
  if (!node) return;
  if (node->type == MatrixExpr_Type) {
    switch (node->subtype) {
      case Matrix_Name_Node:
      case Param_Matrix_Name_Node: {
        CVariable* own = node->child1.variable();
        CVariable* found = own ? LookUpSaveVariable(env, own->GetName()) : nullptr;
        // When the lookup finds nothing, the node's own variable stands in. It may be null or
        // without a value, so writers must pass over such entries, as WriteBinaryDataRecords does.
        list.push_back(found ? found : own);
        return;
      }
      case Array_Matrix_Name_Node: {
        std::vector<std::string> names;
        GetSetElementNames(node->child1.variable(), names);
        for (const std::string& name : names) {
          CVariable* found = LookUpSaveVariable(env, name);
          if (!found) {
            RaiseError("%s Not Found.", name.c_str());
            continue;
          }
          list.push_back(found);
        }
        return;
      }
      // A join is not computed here. It serves as a list, and each side is saved as separate
      // variables, the left side first; nested joins are resolved by the recursion.
      case Matrix_Join_Rows_Node:
        CollectSaveVariables(env, node->child1.node(), list);
        CollectSaveVariables(env, node->child2.node(), list);
        return;
      default:
        break;
    }
  }
  if (node->type == ScalarExpr_Type && (node->subtype == Scalar_Name_Node || node->subtype == Param_Scalar_Name_Node)) {
    CVariable* own = node->child1.variable();
    CVariable* found = own ? LookUpSaveVariable(env, own->GetName()) : nullptr;
    list.push_back(found ? found : own);
    return;
  }
  // Set before the error is raised, so that the current location is that of the refused
  // expression.
  env.m_CurrentLocation = node->location;
  RaiseError("Please first assign matrix data (%s) to a variable before save to file",
             env.GetNodeSourceText(node).c_str());
}

bool IsArrayTableKind(int kind) {
  return kind == tok::ARRAY_C2DTABLE_NAME || kind == tok::ARRAY_C3DTABLE_NAME || kind == tok::ARRAY_C4DTABLE_NAME;
}

// Adds the one table of a table save. An array of tables has to stand for exactly one name at this
// moment, as it does inside a loop over it; the member of that name replaces the array variable if
// the house holds it with a value.
void CollectSaveTable(CEnvironment& env, ProgramNode* node, std::vector<CVariable*>& list) {
  CVariable* table = node->child1.variable();
  if (!table) return;
  if (IsArrayTableKind(table->m_nKind)) {
    std::vector<std::string> names;
    GetSetElementNames(table, names);
    if (names.size() != 1) {
      RaiseError("%s must be looping...", table->GetName().c_str());
      return;
    }
    if (CVariable* member = env.m_pHouse->GetVariable(names.front()); member && member->HasValue())
      table = member;
  }
  list.push_back(table);
}

RunValue SaveDataToFile(CEnvironment& env, ProgramNode* node, const std::vector<CVariable*>& list) {
  if (list.empty()) {
    RaiseError("No data found to save.");
    return RunValue();
  }
  const std::string fileName = NodeText(env, node->child2.node());
  SaveDataArguments arguments;
  // Both options stay unset when left out, which AppendFlagOf tells apart from a given 0.
  if (ProgramNode* third = node->value.node()) arguments.third = NodeNumber(env, third);
  if (ProgramNode* fourth = node->child3.node()) arguments.fourth = NodeNumber(env, fourth);
  bool ok = false;
  if (!env.m_bSilent) {
    // A save always aims at the full path built from the program's file, without the fallback to
    // the process folder that a load has. A kind without a writer leaves ok false and ends in the
    // failure message below.
    const std::string path = AbsoluteDataPath(env, fileName);
    if (DataFileWriter writer = FindDataFileWriter(GetDocumentKind(fileName)))
      ok = writer(env, path, fileName, list, arguments) != 0;
  }
  if (!ok) RaiseError("failed in saving data to [%s] ", fileName.c_str());
  return RunValue();
}

// SAVEDATA REPORT, file [, sheet [, orientation]]: the report grid of the
// run's result window into one sheet of a workbook. A run without a result
// window (the command-line runner) has no report grid to save.
RunValue SaveReportToFile(CEnvironment& env, ProgramNode* node) {
  const std::string fileName = NodeText(env, node->child2.node());
  IHost& host = Host();
  const HostHandle frame = env.m_hResultWindow ? host.ReportFrame(env.m_hResultWindow) : 0;
  bool ok = false;
  if (frame) {
    int sheet = 1;
    if (ProgramNode* third = node->value.node()) sheet = Truncate(NodeNumber(env, third));
    // The program's sheet number, 1 when left out, is checked while it still counts from 1; the
    // host gets it less one, 0 to 99.
    if (sheet < 1 || sheet > 100) {
      RaiseError("Sheet number can not less than < 1 or more than 100. [%d] ", sheet);
      return RunValue();
    }
    // CBC_TRANSPOSE_NOT (1) keeps the grid's rows; any other given value
    // exchanges rows and columns.
    bool transposed = false;
    if (ProgramNode* fourth = node->child3.node()) transposed = NodeNumber(env, fourth) != 1;
    if (!env.m_bSilent) ok = host.SaveReportToExcel(frame, AbsoluteDataPath(env, fileName), transposed, sheet - 1) != 0;
  }
  if (!ok) RaiseError("failed in saving report data to [%s] ", fileName.c_str());
  return RunValue();
}

// The subtype decides what is gathered: a matrix expression may give several variables, a table
// save at most one, and every other subtype is taken as a report save, which needs no list.
RunValue RunSaveData(CEnvironment& env, ProgramNode* node) {
  std::vector<CVariable*> list;
  switch (node->subtype) {
    case Matrix_Save_Node:
      CollectSaveVariables(env, node->child1.node(), list);
      return SaveDataToFile(env, node, list);
    case Table_Save_Node:
      CollectSaveTable(env, node, list);
      return SaveDataToFile(env, node, list);
    default:
      return SaveReportToFile(env, node);
  }
}

// The constant exists for its initialiser, which installs the two runners as a side effect.
const bool kRunnersInstalled = [] {
  DataFileStatementHooks().saveData = &RunSaveData;
  DataFileStatementHooks().loadDataFile = &RunLoadDataFile;
  return true;
}();

}  // namespace

// Registering a kind a second time replaces the earlier reader; the same holds for writers.
void RegisterDataFileReader(int kind, DataFileReader reader) { Readers()[kind] = reader; }
void RegisterDataFileWriter(int kind, DataFileWriter writer) { Writers()[kind] = writer; }

// A kind without a reader of its own falls back to the one registered under kOtherDataFileKinds,
// and null is returned only when that is missing too. Writers have no such fallback.
DataFileReader FindDataFileReader(int kind) {
  auto it = Readers().find(kind);
  if (it != Readers().end()) return it->second;
  it = Readers().find(kOtherDataFileKinds);
  return it != Readers().end() ? it->second : nullptr;
}

DataFileWriter FindDataFileWriter(int kind) {
  auto it = Writers().find(kind);
  return it != Writers().end() ? it->second : nullptr;
}

int LoadDataFileByKind(CSymbolHouse& house, const std::string& path, SameNameFlags& flags,
                       const LoadDataArguments& arguments) {
  // Without a reader the result is 0 and no message is raised here; RunLoadDataFile then supplies
  // its general one.
  DataFileReader reader = FindDataFileReader(GetDocumentKind(path));
  if (!reader) return 0;
  // A FIFO, a device or a folder (also behind a symbolic link) holds no data
  // file, and reading a FIFO or /dev/zero never ends: refused before any
  // reader opens it. A missing file is left to the reader's own message.
  std::error_code error;
  // This call follows symbolic links, so the test sees what a link points at. The error_code form
  // reports failure without throwing.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    RaiseError("Cannot read the data file \"%s\": %s.", path.c_str(),
               std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file");
    return 0;
  }
  // The reader's "Inserting... " texts go with the load.
  StatusTextRestore statusText;
  return reader(house, path, flags, arguments);
}

int AppendFlagOf(CEnvironment& env, const std::string& fileName, const SaveDataArguments& arguments) {
  if (arguments.fourth)
    ReportWarningF(env, "last optional argument to save data to binary file %s is ignored.", fileName.c_str());
  // Appending is the default: only a third argument given as exactly 0 replaces the file, while
  // leaving it out or giving 1 returns 1. The fourth argument has no effect beyond the warning.
  return arguments.third && *arguments.third == 0.0 ? 0 : 1;
}
