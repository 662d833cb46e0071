// cbrun: the command-line runner of the workbench, headless.
//
//   cbrun [--zero-stop] [--same-name=ANSWER] FILE
//                              compiles and runs FILE as a program window's
//                              Run does
//   cbrun --tree FILE          compiles FILE and prints its program-node tree
//   cbrun --help               explains the commands
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/IniFileProfile.h"
#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RegularFile.h"
#include "services/ProgramText.h"
#include "host/ThreadWaitPolicy.h"
#include "lang/CompileRun.h"
#include "lang/NodeTreePrinter.h"
#include "matrix/SymbolHouse.h"

namespace {

// Returned for wrong arguments and for unreadable files alike; 0 and 1 are left to the outcome of
// compiling and running.
constexpr int kExitUsage = 2;
constexpr HostHandle kMessageWindow = 1;

const char kHelp[] =
    "Usage: cbrun [--zero-stop] [--same-name=replace|join|keep|cancel]\n"
    "             [--options=SETTINGS | --default-options] FILE\n"
    "       cbrun --tree FILE\n"
    "       cbrun --help\n"
    "\n"
    "  FILE         Compile and run the program FILE (UTF-8 text, or rich text\n"
    "               whose plain text is the program) headless. What\n"
    "               the program prints goes to the standard output; the message\n"
    "               lines (\"Compiling ...\", error and warning lines, the error\n"
    "               counts, \"Running...\", \"Running finished.\") go to the standard\n"
    "               error. A program with compile errors is not run.\n"
    "  --zero-stop  Make a scalar division by zero, a zero base under a negative\n"
    "               exponent and a non-positive argument of Log or Sqrt run errors\n"
    "               (by default the calculation goes on with 0). Matrices follow\n"
    "               the strict-calculation option of the settings (on by default):\n"
    "               a zero divisor element and the Log of a non-positive element\n"
    "               are then run errors.\n"
    "  --same-name=ANSWER\n"
    "               How LOADDATA settles a loaded variable whose name holds a\n"
    "               value already: replace it, join the new data onto it (by date,\n"
    "               by row without dates), keep the old one, or cancel the load;\n"
    "               a note names what was done. Without it, a load follows the\n"
    "               workbench's rule: a program's variable with a value is joined,\n"
    "               one without a value replaced.\n"
    "  --options=SETTINGS\n"
    "               Take the options (report lines, automatic constant, the\n"
    "               tolerance and iteration limits, the simulation settings, the\n"
    "               digits of printed numbers, strict calculation) from the\n"
    "               settings file SETTINGS, a file of the form the workbench\n"
    "               writes. By default they come from the workbench's own\n"
    "               settings file,\n"
    "               ~/.config/Corbelline/CorbellineXLSSettings30.ini, so that what\n"
    "               the user set in the workbench applies headless too.\n"
    "  --default-options\n"
    "               Ignore the settings file: every option has its built-in default.\n"
    "  --tree FILE  Compile the program FILE (UTF-8 text) and print its program-node\n"
    "               tree on the standard output: one node per line, indented by\n"
    "               depth, with its type/subtype names, its value and operands and\n"
    "               the source text it was made from. The compile's messages, ending\n"
    "               with \"Number of compiling error = N\", go to the standard error.\n"
    "  --help       Show this text.\n"
    "\n"
    "Exit status: 0 without errors, 1 with compile or run errors, 2 wrong\n"
    "arguments or an unreadable file.\n";
// Returns the exit status so that a caller can report and leave in one statement. The help goes to
// the standard error here, which keeps the standard output free for a program's results.
int Usage(std::string_view problem) {
  std::cerr << "cbrun: " << problem << "\n\n" << kHelp;
  return kExitUsage;
}

// The program text of the file (a rich-text file's plain text); false with
// the reason when it cannot be read (a folder, a FIFO or a device is no
// program file) or is damaged rich text.
bool ReadProgramFile(const std::string& path, std::string& text, std::string& reason) {
  std::string bytes;
  // The text is extracted only when the bytes could be read; whichever step fails leaves its
  // reason for the caller to print.
  return ReadRegularFile(path, bytes, &reason) && ProgramTextOfFile(bytes, text, reason);
}

// Compiles without running and without reading any settings file. The file is read before a host
// is installed, so an unreadable one ends early with the usage status.
int PrintTree(const std::string& path) {
  std::string text, reason;
  if (!ReadProgramFile(path, text, reason)) {
    std::cerr << "cbrun: cannot read \"" << path << "\": " << reason << "\n";
    return kExitUsage;
  }
  HeadlessHost host;
  // Installed before the compile, which reaches the outside through the current host, and declared
  // after host, so it is destroyed first.
  ScopedHost installed(host);
  // An empty house: the program is compiled with no project variables.
  CSymbolHouse project;
  // Error lines name the file by its full path.
  std::error_code error;
  // This overload reports failure through the error code instead of throwing; the path as given is
  // then good enough for the messages.
  const std::filesystem::path fullPath = std::filesystem::absolute(path, error);
  const std::string fileName = error ? path : fullPath.string();
  const int errors = CompileAndPrintTree(text, fileName, &project, kMessageWindow, std::cout);
  std::cout.flush();
  return errors == 0 ? 0 : 1;
}

// The answer of the same-name question by its word; 0 when unknown.
int SameNameAnswerOf(std::string_view word) {
  // Must accept the same four words that the help text lists.
  if (word == "replace") return kSameNameReplace;
  if (word == "join") return kSameNameJoin;
  if (word == "keep") return kSameNameKeep;
  if (word == "cancel") return kSameNameCancel;
  return 0;
}

// Reads the options of a settings file and gives them to the core. A
// missing default file leaves the defaults; false when a file cannot be read.
bool ApplySettingsFile(const std::string& path) {
  // The profile has to be loaded before the options read from it, and the options published before
  // the run starts, as RunFile is not given them.
  IniFileProfile profile;
  std::string error;
  if (!profile.Load(path, error)) {
    std::cerr << "cbrun: cannot read the settings file \"" << path << "\": " << error << "\n";
    return false;
  }
  CAppOptions options;
  // The frame's rectangle is of no concern headless: any screen will do.
  options.LoadOptions(profile, 1 << 20, 1 << 20, false);
  // The options object ends with this function; what the run needs of it is handed over here.
  options.PublishCoreOptions();
  return true;
}

// sameNameAnswer 0: no --same-name was given.
int RunFile(const std::string& path, const RunOptions& options, int sameNameAnswer) {
  HeadlessHost::Answers answers;
  // The host needs some answer in any case, so 0 becomes replace here.
  answers.sameName = sameNameAnswer ? sameNameAnswer : kSameNameReplace;
  // The process keeps the plain value: 0 still says that no answer was given, which the host's
  // answer can no longer tell.
  Process().sameNameAnswer = sameNameAnswer;
  HeadlessHost host(answers);
  ScopedHost installed(host);
  // The host must be installed by now, and its answers are fixed: they were passed when it was
  // made.
  const int status = RunProgramFile(path, options);
  std::cout.flush();
  return status;
}

}  // namespace

// Arguments are checked in full before settings are applied or the program is run, so a wrong one
// ends with the usage text and no effects. The special commands --help and --tree are settled
// first; the loop then reads the options of a normal run in any order around the one FILE.
int main(int argc, char** argv) {
  UsePassiveThreadWait(argv);
  const std::string_view command = argc > 1 ? std::string_view(argv[1]) : std::string_view();
  // Counts as help only when it stands alone; with further arguments the loop below rejects it as
  // an unknown option.
  if (argc == 2 && (command == "--help" || command == "-h")) {
    std::cout << kHelp;
    return 0;
  }
  // Recognized as the first argument only, and with exactly one file after it.
  if (command == "--tree") {
    if (argc != 3) return Usage("--tree needs exactly one FILE");
    return PrintTree(argv[2]);
  }
  if (argc < 2) return Usage("no program FILE given");
  RunOptions options;
  int sameName = 0;
  std::string file;
  // The workbench's own settings unless an option below replaces or clears the path.
  std::string settings = UserSettingsFilePath();
  bool explicitSettings = false;
  // Settings options override each other from left to right: --options=A followed by
  // --default-options uses no file, the reverse order uses A.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--zero-stop") {
      options.zeroStop = true;
    } else if (argument.rfind("--same-name=", 0) == 0) {
      // 12 is the length of "--same-name="; an empty or unknown word gives 0 and is refused.
      sameName = SameNameAnswerOf(argument.substr(12));
      if (!sameName) return Usage("unknown answer in \"" + std::string(argument) + "\"");
    } else if (argument.rfind("--options=", 0) == 0) {
      // 10 is the length of "--options=".
      settings = std::string(argument.substr(10));
      explicitSettings = true;
      if (settings.empty()) return Usage("--options= needs a settings file");
    } else if (argument == "--default-options") {
      // An empty path stands for no settings file and skips the loading below.
      settings.clear();
      explicitSettings = false;
    } else if (argument.rfind("-", 0) == 0) {
      // Comes after the known options, so whatever else begins with "-" is refused rather than
      // taken for a file name.
      return Usage("unknown option \"" + std::string(argument) + "\"");
    } else if (!file.empty()) {
      return Usage("more than one program FILE given");
    } else {
      file = argument;
    }
  }
  if (file.empty()) return Usage("no program FILE given");
  // A file the user named must exist; the default path is not tested here and goes to
  // ApplySettingsFile as it is.
  if (explicitSettings && !std::filesystem::is_regular_file(settings))
    return Usage("no settings file \"" + settings + "\"");
  // Settings are applied before the run so that the program already compiles and runs under them.
  if (!settings.empty() && !ApplySettingsFile(settings)) return kExitUsage;
  return RunFile(file, options, sameName);
}
