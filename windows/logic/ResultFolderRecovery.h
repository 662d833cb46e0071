#pragma once
// A result file is an index ("res.cbr") and a companion folder ("res"). A
// save writes the new folder as ".res.saving", moves the old one aside as
// ".res.old", puts the new one in its place and then replaces the index. A
// save that was killed part way leaves these folders (and the temporaries
// of its file writers) behind; this puts the result file back together
// before it is opened or saved again.
#include <string>

struct ResultFolderRecovery {
  enum Outcome {
    kNothing,    // no interrupted save found
    kCleaned,    // leftovers of a save that had finished or had not begun its swap, removed
    kUndone,     // the swap had not finished: the folder before that save is back
    kCompleted,  // the swap and the index had finished: the folder of that save stays
  };
  Outcome outcome = kNothing;
  std::string folder;  // the companion folder
  std::string error;   // a leftover that could not be removed or moved back; empty when none
};

// Finds an interrupted save of the result file whose index is indexPath
// and completes or undoes it: the folder that the index on disk describes
// wins (the index is replaced last, so it is the new folder once the index
// is newer than it, else the old one). Removes the staging folder and the
// writers' temporaries nobody holds.
ResultFolderRecovery RecoverResultFolder(const std::string& indexPath);
