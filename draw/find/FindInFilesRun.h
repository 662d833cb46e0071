#pragma once
// Running one request of the find dialog: the scopes searched on the
// user-interface thread, the start of a folder search on the worker, the
// export for a portable player, and what follows a search: replacements
// and link lines are made only after the user confirmed the files they
// will change.
#include <QString>
#include <string>

#include "draw/logic/find/FolderSearch.h"

class CFindThread;

struct FindRequest {
  int scope = 0;              // CFindInProjectDlg::Scope
  FindQuery query;
  bool toPane2 = false;
  std::string folder;
  std::string masks;
  bool subFolders = false;
};

enum class FindStart {
  kSearched,  // a scope of the user-interface thread was searched
  kStarted,   // the folder search runs on the worker, or the export ran
  kRefused,   // a message said why nothing was searched
};

FindStart RunFindRequest(const FindRequest& request, CFindThread& thread);

// After a search: asks before replacing (naming the number of files and
// replacements) and before appending link lines (naming the files), then
// makes the changes and writes their records into the pane. Nothing
// follows a stopped search.
void FinishSearch(const FolderSearchOutcome& outcome, const FindQuery& query, int pane);

// The export of the open text and HTML windows into numbered text files in
// folder, after the user agreed to the files it writes.
void ExportWindowsForPlayer(const std::string& folder);
