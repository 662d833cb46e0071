#pragma once
// The stored forms of a project: the text listing of its data, program and
// result files (what every save writes), the older archive form (read
// only) and the workspace file beside the project ("x.cbp" -> "x.opt").
//
// These functions turn bytes into records and back; they touch no file, so
// they can be fuzzed and tested from byte fixtures. Paths in the records are
// as stored (relative to the project's folder); the project document makes
// them absolute. Texts come back as UTF-8 (files of the earlier platform in
// its Chinese code page are converted).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ProjectListing {
  std::vector<std::string> dataFiles;     // list 1
  std::vector<std::string> programFiles;  // list 2: programs, drawings, web pages
  std::vector<std::string> resultFiles;   // list 3
  // The header of the first section the text listing lacks ("[Program
  // File]", "[Result File]"); empty when all three were there. A listing
  // cut short or damaged loses entries, so it must not be written over
  // unasked.
  std::string missingSection;
};

enum class ProjectFileForm {
  kListing,   // the text listing: first line "[Data File]"
  kArchive,   // anything else is tried as the archive form
};

// The form of a project file's bytes.
ProjectFileForm ProjectFileFormOf(std::string_view bytes);

// Reads the text listing. Sections end at an empty line (or a last line of
// a single character) or at the next section's header, which is never read
// as an entry; each section after the first begins with its header; line
// ends CR LF or LF; trailing blanks are cut, leading ones kept. Lines are
// read whole, however long.
ProjectListing ReadProjectListing(std::string_view bytes);
// The listing as every save writes it: CR LF line ends.
std::string WriteProjectListing(const ProjectListing& listing);

// Reads the archive form: version text, then three counted lists of texts.
// False when the bytes end early or a count or a length exceeds the bytes
// left (listing untouched then).
bool ReadProjectArchive(std::string_view bytes, ProjectListing& listing);
// The archive form's bytes (tests and fixtures; the system never writes it).
std::string WriteProjectArchive(const ProjectListing& listing);

// The archive's text encoding: a one-byte length below 255, else 0xFF and a
// 16-bit length below 0xFFFE, else 0xFF 0xFFFF and a 32-bit length; then the
// bytes.
void AppendArchiveText(std::string& out, std::string_view text);

inline constexpr std::uint32_t kWorkspaceMagic = 0x01317EBE;

struct WorkspaceProgramEntry {
  std::string path;
  std::vector<std::uint16_t> bookmarks;
  std::vector<std::uint16_t> stopLines;
};

struct WorkspaceResultEntry {
  std::string path;
  std::vector<std::uint16_t> marks;
};

struct WorkspaceWindow {
  std::string path;
  std::string selectionStart;  // decimal texts
  std::string selectionEnd;
};

struct Workspace {
  std::vector<WorkspaceProgramEntry> programs;
  std::vector<WorkspaceResultEntry> results;
  std::vector<WorkspaceWindow> windows;   // in file order
  std::vector<std::string> recentNames;   // in file order
  std::vector<std::string> equations;
  std::vector<std::string> reportFormats; // by number, from 0
};

// Reads a workspace file. Reading stops silently at the first damage (a
// wrong magic reads nothing); what came before it stays. True when the
// whole file read.
bool ReadWorkspace(std::string_view bytes, Workspace& workspace);
// The workspace's bytes, fields in the order the reader takes them.
std::string WriteWorkspace(const Workspace& workspace);

// The workspace file of a project: the last four characters replaced by
// ".opt" (also when the name has no four-character extension).
std::string WorkspacePathOf(const std::string& projectPath);

// Whether a stored path names a file outside the project's folder: a path
// with a root of its own (drive, share, "/") or one that climbs out with "..".
bool IsOutsideProjectFolder(std::string_view storedPath);
