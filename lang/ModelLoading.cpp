#include "lang/ModelLoading.h"
#include "util/TextCase.h"

#include <filesystem>
#include <istream>
#include <system_error>

#include "util/NamesAndFlags.h"
#include "util/PathNames.h"
#include "host/Host.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/GeneralNodes.h"
#include "lang/LanguageScanner.h"
#include "lang/ModelRecord.h"
#include "lang/OutputLines.h"
#include "lang/ParseErrors.h"
#include "lang/ParseTimeEvaluation.h"
#include "lang/StatementRunner.h"
#include "lang/TextViewBuffer.h"

int yyparse(CLanguageScanner& scanner);

namespace {

std::string CurrentDirectory() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

// What parsing a model file changes, put back on every way out (a run error
// raised while the file is parsed unwinds through here).
class ModelFileParseScope {
 public:
  ModelFileParseScope(CEnvironment& env, const std::string& path)
      : env_(env),
        path_(path),
        chainHead_(env.m_Nodes.chainHead()),
        position_(TokenPosition()),
        scanner_(env.m_pScanner),
        firstLineColumnOffset_(env.m_iFirstLineColumnOffset),
        currentFile_(env.m_strCurrentFile),
        sourceFileIndex_(env.CurrentSourceFileIndex()) {
    env.m_aFilesBeingLoaded.push_back(path);
    env.m_Nodes.setChainHead(nullptr);  // the file gets a chain of its own
  }
  ~ModelFileParseScope() {
    for (auto it = env_.m_aFilesBeingLoaded.begin(); it != env_.m_aFilesBeingLoaded.end(); ++it)
      if (*it == path_) {
        env_.m_aFilesBeingLoaded.erase(it);
        break;
      }
    env_.m_Nodes.setChainHead(chainHead_);
    TokenPosition() = position_;
    env_.m_pScanner = scanner_;
    env_.m_iFirstLineColumnOffset = firstLineColumnOffset_;
    env_.m_strCurrentFile = currentFile_;
    env_.CurrentSourceFileIndex() = sourceFileIndex_;
  }
  ModelFileParseScope(const ModelFileParseScope&) = delete;
  ModelFileParseScope& operator=(const ModelFileParseScope&) = delete;

 private:
  CEnvironment& env_;
  std::string path_;
  ProgramNode* chainHead_;
  TokenPositionState position_;
  CLanguageScanner* scanner_;
  int firstLineColumnOffset_;
  std::string currentFile_;
  std::int32_t sourceFileIndex_;
};

ProgramNode* LoadModelFileHook(CEnvironment& env, ProgramNode* fileNameExpression) {
  return LoadModelFileAtParse(env, fileNameExpression);
}

// Statements that run while they are parsed (SET declarations, OPTION TIME,
// the labels of a data block) run as at run time; their results are dropped.
// Their locations are tracked as in a run, so that an error they raise names
// their line and position.
void RunAtParse(CEnvironment& env, ProgramNode* node) {
  struct Tracking {
    CEnvironment& env;
    decltype(env.m_bTrackLocation) before;
    ~Tracking() { env.m_bTrackLocation = before; }
  } tracking{env, env.m_bTrackLocation};
  env.m_bTrackLocation = true;
  RunNode(env, node);
}

// END LOADDATA hands the filled block to the data finisher, with its dating.
void FinishBlockAtParse(CEnvironment& env, ProgramNode* block, int withTime) { FinishDataBlock(env, block, withTime); }

ModelRecord* FindEnvironmentModel(CEnvironment& env, const std::string& modelName, const std::string& caseName) {
  return FindModelRecord(env.m_aModels, modelName, caseName);
}

// The name made absolute against the folder of currentFile, or of the
// current directory when there is no current file.
std::string PathAgainstFolderOf(std::string_view name, std::string_view currentFile) {
  std::string folder;
  if (!currentFile.empty()) {
    folder = GetPathFolder(currentFile);
  } else {
    folder = CurrentDirectory();
    if (folder.size() > 3 && folder.back() != '\\') folder += '\\';
  }
  return MakeAbsolutePath(folder, std::string(name));
}

// The path a model file is known by. Without a source view the resolved
// path is empty; a program run without one (headless) still names its file,
// and the file's folder is then used, so that two model files never share
// one entry of the compiled-file map.
std::string ModelFilePath(const CEnvironment& env, std::string_view name) {
  std::string path = ResolveModelPath(env, name, env.m_strCurrentFile);
  if (path.empty() && !env.m_strCurrentFile.empty()) path = PathAgainstFolderOf(name, env.m_strCurrentFile);
  return path.empty() ? std::string(name) : path;
}

// The path the LOADMODEL splice names as the current file while the model
// file's statements run.
std::string SplicePath(CEnvironment& env, const std::string& name) { return ModelFilePath(env, name); }

}  // namespace

std::string ResolveModelPath(const CEnvironment& env, std::string_view name, std::string_view currentFile) {
  if (!env.m_hSourceView) return std::string();
  return PathAgainstFolderOf(name, currentFile);
}

ProgramNode* LoadModelFileAtParse(CEnvironment& env, ProgramNode* fileNameExpression) {
  // An error raised while the name is computed names the statement's place,
  // not that of a node run before.
  if (fileNameExpression) env.m_CurrentLocation = fileNameExpression->location;
  const char* name = RunNode(env, fileNameExpression).text;
  // No text and an empty text alike name no file.
  if (!name || !*name) {
    yyerror("No file name is given. Please give model file name directly.");
    return nullptr;
  }
  const std::string path = ModelFilePath(env, name);
  for (const std::string& loading : env.m_aFilesBeingLoaded)
    if (EqualIgnoringCase(loading, path)) {
      yyerror("Recursively loading model file %s", path.c_str());
      return nullptr;
    }
  const std::string key = NormalizeName(path);
  if (auto compiled = env.m_CompiledFiles.find(key); compiled != env.m_CompiledFiles.end()) return compiled->second;

  std::string text;
  if (!Host().ReadProgramText(path, text) && !Host().ReadProgramText(name, text)) {
    yyerror("Failed in opening file \"%s\"(File not exists.)", name);
    return nullptr;
  }

  ModelFileParseScope scope(env, path);
  std::string& kept = env.m_LoadedTexts[path];
  if (kept.empty()) kept = text;
  env.m_strCurrentFile = path;
  env.CurrentSourceFileIndex() = env.AddSourceFile(path);
  AppendMessage(env, "Compiling \"" + GetPathFileTitle(path) + "\" ...\r\n");

  ResetTokenPosition(1);
  TextViewBuffer textBuffer(text);
  std::istream input(&textBuffer);
  CLanguageScanner scanner(&input);
  env.m_pScanner = &scanner;
  yyparse(scanner);
  ProgramNode* chain = env.m_Nodes.chainHead();
  env.m_CompiledFiles[key] = chain;
  return chain;
}

void InstallModelLoading() {
  ParseTimeServicesHooks().runNode = &RunAtParse;
  ParseTimeServicesHooks().loadModelFile = &LoadModelFileHook;
  ParseTimeServicesHooks().findModelRecord = &FindEnvironmentModel;
  ParseTimeServicesHooks().finishDataBlock = &FinishBlockAtParse;
  RegisterModelPathResolver(&SplicePath);
}

static const bool kModelLoadingInstalled = (InstallModelLoading(), true);
