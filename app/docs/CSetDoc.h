#pragma once
// The project document: the one object that names the current project,
// its file lists and the symbol house of the project's data. It lives from
// start-up to exit; closing a project empties it.
#include <QStringList>
#include <memory>

#include "app/docs/Document.h"

class CSymbolHouse;

class CSetDoc : public Document {
  Q_OBJECT
 public:
  CSetDoc();
  ~CSetDoc() override;

  // True while a project is open (it has a path or holds data).
  bool IsProjectOpen() const;
  CSymbolHouse& GetDataHouse() { return *m_pDataHouse; }
  // Empties the project: no path, no data, no files.
  void ResetProject();
  // Adds path to (or removes it from) file list 1 data, 2 program, 3 result
  // or 4 watched files; a path is listed once (compared without regard to
  // case).
  void UpdateFileList(const QString& path, int list, bool add);
  const QStringList& FileList(int list) const;

  QStringList m_arrOpenWindows;   // path, selection start, selection end per window

 private:
  std::unique_ptr<CSymbolHouse> m_pDataHouse;
  QStringList m_fileLists[5];
};
