/*
 * Decides whether a file may go to the desktop's default program by a fixed series of tests, where
 * the first one that fails gives the verdict. JudgeDefaultOpen resolves links first, so folder,
 * existence and kind are judged on the real target; the folder test and the extension list are its
 * helpers.
 */
#include "panes/logic/DefaultProgramRules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "util/TextCase.h"

namespace fs = std::filesystem;

namespace {

// weakly_canonical accepts a path whose last parts do not exist. When it fails, the path is only
// tidied as text, with no links followed.
fs::path Resolved(const std::string& text) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::path(text), ec);
  if (ec) resolved = fs::path(text).lexically_normal();
  return resolved;
}

}  // namespace

bool IsDocumentExtension(const std::string& extension) {
  static const char* const kDocuments[] = {".txt", ".csv", ".rtf", ".doc", ".docx", ".odt", ".xls", ".xlsx",
                                           ".ods", ".pdf", ".htm", ".html", ".mht", ".png", ".jpg", ".jpeg",
                                           ".gif", ".bmp", ".svg", ".cbd", ".cbr", ".cbv", ".cbp", ".prn"};
  const std::string lower = LowerAscii(extension);
  return std::any_of(std::begin(kDocuments), std::end(kDocuments), [&](const char* e) { return lower == e; });
}

// Compares whole path parts, not characters, so /work/ab is not inside /work/a. An empty folder
// contains nothing.
bool IsPathInsideFolder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const fs::path p = Resolved(path);
  const fs::path f = Resolved(folder);
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // a trailing separator
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

DefaultOpenVerdict JudgeDefaultOpen(const DefaultOpenRequest& request) {
  if (request.path.empty()) return DefaultOpenVerdict::kMissing;
  // Tested before existence, so a member that leaves its folder gives kOutsideFolder even when no
  // such file is there.
  if (!request.confineFolder.empty() && !IsPathInsideFolder(request.path, request.confineFolder))
    return DefaultOpenVerdict::kOutsideFolder;
  std::error_code ec;
  const fs::path target = Resolved(request.path);
  const fs::file_status status = fs::status(target, ec);
  if (ec || !fs::is_regular_file(status)) return DefaultOpenVerdict::kMissing;
  // The kind is judged on the file a link leads to, and on the name asked for.
  if (!IsDocumentExtension(target.extension().string()) ||
      !IsDocumentExtension(fs::path(request.path).extension().string()))
    return DefaultOpenVerdict::kNotADocument;
  // One executable bit is enough to refuse: mode 0644 passes, 0744 does not.
  const fs::perms perms = status.permissions();
  if ((perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none)
    return DefaultOpenVerdict::kNotADocument;
  // An empty project folder contains nothing, so without a project a document that got this far
  // gives kAskFirst.
  if (!IsPathInsideFolder(target.string(), request.projectFolder)) return DefaultOpenVerdict::kAskFirst;
  return DefaultOpenVerdict::kOpen;
}
