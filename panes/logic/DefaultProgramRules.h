#pragma once
// When the project tree may hand a file to the desktop's default program:
// only documents (by extension, after links are followed), never a
// program, a script or a launcher, nor a file with the executable bit; a
// result member must lie inside its result folder; a file outside the
// project's folder is opened only after the user agreed.
#include <string>

enum class DefaultOpenVerdict {
  kOpen,            // a document inside the project
  kAskFirst,        // a document outside the project's folder
  kMissing,         // no such regular file
  kNotADocument,    // a kind that could run something
  kOutsideFolder,   // a result member that leaves its result folder
};

struct DefaultOpenRequest {
  std::string path;           // the absolute path to open
  std::string projectFolder;  // the project's folder ("" without a project)
  std::string confineFolder;  // a result member's result folder, else ""
};

DefaultOpenVerdict JudgeDefaultOpen(const DefaultOpenRequest& request);

// The extensions that count as documents (lower case, with the dot).
bool IsDocumentExtension(const std::string& extension);

// True when path lies in folder or below it (both resolved, links followed).
bool IsPathInsideFolder(const std::string& path, const std::string& folder);
