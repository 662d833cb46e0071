#pragma once
// The project as the windows see it: its folder and title, its file lists
// (1 data, 2 programs with drawings and web pages, 3 results, 4 watched
// files outside the project), the marks and histories its workspace keeps,
// and the signals of its changes. The workbench's project document
// implements it; windows reach it through IWorkbench::Project().
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "app/shell/Document.h"

class ProjectDocument : public Document {
  Q_OBJECT
 public:
  using Document::Document;

  QString GetProjectTitle() const { return GetTitle(); }
  // The project's folder with its trailing separator; empty without a path.
  virtual QString ProjectFolder() const = 0;
  // Adds path to (or removes it from) a list; a path is listed once
  // (compared as exact text). Adding a new path marks the document modified.
  virtual void UpdateFileList(const QString& path, int list, bool add) = 0;
  virtual const QStringList& FileList(int list) const = 0;
  // Records the file's times; files that cannot be written get no record.
  virtual void RememberFileTime(const QString& path, int list) = 0;
  // Loads the file again: data files into the project's data (a failing
  // reload keeps the variables it had), others in their windows.
  virtual void ReloadChangedFile(int list, const QString& path) = 0;
  // The project tree's tip: 1 data, 2 programs, 3 results, else the whole
  // project.
  virtual QString GetSummaryText(int which) const = 0;
  // The cross-reference parses the program file again when next asked.
  virtual void ForgetParsedFile(const QString& name) = 0;

  // --- what the workspace keeps
  QStringList m_arrRecentNames;   // the variable browser's recent names
  QStringList m_arrEquations;     // the regression window's equation history
  QStringList m_arrOpenWindows;   // path, selection start, selection end per window
  QMap<QString, QVector<quint16>> m_mapBookmarks;    // program file -> marked lines
  QMap<QString, QVector<quint16>> m_mapResultMarks;  // result file -> marks
  QMap<QString, QVector<quint16>> m_mapStopLines;    // program file -> stop lines

 signals:
  void fileListChanged(int list, const QString& path, bool added);
  void projectChanged();
  // The project's data is about to go: whoever holds its variables lets go.
  void projectReleasing();
};
