#pragma once
// Opening data-file windows: a new, empty one or one that shows a file.
#include <QString>

class CDataFrame;
class CDocTemplate;
class Document;

// Opens a data-file window through the template (an empty path: a new,
// empty document); null when the file could not be opened. With
// keepUnloadedBook a workbook shows even when its blocks are no data.
Document* OpenDataDocument(CDocTemplate* tpl, const QString& path, bool keepUnloadedBook = false);
// The current data-file window, opened (empty) when there is none; null
// when no window could be opened.
CDataFrame* CurrentOrNewDataFrame();
// A chart file opened in a new data-file window whose chart shows it; null
// (after a message) when the file is not a readable chart file.
Document* OpenChartDocument(CDocTemplate* tpl, const QString& path);
