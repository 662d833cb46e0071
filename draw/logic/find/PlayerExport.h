#pragma once
// The text export for a portable player's note reader: the text of a
// window cut into numbered files ("report_0001.txt", ...) that each fit a
// note of the player, every file but the last ending in a link to the next. Files are planned here and written only
// after the user agreed (WritePlayerFiles).
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kPlayerExportText = "vexurtangbolm";

// Whether a search text asks for the export (compared without case).
bool IsPlayerExportText(std::string_view text);

struct PlayerFile {
  std::string name;     // "report_0001.txt"
  std::string content;  // as written (lines end in CR LF)
};

// The name of a window's files: the file title of its path or title,
// before its first "." (empty when it has none).
std::string PlayerFileStem(std::string_view pathOrTitle);

// The files of one window's text (UTF-8): chunks that never cut a
// character, a short remainder joined to the last chunk, the number of at
// least four digits. Files whose content is blank are left out.
std::vector<PlayerFile> SplitTextForPlayer(std::string_view text, std::string_view stem);

// Writes the files into folder, each replaced as a whole. Returns the
// number written; the paths that could not be written go to failed.
int WritePlayerFiles(const std::string& folder, const std::vector<PlayerFile>& files, std::vector<std::string>& failed);
