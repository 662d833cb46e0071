#include "util/PathNames.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <vector>

#include "util/TextCase.h"
#include "host/Utf8Cut.h"

namespace {

constexpr std::size_t kMaxFullPathCharacters = 260;

enum class RootKind {
  None,   // relative path
  Drive,  // C:\ ... (or C: alone, drive-relative)
  Share,  // \\server\share\ ...
  Slash,  // \... or /... : the root of the file system (or current drive)
};

struct ParsedPath {
  RootKind kind = RootKind::None;
  std::string_view root;        // "C:", "\\server\share", empty for Slash and None
  bool driveRooted = false;     // a separator follows the drive letter
  char separator = '\\';        // separator that results under this root use
  std::vector<std::string_view> segments;  // folder and file names, empty ones dropped
  bool trailingSeparator = false;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HasDrivePrefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0]);
}

// End of the name that starts at pos (the next separator or the end).
std::size_t NameEnd(std::string_view path, std::size_t pos) {
  while (pos < path.size() && !IsSeparator(path[pos])) ++pos;
  return pos;
}

void SplitSegments(std::string_view rest, ParsedPath& parsed) {
  std::size_t pos = 0;
  while (pos < rest.size()) {
    std::size_t end = NameEnd(rest, pos);
    if (end > pos) parsed.segments.push_back(rest.substr(pos, end - pos));
    pos = end + 1;
  }
  parsed.trailingSeparator = !rest.empty() && IsSeparator(rest.back());
}

// The result looks into path, which must outlive it.
ParsedPath ParsePath(std::string_view path) {
  ParsedPath parsed;
  std::size_t restStart = 0;
  if (HasDrivePrefix(path)) {
    parsed.kind = RootKind::Drive;
    parsed.root = path.substr(0, 2);
    parsed.driveRooted = path.size() > 2 && IsSeparator(path[2]);
    restStart = 2;
  } else if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    // \\server\share: both names belong to the root.
    std::size_t serverEnd = NameEnd(path, 2);
    std::size_t shareEnd = serverEnd < path.size() ? NameEnd(path, serverEnd + 1) : serverEnd;
    parsed.kind = RootKind::Share;
    parsed.root = path.substr(0, shareEnd);
    restStart = shareEnd;
  } else if (!path.empty() && IsSeparator(path[0])) {
    parsed.kind = RootKind::Slash;
    parsed.separator = path[0];
  }
  SplitSegments(path.substr(restStart), parsed);
  return parsed;
}

bool FoldsWithoutCase(const ParsedPath& parsed) {
  return !(parsed.kind == RootKind::Slash && parsed.separator == '/');
}

bool SameName(const ParsedPath& style, std::string_view a, std::string_view b) {
  return FoldsWithoutCase(style) ? EqualIgnoringCase(a, b) : a == b;
}

// The same drive, the same server and share, or both under the file-system root.
bool HaveSameRoot(const ParsedPath& a, const ParsedPath& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case RootKind::Drive:
      return a.driveRooted && b.driveRooted && EqualIgnoringCase(a.root, b.root);
    case RootKind::Share:
      return EqualIgnoringCase(a.root, b.root);
    case RootKind::Slash:
      return true;
    case RootKind::None:
      return false;
  }
  return false;
}

std::string_view FileNamePart(std::string_view path) {
  std::size_t start = path.find_last_of("\\/");
  if (start != std::string_view::npos) return path.substr(start + 1);
  return HasDrivePrefix(path) ? path.substr(2) : path;
}

std::string RootText(const ParsedPath& parsed) {
  std::string text(parsed.root);
  text.push_back(parsed.separator);
  return text;
}

std::string CurrentFolder() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  if (error) return "/";
  return current.string();
}

// Appends the segments to folder, folding "." and ".."; ".." at the root stays there.
void AppendFolded(std::vector<std::string_view>& folder, const std::vector<std::string_view>& segments) {
  for (std::string_view segment : segments) {
    if (segment == ".") continue;
    if (segment == "..") {
      if (!folder.empty()) folder.pop_back();
      continue;
    }
    folder.push_back(segment);
  }
}

}  // namespace

bool IsWebAddressPath(std::string_view path) {
  for (std::string_view prefix : {std::string_view("HTTP://"), std::string_view("HTTPS://")})
    if (path.size() >= prefix.size() && EqualIgnoringCase(path.substr(0, prefix.size()), prefix)) return true;
  return false;
}

std::string GetPathFolder(std::string_view path) {
  std::size_t lastSeparator = path.find_last_of("\\/");
  if (lastSeparator != std::string_view::npos) return std::string(path.substr(0, lastSeparator + 1));
  if (HasDrivePrefix(path)) return std::string(path.substr(0, 2));
  return {};
}

std::string GetPathFileTitle(std::string_view path) {
  const std::size_t lastSeparator = path.find_last_of("\\/");
  return std::string(lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator + 1));
}

std::string MakeRelativePath(std::string base, std::string path) {
  if (base.empty() || IsWebAddressPath(path)) return path;
  // The parsed forms look into these texts.
  const std::string baseFolderText = GetPathFolder(base);
  const std::string fileFolderText = GetPathFolder(path);
  const ParsedPath baseFolder = ParsePath(baseFolderText);
  const ParsedPath fileFolder = ParsePath(fileFolderText);
  if (!HaveSameRoot(baseFolder, fileFolder)) return path;

  const auto& from = baseFolder.segments;
  const auto& to = fileFolder.segments;
  std::size_t common = 0;
  while (common < from.size() && common < to.size() && SameName(baseFolder, from[common], to[common])) {
    ++common;
  }

  const char sep = baseFolder.separator;
  std::string name(FileNamePart(path));
  if (common == from.size() && common == to.size()) return name;

  std::string relative;
  if (common == from.size()) {
    relative += '.';  // the file's folder lies inside the base's: ".\data\"
    relative += sep;
  }
  for (std::size_t level = common; level < from.size(); ++level) {
    relative += "..";
    relative += sep;
  }
  for (std::size_t level = common; level < to.size(); ++level) {
    relative += to[level];
    relative += sep;
  }
  return relative + name;
}

std::string MakeAbsolutePath(std::string base, std::string path) {
  if (path.find(":\\") != std::string::npos || path.find(":/") != std::string::npos) return path;
  if (IsWebAddressPath(path)) return path;

  // The base folder; without a root it is read from the current folder.
  std::string folderText = GetPathFolder(base);
  ParsedPath folder = ParsePath(folderText);
  std::string currentFolder;
  if (folder.kind == RootKind::None) {
    currentFolder = CurrentFolder() + "/" + folderText;
    folder = ParsePath(currentFolder);
  }

  const ParsedPath relative = ParsePath(path);
  std::vector<std::string_view> segments;
  ParsedPath root = folder;
  switch (relative.kind) {
    case RootKind::Share:
      root = relative;
      break;
    case RootKind::Slash:
      break;  // from the root of the base folder
    case RootKind::Drive:
      // "D:name" (a drive-relative path without ":\") is read from the base
      // folder only on the base's own drive; elsewhere it cannot be formed.
      if (folder.kind != RootKind::Drive || !EqualIgnoringCase(folder.root, relative.root)) return {};
      segments = folder.segments;
      break;
    case RootKind::None:
      segments = folder.segments;
      break;
  }
  AppendFolded(segments, relative.segments);

  std::string full = RootText(root);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) full += root.separator;
    full += segments[i];
  }
  if (relative.trailingSeparator && !segments.empty()) full += root.separator;
  if (Utf8Prefix(full, kMaxFullPathCharacters).size() < full.size()) return {};
  return full;
}
