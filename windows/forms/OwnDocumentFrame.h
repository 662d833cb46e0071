#pragma once
// What the result and the regression windows do alike with the rich-text
// document they own: closing asks to save it and then closes it, and while
// a run fills the window Save and Save As are held back (taken, and shown
// disabled); every other command goes to the document.
#include "app/commands/Cmd.h"
#include "app/commands/CommandTarget.h"
#include "editor/richtext/CWordPadDoc.h"

// False when the window must stay open: the user cancelled or the save
// failed.
inline bool CloseOwnDocument(CWordPadDoc* doc) {
  if (doc && !doc->SaveModified()) return false;
  if (doc) doc->OnCloseDocument();
  return true;
}

inline bool IsSaveCommand(int id) { return id == CmdId(Cmd::FileSave) || id == CmdId(Cmd::FileSaveAs); }

inline bool HandleOwnDocumentCommand(CWordPadDoc* doc, int id, bool filling) {
  if (filling && IsSaveCommand(id)) return true;
  return doc && doc->handleCommand(id);
}

inline bool UpdateOwnDocumentCommand(CWordPadDoc* doc, int id, CommandState& state, bool filling) {
  if (filling && IsSaveCommand(id)) {
    state.enabled = false;
    return true;
  }
  return doc && doc->updateCommand(id, state);
}
