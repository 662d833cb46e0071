#pragma once
// Opening the place a find record names: the file at the hit's positions
// (the open window, else the file opened), an HTML file with the search's
// terms marked. The find panes call it on a double-click; an output edit
// of its own may call it for its find panes too.
class QPlainTextEdit;

// True when the line named a place and it was opened.
bool OpenFindRecord(QPlainTextEdit* pane, int line);
