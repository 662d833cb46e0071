#include "lang/CompileRun.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <istream>
#include <string>

#include "util/NamesAndFlags.h"
#include "util/PathNames.h"
#include "matrix/ReportFormat.h"
#include "host/Host.h"
#include "host/RegularFile.h"
#include "host/ProcessState.h"
#include "lang/ControlFlow.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/OutputLines.h"
#include "lang/TextViewBuffer.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

#include "lang/grammar.h"

namespace {

constexpr int kParseFaultMessage = 63102;
constexpr int kRunFaultMessage = 63101;
constexpr int kResultViewPane = 11;
// Windows of a program run without a user interface: the host tells them
// apart only by these handles.
constexpr HostHandle kOutputView = 1;
constexpr HostHandle kMessageWindow = 2;

constexpr int kExitErrors = 1;
constexpr int kExitUnreadable = 2;

std::string MessageBufferText(const CEnvironment& env) { return std::string(env.m_szMessage.data()); }

// A run error that unwound to the run: one error line with the message
// buffer, counted; in simulation mode a second line names the model's time
// point.
void ReportRunError(CEnvironment& env) {
  WriteErrorLine(env, 0, 0, MessageBufferText(env));
  ++env.m_nRunErrors;
  if (env.m_bSimulationMode)
    WriteErrorLine(env, 0, 0, "Current Model Time Point is at " + env.m_CurrentModelTimePoint.FormatStart() + ".");
}

}  // namespace

bool CompileProgram(CEnvironment& env, int firstLine, int firstPosition) {
  // The compile's texts go when it ends: the status bar shows again what it
  // showed before (a look-up's compile leaves nothing behind).
  const std::string statusBefore = Host().StatusText();
  RunFlagScope running;
  Host().SetStatusText("Preparing compilation ...");
  env.m_bTrackLocation = 0;
  env.m_iRunMode = 4;
  CurrentEnvironmentScope current(&env);
  env.CurrentSourceFileIndex() = env.AddSourceFile(env.m_strCurrentFile);

  TextViewBuffer textBuffer(env.m_strProgramText);
  std::istream input(&textBuffer);
  CLanguageScanner scanner(&input);
  env.m_pScanner = &scanner;
  ResetTokenPosition(firstLine);
  TokenPosition().charPos = firstPosition;
  AppendMessage(env, "Compiling \"" + GetPathFileTitle(env.m_strCurrentFile) + "\" ...\r\n");
  Host().SetStatusText("Compiling ...");
  try {
    try {
      yyparse(scanner);
    } catch (const CalcError&) {
      throw;
    } catch (const std::exception&) {
      // A fault inside the parse ends it with the compile's own message.
      RaiseResourceError(kParseFaultMessage);
    }
  } catch (const CalcError&) {
    WriteErrorLine(env, 1, 0, MessageBufferText(env));
    ++env.m_nCompileErrors;
  }
  env.m_pScanner = nullptr;
  env.m_CompiledFiles[NormalizeName(env.m_strCurrentFile)] = env.NodeChainHead();
  Host().SetStatusText(statusBefore);
  AppendMessage(env, "    Number of compiling error = " + std::to_string(env.m_nCompileErrors) + "\r\n");
  if (env.m_nCompileErrors > 0) Host().CloseProgressDialog();
  return env.m_nCompileErrors == 0;
}

void RunStatements(CEnvironment& env) {
  RunFlagScope running;
  CurrentEnvironmentScope current(&env);
  Host().SetStatusText("Calculating...");
  Host().ShowProgressDialog();
  AppendMessage(env, "Running...\r\n");

  // While the program runs, every node's place is tracked, so a run error
  // line names the statement that failed.
  env.m_bTrackLocation = 1;
  try {
    try {
      RunNode(env, env.NewestStatement());
    } catch (const CalcError&) {
      throw;
    } catch (const ExitSignal& signal) {
      RaiseStrayExit(signal);
    } catch (const std::exception&) {
      RaiseResourceError(kRunFaultMessage);
    }
  } catch (const CalcError&) {
    ReportRunError(env);
  }
  env.m_bTrackLocation = 0;
}

void WriteRunSummary(CEnvironment& env) {
  AppendMessage(env, "\r\n\r\nRunning finished.");
  AppendMessage(env, "\r\n    Number of running error =" + std::to_string(env.m_nRunErrors) + ", ");
  AppendMessage(env, "Number of warning =" + std::to_string(env.m_nWarnings));
  const TimePeriod& period = env.m_pHouse ? env.m_pHouse->m_tpCommon : env.m_DefaultTimePeriod;
  if (env.m_nRunErrors > 0 && env.m_bTimeChecked && period.frequency >= 1 && period.endYear > 1)
    AppendMessage(env, "\r\n    (Note: TIME-PERIOD is checked to be " + period.Format() + ")");
}

int RunCompiledProgram(CEnvironment& env) {
  RunFlagScope running;
  CurrentEnvironmentScope current(&env);
  const HostHandle resultView = Host().GetOrOpenPane(kResultViewPane);
  if (resultView) Host().LockWindowUpdate(resultView);
  RunStatements(env);
  if (resultView) {
    Host().UnlockWindowUpdate(resultView);
    if (env.m_nRunErrors == 0) {
      Host().SetStatusText("Concluding...");
      Host().FillVariableLists(resultView);
    }
  }
  if (env.ReportFlag()) OpenResultWindow(env);
  WriteRunSummary(env);
  Host().CloseProgressDialog();
  Host().SetStatusText("");
  if (env.m_hSourceView) Host().DrawMarginMarks(env.m_hSourceView);
  return env.m_nRunErrors;
}

int CompileAndRunText(std::string_view text, const std::string& fileName, CSymbolHouse* project,
                      const RunOptions& options) {
  std::unique_ptr<CSymbolHouse> ownProject;
  if (!project) {
    ownProject = std::make_unique<CSymbolHouse>();
    project = ownProject.get();
  }
  const int savedZeroStop = Process().stopOnZeroDivision;
  Process().stopOnZeroDivision = options.zeroStop ? 1 : 0;
  int status = 0;
  {
    auto env = std::make_unique<CEnvironment>(project, 0, kOutputView, kMessageWindow, text, 0);
    env->m_strCurrentFile = fileName;
    if (!CompileProgram(*env)) {
      status = kExitErrors;
    } else {
      if (RunCompiledProgram(*env) > 0) status = kExitErrors;
      // The run's summary line gets its line end.
      AppendMessage(*env, "\r\n");
    }
    CurrentEnvironmentScope current(env.get());
    env.reset();
  }
  Process().stopOnZeroDivision = savedZeroStop;
  return status;
}

namespace {
ProgramFileTextReader& TextReader() {
  static ProgramFileTextReader reader = nullptr;
  return reader;
}
}  // namespace

void SetProgramFileTextReader(ProgramFileTextReader reader) { TextReader() = reader; }

int RunProgramFile(const std::string& path, const RunOptions& options) {
  std::error_code error;
  std::string text, reason;
  // A FIFO or a device would never end the read: only a regular file is a
  // program file.
  bool read = ReadRegularFile(path, text, &reason);
  if (read && TextReader()) {
    std::string bytes = std::move(text);
    read = TextReader()(bytes, text, reason);
  } else if (read && text.rfind("\xEF\xBB\xBF", 0) == 0) {
    // A UTF-8 byte-order mark is not part of the program text.
    text.erase(0, 3);
  }
  if (!read) {
    Host().AppendMessageText(kMessageWindow,
                             "Cannot read the program file \"" + path + "\": " + reason + ".\r\n");
    return kExitUnreadable;
  }
  // A run from the command line has no project: it reports in the formats
  // that a new project starts with.
  if (Process().reportFormats.empty()) SetDefaultReportFormats();
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return CompileAndRunText(text, error ? path : full.lexically_normal().string(), nullptr, options);
}
