#pragma once
// The compile and run sequences that every caller follows: the compile
// scans and parses an environment's program text and counts its errors;
// the run runs the compiled program and writes the summary lines. Lines go
// to the environment's message window, printed output to its output view,
// both through the installed host.
#include <string>
#include <string_view>

class CEnvironment;
class CSymbolHouse;

struct RunOptions {
  bool zeroStop = false;  // stop-on-zero-division on for the run
};

// Compiles the environment's program text, whose file is its current file.
// The text starts on line firstLine of its window, at character position
// firstPosition (a selection of a program window), so that error lines and
// the program's nodes name the window's own lines and positions. Returns
// true when the compile counted no error.
bool CompileProgram(CEnvironment& env, int firstLine = 1, int firstPosition = 0);
// Runs a compiled program from its newest statement node, with location
// tracking on, and writes the summary lines. Returns the run-error count.
int RunCompiledProgram(CEnvironment& env);

// The two halves of RunCompiledProgram for a caller that hands the run's
// output to a window of its own between them (the program editor):
// RunStatements shows the progress dialog, writes "Running..." and runs the
// newest statement node, an error that unwinds to it reported and counted;
// WriteRunSummary writes "Running finished." with the counts (and the
// checked time period after errors). Neither closes the progress dialog.
void RunStatements(CEnvironment& env);
void WriteRunSummary(CEnvironment& env);

// Compiles and runs a program text as the file named fileName, in a new
// window environment under project (a fresh house when null). The program
// is run only when it compiled without errors. Returns 0 when neither the
// compile nor the run counted an error, else 1.
int CompileAndRunText(std::string_view text, const std::string& fileName, CSymbolHouse* project,
                      const RunOptions& options);

// How the bytes of a program file become its program text (a rich-text
// file gives its plain text); registered by the floor that reads rich text.
// False with a reason (an English sentence) for a damaged file.
using ProgramFileTextReader = bool (*)(std::string_view bytes, std::string& text, std::string& reason);
void SetProgramFileTextReader(ProgramFileTextReader reader);

// Reads a program file and runs it as CompileAndRunText does, naming it by
// its full path. Returns the exit status of a command-line run: 0 without
// errors, 1 with compile or run errors, 2 when the file cannot be read
// (with a message on the message window).
int RunProgramFile(const std::string& path, const RunOptions& options);
