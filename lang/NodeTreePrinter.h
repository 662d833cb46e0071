#pragma once
// A readable listing of a program's node tree: one node per line, indented
// by depth, with the node's type and subtype names, its value and operands
// and the source text it was made from.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class CEnvironment;
class CSymbolHouse;
struct ProgramNode;

// Writes the tree under root (nothing for a null root).
void PrintNodeTree(std::ostream& out, const CEnvironment& env, const ProgramNode* root);
std::string NodeTreeText(const CEnvironment& env, const ProgramNode* root);

// Enumerator names of lang/NodeKinds.h; null when the number has none.
const char* NodeTypeName(int type);
// The subtype's name within its type's group (a few numbers are shared by
// two groups); null when the pair has none.
const char* NodeSubtypeName(int type, int subtype);
// Enumerator name of a token code of matrix/TokenCodes.h (a variable's kind);
// null outside the named tokens.
const char* TokenCodeName(int code);

// The listing of a program text as the developer tool prints it: the text
// is compiled in a new window environment under project (current while it
// is parsed; the message window is the host's window messageWindow), the
// tree of its root statement list goes to out, and the compile's lines,
// "Compiling ..." and the error count, to the message window. Returns the
// compile-error count.
int CompileAndPrintTree(std::string_view text, std::string_view fileName, CSymbolHouse* project,
                        std::uintptr_t messageWindow, std::ostream& out);
