/*
 * Finds where names are defined in the open program windows and the given program files. Each text
 * is parsed in cross-reference mode without being run, and its environment is kept under the
 * file's path or the window's title, so a later question parses only what is new or marked as
 * changed. The queries first bring these parses up to date, then walk their nodes for definitions.
 * The free functions at the end work on the resulting lines: they make a tip of them or open the
 * place a line names.
 */
#include "services/CrossReference.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "util/DefinitionLine.h"
#include "util/NamesAndFlags.h"
#include "util/PathNames.h"
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
#include "services/EnvironmentRelease.h"
#include "host/Host.h"
#include "host/Utf8Cut.h"
#include "lang/CurrentEnvironment.h"
#include "matrix/SymbolHouse.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/NodeKinds.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"
#include "lang/grammar.h"

namespace {

constexpr std::size_t kDefinitionTextLength = 260;
constexpr std::size_t kTipDefinitionLength = 200;
// Separates the definition from its place in a line; DefinitionTipText searches for this exact
// text, blanks included.
constexpr std::string_view kArrow = "     ---->";

// Sets the language front end into cross-reference mode for one build.
class CrossReferenceModeScope {
 public:
  CrossReferenceModeScope() {
    CrossRefState& state = CrossReference();
    // Starts from a fresh state, so nothing collected by an earlier build carries over.
    state = CrossRefState{};
    state.active = true;
  }
  ~CrossReferenceModeScope() { CrossReference() = CrossRefState{}; }
  CrossReferenceModeScope(const CrossReferenceModeScope&) = delete;
  CrossReferenceModeScope& operator=(const CrossReferenceModeScope&) = delete;
};

// The node types that can give a name its meaning; other nodes are passed over by both queries.
bool IsDefinitionNode(const ProgramNode& node) {
  return node.type == TableStatement_Type || node.type == ElementAssign_Type ||
         node.type == MatrixAssign_Type;
}

// The node whose target a definition node assigns, or null: the
// assignments of a simulation keep their target one level down.
const ProgramNode* DefinitionTarget(const ProgramNode& node) {
  if (!IsDefinitionNode(node)) return nullptr;
  // The inner node may be missing, so callers test the result even for a definition node.
  if (node.subtype == Forecast_Assign_Node || node.subtype == Constant_Forecast_Assign_Node)
    return node.child1.node();
  return &node;
}

void CollectFromParse(const CEnvironment& env, std::string_view name, std::vector<std::string>& lines) {
  // Follows the links by allocation, not the tree, so nodes are also reached that a broken-off
  // parse never joined to a parent.
  for (const ProgramNode* node = env.NodeChainHead(); node; node = node->allocationLink) {
    const ProgramNode* target = DefinitionTarget(*node);
    if (!target) continue;
    const CVariable* variable = target->child1.variable();
    if (!variable || variable->GetName().empty() || !EqualIgnoringCase(variable->GetName(), name)) continue;

    // A sub or a model is listed by its name alone, since its source text would be the whole
    // block; other definitions show their statement.
    std::string text = variable->m_nKind == tok::SUB_NAME || variable->m_nKind == tok::MODEL_NAME
                           ? variable->GetName()
                           : env.GetNodeSourceText(target);
    // The line adds the statement's semicolon itself.
    while (!text.empty() && (text.back() == ';' || IsWhiteSpaceChar(text.back()))) text.pop_back();
    // Cut before the line is put together, so a long statement cannot push out the file and line
    // that follow it.
    text = std::string(Utf8Prefix(text, kDefinitionTextLength));
    // An index outside the list of source files gives an empty file name instead of reading past
    // the list.
    const int fileIndex = target->location.fileIndex;
    const std::string file = fileIndex >= 0 && static_cast<std::size_t>(fileIndex) < env.m_aSourceFiles.size()
                                 ? env.m_aSourceFiles[static_cast<std::size_t>(fileIndex)]
                                 : std::string();
    std::string line = FormatDefinitionLine(text, GetPathFileTitle(file), file, target->location.line,
                                            target->location.startChar);
    // A name defined only by being assigned somewhere is marked as uncertain.
    if (target->subtype == Assigned_Name_Node) line.insert(text.size() + 1, "(?)");
    lines.push_back(std::move(line));
  }
}

std::uint64_t PausedRunNameGeneration() {
  // 0 stands for no paused run, so the start or end of one shows as a change of the number.
  const CSymbolHouse* paused = PausedRunHouse();
  return paused ? paused->NameGeneration() : 0;
}

}  // namespace

CCrossReference::CCrossReference() = default;

// Kept environments are released through DestroyEnvironment rather than by the map alone.
CCrossReference::~CCrossReference() { ForgetParsedFiles(); }

// Returns an environment that owns the nodes made, or null for an empty text. A text with errors
// still yields one, so definitions above the error can be found.
std::unique_ptr<CEnvironment> CCrossReference::ParseProgramText(std::string_view text, const std::string& name,
                                                                CSymbolHouse* project) {
  if (text.empty()) return nullptr;
  ResetTokenPosition(1);
  std::unique_ptr<CEnvironment> env = CEnvironment::CEnvironmentSilent(project, text, 0, 0);
  // Makes the new environment the current one for the parse; the scope puts that back at the end.
  CurrentEnvironmentScope current(env.get());
  std::istringstream input(env->m_strProgramText);
  CLanguageScanner scanner(&input);
  // The scanner lives on this function's stack. The pointer is cleared after the parse, or the
  // returned environment would keep a dangling one.
  env->m_pScanner = &scanner;
  env->m_strCurrentFile = name;
  // The file is registered before the parse so that node locations have a source file index to
  // carry.
  env->CurrentSourceFileIndex() = env->AddSourceFile(name);
  try {
    yyparse(scanner);
  } catch (...) {
    // A text that does not parse keeps the nodes made up to the error.
  }
  env->m_pScanner = nullptr;
  // Recorded after the parse, when the chain's head is final.
  env->m_CompiledFiles[NormalizeName(name)] = env->NodeChainHead();
  return env;
}

void CCrossReference::StoreParse(const std::string& key, std::string_view text, CSymbolHouse* project) {
  // Lines are counted as line breaks plus one, so a text with kParseLineLimit - 1 breaks is
  // already too long.
  if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1 >= kParseLineLimit) {
    // Remembered, so that later builds neither read nor count the text again until the name is
    // forgotten.
    m_tooLong.insert(key);
    return;
  }
  std::unique_ptr<CEnvironment> env = ParseProgramText(text, key, project);
  // An empty text leaves no entry under its key, so it is read again by the next build.
  if (env) m_parsed[key] = std::move(env);
}

// Brings the kept parses up to date: first it drops them all if their variables may be gone, then
// it parses the windows, then the files that no window shows.
void CCrossReference::BuildCrossReference(const std::vector<std::string>& programFiles, CSymbolHouse* project) {
  CrossReferenceModeScope mode;
  // A parse keeps pointers to the variables of the project and of a run
  // paused at a stop point: once a name there may stand for another
  // variable (the project is another, the paused run ended or another
  // paused), those pointers may be gone and every parse is made again.
  const std::uint64_t generation = project ? project->NameGeneration() : 0;
  const std::uint64_t runGeneration = PausedRunNameGeneration();
  // One difference is enough, and it must be settled before any parse is reused below.
  if (project != m_pParsedProject || generation != m_nParsedGeneration || runGeneration != m_nParsedRunGeneration)
    ForgetParsedFiles();
  m_pParsedProject = project;
  m_nParsedGeneration = generation;
  std::vector<std::string> shown;
  for (HostHandle view : Host().ProgramViews()) {
    std::string key = Host().ViewDocumentPath(view);
    // A document not yet saved has no path and is kept under its title.
    if (key.empty()) key = Host().ViewDocumentTitle(view);
    // Noted even when the parse is reused, so the loop over the files knows that a window covers
    // this path.
    shown.push_back(key);
    // Taken before the test below and for each view, so a mark is also used up when there is no
    // parse yet.
    const bool parseAgain = Host().TakeParseAgainMark(view);
    if ((m_parsed.count(key) || m_tooLong.count(key)) && !parseAgain) continue;
    // Drops the old parse even if the text then cannot be read: no outdated definitions remain.
    ForgetParsedFile(key);
    std::string text;
    if (Host().ReadViewText(view, text)) StoreParse(key, text, project);
  }
  for (const std::string& path : programFiles) {
    bool inWindow = false;
    // The window's text may hold unsaved changes, so it stands in for the file of the same path.
    for (const std::string& key : shown) inWindow = inWindow || key == path;
    if (inWindow || m_parsed.count(path) || m_tooLong.count(path)) continue;
    std::string text;
    if (Host().ReadProgramText(path, text)) StoreParse(path, text, project);
  }
  // Parsing may itself name new variables of the project.
  m_nParsedGeneration = project ? project->NameGeneration() : 0;
  // Stored last, so the next build compares with the state the parses ended in and not the one
  // they began with.
  m_nParsedRunGeneration = PausedRunNameGeneration();
}

void CCrossReference::ForgetParsedFile(const std::string& name) {
  m_tooLong.erase(name);
  auto found = m_parsed.find(name);
  if (found == m_parsed.end()) return;
  // The environment is released before its entry is erased, while the map still holds the pointer.
  DestroyEnvironment(found->second);
  m_parsed.erase(found);
}

// Also clears the names of texts that were too long, so those are counted afresh.
void CCrossReference::ForgetParsedFiles() {
  for (auto& [name, env] : m_parsed) DestroyEnvironment(env);
  m_parsed.clear();
  m_tooLong.clear();
}

bool CCrossReference::CollectDefinitionLines(std::string_view name, const std::vector<std::string>& programFiles,
                                             CSymbolHouse* project, std::vector<std::string>& lines) {
  const std::string wanted = TrimWhiteSpace(name);
  // The only case that returns false; a name without definitions returns true and adds no lines.
  if (wanted.empty()) return false;
  try {
    BuildCrossReference(programFiles, project);
    // Skipped when the build throws, so lines then stays as it was given.
    for (const auto& [file, env] : m_parsed) CollectFromParse(*env, wanted, lines);
  } catch (const CalcError&) {
    // Already reported by the error routine.
  } catch (const std::exception& error) {
    Host().MessageBox(Utf8Prefix(error.what(), 259), 0, 0);
  }
  return true;
}

// Unlike CollectDefinitionLines this goes on after a failed build and answers from the parses that
// are there. Names are normalized, so one defined in several places or spellings occurs once.
std::set<std::string> CCrossReference::DefinedNames(const std::vector<std::string>& programFiles,
                                                    CSymbolHouse* project) {
  std::set<std::string> names;
  try {
    BuildCrossReference(programFiles, project);
  } catch (const CalcError&) {
    // Already reported by the error routine; the parses made so far count.
  } catch (const std::exception& error) {
    Host().MessageBox(Utf8Prefix(error.what(), 259), 0, 0);
  }
  for (const auto& [file, env] : m_parsed)
    for (const ProgramNode* node = env->NodeChainHead(); node; node = node->allocationLink)
      if (const ProgramNode* target = DefinitionTarget(*node))
        if (const CVariable* variable = target->child1.variable(); variable && !variable->GetName().empty())
          names.insert(NormalizeName(variable->GetName()));
  return names;
}

// Builds the tip in two passes. For a line "Y=1;     ---->prog;/d/prog; Line=12; ..." the first
// gives "Y=1;     ---->prog; Line=12;", leaving out the path; the second breaks the line at the
// arrow: "Y=1;", then "--->prog; Line=12;" below it.
std::string DefinitionTipText(const std::vector<std::string>& lines) {
  std::string tip;
  // The last line comes first, the order in which JumpToDefinitionLine counts.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const std::string& line = *it;
    // The four searches run from left to right, each from the last hit; a line lacking one of the
    // parts is left out of the tip.
    const std::size_t p = line.find(kArrow);
    if (p == std::string::npos) continue;
    const std::size_t q = line.find(';', p);
    if (q == std::string::npos) continue;
    const std::size_t r = line.find("; Line=", q);
    if (r == std::string::npos) continue;
    const std::size_t s = line.find(';', r + 1);
    if (s == std::string::npos) continue;
    std::string definition;
    for (char c : line.substr(0, p + 1))
      if (c != '\t') definition += c;
    definition = TrimWhiteSpace(definition);
    // The dots are added only when something was cut off.
    if (Utf8Prefix(definition, kTipDefinitionLength).size() < definition.size())
      definition = std::string(Utf8Prefix(definition, kTipDefinitionLength)) + " ...";
    // The middle piece runs from the arrow through the first semicolon after it, the last from
    // "Line=" through its own semicolon.
    tip += definition + line.substr(p, q - p + 1) + " " + line.substr(r + 2, s - r - 1) + "\r\n\r\n";
  }
  // Removes the blank line left after the last entry.
  tip = TrimTrailingWhiteSpace(tip);
  std::string result;
  for (std::size_t pos = 0;;) {
    const std::size_t hit = tip.find(kArrow, pos);
    if (hit == std::string::npos) {
      result += tip.substr(pos);
      break;
    }
    result += tip.substr(pos, hit - pos) + "\r\n--->";
    // Goes on behind the arrow, so each is replaced once; the rest after the last one is added by
    // the branch above.
    pos = hit + kArrow.size();
  }
  return result;
}

namespace {

// False only when the line names no place. A file that does not open still gives true, but no
// location is pushed.
bool OpenDefinitionLine(const std::string& line) {
  std::string path;
  int position = 0;
  if (!ParseDefinitionLineEntry(line, path, position)) return false;
  if (Host().OpenFileAtPosition(path, position)) Host().PushCurrentLocation();
  return true;
}

}  // namespace

// A single definition is opened at once, several are offered for choice. True says that there were
// lines, not that a place was opened.
bool GoToDefinitionLine(const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  if (lines.size() == 1) {
    OpenDefinitionLine(lines.front());
    return true;
  }
  Host().ChooseDefinitionLine(lines);
  return true;
}

bool JumpToDefinitionLine(const std::vector<std::string>& lines, int n) {
  const int count = static_cast<int>(lines.size());
  if (count == 0) return false;
  // Past the last definition nothing is opened, yet the call counts as handled.
  if (n + 1 > count) return true;
  // n counts from the end: of three lines, 0 opens index 2 and 2 opens index 0. The clamp makes a
  // negative n open the last line.
  const int index = std::clamp(count - n - 1, 0, count - 1);
  OpenDefinitionLine(lines[static_cast<std::size_t>(index)]);
  return true;
}
