#pragma once
// Folder part of a path and the conversion of file paths to paths relative
// to a base file (the project file) and back.
//
// Paths may come in two forms: Windows form (drive "C:\", share
// "\\server\share\") as projects written on the old platform store them, and
// POSIX form ("/home/..."). Both "\" and "/" separate folders when a path is
// read, so the "..\data\x.cbd" paths of old project files resolve on POSIX
// bases too. Results use the separator of their root: "\" under a drive or
// share, "/" under a POSIX root. Folder names compare without regard to case
// under drives and shares, exactly under a POSIX root (POSIX file systems
// tell "Data" from "data").
#include <string>
#include <string_view>

// True for a web address: a path that begins with "HTTP://" or "HTTPS://"
// in any case.
bool IsWebAddressPath(std::string_view path);

// The drive and folder part of the path with its trailing separator:
// C:\work\p.cbp -> C:\work\, C:p.cbp -> C:, p.cbp -> empty.
std::string GetPathFolder(std::string_view path);

// The file's name without its folder: C:\work\p.cbp -> p.cbp, /a/b.txt ->
// b.txt, p.cbp -> p.cbp.
std::string GetPathFileTitle(std::string_view path);

// The file's path relative to the folder of base (".\data\d.cbd",
// "..\other\d.cbd", "d.cbd"), or the file's path unchanged when base is
// empty, the file is a web address or the two lie under different roots.
std::string MakeRelativePath(std::string base, std::string path);

// The full path that path names when read from the folder of base; path
// unchanged when it holds ":\" (or ":/") or is a web address. Without a
// folder in base the process's current folder is used (it is not changed).
// Empty when the full path cannot be formed (a drive-relative path on another
// drive) or would be longer than 260 characters.
std::string MakeAbsolutePath(std::string base, std::string path);
