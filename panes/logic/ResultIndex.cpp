/*
 * Reads a result's index by line position and derives the member nodes from it. ReadResultIndex
 * pulls lines in a fixed order through LineReader, so each skipped line must still be consumed or
 * all later fields shift. ResultMembers then builds captions with bracketed paths, and
 * MemberRelativePath takes such a path out again.
 */
#include "panes/logic/ResultIndex.h"

#include <cstdlib>

#include "panes/logic/ProjectTree.h"

namespace {

// Keeps a view, so the text must outlive the reader. An empty result can be a blank line or the
// end; AtEnd tells them apart.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_text(text) {}
  // The next line without its line break; empty past the end.
  std::string Next() {
    if (m_pos >= m_text.size()) return {};
    std::size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos) end = m_text.size();
    std::string line(m_text.substr(m_pos, end - m_pos));
    // May land one past the size when the last line has no break; the >= tests allow for that.
    m_pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  bool AtEnd() const { return m_pos >= m_text.size(); }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

// Text without a leading number gives 0, so lines missing at the end leave the flags false and the
// format 0.
int Number(const std::string& line) { return std::atoi(line.c_str()); }

std::string RightTrimmed(std::string text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

bool BlankAfterTrim(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

ResultIndex ReadResultIndex(std::string_view text) {
  ResultIndex index;
  LineReader in(text);
  in.Next();
  index.dataFormat = Number(in.Next());
  in.Next();
  in.Next();
  in.Next();
  index.hasVariables = Number(in.Next()) == 1;
  in.Next();
  const int count = Number(in.Next());
  // A count larger than the text holds stops at the end; zero or a negative one reads no
  // simulations.
  for (int i = 0; i < count && !in.AtEnd(); ++i) {
    ResultIndexSimulation sim;
    sim.name = RightTrimmed(in.Next());
    sim.secondName = RightTrimmed(in.Next());
    sim.kind = Number(in.Next());
    // The period line, a line that is skipped, then the variable lines up
    // to an empty line.
    const std::string first = in.Next();
    in.Next();
    // The loop condition itself consumes the lines, including the blank one that ends the block.
    // With an empty first line there is no block to pass over.
    if (!first.empty())
      while (!in.AtEnd() && !BlankAfterTrim(in.Next())) {
      }
    index.simulations.push_back(sim);
  }
  in.Next();
  index.hasTables = Number(in.Next()) == 1;
  in.Next();
  index.hasReport = Number(in.Next()) == 1;
  return index;
}

std::vector<ResultMember> ResultMembers(const std::string& indexFileName, const ResultIndex& index,
                                        const ResultMemberCaptions& captions) {
  // Drops a four-character extension, "r.cbr" becoming "r"; a name of four characters or fewer
  // gives an empty stem.
  const std::string t = indexFileName.size() > 4 ? indexFileName.substr(0, indexFileName.size() - 4) : std::string();
  const bool workbook = index.dataFormat == 2;
  const std::string x = workbook ? ".xls" : ".cbd";
  const int dataImage = workbook ? kImageWorkbook : kImageBinaryData;
  std::vector<ResultMember> members;
  members.push_back({captions.summary + "[" + t + "\\summary.rtf]", kImageRichText});
  if (index.hasVariables) members.push_back({captions.variables + "[" + t + "\\symbol" + x + "]", dataImage});
  for (const ResultIndexSimulation& sim : index.simulations) {
    // The range test guards the four-element array; another kind leaves that part of the file name
    // empty.
    const std::string kind = sim.kind >= 0 && sim.kind <= 3 ? captions.kinds[sim.kind] : std::string();
    members.push_back(
        {captions.model + "[" + t + "\\" + sim.name + "_" + sim.secondName + "_" + kind + x + "]", dataImage});
  }
  // Tables and report have fixed extensions, whatever the data format.
  if (index.hasTables) members.push_back({captions.tables + "[" + t + "\\table.cbd]", kImageTextFile});
  if (index.hasReport) members.push_back({captions.report + "[" + t + "\\report.xls]", kImageWorkbook});
  return members;
}

// Undoes the caption format of ResultMembers: in "T[r\a.cbd]" the "[" is at 1 and the size is 10,
// so 7 characters from position 2 give "r\a.cbd". The size test keeps the subtraction from
// wrapping when "[" is the last character.
std::string MemberRelativePath(const std::string& memberText) {
  const std::size_t open = memberText.find('[');
  if (open == std::string::npos || memberText.size() < open + 2) return {};
  // From behind the "[" to the last character (the "]"), not included.
  return memberText.substr(open + 1, memberText.size() - open - 2);
}
