#pragma once
// The project document: the one object that names the current project,
// its file lists, the times at which each listed file was last seen, the
// marks program windows keep per file, the cross-reference of program
// definitions and the symbol house of the project's data. It lives from
// start-up to exit; closing a project empties it, opening one fills it.
//
// A project is stored as a text listing of its files (paths relative to
// the project's folder) with a workspace file beside it (x.cbp -> x.opt)
// that keeps windows, marks, recent names, equations and report formats.
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shell/ProjectDocument.h"

class CCrossReference;
class CSymbolHouse;
struct ProjectListing;

// When a listed file was last seen, in whole seconds.
struct FileTimeRecord {
  qint64 lastWrite = 0;
  qint64 creation = 0;
  qint64 lastAccess = 0;
};

class CSetDoc : public ProjectDocument {
  Q_OBJECT
 public:
  CSetDoc();
  ~CSetDoc() override;

  // True while a project is open (it has a path).
  bool IsProjectOpen() const;
  CSymbolHouse& GetDataHouse() { return *m_pSymbolHouse; }

  // --- the empty project and its release
  // Makes the document an empty, untitled project with a new data house.
  void InitProjectState();
  // Writes the workspace file and frees everything the project holds.
  void ReleaseProjectData();
  // Both, as closing a project does.
  void ResetProject();
  QString ProjectFolder() const override;

  // --- file lists: 1 data, 2 programs (with drawings and web pages),
  // 3 results, 4 watched files outside the project
  // Adds path to (or removes it from) a list; a path is listed once
  // (compared as exact text). Adding a new path marks the document modified.
  void UpdateFileList(const QString& path, int list, bool add) override;
  const QStringList& FileList(int list) const override;

  // --- change detection
  // Records the file's times; files that cannot be written get no record.
  void RememberFileTime(const QString& path, int list) override;
  // True (and the record renewed) when the last write time differs from the
  // recorded one in either direction.
  bool HasFileChanged(int list, const QString& path);
  // Asks whether to reload a changed file.
  void CheckFileChanged(int list, const QString& path);
  // The check for lists 1 to 4, as the user comes back from another program.
  void CheckAllFiles();
  // Loads the file again: data files into the project's data (a failing
  // reload keeps the variables it had), others in their windows.
  void ReloadChangedFile(int list, const QString& path) override;
  const FileTimeRecord* FindFileTime(int list, const QString& path) const;

  // --- the project file
  // Opens a project (listing, archive form, or Numbrook's
  // folder information): every listed data file loads, or none does and the
  // project stays empty. False when nothing was opened.
  bool OnOpenDocument(const QString& path);
  // Saves the listing under path (empty: the user chooses a name); true on
  // success. A failed save leaves the earlier file as it was.
  bool DoSave(const QString& path, bool replace = true) override;
  bool WriteProjectListing(const QString& path);
  void WriteWorkspace();
  void ReadWorkspace();
  // Tells in the output bar that the workspace could not be read whole.
  void SayWorkspaceReset(const QString& path, const QString& reason);

  // --- summary text of the project tree's tips: 1 data, 2 programs,
  // 3 results, else the whole project
  QString GetSummaryText(int which) const override;
  void ClearWindowList() { m_arrOpenWindows.clear(); }
  // A new program window with a converted text and a title, not modified;
  // null when no window opens. (The names the import renamed are replaced
  // in the text already.)
  Document* AddConvertedProgram(int slot, const QString& text, const QString& title);

  // --- cross-reference of program definitions
  std::vector<std::string> CollectDefinitionLines(const QString& name);
  QString GetDefinitionText(const QString& name);
  bool GoToDefinition(const QString& name);
  bool JumpToDefinition(const QString& name, int n);
  void ForgetParsedFile(const QString& name) override;
  void ForgetParsedFiles();
  // The names (upper-cased) that the project's programs and the open
  // program windows define, with the parses brought up to date.
  std::set<std::string> DefinedNames();
  CCrossReference& crossReference() { return *m_pCrossReference; }

  // The project file when its listing was read damaged: it is not written
  // over without the user's yes.
  QString m_strDamagedListing;

  // Reopens a remembered window; the selection applies to program views.
  std::function<void(const QString& path, int start, int end)> windowReopener;

 private:
  // Whether path reads as a project (its kind, its bytes, a Numbrook
  // folder's data set); tells the user why not.
  bool CanOpenAsProject(const QString& path);
  bool ReadProject(const QString& path);
  bool ImportNumbrookProject(const QString& folder);
  bool LoadListing(const QString& path, const ProjectListing& stored);
  bool ConfirmOutsideFiles(const QStringList& outside);
  QString AbsolutePath(const std::string& stored) const;
  std::string RelativePath(const QString& path) const;
  bool m_bChecking = false;

  std::unique_ptr<CSymbolHouse> m_pSymbolHouse;
  std::unique_ptr<CCrossReference> m_pCrossReference;
  QStringList m_fileLists[5];
  QHash<QString, FileTimeRecord> m_fileTimes[5];
};
