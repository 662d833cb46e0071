/*
 * Saves a result window as an index file plus a folder of data files, and reads the pair back. The
 * save format steers both ways: 0 keeps the summary text alone, 2 writes variables as workbooks,
 * and 1 writes them as binary data files. A save fills a staging folder beside the real one, swaps
 * it in and commits the index last, so a failing step can still return to the earlier result. The
 * index states which parts exist, and opening refuses the whole result when a stated part cannot
 * be read. Both directions first settle what an interrupted save left behind.
 */
#include "windows/result/CResultDoc.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>

#include "app/shell/ProjectDocument.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "datafile/AtomicFileWriter.h"
#include "datafile/BinaryDataFile.h"
#include "datafile/InsertVariables.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookReader.h"
#include "datafile/workbook/WorkbookWriters.h"
#include "host/RegularFile.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/WorkbookSheetProbe.h"
#include "panes/CLeftListCtrl.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/ResultFileIndex.h"
#include "windows/logic/ResultFolderRecovery.h"
#include "windows/logic/SheetFile.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"

namespace {

constexpr int kCannotOpenText = 64600;
constexpr int kDamagedIndexText = 64601;
constexpr int kUnreadablePartText = 64602;
constexpr int kNotSavedText = 64603;
constexpr int kNotResultNameText = 64604;
constexpr int kOutputWindowPane = 21;

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }
// The size is passed along, so a zero byte inside the text does not cut it short.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Runs a writer of the core: its refusals raise (after their own message
// outside a run), which counts as a failure here.
template <class F>
bool Written(F&& write) {
  // A writer reports success by a nonzero result. Exceptions other than CalcError are not caught
  // and leave through the caller.
  try {
    return write() != 0;
  } catch (const CalcError&) {
    return false;
  }
}

// The name becomes part of a model's file name, both when saving and when opening, so changing one
// of these words would keep existing model files from being found. A code outside 0 to 3, such as
// -1 or 7, gives "Forecast".
std::string SimulationTypeName(int code) {
  static const char* const names[] = {"PartialTest", "TotalTest", "FinalTest", "Forecast"};
  return code >= 0 && code <= 3 ? names[code] : "Forecast";
}

// The binary data file keeps matrices, scalars and tables; regression
// equations have no record there.
std::vector<CVariable*> BinaryWritable(const std::vector<CVariable*>& variables) {
  // Null entries are dropped too, and the order of the rest is kept.
  std::vector<CVariable*> out;
  for (CVariable* v : variables)
    if (v && v->m_nKind != tok::REGRESS_EQ_NAME) out.push_back(v);
  return out;
}

// The entry names of a folder, upper-cased (names are compared without case).
QStringList UpperEntries(const QString& folder) {
  // Hidden entries are listed as well, matching the listing in SaveResult that is compared with
  // these names.
  QStringList names;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    names << name.toUpper();
  return names;
}

// Copies a file, or a folder with all its contents, and stops at the first failure with the part
// already copied left in place; SaveResult then removes the staging folder as a whole. QFile::copy
// does not overwrite, so a target that already exists counts as a failure.
bool CopyTree(const QString& from, const QString& to) {
  const QFileInfo info(from);
  if (info.isDir()) {
    if (!QDir().mkpath(to)) return false;
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
      if (!CopyTree(from + "/" + name, to + "/" + name)) return false;
    return true;
  }
  return QFile::copy(from, to);
}

}  // namespace

// The same 3 is the list number given to the recent files and to the project's file list below.
CResultDoc::CResultDoc(QObject* parent) : CWordPadDoc(parent) { m_nProjectList = 3; }

bool CResultDoc::OnNewDocument() {
  if (!CWordPadDoc::OnNewDocument()) return false;
  m_nProjectList = 3;
  // A new document starts with format 0, which saves the summary text without data files.
  m_nSaveFormat = 0;
  return true;
}

// Null when there is no view yet or the first view is of another class; callers have to check.
CResultView* CResultDoc::ResultView() const { return dynamic_cast<CResultView*>(GetFirstView()); }

CResultFrame* CResultDoc::Frame() const {
  CResultView* view = ResultView();
  return view ? view->Frame() : nullptr;
}

// A folder of that name does not count as the file.
bool CResultDoc::FileExists(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

void CResultDoc::ReportFileError(const QString& message) { ShowMessageBox(message, kIconExclamation); }

// ---------------------------------------------------------------- save

bool CResultDoc::DoSave(const QString& path, bool replace) {
  // The file type row offered is the base plus the format, so format 2 proposes base + 2; the
  // reverse subtraction below turns the chosen row back into a format.
  int type = m_nSaveFormat + kResultTypeRowBase;
  QString name;
  bool saveAs = path.isEmpty();
  if (!Workbench().PromptForSaveName(*this, type, name, saveAs, path, replace)) return false;
  WaitCursor wait;
  m_lastFailures.clear();
  // Kept so that a failed save does not leave the document with a format it was never saved in.
  const int previousFormat = m_nSaveFormat;
  // Set before SaveResult, because the folder's writer and the index builder both read the format
  // from this member. A row outside the three result types leaves it unchanged.
  if (type >= kResultTypeRowBase && type <= kResultTypeRowBase + 2) m_nSaveFormat = type - kResultTypeRowBase;
  QStringList failures;
  const bool saved = SaveResult(name, failures);
  // Whatever happened, no workbook stays open in the kit.
  XlsCloseBook(1);
  if (!saved) {
    // The failures are kept in m_lastFailures as well as shown, one per line, so they can be
    // looked up after the message.
    m_nSaveFormat = previousFormat;
    m_lastFailures = failures;
    ReportFileError(Str(kNotSavedText).arg(failures.join("\n")));
    return false;
  }
  // Without replace the files are a copy: the document keeps its path and its modified state.
  if (replace) {
    SetPathName(name);
    // The text document has its own modified flag beside the document's; both are cleared.
    textDocument()->setModified(false);
    SetModifiedFlag(false);
    Workbench().AddToRecentFileList(3, name);
    if (ProjectDocument* project = Workbench().Project()) project->UpdateFileList(name, 3, true);
  }
  return true;
}

// Everything that can fail early (the summary, the data files, the files carried over, the index
// text) is done in the staging folder or the index writer while the old result is untouched. After
// that come just two renames and the commit.
bool CResultDoc::SaveResult(const QString& indexPath, QStringList& failures) {
  // The folder's name is derived from the index path; an empty answer means that the path is not a
  // result file's name.
  const QString folder = FromUtf8(ResultFolderOf(ToUtf8(QFileInfo(indexPath).absoluteFilePath())));
  if (folder.isEmpty()) {
    failures << Str(kNotResultNameText).arg(indexPath);
    return false;
  }
  const QFileInfo folderInfo(folder);
  // A plain file where the folder belongs is refused, not replaced.
  if (folderInfo.exists() && !folderInfo.isDir()) {
    failures << folder;
    return false;
  }
  // For a folder "run1" the staging folder is ".run1.saving" and the old one is set aside as
  // ".run1.old". Both lie in the same parent, so the swap is a rename and needs no copying.
  const QString parent = folderInfo.absolutePath();
  const QString base = folderInfo.fileName();
  const QString staging = parent + "/." + base + ".saving";
  const QString previous = parent + "/." + base + ".old";
  // An interrupted save is put right first.
  if (!SayRecovery(indexPath, RecoverResultFolder(ToUtf8(QFileInfo(indexPath).absoluteFilePath())))) {
    // With leftovers that could not be settled the save stops here, before it writes into a
    // staging folder that may hold old files.
    failures << staging;
    return false;
  }
  if (!QDir().mkpath(staging)) {
    failures << staging;
    return false;
  }
  // Removes the staging folder and returns false, so that a failing step can return its result
  // directly. It serves until the staging folder has been renamed into place.
  auto abandon = [&] {
    QDir(staging).removeRecursively();
    return false;
  };

  ResultFileIndex index;
  WriteResultFolder(staging, failures);
  if (!failures.isEmpty()) return abandon();
  // Built from the same pages and format as the files just written, so index and folder describe
  // one state.
  index = BuildResultIndex();

  // Files of earlier saves that this format does not write stay.
  const bool hadFolder = QFileInfo(folder).isDir();
  // Example: after a save with a report, a save in format 0 writes Summary.rtf alone; the
  // Report.xls of the earlier save is then copied into the staging folder and survives the swap.
  if (hadFolder) {
    const QStringList written = UpperEntries(staging);
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
      // Compared without case, so "SUMMARY.RTF" in the old folder does not come back beside the
      // new "Summary.rtf".
      if (written.contains(name.toUpper())) continue;
      if (!CopyTree(folder + "/" + name, staging + "/" + name)) failures << folder + "/" + name;
    }
    if (!failures.isEmpty()) return abandon();
  }

  // The index text is written before the swap but not committed: a failure to write it is found
  // while the old folder is still in place.
  AtomicFileWriter indexFile(ToUtf8(indexPath));
  if (!indexFile.Open() || !indexFile.WriteText(FormatResultFileIndex(index))) {
    failures << indexPath;
    return abandon();
  }
  // The swap: old folder aside, new folder in place, index committed; any
  // step that fails puts the old folder back.
  if (hadFolder && !QDir().rename(folder, previous)) {
    failures << folder;
    return abandon();
  }
  if (!QDir().rename(staging, folder)) {
    // The old folder returns to its name first; the staging folder still has its own name here, so
    // abandon can remove it.
    if (hadFolder) QDir().rename(previous, folder);
    failures << folder;
    return abandon();
  }
  if (!indexFile.Commit()) {
    // The staging folder has become the real folder by now, so that one is removed, and the old
    // folder can take the name again. Nothing is left for abandon to clean.
    QDir(folder).removeRecursively();
    if (hadFolder) QDir().rename(previous, folder);
    failures << indexPath;
    return false;
  }
  // The old folder is the way back until the commit has succeeded, so it goes last. Its removal is
  // not checked: the new result is complete by then.
  if (hadFolder) QDir(previous).removeRecursively();
  return true;
}

// Writes the parts one after another and goes on after a failed one, so the message can name them
// all. The window's pages decide which parts there are; BuildResultIndex repeats the same
// conditions and has to change together with them.
bool CResultDoc::WriteResultFolder(const QString& folder, QStringList& failures) {
  // Success means that this call added no failure, whatever the list held before.
  const int before = static_cast<int>(failures.size());
  QString error;
  // The 4 is the file format of the summary; ReadResultFile passes the same number when it reads
  // it back.
  if (!WriteFile(folder + "/Summary.rtf", 4, error)) failures << "Summary.rtf" + (error.isEmpty() ? QString() : ": " + error);
  if (m_nSaveFormat == 0) return failures.size() == before;

  CResultFrame* frame = Frame();
  CResultView* view = ResultView();
  CEnvironment* env = view ? view->Environment() : nullptr;
  const std::string ext = ResultDataExtension(m_nSaveFormat);
  // Row-wise workbooks are written with the help of a symbol house: the project's, or the run's
  // own when no project data is there.
  CSymbolHouse* writer = Workbench().ProjectData();
  if (!writer && env) writer = env->m_pHouse.get();

  // The result variables.
  CReportFrame* resultPage = frame ? frame->Page(kResultVariablePage, false) : nullptr;
  if (resultPage && resultPage->m_pList->GetItemCount() > 0 && writer) {
    const std::string path = ToUtf8(folder) + "/symbol" + ext;
    bool ok = true;
    if (m_nSaveFormat == 2) {
      // The workbook takes up to three groups: dated matrices, other matrices, scalars. Each later
      // group starts on the first empty sheet after the one before it. With no dated matrices, the
      // others go to sheet 0 and the scalars to the next empty sheet. A failed group stops those
      // after it.
      int sheet = 0;
      const std::vector<CVariable*> series = resultPage->ListedMatrices(true);
      if (!series.empty()) {
        ok = Written([&] { return SaveExcelRowWise(*writer, path, series, 0, 1); });
        if (ok) sheet = FindFirstEmptySheet(path);
      }
      const std::vector<CVariable*> others = resultPage->ListedMatrices(false);
      if (ok && !others.empty()) {
        ok = Written([&] { return SaveExcelColumnWise(path, others, sheet, 1); });
        if (ok) sheet = FindFirstEmptySheet(path);
      }
      const std::vector<CVariable*> scalars = resultPage->ListedOfKind(tok::SCALAR_NAME);
      if (ok && !scalars.empty()) ok = Written([&] { return SaveScalarsToExcel(path, scalars, sheet); });
    } else {
      // The -1 asks for every kind; the regression equations are then taken out, as the file
      // cannot hold them.
      const std::vector<CVariable*> all = BinaryWritable(resultPage->ListedOfKind(-1));
      ok = Written([&] { return SaveBinaryDataFile(path, all, 0); });
    }
    if (!ok) failures << FromUtf8("symbol" + ext);
  }

  // One data file per model.
  CReportFrame* modelPage = frame ? frame->Page(kModelPage, false) : nullptr;
  if (modelPage && env) {
    for (ModelRecord* model : ResultModels(*env)) {
      const std::string name = ResultModelFileName(model->m_strModelName, model->m_strCaseName,
                                                   SimulationTypeName(model->m_SimulationSettings.SimulationType), ext);
      // The two names come from the model and become part of a path, so a name that does not fit
      // as a file name part is reported and no file is written for it. The other models are still
      // saved.
      if (!IsSafeFileNamePart(model->m_strModelName) || !IsSafeFileNamePart(model->m_strCaseName)) {
        failures << FromUtf8(name);
        continue;
      }
      const std::vector<CVariable*> picked = modelPage->ListedMatrices(false, model);
      // A model without listed matrices gets no file. Its index block then names no variables, and
      // opening accepts that.
      if (picked.empty()) continue;
      const std::string path = ToUtf8(folder) + "/" + name;
      const bool ok = m_nSaveFormat == 2 && writer ? Written([&] { return SaveExcelRowWise(*writer, path, picked, 0, 1); })
                                                  : Written([&] { return SaveBinaryDataFile(path, picked, 0); });
      if (!ok) failures << FromUtf8(name);
    }
  }

  // The tables, always in the binary data file.
  CReportFrame* tablePage = frame ? frame->Page(kTablePage, false) : nullptr;
  if (tablePage) {
    std::vector<CVariable*> tables;
    // Tables without a value are left out; when none has one, no file is written and the index
    // does not state one.
    for (CVariable* v : tablePage->ListedTables())
      if (v->HasValue()) tables.push_back(v);
    if (!tables.empty() && !Written([&] { return SaveBinaryDataFile(ToUtf8(folder) + "/table.cbd", tables, 0); }))
      failures << "table.cbd";
  }

  // The report, as a workbook and in the grid's own file.
  CReportFrame* reportPage = frame ? frame->Page(kReportPage, false) : nullptr;
  if (reportPage && reportPage->m_pSheet) {
    // The workbook is an extra for other programs: opening a result reads the report from
    // Report.ss and does not look at Report.xls.
    if (!Written([&] { return reportPage->m_pSheet->SaveToExcel(folder + "/Report.xls", false, 0); }))
      failures << "Report.xls";
    QString reason;
    if (!reportPage->m_pSheet->SaveSheet(folder + "/Report.ss", reason))
      failures << "Report.ss" + (reason.isEmpty() ? QString() : ": " + reason);
  }
  return failures.size() == before;
}

// Each flag set here makes opening demand the file that belongs to it, so a flag must be set under
// the condition by which WriteResultFolder writes that file.
ResultFileIndex CResultDoc::BuildResultIndex() const {
  ResultFileIndex index;
  index.saveFormat = m_nSaveFormat;
  // For format 0 no part is flagged, so opening asks for Summary.rtf alone.
  if (m_nSaveFormat == 0) return index;
  CResultFrame* frame = Frame();
  CResultView* view = ResultView();
  CEnvironment* env = view ? view->Environment() : nullptr;
  CReportFrame* resultPage = frame ? frame->Page(kResultVariablePage, false) : nullptr;
  index.symbolFile = resultPage && resultPage->m_pList->GetItemCount() > 0;
  CReportFrame* modelPage = frame ? frame->Page(kModelPage, false) : nullptr;
  if (modelPage && env) {
    for (ModelRecord* model : ResultModels(*env)) {
      ResultIndexModel block;
      block.name = model->m_strModelName;
      block.caseName = model->m_strCaseName;
      block.typeCode = model->m_SimulationSettings.SimulationType;
      // The period is stored as text, which opening parses back and gives to the model and to its
      // matrices.
      block.periodText = model->m_Period.Format();
      // Only variables the model file holds are named, so that every name
      // of the index comes back.
      const std::vector<CVariable*> picked = modelPage->ListedMatrices(false, model);
      for (const auto& [key, v] : model->m_pHouse->m_mapVariables)
        if (v && IsMatrixKind(v->m_nKind) && std::find(picked.begin(), picked.end(), v) != picked.end())
          block.variables.push_back({v->GetName(), v->m_iModelRole});
      index.models.push_back(std::move(block));
    }
  }
  CReportFrame* tablePage = frame ? frame->Page(kTablePage, false) : nullptr;
  if (tablePage)
    for (CVariable* v : tablePage->ListedTables())
      if (v->HasValue()) index.tableFile = true;
  CReportFrame* reportPage = frame ? frame->Page(kReportPage, false) : nullptr;
  if (reportPage && reportPage->m_pSheet) {
    index.sheetFile = true;
    // The item's number is the row it starts at in the report grid; it is restored with the item,
    // so choosing the item after opening still leads to its row.
    for (const ReportRow& item : reportPage->m_pList->ReportRows())
      index.reportItems.push_back({item.name, item.number, item.kind});
  }
  return index;
}

// ---------------------------------------------------------------- open

bool CResultDoc::SayRecovery(const QString& indexPath, const ResultFolderRecovery& recovery) {
  // Turns the outcome of a recovery into text for the output pane, without a message box. The
  // return value tells whether the leftovers could be settled: saving depends on it, opening goes
  // on either way.
  const QString index = QDir::toNativeSeparators(indexPath);
  const QString folder = QDir::toNativeSeparators(FromUtf8(recovery.folder));
  QString text;
  switch (recovery.outcome) {
    case ResultFolderRecovery::kNothing: break;
    case ResultFolderRecovery::kCleaned:
      text = QString::fromUtf8("结果文件 %1 上次的保存没有完成：已删除它留下的临时文件，结果保持保存之前的样子。").arg(index);
      break;
    case ResultFolderRecovery::kUndone:
      text = QString::fromUtf8("结果文件 %1 上次的保存在替换文件夹时中断：已恢复保存之前的文件夹 %2。").arg(index, folder);
      break;
    case ResultFolderRecovery::kCompleted:
      text = QString::fromUtf8("结果文件 %1 上次的保存在最后一步中断：已完成，文件夹 %2 是那次保存的结果。").arg(index, folder);
      break;
  }
  // An error can come with any outcome, so it is added to the outcome's text on a line of its own,
  // or stands alone when there was nothing else to say.
  if (!recovery.error.empty())
    text += (text.isEmpty() ? QString() : QString("\n")) +
            QString::fromUtf8("结果文件 %1 的文件夹无法整理：%2 不能删除或移回。")
                .arg(index, QDir::toNativeSeparators(FromUtf8(recovery.error)));
  if (!text.isEmpty()) Workbench().AppendOutput(0, text + "\n");
  return recovery.error.empty();
}

bool CResultDoc::OnOpenDocument(const QString& path) {
  WaitCursor wait;
  // Emptied at the start, so the list speaks of this attempt alone.
  m_lastFailures.clear();
  // A save that was killed part way is completed or undone before reading.
  SayRecovery(path, RecoverResultFolder(ToUtf8(QFileInfo(path).absoluteFilePath())));
  QString error;
  if (!ReadResultFile(path, error)) {
    m_lastFailures << error;
    ReportFileError(error);
    return false;
  }
  // The path is taken after the read succeeded; a failed open leaves the document's path as it
  // was.
  SetPathName(path);
  textDocument()->setModified(false);
  SetModifiedFlag(false);
  // A file that is not opened normally stays out of the recent files, and the project's list is
  // told so by the last argument.
  if (Workbench().OpenNormally()) Workbench().AddToRecentFileList(3, path);
  if (ProjectDocument* project = Workbench().Project()) project->UpdateFileList(path, 3, Workbench().OpenNormally());
  return true;
}

// Works in two stages. The index, the data files and the report grid are first read into local
// objects, so an early return frees them and leaves the window as it was. Then the window takes
// the summary, the format, the pages and last the new environment.
bool CResultDoc::ReadResultFile(const QString& indexPath, QString& error) {
  std::string bytes;
  FileRefusal refusal;
  if (!ReadDocumentFile(ToUtf8(indexPath), DocumentFile::kResultIndex, bytes, refusal)) {
    error = Str(kCannotOpenText).arg(indexPath);
    // A missing file is plain from the message itself; other refusals add their reason on a second
    // line.
    if (refusal.reason != FileRefusal::kMissing) error += "\n" + FromUtf8(FileRefusalReason(refusal));
    return false;
  }
  ResultFileIndex index;
  std::string reason;
  if (!ParseResultFileIndex(bytes, index, reason)) {
    error = Str(kDamagedIndexText).arg(indexPath, FromUtf8(reason));
    return false;
  }
  const QString folder = FromUtf8(ResultFolderOf(ToUtf8(QFileInfo(indexPath).absoluteFilePath())));
  if (folder.isEmpty()) {
    error = Str(kNotResultNameText).arg(indexPath);
    return false;
  }
  const std::string ext = ResultDataExtension(index.saveFormat);
  const std::string base = ToUtf8(folder) + "/";
  // Names the part that failed and returns false, so that each check below can end the read in one
  // statement.
  auto unreadable = [&](const QString& part) {
    error = Str(kUnreadablePartText).arg(indexPath, part);
    return false;
  };
  CResultView* view = ResultView();
  CResultFrame* frame = Frame();
  if (!view || !frame) return unreadable(indexPath);

  // Everything is read into a new environment first: the window changes
  // only once the whole result was read.
  const bool needEnvironment = index.symbolFile || !index.models.empty() || index.tableFile;
  std::unique_ptr<CEnvironment> env;
  CSymbolHouse* project = Workbench().ProjectData();
  if (needEnvironment) {
    // The cast goes through QObject, so the handle holds the address of the object's QObject part.
    const HostHandle messages = reinterpret_cast<HostHandle>(static_cast<QObject*>(Workbench().GetOrOpenPane(kOutputWindowPane)));
    env = std::make_unique<CEnvironment>(project, 0, view->OutputView(), messages, "", 0);
  }
  // Format 2 reads a workbook, the others the binary data file. Each call starts with fresh name
  // flags, so a choice made during one file does not carry over to the next.
  auto load = [&](CSymbolHouse& house, const std::string& path) {
    return Written([&] {
      SameNameFlags flags;
      return index.saveFormat == 2 ? LoadExcelDataFile(house, path, flags, -1, -1, -1, std::string())
                                   : LoadBinaryDataFile(house, path, flags);
    });
  };
  if (index.symbolFile) {
    const std::string path = base + "symbol" + ext;
    if (!FileExists(FromUtf8(path)) || !load(*env->m_pHouse, path)) return unreadable(FromUtf8("symbol" + ext));
  }
  for (const ResultIndexModel& block : index.models) {
    // The record belongs to this loop until KeepModelRecord takes it; a return because of an
    // unreadable file deletes it.
    auto record = std::make_unique<ModelRecord>(block.name, block.caseName, env.get());
    record->m_SimulationSettings.SimulationType = block.typeCode;
    // The house is tied to the project and the new environment before the file is loaded into it.
    record->m_pHouse->m_pParent = project;
    record->m_pHouse->m_pEnvironment = env.get();
    TimePeriod period;
    ParseModelPeriodText(block.periodText, period);
    record->m_Period = period;
    // Built from the same parts as in the save, so the name matches the file that was written.
    const std::string name = ResultModelFileName(block.name, block.caseName, SimulationTypeName(block.typeCode), ext);
    const std::string path = base + name;
    // A model whose file holds no variable was written without one.
    if (!block.variables.empty() && (!FileExists(FromUtf8(path)) || !load(*record->m_pHouse, path)))
      return unreadable(FromUtf8(name));
    for (const ResultIndexVariable& listed : block.variables) {
      CVariable* v = record->m_pHouse->GetVariable(VariableKey(listed.name));
      // A listed name that the file did not bring is passed over, and the rest of the model still
      // opens.
      if (!v) continue;
      // The role is taken from the index, and so is the period, which goes to matrices that have
      // labels.
      v->m_iModelRole = listed.role;
      if (Matrix* m = v->GetMatrix(); m && m->labels()) m->labels()->m_ModelPeriod = period;
    }
    env->KeepModelRecord(std::move(record));
  }
  // Does not use load: table.cbd is a binary data file in every format, while load would read it
  // as a workbook in format 2. The tables join the result variables in the run's house.
  if (index.tableFile) {
    const std::string path = base + "table.cbd";
    bool ok = FileExists(FromUtf8(path));
    if (ok) ok = Written([&] {
      SameNameFlags flags;
      return LoadBinaryDataFile(*env->m_pHouse, path, flags);
    });
    if (!ok) return unreadable("table.cbd");
  }
  const QString summary = folder + "/Summary.rtf";
  // The summary is required in every format. Its absence is found here, before the window changes.
  if (!FileExists(summary)) return unreadable("Summary.rtf");
  SheetCells report;
  if (index.sheetFile) {
    std::string why;
    if (!LoadSheetFile(ToUtf8(folder + "/Report.ss"), report, why)) return unreadable("Report.ss: " + FromUtf8(why));
  }

  // The window takes what was read.
  m_bLoading = true;
  QString readError;
  // m_bLoading is set just around this read and cleared before the result is tested, so a failure
  // does not leave it on.
  const bool readSummary = ReadFile(summary, 4, readError);
  m_bLoading = false;
  if (!readSummary) return unreadable("Summary.rtf: " + readError);
  // The earlier run's environment is dropped even when the new result brings none, so the window
  // does not keep the variables of another result.
  view->AdoptEnvironment(nullptr);
  m_nSaveFormat = index.saveFormat;
  if (index.sheetFile) {
    CReportFrame* page = frame->Page(kReportPage, true);
    if (page->m_pSheet) {
      page->m_pSheet->Cells() = std::move(report);
      // The qualified name calls the base class's version directly. The font is the loaded cells'
      // own font 0, so this has to follow the move.
      page->m_pSheet->CSpreadSheet::SetSheetFont(page->m_pSheet->Cells().Font(0));
      page->m_pSheet->Refresh();
    }
    // Emptied first, or the items of the report shown before would stay among the new ones.
    page->m_pList->DeleteAllItems();
    for (const ResultIndexItem& item : index.reportItems) page->m_pList->InsertNamedItem(QString::fromStdString(item.name), item.row, item.kind);
  }
  // The pages are asked for before the environment is adopted, so that they are there when
  // FillVariableLists runs.
  if (index.symbolFile) frame->Page(kResultVariablePage, true);
  if (!index.models.empty()) frame->Page(kModelPage, true);
  if (index.tableFile) frame->Page(kTablePage, true);
  if (env) {
    // Ownership passes to the view here, and the lists are filled afterwards from the environment
    // it then holds.
    view->AdoptEnvironment(std::move(env));
    view->FillVariableLists();
  }
  return true;
}
