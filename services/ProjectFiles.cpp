/*
 * Reads and writes the project's file lists in two forms, a text listing with three headed
 * sections and a binary archive, and the binary workspace file beside the project.
 * ProjectFileFormOf tells the forms apart and is meant to be asked before a reader is chosen.
 * Listings pass through LineReader, with one pending header string handed between ReadSection and
 * ReadHeader; the binary forms pass through ArchiveReader, a cursor that checks the bytes left
 * before it moves. Each writer emits its fields in the order its reader takes them, so a change to
 * one side needs the same change on the other.
 */
#include "services/ProjectFiles.h"

#include <limits>

#include "util/TextCase.h"
#include "datafile/TextEncoding.h"

namespace {

constexpr std::string_view kDataHeader = "[Data File]";
constexpr std::string_view kProgramHeader = "[Program File]";
constexpr std::string_view kResultHeader = "[Result File]";

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// Lines of a file read in text mode: each with its line feed when it had
// one; a carriage return before the line feed is dropped, and so are the
// byte-order marks at the start of a line (an editor that saved the
// listing, or listings joined into one file), no part of a path or header.
class LineReader {
 public:
  // Keeps only a view, so the bytes must outlive the reader.
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
  bool Next(std::string& line) {
    // Bytes that end in a line feed give no extra empty line after it.
    if (pos_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    const bool hasEnd = end != std::string_view::npos;
    if (!hasEnd) end = bytes_.size();
    std::string_view text = bytes_.substr(pos_, end - pos_);
    if (hasEnd && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    while (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    line.assign(text);
    // The kept line feed makes an empty line one character long, while Next returning false is
    // left to mean the end of the bytes.
    if (hasEnd) line += '\n';
    pos_ = hasEnd ? end + 1 : end;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Letter case and trailing blanks, including the line feed, do not matter: "[data file] " matches.
// Leading blanks do, and prevent a match.
bool IsHeader(std::string_view line, std::string_view header) {
  return EqualIgnoringCase(TrimTrailingBlanks(line), header);
}

bool IsSectionHeader(std::string_view line) {
  return IsHeader(line, kDataHeader) || IsHeader(line, kProgramHeader) || IsHeader(line, kResultHeader);
}

// Reads one section: path lines up to an empty line (a line of at most one
// character with its line feed), a section header (kept in header) or the
// end.
void ReadSection(LineReader& reader, std::vector<std::string>& paths, std::string& header) {
  std::string line;
  while (reader.Next(line)) {
    if (line.size() <= 1) return;
    // Without this test, a section that lacks its closing empty line would take the next header
    // and the paths under it as its own.
    if (IsSectionHeader(line)) {
      header = line;
      return;
    }
    paths.push_back(FileTextToUtf8(TrimTrailingBlanks(line)));
  }
}

// Reads the header line of the next section: the one a section ended at,
// else the next line. False when it is not the expected header; a line
// that is no header at all is passed over, another section's header is
// kept for the section it begins.
bool ReadHeader(LineReader& reader, std::string& header, std::string_view expected) {
  // A non-empty header is one that ReadSection already consumed from the reader; reading another
  // line here would lose it.
  if (header.empty() && !reader.Next(header)) return false;
  if (IsHeader(header, expected)) {
    header.clear();
    return true;
  }
  if (!IsSectionHeader(header)) header.clear();
  return false;
}

// Cursor over little-endian binary data. Every read returns false when too few bytes are left, but
// a read made of several parts may have moved on by then, so after a false the whole parse is to
// be given up.
class ArchiveReader {
 public:
  explicit ArchiveReader(std::string_view bytes) : bytes_(bytes) {}
  // Cannot wrap below zero, because pos_ moves only after a check that the bytes are there.
  std::size_t Left() const { return bytes_.size() - pos_; }
  bool ReadU8(std::uint8_t& value) {
    if (Left() < 1) return false;
    value = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }
  bool ReadU16(std::uint16_t& value) {
    if (Left() < 2) return false;
    value = static_cast<std::uint16_t>(Byte(0) | (Byte(1) << 8));
    pos_ += 2;
    return true;
  }
  bool ReadU32(std::uint32_t& value) {
    if (Left() < 4) return false;
    value = Byte(0) | (Byte(1) << 8) | (Byte(2) << 16) | (Byte(3) << 24);
    pos_ += 4;
    return true;
  }
  bool ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
  }
  // The length takes one of three forms: one byte below FF; FF and two bytes; or FF FF FF and four
  // bytes. So 05 announces 5 bytes, and FF 2C 01 announces 300 (0x012C).
  bool ReadText(std::string& text) {
    std::uint8_t shortLength = 0;
    if (!ReadU8(shortLength)) return false;
    std::uint64_t length = shortLength;
    if (shortLength == 0xFF) {
      std::uint16_t middle = 0;
      if (!ReadU16(middle)) return false;
      length = middle;
      if (middle == 0xFFFF) {
        std::uint32_t longLength = 0;
        if (!ReadU32(longLength)) return false;
        length = longLength;
      } else if (middle == 0xFFFE) {
        return false;  // the wide-text marker: never written for these files
      }
    }
    // Compared in 64 bits before the cast, so a damaged length cannot pass by being cut short.
    if (length > Left()) return false;
    text = FileTextToUtf8(bytes_.substr(pos_, static_cast<std::size_t>(length)));
    pos_ += static_cast<std::size_t>(length);
    return true;
  }
  // A count of entries that each take at least minBytes; false when the
  // bytes left cannot hold them. Negative counts read as no entries.
  bool ReadCount(std::size_t minBytes, std::size_t& count) {
    std::int32_t raw = 0;
    if (!ReadI32(raw)) return false;
    count = raw > 0 ? static_cast<std::size_t>(raw) : 0;
    // Dividing avoids the overflow that count * minBytes could have. With 26 bytes left and 9 per
    // entry, 26 / 9 = 2, so a count of 3 is refused before any entry is read. minBytes must not be
    // zero.
    return count <= Left() / minBytes;
  }
  bool ReadTexts(std::vector<std::string>& texts) {
    std::size_t count = 0;
    // An empty text still takes its length byte, hence the minimum of 1.
    if (!ReadCount(1, count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
      std::string text;
      if (!ReadText(text)) return false;
      texts.push_back(std::move(text));
    }
    return true;
  }
  bool ReadMarks(std::vector<std::uint16_t>& marks) {
    std::size_t count = 0;
    if (!ReadCount(4, count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t value = 0;
      if (!ReadU32(value)) return false;
      // Marks take four bytes in the file, but only the low 16 bits are kept.
      marks.push_back(static_cast<std::uint16_t>(value));
    }
    return true;
  }

 private:
  // Going through uint8_t keeps bytes above 0x7F from being sign-extended into the higher bits.
  // There is no range check here; callers test Left() first.
  std::uint32_t Byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[pos_ + at]); }
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Lowest byte first, as ReadU32 expects: 0x12345678 becomes 78 56 34 12.
void AppendU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendCount(std::string& out, std::size_t count) { AppendU32(out, static_cast<std::uint32_t>(count)); }

void AppendTexts(std::string& out, const std::vector<std::string>& texts) {
  AppendCount(out, texts.size());
  for (const std::string& text : texts) AppendArchiveText(out, text);
}

// Widens each mark to four bytes, the entry size ReadMarks counts on.
void AppendMarks(std::string& out, const std::vector<std::uint16_t>& marks) {
  AppendCount(out, marks.size());
  for (std::uint16_t mark : marks) AppendU32(out, mark);
}

}  // namespace

// Looks at the first line alone. Empty bytes count as an archive, which ReadProjectArchive then
// refuses for want of its first text.
ProjectFileForm ProjectFileFormOf(std::string_view bytes) {
  LineReader reader(bytes);
  std::string first;
  if (!reader.Next(first)) return ProjectFileForm::kArchive;
  return IsHeader(first, kDataHeader) ? ProjectFileForm::kListing : ProjectFileForm::kArchive;
}

// Does not fail: what is absent stays empty, and missingSection names the first header not found.
// The first line is skipped unchecked.
ProjectListing ReadProjectListing(std::string_view bytes) {
  ProjectListing listing;
  LineReader reader(bytes);
  std::string line;
  if (!reader.Next(line)) return listing;  // the header
  std::string header;
  ReadSection(reader, listing.dataFiles, header);
  // If the program section is absent and "[Result File]" stands in its place, the first call
  // records "[Program File]" as missing and reads nothing, since the header is still pending. The
  // second call then matches that header and reads the result paths.
  auto section = [&](std::string_view expected, std::vector<std::string>& paths) {
    const bool found = ReadHeader(reader, header, expected);
    if (!found && listing.missingSection.empty()) listing.missingSection = expected;
    // Where another section's header stands, this section is not there.
    if (found || header.empty()) ReadSection(reader, paths, header);
  };
  section(kProgramHeader, listing.programFiles);
  section(kResultHeader, listing.resultFiles);
  return listing;
}

// The empty line after each section is what ends it for ReadSection.
std::string WriteProjectListing(const ProjectListing& listing) {
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += "\r\n";
  };
  line(kDataHeader);
  for (const std::string& path : listing.dataFiles) line(path);
  line("");
  line(kProgramHeader);
  for (const std::string& path : listing.programFiles) line(path);
  line("");
  line(kResultHeader);
  for (const std::string& path : listing.resultFiles) line(path);
  line("");
  return out;
}

// Fills a local listing first, so the caller's is unchanged on failure. The version text is read
// only to step past it, and bytes after the last list are ignored.
bool ReadProjectArchive(std::string_view bytes, ProjectListing& listing) {
  ArchiveReader reader(bytes);
  std::string version;
  ProjectListing read;
  if (!reader.ReadText(version) || !reader.ReadTexts(read.dataFiles) ||
      !reader.ReadTexts(read.programFiles) || !reader.ReadTexts(read.resultFiles))
    return false;
  listing = std::move(read);
  return true;
}

std::string WriteProjectArchive(const ProjectListing& listing) {
  std::string out;
  AppendArchiveText(out, "2");
  AppendTexts(out, listing.dataFiles);
  AppendTexts(out, listing.programFiles);
  AppendTexts(out, listing.resultFiles);
  return out;
}

// Writes the shortest length form ReadText understands. A length of 254 is the single byte FE, 255
// is FF FF 00, and 65533 is FF FD FF. From 65534 on the four-byte form is used, because FFFE and
// FFFF in the two-byte field are markers there, not lengths.
void AppendArchiveText(std::string& out, std::string_view text) {
  const std::size_t length = text.size();
  if (length < 0xFF) {
    out += static_cast<char>(length);
  } else if (length < 0xFFFE) {
    out += '\xFF';
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
  } else {
    out += '\xFF';
    out += '\xFF';
    out += '\xFF';
    AppendU32(out, static_cast<std::uint32_t>(length));
  }
  out += text;
}

// Entries are appended as they are read, so workspace should come in empty, and after a false it
// may hold part of the file.
bool ReadWorkspace(std::string_view bytes, Workspace& workspace) {
  ArchiveReader reader(bytes);
  std::uint32_t magic = 0;
  if (!reader.ReadU32(magic) || magic != kWorkspaceMagic) return false;

  std::size_t count = 0;
  // Each program entry takes at least a length byte and two counts.
  if (!reader.ReadCount(9, count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    WorkspaceProgramEntry entry;
    if (!reader.ReadText(entry.path) || !reader.ReadMarks(entry.bookmarks) ||
        !reader.ReadMarks(entry.stopLines))
      return false;
    workspace.programs.push_back(std::move(entry));
  }
  // A length byte and one four-byte count make 5.
  if (!reader.ReadCount(5, count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    WorkspaceResultEntry entry;
    if (!reader.ReadText(entry.path) || !reader.ReadMarks(entry.marks)) return false;
    workspace.results.push_back(std::move(entry));
  }
  // Three texts of at least a length byte each.
  if (!reader.ReadCount(3, count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    WorkspaceWindow window;
    if (!reader.ReadText(window.path) || !reader.ReadText(window.selectionStart) ||
        !reader.ReadText(window.selectionEnd))
      return false;
    workspace.windows.push_back(std::move(window));
  }
  // The && chain also fixes the reading order, which must stay that of WriteWorkspace.
  return reader.ReadTexts(workspace.recentNames) && reader.ReadTexts(workspace.equations) &&
         reader.ReadTexts(workspace.reportFormats);
}

std::string WriteWorkspace(const Workspace& workspace) {
  std::string out;
  AppendU32(out, kWorkspaceMagic);
  AppendCount(out, workspace.programs.size());
  for (const WorkspaceProgramEntry& entry : workspace.programs) {
    AppendArchiveText(out, entry.path);
    AppendMarks(out, entry.bookmarks);
    AppendMarks(out, entry.stopLines);
  }
  AppendCount(out, workspace.results.size());
  for (const WorkspaceResultEntry& entry : workspace.results) {
    AppendArchiveText(out, entry.path);
    AppendMarks(out, entry.marks);
  }
  AppendCount(out, workspace.windows.size());
  for (const WorkspaceWindow& window : workspace.windows) {
    AppendArchiveText(out, window.path);
    AppendArchiveText(out, window.selectionStart);
    AppendArchiveText(out, window.selectionEnd);
  }
  AppendTexts(out, workspace.recentNames);
  AppendTexts(out, workspace.equations);
  AppendTexts(out, workspace.reportFormats);
  return out;
}

// Swaps the last four characters, taken as a dot and a three-letter extension: "plan.abc" gives
// "plan.opt". Shorter paths get the ending appended.
std::string WorkspacePathOf(const std::string& projectPath) {
  if (projectPath.size() < 4) return projectPath + ".opt";
  return projectPath.substr(0, projectPath.size() - 4) + ".opt";
}

// Judges the spelling alone, without asking the file system. An empty path counts as inside.
bool IsOutsideProjectFolder(std::string_view stored) {
  if (stored.empty()) return false;
  if (stored.front() == '/' || stored.front() == '\\') return true;
  // Also catches drive-relative paths such as "C:x", which have no separator after the colon.
  if (stored.size() >= 2 && stored[1] == ':') return true;
  if (stored.find("://") != std::string_view::npos) return true;
  std::size_t start = 0;
  while (start <= stored.size()) {
    std::size_t end = stored.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = stored.size();
    // Compares whole path components, so "a/../b" is reported, even though it leads back inside,
    // while "a..b" is not.
    if (stored.substr(start, end - start) == "..") return true;
    // At the last component end is the size, so start becomes size + 1 and the loop ends.
    start = end + 1;
  }
  return false;
}
