#pragma once
// The application's file prompt: one file dialog for a file type's filter
// list, and the type the chosen file then has.
#include <QString>
#include <QStringList>

class QWidget;

struct FilePromptRequest {
  bool open = true;
  QString title;
  QString fileName;       // proposed name (save) or start path
  QStringList filters;    // "Excel Format (*.xls)" ...
  int filterIndex = 0;    // entry shown first, from 0
  QString defaultSuffix;  // "xls": appended to a saved name without one
};

struct FilePromptResult {
  bool accepted = false;
  QString path;
  int filterIndex = -1;   // the entry chosen, from 0
};

// A filter entry as the dialog lists it: the text, and the pattern in
// parentheses unless the text already ends with it.
QString FilePromptFilter(const QString& text, const QString& pattern);

// The type of the chosen file: the three result types (7, 8, 9) take the
// chosen entry of their own list; every other type the chosen path's kind.
int TypeAfterPrompt(int type, int chosenFilterIndex, const QString& path);

FilePromptResult RunFilePrompt(const FilePromptRequest& request, QWidget* parent = nullptr);
