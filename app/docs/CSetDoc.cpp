/*
 * Holds the current project in memory and moves it to and from the project listing and the
 * workspace file. Opening runs from OnOpenDocument through a trial read, the closing of the old
 * project and ReadProject to ReadWorkspace, which restores marks and windows just for paths that
 * LoadListing put in the file lists. DoSave writes the listing; the workspace is written when the
 * project is released. Lists, file times and marks are matched by the exact path text. After
 * ReleaseProjectData the document has no symbol house, so InitProjectState must run before the
 * data is used again.
 */
#include "app/docs/CSetDoc.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "app/application/CCorbellineApp.h"
#include "util/DocumentKind.h"
#include "util/PathNames.h"
#include "matrix/ReportFormat.h"
#include "app/frame/CMainFrame.h"
#include "services/CrossReference.h"
#include "services/NumbrookImport.h"
#include "app/commands/CommandRouter.h"
#include "matrix/RaiseError.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include "services/ProjectFiles.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "app/shell/Workbench.h"
#include "datafile/AtomicFileWriter.h"
#include "datafile/InsertVariables.h"
#include "host/ProcessState.h"
#include "host/RegularFile.h"
#include "matrix/SymbolHouse.h"

namespace {

// Titles of the attribute columns of the project's variables.
constexpr int kAttributeTitles[] = {61509, 61600, 5275, 61514};
constexpr int kUntitledProject = 62035;
constexpr int kNotFound = 64004;
constexpr int kReadError = 61531;
constexpr int kOutsideFiles = 64020;
constexpr int kProjectNotOpened = 64021;
constexpr int kNotWritten = 64022;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// Commit is reached only when the file opened and took all the text, so a failed step returns
// false without committing anything to path.
bool WriteWholeFile(const QString& path, const std::string& bytes) {
  AtomicFileWriter writer(path.toStdString());
  if (!writer.Open() || !writer.WriteText(bytes)) return false;
  return writer.Commit();
}

QVector<quint16> ToMarks(const std::vector<std::uint16_t>& marks) {
  return QVector<quint16>(marks.begin(), marks.end());
}

std::vector<std::uint16_t> FromMarks(const QVector<quint16>& marks) {
  return std::vector<std::uint16_t>(marks.begin(), marks.end());
}

std::vector<std::string> ToStd(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& s : list) out.push_back(s.toStdString());
  return out;
}

// Reads a project file of either form (listing or archive) into listing;
// tells the user when it is missing or cannot be read.
bool ReadListingOf(const QString& path, ProjectListing& listing, QWidget* frame) {
  // view points into bytes, so bytes has to outlive the parsing below. The form is decided from
  // the content, not from the file's extension. A listing with a missing section still counts as
  // read here; ReadProject deals with that case.
  std::string bytes;
  FileRefusal refusal;
  if (!ReadDocumentFile(path.toStdString(), DocumentFile::kProjectListing, bytes, refusal)) {
    if (refusal.reason == FileRefusal::kMissing)
      ShowMessageBox(cformat(Str(kNotFound), qUtf8Printable(path)), kIconExclamation, frame);
    else
      ShowMessageBox(Str(kReadError) + path + "\n" + FromStd(FileRefusalReason(refusal)), kIconExclamation, frame);
    return false;
  }
  const std::string_view view(bytes);
  if (ProjectFileFormOf(view) == ProjectFileForm::kListing) {
    listing = ::ReadProjectListing(view);
  } else if (!ReadProjectArchive(view, listing)) {
    ShowMessageBox(Str(kReadError) + path, kIconExclamation, frame);
    return false;
  }
  return true;
}

}  // namespace

// The cross-reference is created in the initializer list because InitProjectState already calls
// ForgetParsedFiles on it.
CSetDoc::CSetDoc() : m_pCrossReference(std::make_unique<CCrossReference>()) { InitProjectState(); }

CSetDoc::~CSetDoc() { ReleaseProjectData(); }

bool CSetDoc::IsProjectOpen() const { return !GetPathName().isEmpty(); }

QString CSetDoc::ProjectFolder() const { return FromStd(GetPathFolder(GetPathName().toStdString())); }

// Expects that ReleaseProjectData has run, or that the document is new: bookmarks, stop lines,
// equations and recent names are not cleared here. The signal comes last, so listeners find the
// new house, the empty lists and the default formats in place.
void CSetDoc::InitProjectState() {
  if (CCorbellineApp* app = theAppPtr()) app->m_nOpenFileKind = -1;
  m_pSymbolHouse = std::make_unique<CSymbolHouse>();
  for (int id : kAttributeTitles) m_pSymbolHouse->m_aAttributeTitles.push_back(Str(id).toStdString());
  SetPathName(QString());
  SetTitle(Str(kUntitledProject));
  SetModifiedFlag(false);
  m_pCrossReference->ForgetParsedFiles();
  // The lists are emptied here and not in ReleaseProjectData, so they are still filled while the
  // workspace is written and while listeners handle projectReleasing.
  for (QStringList& list : m_fileLists) list.clear();
  m_strDamagedListing.clear();
  SetDefaultReportFormats();
  emit projectChanged();
}

// The workspace goes out first because it is built from the marks, windows, equations and report
// formats cleared below. Listeners of projectReleasing run while the symbol house still exists and
// can let go of its variables. On return m_pSymbolHouse is null, and GetDataHouse must not be
// called until InitProjectState has made a new one.
void CSetDoc::ReleaseProjectData() {
  WriteWorkspace();
  emit projectReleasing();
  // The cross-reference's parses read the house's variables: they go first.
  m_pCrossReference->ForgetParsedFiles();
  m_pSymbolHouse.reset();
  for (auto& times : m_fileTimes) times.clear();
  m_mapBookmarks.clear();
  m_mapResultMarks.clear();
  m_mapStopLines.clear();
  m_arrOpenWindows.clear();
  m_arrRecentNames.clear();
  m_arrEquations.clear();
  Process().reportFormats.clear();
}

void CSetDoc::ResetProject() {
  ReleaseProjectData();
  InitProjectState();
}

// ---------------------------------------------------------------- file lists

void CSetDoc::UpdateFileList(const QString& path, int list, bool add) {
  // Lists are numbered 1 to 4 and index 0 of the arrays stays unused. An empty path is ignored, so
  // callers may pass on the result of AbsolutePath unchecked.
  if (list < 1 || list > 4 || path.isEmpty()) return;
  QStringList& files = m_fileLists[list];
  const bool listed = files.contains(path);
  // Adding a path that is listed already does not mark the project modified, but it still renews
  // the file's time, moves on to the recent list and emits the signal. Reopening a file therefore
  // refreshes its record without a second entry.
  if (add) {
    if (!listed) {
      files << path;
      SetModifiedFlag(true);
    }
    if (list <= 3)
      if (CCorbellineApp* app = theAppPtr()) app->AddToRecentFileList(list, path);
    RememberFileTime(path, list);
    // The programs' parses read the data names: they are made anew.
    if (list == 1) m_pCrossReference->ForgetParsedFiles();
    emit fileListChanged(list, path, true);
    return;
  }
  if (!listed) return;
  files.removeAll(path);
  m_fileTimes[list].remove(path);
  // A program still shown in a window stays watched.
  if (list == 2 && !m_fileLists[4].contains(path)) {
    // The file moves to list 4 with a fresh time record, because its record under list 2 was just
    // removed and CheckAllFiles looks up each path under the list it is in.
    CCorbellineApp* app = theAppPtr();
    if (app && app->GetMainFrame() && app->GetMainFrame()->FindChildFrame(path, true)) {
      RememberFileTime(path, 4);
      m_fileLists[4] << path;
    }
  }
  emit fileListChanged(list, path, false);
}

// An index outside 1 to 4 gives a reference to a shared empty list, so the caller can loop over
// the result without a check.
const QStringList& CSetDoc::FileList(int list) const {
  static const QStringList none;
  return list >= 1 && list <= 4 ? m_fileLists[list] : none;
}

// ---------------------------------------------------------------- change detection

void CSetDoc::RememberFileTime(const QString& path, int list) {
  if (list < 1 || list > 4) return;
  // The old record goes before the tests below. A file that has since become read-only or vanished
  // thus ends with no record, and HasFileChanged answers false for it.
  m_fileTimes[list].remove(path);
  QFileInfo info(path);
  // Files that cannot be written (missing, read-only) are not watched.
  if (!info.exists() || !info.isWritable()) return;
  FileTimeRecord record;
  record.lastWrite = info.lastModified().toSecsSinceEpoch();
  // Not every file system reports a creation time; the last write time stands in when it is
  // missing.
  record.creation = info.birthTime().isValid() ? info.birthTime().toSecsSinceEpoch() : record.lastWrite;
  record.lastAccess = info.lastRead().toSecsSinceEpoch();
  m_fileTimes[list].insert(path, record);
}

// The pointer leads into the hash and holds only until that list's records change, so use it at
// once and do not keep it.
const FileTimeRecord* CSetDoc::FindFileTime(int list, const QString& path) const {
  if (list < 1 || list > 4) return nullptr;
  auto found = m_fileTimes[list].constFind(path);
  return found == m_fileTimes[list].constEnd() ? nullptr : &found.value();
}

// A change is reported once, because the record is renewed before returning. With 1700 recorded
// and 1650 found the answer is true; the next call compares 1650 with 1650 and answers false. The
// record pointer must not be used after RememberFileTime, which removes the entry it points to.
bool CSetDoc::HasFileChanged(int list, const QString& path) {
  const FileTimeRecord* record = FindFileTime(list, path);
  if (!record) return false;
  QFileInfo info(path);
  if (!info.exists() || !info.isWritable()) return false;
  if (info.lastModified().toSecsSinceEpoch() == record->lastWrite) return false;
  RememberFileTime(path, list);
  return true;
}

void CSetDoc::CheckFileChanged(int list, const QString& path) {
  if (!HasFileChanged(list, path)) return;
  const QString question = path + " might have been modified.\n\nDo you want to reload it?";
  CCorbellineApp* app = theAppPtr();
  if (ShowMessageBox(question, kBoxYesNo | kIconQuestion, app ? app->GetMainFrame() : nullptr) == kAnswerYes)
    ReloadChangedFile(list, path);
  else
    RememberFileTime(path, list);
}

void CSetDoc::CheckAllFiles() {
  // A question box takes the activation away and gives it back: the check
  // it starts again finds the records renewed already.
  if (m_bChecking) return;
  m_bChecking = true;
  for (int list = 1; list <= 4; ++list) {
    // The loop runs over a copy, so it does not depend on m_fileLists staying the same while a
    // question is open or a file is reloaded.
    const QStringList files = m_fileLists[list];
    for (const QString& path : files) CheckFileChanged(list, path);
  }
  m_bChecking = false;
}

void CSetDoc::ReloadChangedFile(int list, const QString& path) {
  CCorbellineApp* app = theAppPtr();
  if (!app) return;
  // Reloading is not an edit of the project. The flag is saved here and put back on the way out,
  // whatever the loading and reopening did to it.
  const bool modified = IsModified();
  if (list == 1) {
    // The file must read whole before its old variables go, so that a
    // failing reload keeps what the project had.
    {
      // The trial house takes the variables of the test load and is destroyed at the end of this
      // block, before the project's own house is touched.
      CSymbolHouse trial;
      SameNameFlags flags;
      flags.replaceAll = 1;
      if (!app->LoadDataFile(path, flags, &trial)) {
        SetModifiedFlag(modified);
        return;
      }
    }
    const std::string file = path.toStdString();
    // The names are collected first because removing a variable while walking the map could
    // invalidate the iterator. Each name is then looked up again, so an entry that has gone in the
    // meantime is skipped.
    std::vector<std::string> names;
    for (const auto& [key, variable] : m_pSymbolHouse->m_mapVariables)
      if (variable && variable->m_Source.m_strFileName == file) names.push_back(key);
    for (const std::string& key : names) {
      auto found = m_pSymbolHouse->m_mapVariables.find(key);
      if (found != m_pSymbolHouse->m_mapVariables.end() && found->second)
        app->RemoveProjectVariable(found->second);
    }
    // The second load uses fresh flags, not those of the trial. The programs' parses are dropped
    // afterwards because they read the variables that were just replaced.
    SameNameFlags flags;
    app->LoadDataFile(path, flags, nullptr);
    m_pCrossReference->ForgetParsedFiles();
  } else {
    // Programs, results and watched files open afresh in their windows.
    CMainFrame* frame = app->GetMainFrame();
    // An open window is closed before the template opens the path again, so that the file is read
    // anew.
    if (frame)
      if (QMdiSubWindow* child = frame->FindChildFrame(path, false)) child->close();
    const int kind = GetDocumentKind(path.toStdString());
    // The tests run in order: list 3 decides first, then the web kinds, then the extension. For
    // example, "plan.CBV" in list 2 gets the drawing slot if its kind is not a web one, since the
    // comparison ignores case; what is left goes to the program slot.
    const int slot = list == 3 ? kSlotResult
                     : (kind == kDocWebPage || kind == kDocWebAddress) ? kSlotWebPage
                     : path.endsWith(".cbv", Qt::CaseInsensitive)        ? kSlotDrawing
                                                                           : kSlotProgram;
    CDocTemplate* tpl = app->docManager().GetTemplate(slot);
    if (tpl && tpl->IsAvailable()) tpl->OpenDocumentFile(path);
    ForgetParsedFile(path);
  }
  SetModifiedFlag(modified);
}

// ---------------------------------------------------------------- paths

QString CSetDoc::AbsolutePath(const std::string& stored) const {
  // The base is the path of the project file itself, not its folder. SetPathName must therefore
  // have run before stored names are resolved, as ReadProject does before LoadListing.
  return FromStd(MakeAbsolutePath(GetPathName().toStdString(), stored));
}

std::string CSetDoc::RelativePath(const QString& path) const {
  return MakeRelativePath(GetPathName().toStdString(), path.toStdString());
}

// ---------------------------------------------------------------- opening

bool CSetDoc::OnOpenDocument(const QString& chosen) {
  // The steps must keep this order. The new file is tested while the old project is still open,
  // the old one is closed, and only then is the new one read into the emptied document.
  CCorbellineApp* app = theAppPtr();
  const QString path = chosen.trimmed();
  if (path.isEmpty() || !app) return false;
  // A file that cannot open as a project leaves the project and its
  // windows as they were; so does a current project that cannot close.
  if (!CanOpenAsProject(path)) return false;
  if (!app->CloseProject()) return false;
  if (!ReadProject(path)) {
    // Half a project is never left open, and the workspace of the project
    // that failed is not overwritten.
    SetPathName(QString());
    app->CloseProject();
    return false;
  }
  app->AddToRecentFileList(0, path);
  ReadWorkspace();
  // Defaults are needed when the workspace is absent, holds no formats or holds only blank ones,
  // because the release of the previous project emptied the table.
  if (Process().reportFormats.empty()) SetDefaultReportFormats();
  SetModifiedFlag(false);
  emit projectChanged();
  return true;
}

bool CSetDoc::CanOpenAsProject(const QString& path) {
  CMainFrame* frame = theAppPtr()->GetMainFrame();
  const int kind = GetDocumentKind(path.toStdString());
  if (kind == kDocProgram) {
    // Numbrook folder information: its folder must hold the data set.
    const QString folder = FromStd(GetPathFolder(path.toStdString()));
    if (NumbrookImportAvailable() && QFileInfo(folder + "Wrkdat").isFile()) return true;
    ShowMessageBox(cformat(Str(kProjectNotOpened), qUtf8Printable(path), qUtf8Printable(folder + "Wrkdat")),
                   kIconExclamation, frame);
    return false;
  }
  if (kind != kDocProject) {
    ShowMessageBox("File format not supported!", kIconExclamation, frame);
    return false;
  }
  // This listing is read only as a test and then dropped. ReadProject reads the file again once
  // the old project is closed.
  ProjectListing listing;
  return ReadListingOf(path, listing, frame);
}

bool CSetDoc::ReadProject(const QString& path) {
  CMainFrame* frame = theAppPtr()->GetMainFrame();
  const int kind = GetDocumentKind(path.toStdString());
  if (kind == kDocProgram) {
    // Numbrook folder information: its converters fill the project.
    SetPathName(path);
    SetTitle(QString());
    return ImportNumbrookProject(FromStd(GetPathFolder(path.toStdString())));
  }
  if (kind != kDocProject) {
    ShowMessageBox("File format not supported!", kIconExclamation, frame);
    return false;
  }
  // The path is set between reading and loading because LoadListing resolves the stored names
  // against it. A missing section does not fail the opening: the path is kept in
  // m_strDamagedListing, and DoSave asks before it writes to that same path.
  ProjectListing listing;
  if (!ReadListingOf(path, listing, frame)) return false;
  SetPathName(path);
  SetTitle(QString());
  if (!LoadListing(path, listing)) return false;
  if (!listing.missingSection.empty()) {
    m_strDamagedListing = path;
    ShowMessageBox(QString::fromUtf8("工程文件 %1 不完整或已损坏：没有找到 %2 部分。\n读出的文件已经打开；"
                                     "保存工程之前会先询问是否替换原来的文件。")
                       .arg(QDir::toNativeSeparators(path), FromStd(listing.missingSection)),
                   kIconExclamation, frame);
  }
  return true;
}

bool CSetDoc::ConfirmOutsideFiles(const QStringList& outside) {
  // With no outside files nothing is asked and the answer is yes. Otherwise the paths appear one
  // to a line in a single question for the whole project.
  if (outside.isEmpty()) return true;
  QString list;
  for (const QString& path : outside) list += "\n  " + path;
  CCorbellineApp* app = theAppPtr();
  return ShowMessageBox(cformat(Str(kOutsideFiles), qUtf8Printable(list + "\n")), kBoxYesNo | kIconQuestion,
                        app ? app->GetMainFrame() : nullptr) == kAnswerYes;
}

bool CSetDoc::LoadListing(const QString& path, const ProjectListing& stored) {
  CCorbellineApp* app = theAppPtr();
  QStringList dataFiles, outside;
  for (const std::string& file : stored.dataFiles) {
    // A name that cannot be made absolute is kept as stored, so that a failing load can still name
    // it to the user. The outside test looks at the stored text, while the question shows the
    // resolved path.
    const QString full = AbsolutePath(file);
    dataFiles << (full.isEmpty() ? FromStd(file) : full);
    if (IsOutsideProjectFolder(file)) outside << dataFiles.back();
  }
  if (!ConfirmOutsideFiles(outside)) return false;

  // Every data file loads, or the project stays empty.
  SameNameFlags flags;
  for (const QString& file : dataFiles) {
    if (flags.cancelled || !app->LoadDataFile(file, flags, nullptr)) {
      if (!flags.cancelled)
        ShowMessageBox(cformat(Str(kProjectNotOpened), qUtf8Printable(path), qUtf8Printable(file)),
                       kIconExclamation, app->GetMainFrame());
      return false;
    }
  }
  // Data files enter the list only after every one has loaded, so a failure above leaves none of
  // them listed by this code.
  for (const QString& file : dataFiles) UpdateFileList(file, 1, true);
  // When the setting is off, UpdateFileList takes its removal branch, which returns at once for a
  // path that is not listed. Programs and results then stay out of the project's lists.
  const bool add = app->m_bAddFilesToProject;
  for (const std::string& file : stored.programFiles) UpdateFileList(AbsolutePath(file), 2, add);
  for (const std::string& file : stored.resultFiles) UpdateFileList(AbsolutePath(file), 3, add);
  if (CMainFrame* frame = app->GetMainFrame())
    if (frame->m_wndLeftBar && !frame->m_wndLeftBar->isVisible()) frame->SendCommand(10018);
  // Filling the lists marked the project modified, so the flag is cleared after the last
  // UpdateFileList call.
  SetModifiedFlag(false);
  return true;
}

bool CSetDoc::ImportNumbrookProject(const QString& folder) {
  CCorbellineApp* app = theAppPtr();
  if (!NumbrookImportAvailable()) {
    // The converters are registered by the data-file layer; without them
    // the folder cannot be read.
    ShowMessageBox(Str(kReadError) + folder, kIconExclamation, app->GetMainFrame());
    return false;
  }
  SameNameFlags flags;
  std::vector<ConvertedProgram> programs;
  bool imported = false;
  {
    WaitCursor wait;
    // A CalcError thrown by a converter is turned into a failed import here, so it does not leave
    // this method. The wait cursor's block ends before a message box can appear.
    try {
      imported = ImportNumbrookFolder(folder.toStdString(), *m_pSymbolHouse, flags, programs);
    } catch (const CalcError&) {
      imported = false;  // reported by the reader
    }
  }
  if (!imported) {
    if (!flags.cancelled)
      ShowMessageBox(cformat(Str(kProjectNotOpened), qUtf8Printable(GetPathName()), qUtf8Printable(folder + "Wrkdat")),
                     kIconExclamation, app->GetMainFrame());
    return false;
  }
  // Each converted program gets a new window holding its text. Nothing is entered in the file
  // lists here, because these programs have no file path yet.
  for (const ConvertedProgram& converted : programs)
    AddConvertedProgram(kSlotProgram, FromStd(converted.text), FromStd(converted.title));
  SetModifiedFlag(false);
  return true;
}

Document* CSetDoc::AddConvertedProgram(int slot, const QString& text, const QString& title) {
  CCorbellineApp* app = theAppPtr();
  CDocTemplate* tpl = app ? app->docManager().GetTemplate(slot) : nullptr;
  if (!tpl || !tpl->IsAvailable()) return nullptr;
  // An empty path asks the template for a new document. Its text is set through whichever window
  // shows it, so the windows are searched for one that is both a document view on doc and a
  // program text view.
  Document* doc = tpl->OpenDocumentFile(QString());
  if (!doc) return nullptr;
  if (app->GetMainFrame())
    for (QMdiSubWindow* child : app->GetMainFrame()->mdiArea()->subWindowList()) {
      auto* view = dynamic_cast<DocumentView*>(child->widget());
      auto* edit = dynamic_cast<ProgramTextView*>(child->widget());
      if (view && edit && view->viewDocument() == doc) edit->setProgramText(text);
    }
  if (!title.isEmpty()) doc->SetTitle(title);
  // Cleared last, so that setting the text or the title does not leave the new document marked as
  // modified.
  doc->SetModifiedFlag(false);
  return doc;
}

// ---------------------------------------------------------------- saving

bool CSetDoc::DoSave(const QString& given, bool replace) {
  QString target = given;
  // Without a given name the user is prompted, starting from the project's path or, for an
  // untitled project, its title. An empty answer means no save, and false is returned with nothing
  // changed.
  if (target.isEmpty()) {
    CCorbellineApp* app = theAppPtr();
    target = app ? app->PromptForProjectSaveName(GetPathName().isEmpty() ? GetTitle() : GetPathName())
                 : QString();
    if (target.isEmpty()) return false;
  }
  if (!m_strDamagedListing.isEmpty() && target == m_strDamagedListing) {
    CCorbellineApp* app = theAppPtr();
    if (ShowMessageBox(QString::fromUtf8("工程文件 %1 打开时不完整。保存会用现在的文件列表替换它，"
                                         "原来文件中没有读出的部分将会丢失。\n要保存吗？")
                           .arg(QDir::toNativeSeparators(target)),
                       kBoxYesNo | kIconQuestion, app ? app->GetMainFrame() : nullptr) != kAnswerYes)
      return false;
  }
  {
    WaitCursor wait;
    // The listing is written before any state changes, so after a failure the path, the title and
    // the modified flag are as before.
    if (!WriteProjectListing(target)) return false;
  }
  if (target == m_strDamagedListing) m_strDamagedListing.clear();
  SetModifiedFlag(false);
  if (CCorbellineApp* app = theAppPtr()) app->AddToRecentFileList(0, target);
  // Under a new name the document adopts the new path, and later relative paths are worked out
  // from there. The damage mark was lifted above only if the damaged file itself was the one
  // written.
  if (target != GetPathName()) {
    SetPathName(target);
    SetTitle(QString());
  }
  emit projectChanged();
  return true;
}

bool CSetDoc::WriteProjectListing(const QString& path) {
  // Paths are made relative to the file being written, not to GetPathName, because saving under a
  // new name may move the project to another folder. Watched files in list 4 are not stored.
  const std::string base = path.toStdString();
  ProjectListing listing;
  auto fill = [&base](const QStringList& from, std::vector<std::string>& to) {
    for (const QString& file : from) to.push_back(MakeRelativePath(base, file.toStdString()));
  };
  fill(m_fileLists[1], listing.dataFiles);
  fill(m_fileLists[2], listing.programFiles);
  fill(m_fileLists[3], listing.resultFiles);
  // The leading :: is needed: inside the class the plain name would find this member and not the
  // free function that formats the listing.
  if (WriteWholeFile(path, ::WriteProjectListing(listing))) return true;
  CCorbellineApp* app = theAppPtr();
  ShowMessageBox(cformat(Str(kNotWritten), qUtf8Printable(path)), kIconExclamation,
                 app ? app->GetMainFrame() : nullptr);
  return false;
}

// ---------------------------------------------------------------- workspace

void CSetDoc::WriteWorkspace() {
  if (GetPathName().isEmpty()) return;
  // m_arrOpenWindows holds three strings per window: path, selection start and selection end. With
  // six strings the loop below runs for i = 1 and then 0, reading entries 3 to 5 before 0 to 2.
  // Files without marks get empty ones, as value() returns a default and adds nothing to the map.
  Workspace w;
  for (const QString& file : m_fileLists[2])
    w.programs.push_back({RelativePath(file), FromMarks(m_mapBookmarks.value(file)),
                          FromMarks(m_mapStopLines.value(file))});
  for (const QString& file : m_fileLists[3])
    w.results.push_back({RelativePath(file), FromMarks(m_mapResultMarks.value(file))});
  // Windows and recent names are written from the last to the first.
  for (int i = static_cast<int>(m_arrOpenWindows.size()) / 3 - 1; i >= 0; --i)
    w.windows.push_back({RelativePath(m_arrOpenWindows[3 * i]), m_arrOpenWindows[3 * i + 1].toStdString(),
                         m_arrOpenWindows[3 * i + 2].toStdString()});
  for (auto it = m_arrRecentNames.crbegin(); it != m_arrRecentNames.crend(); ++it)
    w.recentNames.push_back(it->toStdString());
  w.equations = ToStd(m_arrEquations);
  // Only the format texts are stored, in the order of their numbers; ReadWorkspace numbers them
  // again from 0.
  for (const auto& [number, format] : Process().reportFormats) w.reportFormats.push_back(format);
  const QString path = FromStd(WorkspacePathOf(GetPathName().toStdString()));
  if (!WriteWholeFile(path, ::WriteWorkspace(w)))
    ShowMessageBox(cformat(Str(kNotWritten), qUtf8Printable(path)), kIconExclamation);
}

void CSetDoc::SayWorkspaceReset(const QString& path, const QString& reason) {
  const QString text = QString::fromUtf8("工作区文件 %1 没有完全读出（%2）：窗口布局、书签和历史记录已重置。\n")
                           .arg(QDir::toNativeSeparators(path), reason);
  Workbench().AppendOutput(0, text);
}

void CSetDoc::ReadWorkspace() {
  // A project opened from Numbrook folder information is of another kind and gets no workspace
  // restored.
  if (GetPathName().isEmpty() || GetDocumentKind(GetPathName().toStdString()) != kDocProject) return;
  const std::string path = WorkspacePathOf(GetPathName().toStdString());
  std::string bytes;
  FileRefusal refusal;
  Workspace w;
  if (!ReadDocumentFile(path, DocumentFile::kWorkspace, bytes, refusal)) {
    // A project without a workspace yet starts with the default layout.
    if (refusal.reason != FileRefusal::kMissing) SayWorkspaceReset(FromStd(path), FromStd(FileRefusalReason(refusal)));
    return;
  }
  // What precedes the damage is restored; the rest starts afresh, and the
  // user is told so.
  if (!::ReadWorkspace(bytes, w)) SayWorkspaceReset(FromStd(path), QString::fromUtf8("文件已损坏"));
  for (const WorkspaceProgramEntry& entry : w.programs) {
    const QString path = AbsolutePath(entry.path);
    // Marks are restored only for files that LoadListing put in the list, which is why the listing
    // has to be loaded first.
    if (!m_fileLists[2].contains(path)) continue;
    if (!entry.bookmarks.empty()) m_mapBookmarks[path] = ToMarks(entry.bookmarks);
    if (!entry.stopLines.empty()) m_mapStopLines[path] = ToMarks(entry.stopLines);
  }
  for (const WorkspaceResultEntry& entry : w.results) {
    const QString path = AbsolutePath(entry.path);
    if (m_fileLists[3].contains(path) && !entry.marks.empty()) m_mapResultMarks[path] = ToMarks(entry.marks);
  }
  // Windows of the project's programs (drawings and web pages among them)
  // and results reopen; a file the project no longer lists does not.
  for (const WorkspaceWindow& window : w.windows) {
    // The reopener is called only if one was set, since calling an empty std::function throws.
    // Selection text that is not a number becomes 0.
    const QString path = AbsolutePath(window.path);
    if (!m_fileLists[2].contains(path) && !m_fileLists[3].contains(path)) continue;
    if (windowReopener)
      windowReopener(path, FromStd(window.selectionStart).toInt(), FromStd(window.selectionEnd).toInt());
  }
  // Each name was put first in its turn: the list has the array's order.
  m_arrRecentNames.clear();
  // WriteWorkspace stored the names in reverse. A list A, B, C is written as C, B, A, and putting
  // each at the front in turn gives A, B, C again.
  for (const std::string& name : w.recentNames) m_arrRecentNames.prepend(FromStd(name));
  for (const std::string& equation : w.equations) m_arrEquations << FromStd(equation);
  if (!w.reportFormats.empty()) {
    // Blank formats are dropped and the rest numbered densely, so that the
    // writer's count and numbers stay in step.
    auto& formats = Process().reportFormats;
    formats.clear();
    int number = 0;
    for (const std::string& format : w.reportFormats) {
      // For example, the stored texts " a ", "" and "b" become format 0 "a" and format 1 "b",
      // since number advances only for a text that is kept.
      const QString trimmed = FromStd(format).trimmed();
      if (!trimmed.isEmpty()) formats[number++] = trimmed.toStdString();
    }
  }
}

// ---------------------------------------------------------------- summary

QString CSetDoc::GetSummaryText(int which) const {
  static const QString kCut = "\n   ---------  ";
  const std::string base = GetPathName().toStdString();
  auto listText = [&](int list) {
    QString text;
    for (const QString& file : m_fileLists[list]) {
      // A relative path that climbs out of the folder, such as "../old/a.dat", contains "./" and
      // is therefore replaced by the full path.
      QString shown = FromStd(MakeRelativePath(base, file.toStdString()));
      // A file outside the project's folder is shown in full.
      if (shown.contains(".\\") || shown.contains("./")) shown = file;
      text += "\n  " + shown;
    }
    return text;
  };
  const int names[4] = {0, 62031, 62032, 62033};
  if (which >= 1 && which <= 3) {
    QString text = listText(which);
    // Cutting starts only above 1300 characters but then goes down to 1040, so a text of 1200
    // stays whole while one of 1500 keeps its first 1040 and gains the cut mark.
    if (text.size() > 1300) text = text.left(1040) + kCut;
    const int count = static_cast<int>(m_fileLists[which].size());
    // The folder and the file text go in with one arg call, so a percent sign followed by a digit
    // in the folder's name is not taken for a place marker.
    if (!GetPathName().isEmpty())
      return QString("%1 (%2)\n  Path=%3\n %4").arg(Str(names[which])).arg(count).arg(ProjectFolder(), text);
    return QString("%1 (%2)%3").arg(Str(names[which])).arg(count).arg(text);
  }
  QString texts[4] = {QString(), listText(1), listText(2), listText(3)};
  if (texts[1].size() + texts[2].size() + texts[3].size() > 1040) {
    auto cut = [&](QString& text, int limit) {
      if (limit < 0) limit = 0;
      if (text.size() > limit) text = text.left(limit) + kCut;
    };
    // Room an earlier list leaves unused passes to the next. With lengths 600, 500 and 400, the
    // first is cut to 260 plus the 15 characters of the mark, 275 in all. The second may have 780
    // - 275 = 505 and stays whole; the third is cut to 1040 - 275 - 500 = 265 plus the mark.
    cut(texts[1], 260);
    cut(texts[2], 780 - static_cast<int>(texts[1].size()));
    cut(texts[3], 1040 - static_cast<int>(texts[1].size()) - static_cast<int>(texts[2].size()));
  }
  const QString header = Str(62030) + ": " + (GetPathName().isEmpty() ? GetTitle() : GetPathName());
  QString summary = header;
  for (int list = 1; list <= 3; ++list)
    summary += QString("\n\n%1 (%2)%3").arg(Str(names[list])).arg(m_fileLists[list].size()).arg(texts[list]);
  return summary;
}

// ---------------------------------------------------------------- cross-reference

std::vector<std::string> CSetDoc::CollectDefinitionLines(const QString& name) {
  // Shared by the tip, go-to and jump methods below, so all three work from the same lines. The
  // search covers the files of list 2 and is given the project's symbol house as well.
  std::vector<std::string> lines;
  m_pCrossReference->CollectDefinitionLines(name.toStdString(), ToStd(m_fileLists[2]), m_pSymbolHouse.get(),
                                            lines);
  return lines;
}

QString CSetDoc::GetDefinitionText(const QString& name) {
  return FromStd(DefinitionTipText(CollectDefinitionLines(name)));
}

bool CSetDoc::GoToDefinition(const QString& name) { return GoToDefinitionLine(CollectDefinitionLines(name)); }

bool CSetDoc::JumpToDefinition(const QString& name, int n) {
  return JumpToDefinitionLine(CollectDefinitionLines(name), n);
}

void CSetDoc::ForgetParsedFile(const QString& name) { m_pCrossReference->ForgetParsedFile(name.toStdString()); }

void CSetDoc::ForgetParsedFiles() { m_pCrossReference->ForgetParsedFiles(); }

std::set<std::string> CSetDoc::DefinedNames() {
  return m_pCrossReference->DefinedNames(ToStd(m_fileLists[2]), m_pSymbolHouse.get());
}
