#pragma once
// Where the project's programs define a name: every program file of the
// project and every open program window is parsed (never run) and its
// program nodes kept per file; a lookup walks them for the assignments
// whose target is the name and writes one definition line per hit,
// "text;          ----> File= title ; Path= path ; Line=n ; Pos=n".
//
// Parses are cached: an open window is parsed again only after its text
// changed, a closed file once. A text of kParseLineLimit lines or more is
// not parsed (its parse would take seconds and hundreds of MB, and the
// definition offers ask for parses while the user moves the caret): its
// names are not found. Windows, files and the jump to a definition are
// reached through the host.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CEnvironment;
class CSymbolHouse;

class CCrossReference {
 public:
  static constexpr std::size_t kParseLineLimit = 30000;
  CCrossReference();
  ~CCrossReference();
  CCrossReference(const CCrossReference&) = delete;
  CCrossReference& operator=(const CCrossReference&) = delete;

  // Brings the parses up to date: the open program views (by their path, or
  // their title when unsaved), then the files of programFiles that no window
  // shows and that have no parse yet. project is the house of the project's
  // data, whose names the programs read.
  void BuildCrossReference(const std::vector<std::string>& programFiles, CSymbolHouse* project);
  // A parsed environment of the text under name; null for an empty text.
  static std::unique_ptr<CEnvironment> ParseProgramText(std::string_view text, const std::string& name,
                                                        CSymbolHouse* project);
  void ForgetParsedFile(const std::string& name);
  void ForgetParsedFiles();
  bool HasParse(const std::string& name) const { return m_parsed.count(name) != 0; }
  std::size_t ParseCount() const { return m_parsed.size(); }

  // Appends the definition lines of name (trimmed) after bringing the
  // parses up to date; false only for an empty name.
  bool CollectDefinitionLines(std::string_view name, const std::vector<std::string>& programFiles,
                              CSymbolHouse* project, std::vector<std::string>& lines);
  // The names (upper-cased) that the kept parses define, after bringing the
  // parses up to date: the names that go to definition offers.
  std::set<std::string> DefinedNames(const std::vector<std::string>& programFiles, CSymbolHouse* project);

 private:
  void StoreParse(const std::string& key, std::string_view text, CSymbolHouse* project);
  std::map<std::string, std::unique_ptr<CEnvironment>> m_parsed;
  // The texts left out for their length, not read again until their window
  // says they changed or the parses are forgotten.
  std::set<std::string> m_tooLong;
  // The project house the parses were made against and its name generation
  // then: parses keep pointers to the project's variables.
  const CSymbolHouse* m_pParsedProject = nullptr;
  std::uint64_t m_nParsedGeneration = 0;
  // The names of the run paused at a stop point when the parses were made
  // (0 without one): a parse looks names up there too, and its variables
  // go when the run ends.
  std::uint64_t m_nParsedRunGeneration = 0;
};

// The tip text of definition lines: from the last line to the first, the
// definition (tabs removed, cut to 200 characters with " ..."), its file
// and its line number, a blank line between definitions.
std::string DefinitionTipText(const std::vector<std::string>& lines);

// Opens the only definition, or lets the user choose among several; false
// when there is none.
bool GoToDefinitionLine(const std::vector<std::string>& lines);
// Opens the n-th definition counted from the last; false when there is
// none, true (and nothing done) when n is past the first.
bool JumpToDefinitionLine(const std::vector<std::string>& lines, int n);
