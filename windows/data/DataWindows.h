#pragma once
// Opening data-file windows: a new, empty one or one that shows a file.
#include <QString>

class CDataFrame;
class CDocTemplate;
class Document;

// Opens a data-file window through the template (an empty path: a new,
// empty document); null when the file could not be opened.
Document* OpenDataDocument(CDocTemplate* tpl, const QString& path);
// The current data-file window, opened (empty) when there is none; null
// when no window could be opened.
CDataFrame* CurrentOrNewDataFrame();
