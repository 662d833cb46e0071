/*
 * Turns a prefixed search text into a pair of markers, cuts the marked segment out of a file's
 * text and gathers it as an HTML link line under its target file. LinkListCollector parses the
 * query once; Search then loads one file per call, builds its line and files it in m_lines.
 * AppendLinkLines is a separate step that takes one target with its lines.
 */
#include "draw/logic/find/LinkList.h"

#include "datafile/AtomicFileWriter.h"
#include "draw/logic/find/FindRecords.h"
#include "draw/logic/find/TextMatcher.h"

bool IsLinkListText(std::string_view text) { return text.substr(0, kLinkListPrefix.size()) == kLinkListPrefix; }

LinkListQuery ParseLinkListText(std::string_view text) {
  LinkListQuery query;
  if (!IsLinkListText(text)) return query;
  text.remove_prefix(kLinkListPrefix.size());
  // The first bar splits the markers, so a later one belongs to the end marker. An empty marker
  // still gives a valid query, but no line, since TextMatcher never finds an empty term.
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) return query;
  query.valid = true;
  query.startMarker = std::string(text.substr(0, bar));
  query.endMarker = std::string(text.substr(bar + 1));
  return query;
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string LinkLineOfText(std::string_view path, std::string_view text, const LinkListQuery& query) {
  const MatchOptions anyCase;
  SearchableText searchable(text, false);
  std::size_t startBegin = 0, startEnd = 0, endBegin = 0, endEnd = 0;
  if (!TextMatcher(query.startMarker, anyCase).Find(searchable, 0, startBegin, startEnd)) return {};
  // Searching from startEnd keeps the end marker from overlapping the start marker. In
  // "<H1>Hi</H1>" the markers match at [0, 4) and [6, 11), so the segment is bytes 0 to 11, cut
  // from the unfolded text.
  if (!TextMatcher(query.endMarker, anyCase).Find(searchable, startEnd, endBegin, endEnd)) return {};
  std::string segment;
  for (char c : text.substr(startBegin, endEnd - startBegin))
    if (c != '\r' && c != '\n') segment += c;
  return "<a href=\"" + EscapeHtml(path) + "\">" + EscapeHtml(segment) + "<br>";
}

std::string LinkListTarget(const std::string& path, const std::string& target) {
  if (!target.empty()) return target;
  // "/a/b/page.html" gives "/a/b/index.txt"; a path without a slash gives plain "index.txt".
  const std::size_t slash = path.find_last_of('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "index.txt";
}

LinkListCollector::LinkListCollector(std::string text, std::string target, FindSink& sink, TextSources sources)
    : m_query(ParseLinkListText(text)), m_target(std::move(target)), m_sink(sink), m_sources(std::move(sources)) {}

long long LinkListCollector::Search(const std::string& path) {
  if (!m_query.valid) return 0;
  m_sink.Status("Finding " + path + " ...");
  LoadedText loaded;
  std::string record;
  const bool read = LoadSearchText(path, m_sources, loaded, record);
  m_sink.Status("");
  if (!read) {
    m_sink.Write(record);
    return 0;
  }
  std::string line = LinkLineOfText(path, std::string_view(loaded.text).substr(loaded.start), m_query);
  if (!line.empty()) m_lines[LinkListTarget(path, m_target)].push_back(std::move(line));
  return 1;
}

bool AppendLinkLines(const std::string& target, const std::vector<std::string>& lines, FindSink& sink) {
  AtomicFileWriter writer(target);
  bool ok = writer.Open() && writer.CopyExistingTarget();
  for (const std::string& line : lines) ok = ok && writer.WriteText(line) && writer.WriteText("\r\n");
  // After a failed step ok stays false, so Commit is not reached with part of the lines.
  ok = ok && writer.Commit();
  if (!ok) sink.Write(find_records::CannotOpen(target));
  return ok;
}
