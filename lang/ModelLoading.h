#pragma once
// LOADMODEL at parse time: compiles another program file into the running
// compilation, once per file, with a guard against files that load
// themselves (directly or further down).
#include <string>
#include <string_view>

class CEnvironment;
struct ProgramNode;

// Evaluates the file name, resolves it against the folder of the file being
// compiled and parses the file with its own scanner; returns its chain head
// (the chain of the first parse when the file was compiled before), or null
// after a compile error.
ProgramNode* LoadModelFileAtParse(CEnvironment& env, ProgramNode* fileNameExpression);

// The absolute path a model-file name stands for: made absolute against the
// folder of currentFile, or of the current directory when there is no
// current file. Empty in an environment without a source view.
std::string ResolveModelPath(const CEnvironment& env, std::string_view name, std::string_view currentFile);

// Installs the interpreter's parse-time services: LoadModelFileAtParse as
// the parser's model-file loader, RunNode for the statements that run while
// they are parsed, the data finisher of END LOADDATA, the model-record
// lookup of RUN ... ON, and the path of the LOADMODEL splice at run time.
// Done once at start-up.
void InstallModelLoading();
