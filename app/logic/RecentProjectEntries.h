#pragma once
// The entries of the recent-projects dialog: the recent projects, then the
// sample projects that are not among them, numbered from 1 on: " 9) a.cbp"
// has two blanks before the number, "10) b.cbp" one.
#include <string>
#include <vector>

struct RecentProjectEntry {
  std::string text;   // as the list shows it
  std::string path;   // the full path it stands for
};

// recent: the slots of the recent project list (empty slots skipped);
// samples: the sample project list as stored (double quotes are removed,
// and a path already listed, compared without regard to case, is skipped).
std::vector<RecentProjectEntry> ListRecentProjects(const std::vector<std::string>& recent,
                                                   const std::vector<std::string>& samples);
