#pragma once
// Opening result windows: a new, untitled one, or one that shows a result
// file.
#include <QString>

class CDocTemplate;
class Document;

// The document of the window opened (shown in the main window, or on its
// own without one); null when the file could not be read (after its
// message).
Document* OpenResultDocument(CDocTemplate* tpl, const QString& path);
