#pragma once
// A list pane whose items find in files searches (the variable list): the
// pane writes one "  (Data List, No=%d) Variable Name =%s %s%s\r\n" line per
// matching item into the output edit and returns how many matched. The
// find dialog reaches the variable list (pane kind 2) through this
// interface, so it needs no header of the panes.
class QPlainTextEdit;
class QString;

class SearchableList {
 public:
  virtual ~SearchableList() = default;
  // namesOnly: match the names alone, else every text of an item.
  virtual int FindAllItems(const QString& text, bool wholeWord, bool toPane2, bool namesOnly,
                           QPlainTextEdit* output) = 0;
};
