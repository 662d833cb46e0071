#include "draw/logic/find/PlayerExport.h"

#include "datafile/AtomicFileWriter.h"
#include "util/PathNames.h"
#include "util/TextCase.h"

namespace {

// A chunk closes when its length and the room of its header and link
// reach this many bytes.
constexpr std::size_t kChunkBytes = 3900;

std::string Numbered(int n) {
  std::string digits = std::to_string(n);
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  return digits;
}

std::string FileName(std::string_view stem, int n) { return std::string(stem) + "_" + Numbered(n) + ".txt"; }

std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Lines end in CR LF once: a lone LF gains its CR, an existing CR LF stays.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

bool IsPlayerExportText(std::string_view text) { return EqualIgnoringCase(text, kPlayerExportText); }

std::string PlayerFileStem(std::string_view pathOrTitle) {
  std::string title = GetPathFileTitle(pathOrTitle);
  const std::size_t dot = title.find('.');
  return dot == std::string::npos ? std::string() : title.substr(0, dot);
}

std::vector<PlayerFile> SplitTextForPlayer(std::string_view text, std::string_view stem) {
  std::vector<PlayerFile> files;
  const std::size_t k = stem.size() + 13;
  std::size_t start = 0;
  int n = 1;
  while (start < text.size()) {
    std::size_t end = start;
    // Whole characters until the chunk and its header and link would reach
    // the limit, or the text ends.
    while (end < text.size()) {
      const std::size_t next = std::min(text.size(), end + SequenceLength(static_cast<unsigned char>(text[end])));
      end = next;
      if ((end - start) + 2 * k + 2 >= kChunkBytes) break;
    }
    // A short remainder ends this chunk instead of making a file of its own.
    if (end < text.size() && text.size() - end <= k) end = text.size();
    const bool last = end >= text.size();
    const std::string name = FileName(stem, n);
    std::string content = "<" + name + ">\r\n" + std::string(text.substr(start, end - start));
    if (!last) content += "\r\n<a href=\"" + FileName(stem, n + 1) + "\">" + Numbered(n + 1) + "</a>";
    const std::string_view kept = Trimmed(content);
    if (!kept.empty()) files.push_back({name, WithCrLf(kept)});
    start = end;
    ++n;
  }
  return files;
}

int WritePlayerFiles(const std::string& folder, const std::vector<PlayerFile>& files, std::vector<std::string>& failed) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  int written = 0;
  for (const PlayerFile& file : files) {
    AtomicFileWriter writer(prefix + file.name);
    if (writer.Open() && writer.WriteText(file.content) && writer.Commit()) {
      ++written;
    } else {
      failed.push_back(prefix + file.name);
    }
  }
  return written;
}
