#pragma once
// The link-list mode of the search: a search text that begins with
// "qodu7429" followed by a start and an end marker ("qodu7429<h1>|</h1>")
// makes, for every file that holds both markers, an HTML link line whose
// text is what lies between them, appended to a text file ("index.txt"
// beside the file, or the file named in the replace box). Lines are only
// collected here; they are written once the user agreed to the files.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "draw/logic/find/FileSearch.h"

inline constexpr std::string_view kLinkListPrefix = "qodu7429";

bool IsLinkListText(std::string_view text);

struct LinkListQuery {
  bool valid = false;          // the text holds a "|" between the markers
  std::string startMarker;
  std::string endMarker;
};
LinkListQuery ParseLinkListText(std::string_view text);

// Text with &, <, >, " and ' as HTML character references.
std::string EscapeHtml(std::string_view text);

// The link line of a file's text, or empty when a marker is missing:
// "<a href=\"PATH\">SEGMENT<br>" with path and segment escaped; the segment
// runs from the start marker to the end of the end marker, without line
// breaks. Markers are found without regard to case.
std::string LinkLineOfText(std::string_view path, std::string_view text, const LinkListQuery& query);

// The file a file's line goes to: target when not empty, else index.txt in
// the file's folder.
std::string LinkListTarget(const std::string& path, const std::string& target);

class LinkListCollector {
 public:
  LinkListCollector(std::string text, std::string target, FindSink& sink, TextSources sources);
  bool Valid() const { return m_query.valid; }
  // Reads one file; returns 1 when the file was read (it counts once),
  // 0 when it could not be read or the text has no "|".
  long long Search(const std::string& path);
  // The lines to append, by target file, in the order found.
  const std::map<std::string, std::vector<std::string>>& Lines() const { return m_lines; }
  std::map<std::string, std::vector<std::string>> TakeLines() { return std::move(m_lines); }

 private:
  LinkListQuery m_query;
  std::string m_target;
  FindSink& m_sink;
  TextSources m_sources;
  std::map<std::string, std::vector<std::string>> m_lines;
};

// Appends the lines to the target (each followed by CR LF), replacing the
// file as a whole so a failure keeps what it held. False with the record
// written to the sink when the target cannot be written.
bool AppendLinkLines(const std::string& target, const std::vector<std::string>& lines, FindSink& sink);
