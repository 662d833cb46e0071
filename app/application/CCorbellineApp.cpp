/*
 * Runs the session of the program: it builds the project document, the host, the main frame and
 * the window families in a fixed order, and takes them down again at exit. Between the two,
 * commands arrive in handleCommand and lead through the file prompts to the document manager,
 * which calls back into this object to load data or open a project. The project document, the
 * frame pointer and the options are the state that nearly every path shares. Closing a project
 * empties the one project document and keeps the object itself, so code may hold on to it until
 * ExitInstance.
 */
#include "app/application/CCorbellineApp.h"
#include "app/application/QtTranslations.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include "app/application/AppInputRules.h"
#include "app/commands/Cmd.h"
#include "util/DocumentKind.h"
#include "app/logic/FileTypeTable.h"
#include "app/shell/DocumentManager.h"
#include "app/ui/CFileDlg.h"
#include "app/ui/CNewDocumentDlg.h"
#include "app/ui/FilePrompt.h"
#include "app/logic/FrameLayoutRules.h"
#include "util/NamesAndFlags.h"
#include "util/PathNames.h"
#include "app/docs/CSetDoc.h"
#include "app/frame/CMainFrame.h"
#include "app/hostgui/GuiHost.h"
#include "app/shell/AppWorkbench.h"
#include "app/shell/WindowInstaller.h"
#include "services/UiEvaluation.h"
#include "app/ui/CAboutBoxDlg.h"
#include "app/ui/MessageBox.h"
#include "app/ui/PrintPage.h"
#include "app/ui/SettingsProfile.h"
#include "app/ui/Str.h"
#include "datafile/BinaryDataFile.h"
#include "datafile/InsertVariables.h"
#include "datafile/TextDataFile.h"
#include "datafile/DataFileStatements.h"
#include "matrix/RaiseError.h"
#include "app/ui/WaitCursor.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/KeyWords.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "app/ui/FileDialogs.h"

namespace {

// Titles of the save prompts (the framework's save-as and save-copy-as).
constexpr int kSaveAsTitle = 64011;
constexpr int kSaveCopyAsTitle = 64012;

// Returning a reference lets the constructor and destructor write the same static pointer that
// theAppPtr reads.
CCorbellineApp*& AppPointer() {
  static CCorbellineApp* app = nullptr;
  return app;
}

// index is the place in m_pRecentLists, and startId is the command number of the list's first
// entry, from which OpenRecentFile works out the entry chosen.
struct RecentListSpec {
  int index;
  int startId;
  const char* section;
  int size;
};
// The table skips places 4 to 7. RecentList answers null for a place without a list, just as for
// an index out of range, so callers test the result.
constexpr RecentListSpec kRecentLists[] = {
    {0, 39901, "Recent Set File List", 10},
    {1, 40001, "Recent Data File List", 20},
    {2, 40101, "Recent Program File List", 20},
    {3, 40301, "Recent Result File List", 20},
    {8, 0, "Recent Graph File List", 20},
};

}  // namespace

CCorbellineApp* theAppPtr() { return AppPointer(); }

// A profile passed in stays the caller's and must outlive this object, because ExitInstance still
// writes to it. Without one, a SettingsProfile is made and owned here.
CCorbellineApp::CCorbellineApp(Profile* profile) : m_pProfile(profile) {
  if (!m_pProfile) {
    m_pOwnProfile = std::make_unique<SettingsProfile>();
    m_pProfile = m_pOwnProfile.get();
  }
  AppPointer() = this;
  m_pDocManager = std::make_unique<CDocManager>();
  m_pHost = std::make_unique<GuiHost>(*this);
  m_pDocManager->dataLoader = [this](const QString& path, SameNameFlags& flags) {
    return OpenDataFile(path, flags);
  };
  // The manager exists before InitInstance makes the frame and the project, so this callback and
  // the next test their pointers at every call.
  m_pDocManager->windowShowing = [this](const QString& path) {
    return m_pMainFrame && m_pMainFrame->FindChildFrame(path, true) != nullptr;
  };
  m_pDocManager->projectOpener = [this](const QString& path) {
    return m_pProjectDoc && m_pProjectDoc->OnOpenDocument(path);
  };
}

CCorbellineApp::~CCorbellineApp() {
  // ExitInstance sets m_pMainFrame to null, so a session that was already ended by an explicit
  // call is not ended a second time.
  if (m_pMainFrame) ExitInstance();
  // Cleared only while it still names this object; if a newer application object has registered
  // itself, its pointer stays.
  if (AppPointer() == this) AppPointer() = nullptr;
}

CRecentFileList* CCorbellineApp::RecentList(int index) const {
  return index >= 0 && index < static_cast<int>(m_pRecentLists.size())
             ? m_pRecentLists[static_cast<std::size_t>(index)].get()
             : nullptr;
}

// Later steps lean on earlier ones: the recent lists and options need the profile, the frame comes
// after the options, and the window families need both frame and host. The one failure that ends
// start-up is a frame that does not load; the project, lists and options exist by then, but no
// input filter and no workbench. The log records the steps that were reached.
bool CCorbellineApp::InitInstance(const StartOptions& options) {
  auto log = [this](const char* step) { m_startupLog.emplace_back(step); };
  m_startupLog.clear();
  // 1. Shared state of the session.
  m_nCharSet = 134;
  m_nMiniInfoState = 2;
  m_bOpenNormally = true;
  m_bTipShowing = false;
  m_bTextTipInUse = false;
  m_nTipPage = m_nTipPage2 = 0;
  m_nOpenFileKind = kOpenByKind;
  // Qt's own dialogs speak the interface's language.
  if (QCoreApplication* qtApp = QCoreApplication::instance()) InstallQtTranslations(*qtApp);
  log("state");
  // 2. The profile: everything below reads and writes it.
  log("profile");
  // 4. The one project document.
  m_pProjectDoc = std::make_unique<CSetDoc>();
  // These hooks use m_pProjectDoc without testing it, so they may be called only until
  // ExitInstance resets the document.
  findDefinition = [this](const QString& name) { return m_pProjectDoc->GoToDefinition(name); };
  forgetParsedFiles = [this] { m_pProjectDoc->ForgetParsedFiles(); };
  refreshDefinedNames = [this] { m_definedNames = m_pProjectDoc->DefinedNames(); };
  m_pProjectDoc->windowReopener = [this](const QString& path, int start, int end) {
    ReopenWindow(path, start, end);
  };
  log("project");
  // 6. The program's folder (help pages are looked for there).
  m_strModuleFolder = QString::fromStdString(
      GetPathFolder(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString()));
  if (m_strModuleFolder.isEmpty()) m_strModuleFolder = QDir::currentPath() + '/';
  // 7. Key words, constants and built-in functions.
  KeyWordHouse();
  log("keywords");
  // 10. Recent-file lists, read at once, shown 55 characters wide.
  for (const RecentListSpec& spec : kRecentLists) {
    auto list = std::make_unique<CRecentFileList>(spec.startId, spec.section, "File%d", spec.size);
    list->ReadList(*m_pProfile);
    list->SetMaxDisplayLength(55);
    m_pRecentLists[static_cast<std::size_t>(spec.index)] = std::move(list);
  }
  log("recent");
  // 11. Options.
  LoadOptions();
  log("options");
  // 12-13. Splash, unless the program starts hidden or minimised.
  int show = options.showState;
  // Show state 0 starts hidden, and 2, 6 and 7 start minimised. For the others up to 10 a
  // remembered maximised frame wins: state 1 with m_bMaximized set becomes 3 and reaches
  // showMaximized below.
  bool splash = !(show == 0 || show == 2 || show == 6 || show == 7);
  if (splash && show != 0 && show <= 10 && m_bMaximized) show = 3;
  if (splash && options.splash) {
    auto* screen = new QLabel(nullptr, Qt::SplashScreen);
    screen->setObjectName("CSplashDlg");
    screen->setAlignment(Qt::AlignCenter);
    screen->setText(QString("<h2>Corbelline</h2><p>%1</p>").arg(m_strVersion));
    screen->resize(360, 160);
    screen->show();
    // The sleep that follows blocks event handling, so the pending paint is processed first;
    // otherwise the splash could stay blank for its two seconds.
    QCoreApplication::processEvents();
    QThread::msleep(2000);
    delete screen;
    log("splash");
  }
  // 14-16. Templates, the main frame.
  Host();  // the null host stays until the frame exists
  m_pMainFrame = new CMainFrame(*this);
  if (!m_pMainFrame->LoadFrame()) {
    // The pointer is nulled along with the frame, since the rest of the class takes a non-null
    // m_pMainFrame for a living window.
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    return false;
  }
  SetHost(m_pHost.get());
  // Coming back from another program: files changed meanwhile are offered
  // for reload.
  connect(m_pMainFrame, &CMainFrame::activatedFromOutside, this, [this] {
    if (m_pProjectDoc) m_pProjectDoc->CheckAllFiles();
  });
  // 17-18. Unit names, then the printer news for the windows that asked.
  m_units = LoadUnitNames();
  NotifyPrinterChanged(true);
  m_pInputRules = new AppInputRules(*this);
  qApp->installEventFilter(m_pInputRules);
  log("frame");
  // The window families join: templates get their factories, panes their
  // factories, the core's calls about windows their answers.
  m_pWorkbench = std::make_unique<AppWorkbench>(*this);
  // The scope is built on the workbench, so it is made after it and ExitInstance resets it before
  // it.
  m_pWorkbenchScope = std::make_unique<ScopedWorkbench>(*m_pWorkbench);
  WindowInstaller::InstallAll(*m_pWorkbench, *m_pDocManager);
  log("windows");
  // 23. Show the frame.
  {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const OptionRect& r = m_rectFrame;
    // The saved values are left, top, right and bottom, with right and bottom just outside the
    // frame, whereas QRect's corner points lie inside it. Saved values 100, 100, 900, 700
    // therefore give the corner 899, 699 and a size of 800 by 600. A rectangle that is not usable
    // on this screen gives way to a default size capped by the screen's.
    if (SavedFrameRectUsable(r[0], r[1], r[2], r[3], area.width(), area.height()))
      m_pMainFrame->setGeometry(QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1)));
    else
      m_pMainFrame->resize(std::min(1024, area.width()), std::min(720, area.height()));
  }
  if (show == 3)
    m_pMainFrame->showMaximized();
  else if (show == 2 || show == 6 || show == 7)
    m_pMainFrame->showMinimized();
  else if (show != 0)
    m_pMainFrame->show();
  log("show");
  // 24. The files of the command line, each where its kind sends it; a
  // failure does not stop start-up or the files after it.
  m_bInShellCommand = true;
  for (const QString& file : options.files) OpenDocumentFile(file);
  // OpenDocumentFile passes this flag to the document manager, so it must be off again before
  // files are opened in any other way.
  m_bInShellCommand = false;
  log("command-line");
  // 25-26. Templates of the window kinds (registered in the manager).
  log("templates");
  // 27. The recent-projects question while no project is open.
  if (options.welcome && !m_pProjectDoc->IsProjectOpen()) {
    // A hook that is set replaces the built-in dialog completely; ShowRecentProjects and its own
    // checks are then not run.
    if (showRecentProjects)
      showRecentProjects();
    else
      ShowRecentProjects();
    log("welcome");
  }
  // 30. Name look-ups try the project's data first.
  m_nPriorityData = 0;
  // 31. The hidden selected-data matrix: made in the project's house, then
  // taken out of its name map so no program finds it.
  MakeSelectionVariable();
  log("selection");
  return true;
}

// Called at start-up and again by CloseProject after the project was reset. It overwrites
// m_pSelectionVariable without deleting the old matrix, so the caller has to delete that one
// first.
void CCorbellineApp::MakeSelectionVariable() {
  CSymbolHouse& house = m_pProjectDoc->GetDataHouse();
  std::string name = LoadResourceString(5292);
  m_pSelectionVariable = house.CreateVariable(name, 270);
  if (!m_pSelectionVariable) return;
  // The name keeps its entry in the map, but with a null pointer, and the owner is cleared too.
  // From here on this class holds the matrix and deletes it itself, in CloseProject and
  // ExitInstance.
  house.m_mapVariables[NormalizeName(name)] = nullptr;
  m_pSelectionVariable->m_pOwner = nullptr;
}

// Takes the session down roughly in reverse order: first the input filter, which reaches into the
// frame, then the frame, the workbench, the evaluation services and the project. Options and
// recent lists are written after that, and the profile is flushed last so that it holds both.
// Pointers are cleared on the way, so a second call finds nothing left to delete.
int CCorbellineApp::ExitInstance() {
  if (m_pInputRules) {
    qApp->removeEventFilter(m_pInputRules);
    delete m_pInputRules;
    m_pInputRules = nullptr;
  }
  if (m_pMainFrame) {
    CMainFrame* frame = m_pMainFrame;
    // The member is cleared and the host and its delegates are detached before the frame is
    // deleted, so code that runs during its destruction sees no frame and no half-destroyed window
    // is called through the host.
    m_pMainFrame = nullptr;
    SetHost(nullptr);
    m_pHost->SetViewDelegate(nullptr);
    m_pHost->SetResultDelegate(nullptr);
    m_pHost->SetPaneDelegate(nullptr);
    delete frame;
    // The windows went with the frame, so only now may the workbench that served them go, its
    // scope first.
    m_pWorkbenchScope.reset();
    m_pWorkbench.reset();
  }
  delete m_pSelectionVariable;
  m_pSelectionVariable = nullptr;
  // The evaluation environment's house hangs below the project's.
  m_pUiEvaluation.reset();
  m_pProjectDoc.reset();
  SaveOptions();
  for (auto& list : m_pRecentLists) {
    if (list) list->WriteList(*m_pProfile);
    list.reset();
  }
  m_pProfile->Flush();
  return 0;
}

// Hands the base class the screen size, or 1024 by 768 without a screen, and whether the system's
// locale measures in inches. The core gets the options last, once they are all read.
void CCorbellineApp::LoadOptions() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  bool inches = QLocale::system().measurementSystem() != QLocale::MetricSystem;
  CAppOptions::LoadOptions(*m_pProfile, area.width(), area.height(), inches);
  for (int list : {2, 0, 1, 3}) LoadMRUTextList(list);
  PublishCoreOptions();
}

void CCorbellineApp::PublishCoreOptions() { CAppOptions::PublishCoreOptions(); }

void CCorbellineApp::SaveOptions() {
  // This and the speed switch are live values held elsewhere; they are copied into the members
  // before the base class saves, or the save would see what they were earlier.
  m_strLastDir = QDir::currentPath().toStdString();
  // The core may have changed the fast-calculation switch (the run dialog).
  m_nCalcSpeed = Process().options.fastCalculation;
  CAppOptions::SaveOptions(*m_pProfile);
  for (int list : {2, 0, 3}) SaveMRUTextList(list);
}

bool CCorbellineApp::IsCalculationRunning() const {
  // A run waiting at a stop point counts as running, so either sign is enough.
  return Process().runFlag != 0 || IsRunPaused();
}

// Tells whether the mouse is on the visible tip or close around it. The first tip window is taken
// when both are visible, and without a visible one the answer is false.
bool CCorbellineApp::IsCursorNearTipWindow() const {
  if (!m_pMainFrame) return false;
  QWidget* first = m_pMainFrame->m_pTip1;
  QWidget* second = m_pMainFrame->m_pTip2;
  bool candidate = (m_bTipShowing && m_pMainFrame->m_bTipVariable) ||
                   (m_bTipDefine && first && first->isVisible());
  if (!candidate) return false;
  QWidget* tip = first && first->isVisible() ? first : second && second->isVisible() ? second : nullptr;
  if (!tip) return false;
  // The margin is 20 pixels at the sides, 30 above and 50 below. A tip of 100 by 60 pixels at 200,
  // 200 accepts x from 180 to 319 and y from 170 to 309.
  QRect area = tip->frameGeometry().adjusted(-20, -30, 20, 50);
  return area.contains(QCursor::pos());
}

int CCorbellineApp::GetPrinterOrientation() const { return DefaultPrinterOrientation(); }

// The list holds guarded pointers, so a window destroyed since it asked is skipped. The others
// need an invokable printerChanged without arguments, which runs directly, before this method
// returns.
void CCorbellineApp::NotifyPrinterChanged(bool takeDefaultPrinter) {
  // The platform's default printer is what every print dialog starts with;
  // the windows that keep page layouts are told in the order they asked.
  for (const QPointer<QObject>& window : m_printerWindows)
    if (window) QMetaObject::invokeMethod(window, "printerChanged", Qt::DirectConnection);
}

bool CCorbellineApp::IsRunPaused() const { return Process().stoppedEnvironment != nullptr; }

void CCorbellineApp::SetStatusText(const QString& text) {
  // Stored first, because the command sent to the frame carries no text of its own. Without a
  // frame the signal still goes out.
  m_strStatusText = text;
  if (m_pMainFrame) m_pMainFrame->SendCommand(CmdId(Cmd::ShowStatusText));
  emit statusTextChanged(text);
}

Document* CCorbellineApp::OpenDocumentFile(const QString& path) {
  Document* doc = m_pDocManager->OpenDocumentFile(path, m_nOpenFileKind, m_bInShellCommand);
  return doc;
}

// Reads a data file into the target house, or into the project's when target is null. The answer
// is true only if something was loaded; a missing file, an unknown kind and a failed read each
// show a message, while a cancel returns false quietly.
bool CCorbellineApp::LoadDataFile(const QString& path, SameNameFlags& flags, CSymbolHouse* target) {
  if (!QFileInfo::exists(path)) {
    ShowMessageBox(cformat(Str(64004), qUtf8Printable(path)), kIconExclamation, m_pMainFrame);
    return false;
  }
  const std::string file = path.toStdString();
  if (!FindDataFileReader(GetDocumentKind(file))) {
    // A kind of file that no data reader takes.
    ShowMessageBox(Str(61531) + path, kIconExclamation, m_pMainFrame);
    return false;
  }
  CSymbolHouse& house = target ? *target : m_pProjectDoc->GetDataHouse();
  int loaded = 0;
  {
    // The inner block ends the wait cursor before the message box below can appear.
    WaitCursor wait;
    try {
      // Text data files are read in the data-only mode: nothing of them runs.
      loaded = LoadDataFileByKind(house, file, flags);
    } catch (const CalcError&) {
      loaded = 0;  // the reader has shown its message
    }
  }
  if (!loaded && !flags.cancelled) {
    ShowMessageBox(Str(61531) + path, kIconExclamation, m_pMainFrame);
    return false;
  }
  return loaded != 0;
}

bool CCorbellineApp::OpenDataFile(const QString& path, SameNameFlags& flags) {
  // A file that is there and has a reader is listed in the project even
  // when reading it failed; LoadDataFile tells of the others.
  const bool listed = QFileInfo::exists(path) && FindDataFileReader(GetDocumentKind(path.toStdString()));
  const bool loaded = LoadDataFile(path, flags, nullptr);
  if (listed) m_pProjectDoc->UpdateFileList(path, 1, true);
  return loaded;
}

void CCorbellineApp::RemoveProjectVariable(CVariable* variable) {
  if (variable) m_pProjectDoc->GetDataHouse().RemoveVariable(variable, 0);
}

// An empty result means that the prompt was cancelled.
QString CCorbellineApp::PromptForProjectSaveName(const QString& proposal) {
  QString name = proposal;
  if (!DoPromptFileName(name, QString(), false, m_pDocManager->GetTemplate(kSlotProject))) return QString();
  return name;
}

// fileName carries the proposal in and the choice out, and keeps the proposal when the prompt is
// cancelled. A null template means the filters are asked for without one, while the default
// extension comes from the project template.
bool CCorbellineApp::DoPromptFileName(QString& fileName, const QString& title, bool open, const CDocTemplate* tpl) {
  const QStringList filters = m_pDocManager->PromptFilters(tpl);
  const CDocTemplate* first = tpl ? tpl : m_pDocManager->GetTemplate(kSlotProject);
  // Takes the part before the first semicolon and drops its first character, so ".abc;.def" would
  // give "abc".
  const QString extension = first ? first->GetDocString(4).section(';', 0, 0).mid(1) : QString();
  CFileDlg dialog(open, extension, fileName, filters, m_nOpenFileKind, m_pMainFrame);
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  if (dialog.DoModal() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  if (chosen.size() == 1) {
    fileName = chosen.first();
    return true;
  }
  // Several files of one folder: the folder, a zero, each name followed by
  // a zero, and a final zero, as the document manager takes them.
  QString list = QFileInfo(chosen.first()).absolutePath();
  // Choosing a.txt and b.txt in /data gives "/data", zero, "a.txt", zero, "b.txt", zero, zero.
  // Only the first path supplies the folder.
  list += QChar(0);
  for (const QString& path : chosen) list += QFileInfo(path).fileName() + QChar(0);
  list += QChar(0);
  fileName = list;
  return true;
}

// Both path and type go in as proposals and come back as the user's choice; on a cancel neither is
// touched.
bool CCorbellineApp::PromptForFileName(QString& path, int& type, bool open, const QString& title) {
  FilePromptRequest request;
  request.open = open;
  request.title = title;
  request.fileName = path;
  for (const auto& [text, pattern] : FileTypeFilterEntries(open, type))
    request.filters << FilePromptFilter(QString::fromStdString(text), QString::fromStdString(pattern));
  // A negative index, for a type without a filter of its own, falls back to the first filter.
  request.filterIndex = std::max(0, GetFileTypeFilterIndex(type, open));
  // Only the part after the last dot is kept: "*.txt" gives "txt". "*.*" leaves a bare star, which
  // is no extension, so the next line clears it.
  request.defaultSuffix = QString::fromStdString(GetFileTypeExtension(type)).section('.', -1);
  if (request.defaultSuffix.contains('*')) request.defaultSuffix.clear();
  const FilePromptResult result = RunFilePrompt(request, m_pMainFrame);
  if (!result.accepted) return false;
  path = result.path;
  type = TypeAfterPrompt(type, result.filterIndex, path);
  return true;
}

// Settles the name and type for a save and returns false if the user backs out. When saveAs is
// still false at the end, the proposal is used without a prompt; an empty proposal, or a type that
// cannot be written and a Yes to the question, sets it. The prompt then starts from the document's
// own path or title, not from the proposal.
bool CCorbellineApp::PromptForSaveName(const Document& doc, int& type, QString& name, bool& saveAs,
                                       const QString& proposal, bool replace) {
  name = proposal;
  const DocFileType* row = FindFileType(type);
  if (!name.isEmpty() && !(row && row->canWrite)) {
    if (ShowMessageBox(Str(5252), kBoxYesNo | kIconQuestion, m_pMainFrame) != kAnswerYes) return false;
    saveAs = true;
  }
  if (name.isEmpty()) saveAs = true;
  if (!saveAs) return true;
  name = doc.GetPathName();
  if (name.isEmpty()) {
    name = doc.GetTitle();
    if (replace) {
      // A title becomes a file name: cut at the first character a name
      // cannot take, then the type's extension.
      const int cut = static_cast<int>(name.indexOf(QRegularExpression("[ #%;/\\\\]")));
      // With an extension given as "*.txt", the title "Sales East" is cut to "Sales", grows to
      // "Sales*.txt" and ends as "Sales.txt" once the star is removed. A title without such a
      // character stays whole.
      if (cut >= 0) name.truncate(cut);
      name += QString::fromStdString(GetFileTypeExtension(type));
      name.remove('*');
    }
  }
  // A word processor's document is never the target: its text is offered
  // under the same name with the type's extension.
  if (GetDocumentKind(name.toStdString()) == kDocWordDocument) {
    // completeBaseName drops only the last extension, so "plan.v2.doc" keeps "plan.v2" and stays
    // in its folder.
    const QFileInfo info(name);
    name = info.dir().filePath(info.completeBaseName()) +
           QString::fromStdString(GetFileTypeExtension(type)).remove('*');
  }
  if (type == 1) type = 0;
  return PromptForFileName(name, type, false, replace ? Str(kSaveAsTitle) : Str(kSaveCopyAsTitle));
}

void CCorbellineApp::OnFileNew() {
  CNewDocumentDlg dialog(*m_pDocManager, m_pMainFrame);
  // An accepted dialog without a chosen template is treated like a cancel, as the slot is read
  // from the template next.
  if (dialog.exec() != QDialog::Accepted || !dialog.chosenTemplate()) return;
  const int slot = dialog.chosenTemplate()->slot();
  // A new project is the empty project left after closing the current one.
  if (slot == kSlotProject) {
    CloseProject();
    return;
  }
  OpenNewDocument(slot);
}

void CCorbellineApp::OnFileOpen() {
  QString chosen;
  if (DoPromptFileName(chosen, QString(), true, nullptr)) OpenDocumentFile(chosen);
}

// The folder qualifies only if both of its index files exist. A small marker file is written into
// it, so it must be writable, and that marker is what gets opened as the project. A true result
// means that the opening was attempted; whether it worked shows in IsProjectOpen.
bool CCorbellineApp::OpenNumbrookProject(const QString& chosen) {
  QString folder = chosen;
  if (!folder.endsWith('/') && !folder.endsWith('\\')) folder += '/';
  const QString dataind = folder + "Dataind";
  const QString wrkdat = folder + "Wrkdat";
  if (!QFileInfo::exists(dataind) || !QFileInfo::exists(wrkdat)) {
    ShowMessageBox(dataind + " And/Or " + wrkdat + " \n\nnot found.", 0, m_pMainFrame);
    return false;
  }
  // The marker replaces an older one whole, or stays as it was.
  const QString marker = folder + "_nbk_to_cb.cbm";
  QSaveFile file(marker);
  if (!file.open(QIODevice::WriteOnly) || file.write("CB opened this numbrook file.") < 0 ||
      !file.commit()) {
    ShowMessageBox(Str(61531) + marker, kIconExclamation, m_pMainFrame);
    return false;
  }
  m_pDocManager->OpenDocumentFile(marker, kOpenAsProject);
  // The recent list gets the folder and not the marker, and only when a project is really open
  // afterwards.
  if (m_pProjectDoc->IsProjectOpen()) AddToRecentFileList(0, folder);
  return true;
}

void CCorbellineApp::OnOpenDataFiles() {
  QString filter = QString::fromUtf8("数据文件 (*.cbd *.txt *.rtf *.xls);;") + "*";
  QStringList paths = AskOpenFileNames(m_pMainFrame, QString(), filter);
  // One set of flags serves the whole batch, so it carries over from file to file, and a cancel at
  // one file also ends the files after it.
  SameNameFlags flags;
  for (const QString& path : paths) {
    if (flags.cancelled) break;
    OpenDataFile(path, flags);
  }
}

Document* CCorbellineApp::OpenNewDocument(int slot) { return m_pDocManager->OpenNewDocument(slot); }

void CCorbellineApp::PushNavigationEntry(const QString& entry) {
  if (!entry.isEmpty()) m_arrNavigation.push_back(entry);
}

// Opens the file with the program template whatever its kind, and puts the caret at the position.
// A window that already shows the file is used as it is. The result tells that a window was found
// or opened; a widget that cannot place a caret still counts.
bool CCorbellineApp::OpenFileAtPosition(const QString& path, int position) {
  if (path.isEmpty()) return false;
  CDocTemplate* program = m_pDocManager->GetTemplate(kSlotProgram);
  if (!program || !program->IsAvailable()) return false;
  Document* doc = nullptr;
  if (m_pMainFrame) {
    if (QMdiSubWindow* frame = m_pMainFrame->FindChildFrame(path, true)) {
      if (auto* view = dynamic_cast<CaretPlacement*>(frame->widget())) view->showCharPosition(position);
      return true;
    }
  }
  doc = program->OpenDocumentFile(path);
  if (!doc || !m_pMainFrame) return false;
  // The template returns a document and not its window, so the window is looked up again by the
  // path.
  QMdiSubWindow* frame = m_pMainFrame->FindChildFrame(path, true);
  if (!frame) return false;
  if (auto* view = dynamic_cast<CaretPlacement*>(frame->widget())) view->showCharPosition(position);
  frame->widget()->setFocus();
  return true;
}

void CCorbellineApp::AddToRecentFileList(int list, const QString& path) {
  if (CRecentFileList* recent = RecentList(list)) recent->Add(path.toStdString());
}

// Refuses while a run is active or paused. The window list is recorded before the windows close,
// as there would be nothing left to record afterwards. A window that refuses to close stops
// everything with false: the project stays open, but windows closed before it stay closed.
bool CCorbellineApp::CloseProject() {
  if (IsRunPaused() || Process().runFlag) {
    ShowMessageBox(Str(63106), kIconExclamation);
    return false;
  }
  // The windows of the project are remembered in its workspace.
  RecordOpenWindows();
  if (m_pMainFrame) {
    for (QMdiSubWindow* frame : m_pMainFrame->mdiArea()->subWindowList())
      if (!frame->close()) return false;
  }
  // The hidden matrix belongs to this class, so it is deleted by hand before the reset and made
  // anew in the emptied house.
  delete m_pSelectionVariable;
  m_pSelectionVariable = nullptr;
  m_pProjectDoc->ResetProject();
  MakeSelectionVariable();
  m_arrNavigation.clear();
  // These may still point at windows closed above, so they must not survive the project.
  m_pDataFrame = m_pProgramFrame = m_pResultFrame = m_pRegressFrame = nullptr;
  if (m_pMainFrame) {
    m_pMainFrame->OutputEdit(0)->clear();
    m_pMainFrame->OnUpdateFrameTitle();
  }
  return true;
}

// Tells the caller whether it may go on: yes for an unchanged project and after a No, no after a
// Cancel, and after a Yes whatever the save reports.
bool CCorbellineApp::SaveModifiedProject() {
  if (!m_pProjectDoc || !m_pProjectDoc->IsModified()) return true;
  const int answer = ShowMessageBox(cformat(Str(64023), qUtf8Printable(m_pProjectDoc->GetTitle())),
                                    kBoxYesNoCancel | kIconExclamation, m_pMainFrame);
  if (answer == kAnswerCancel) return false;
  if (answer != kAnswerYes) return true;
  return m_pProjectDoc->DoSave(m_pProjectDoc->GetPathName());
}

namespace {

// The window kinds the workspace keeps and reopens.
bool IsWorkspaceSlot(int slot) {
  return slot == kSlotProgram || slot == kSlotResult || slot == kSlotDrawing || slot == kSlotWebPage;
}

// The template slot of a window the workspace keeps, by the file's kind;
// -1 for files that open in no such window (data files, projects).
int WorkspaceWindowSlot(const QString& path) {
  const OpenRoute route = RouteOpenedFile(path.toStdString(), kOpenByKind);
  if (route.target != OpenRoute::kWindow) return -1;
  return IsWorkspaceSlot(route.slot) ? route.slot : -1;
}

// Null for a missing frame and for a window whose widget shows no document, so callers can pass
// any child window.
Document* DocumentOfFrame(QMdiSubWindow* frame) {
  auto* view = frame ? dynamic_cast<DocumentView*>(frame->widget()) : nullptr;
  return view ? view->viewDocument() : nullptr;
}

// -1 stands for a missing document or template, which lets callers compare slots without testing
// pointers first.
int SlotOfDocument(const Document* doc) {
  return doc && doc->GetDocTemplate() ? doc->GetDocTemplate()->slot() : -1;
}

// The child windows from the active one on, then down the stacking order.
QList<QMdiSubWindow*> FramesFromActive(QMdiArea* area) {
  // Qt lists the stacking order from the bottom up, hence the reversal. With A lowest, C on top
  // and B active, the list turns from A, B, C into C, B, A, and moving B to the front gives B, C,
  // A.
  QList<QMdiSubWindow*> frames = area->subWindowList(QMdiArea::StackingOrder);
  std::reverse(frames.begin(), frames.end());
  if (QMdiSubWindow* active = area->activeSubWindow(); active && frames.removeOne(active)) frames.prepend(active);
  return frames;
}

}  // namespace

void CCorbellineApp::RecordOpenWindows() {
  // Cleared before the frame is tested, so without a frame the project ends up with an empty list
  // rather than an old one.
  m_pProjectDoc->ClearWindowList();
  if (!m_pMainFrame) return;
  for (QMdiSubWindow* frame : FramesFromActive(m_pMainFrame->mdiArea())) {
    Document* doc = DocumentOfFrame(frame);
    const int slot = SlotOfDocument(doc);
    // A document that was never saved has no path to reopen it by, so it is left out.
    if (!doc || doc->GetPathName().isEmpty()) continue;
    if (!IsWorkspaceSlot(slot)) continue;
    QString start = "0", end = "0";
    if (auto* selection = dynamic_cast<SelectionRange*>(frame->widget())) {
      start = QString::number(selection->selectionStart());
      end = QString::number(selection->selectionEnd());
    }
    // The list is flat, with three strings for each window: path, selection start and selection
    // end. A window without a selection must still add its two zeros, or the entries after it
    // would shift.
    m_pProjectDoc->m_arrOpenWindows << doc->GetPathName() << start << end;
  }
}

bool CCorbellineApp::SaveModifiedWindows() {
  if (!m_pMainFrame) return true;
  QWidget* area = m_pMainFrame->mdiArea();
  // Painting of the window area is held back during the saves, so a return added inside the loop
  // would have to switch it on again.
  area->setUpdatesEnabled(false);
  for (QMdiSubWindow* frame : FramesFromActive(m_pMainFrame->mdiArea())) {
    Document* doc = DocumentOfFrame(frame);
    const int slot = SlotOfDocument(doc);
    if (!doc || !doc->IsModified()) continue;
    // Modified documents of other kinds, such as web pages, are passed over here.
    if (slot != kSlotProgram && slot != kSlotResult && slot != kSlotDrawing) continue;
    doc->DoSave(doc->GetPathName(), true);
  }
  area->setUpdatesEnabled(true);
  return true;
}

bool CCorbellineApp::ReadProgramText(const QString& path, QString& text) {
  std::string bytes;
  if (!m_pHost->ReadProgramText(path.toStdString(), bytes)) return false;
  // The host's bytes are taken as UTF-8; text is left alone when the read fails.
  text = QString::fromStdString(bytes);
  return true;
}

bool CCorbellineApp::ShowVariable(CVariable* variable) {
  // False also when no hook is set to show variables.
  return variable && showVariableInWindow && showVariableInWindow(variable);
}

// Counterpart of RecordOpenWindows, called through the project's windowReopener hook with one
// recorded path and selection. Files whose kind has no workspace window, or whose template is not
// available, are skipped without a message.
void CCorbellineApp::ReopenWindow(const QString& path, int start, int end) {
  const int slot = WorkspaceWindowSlot(path);
  CDocTemplate* tpl = slot >= 0 ? m_pDocManager->GetTemplate(slot) : nullptr;
  if (!tpl || !tpl->IsAvailable()) return;
  tpl->OpenDocumentFile(path);
  if (!m_pMainFrame) return;
  QMdiSubWindow* frame = m_pMainFrame->FindChildFrame(path, true);
  if (!frame) return;
  if (auto* selection = dynamic_cast<SelectionRange*>(frame->widget())) selection->setSelectionRange(start, end);
  if (m_pMainFrame->m_bChildMaximized) frame->showMaximized();
}

void CCorbellineApp::OnOpenProject() {
  QString path;
  int type = 0;
  if (!PromptForFileName(path, type, true)) return;
  // Project listings and Numbrook folder information only.
  if (type != 0 && type != 1) {
    ShowMessageBox("Project File Type Not Supported Yet", 0, m_pMainFrame);
    return;
  }
  m_pDocManager->OpenDocumentFile(path, kOpenAsProject);
}

void CCorbellineApp::OnCloseProject() { CloseProject(); }

void CCorbellineApp::OnAbout() {
  std::array<QString, 3> pages;
  // The dialog gets the pages in this order; a page missing from the profile becomes an empty
  // text.
  const char* keys[3] = {"PageJa", "PageEn", "PageZh"};
  for (int i = 0; i < 3; ++i)
    pages[static_cast<std::size_t>(i)] =
        QString::fromStdString(m_pProfile->GetProfileString("About", keys[i], ""));
  CAboutBoxDlg dlg(m_strVersion, pages, m_pMainFrame);
  dlg.exec();
}

// The id's range picks the list, with the result list taking whatever the first three do not
// match, so callers check the outer range beforehand.
void CCorbellineApp::OpenRecentFile(int id) {
  int list = CmdInRange(id, Cmd::RecentProjectFirst, Cmd::RecentProjectLast) ? 0
             : CmdInRange(id, Cmd::RecentDataFirst, Cmd::RecentDataLast)     ? 1
             : CmdInRange(id, Cmd::RecentProgramFirst, Cmd::RecentProgramLast) ? 2
                                                                                : 3;
  CRecentFileList* recent = RecentList(list);
  if (!recent) return;
  // The entry is the distance from the list's start id, counted from zero: with a start of 40001,
  // id 40004 reads entry 3. An empty entry opens nothing.
  QString path = QString::fromStdString((*recent)[id - recent->GetStartId()]);
  if (path.isEmpty()) return;
  switch (list) {
    case 0: m_pDocManager->OpenDocumentFile(path, kOpenAsProject); break;
    case 1: {
      // The data windows' list holds the chart files they opened too: those
      // open as charts again.
      const bool chart = path.endsWith(".oc2", Qt::CaseInsensitive);
      // Files other than charts are forced to open as data, whatever their extension would
      // suggest.
      m_pDocManager->OpenDocumentFile(path, chart ? kOpenByKind : kOpenAsData);
      break;
    }
    case 2: {
      // Drawings and web pages of the program list open in their own windows.
      int kind = GetDocumentKind(path.toStdString());
      // The drawing extension is tested before the kind, and whatever is neither drawing nor web
      // page opens as a program.
      int slot = path.endsWith(".cbv", Qt::CaseInsensitive)            ? kSlotDrawing
                 : kind == kDocWebAddress || kind == kDocWebPage ? kSlotWebPage
                                                                  : kSlotProgram;
      m_pDocManager->OpenWithTemplate(slot, path);
      break;
    }
    default: m_pDocManager->OpenWithTemplate(kSlotResult, path); break;
  }
}

// The result tells whether this object handles the command, so the cases must be kept in step with
// handleCommand. Only SaveProject also sets the enabled state.
bool CCorbellineApp::updateCommand(int id, CommandState& state) {
  if (CmdInRange(id, Cmd::RecentProjectFirst, Cmd::RecentResultLast)) {
    // The outer range spans all four lists; ids lying between two of them are answered with false.
    return CmdInRange(id, Cmd::RecentProjectFirst, Cmd::RecentProjectLast) ||
           CmdInRange(id, Cmd::RecentDataFirst, Cmd::RecentDataLast) ||
           CmdInRange(id, Cmd::RecentProgramFirst, Cmd::RecentProgramLast) ||
           CmdInRange(id, Cmd::RecentResultFirst, Cmd::RecentResultLast);
  }
  switch (static_cast<Cmd>(id)) {
    case Cmd::AppAbout:
    case Cmd::AppExit:
    case Cmd::OpenProject:
    case Cmd::CloseProjectFile:
    case Cmd::NewProject:
    case Cmd::FileOpen:
    case Cmd::FileNew:
    case Cmd::OpenDataFiles:
    case Cmd::OpenNumbrookProject:
    case Cmd::SaveProjectAs:
      return true;
    case Cmd::SaveProject:
      // Save all: also the windows' documents of a project that is saved.
      state.enabled = m_pProjectDoc != nullptr;
      return true;
    default:
      return false;
  }
}

// True means that the command was taken, even if the user then cancelled its dialog.
bool CCorbellineApp::handleCommand(int id) {
  if (CmdInRange(id, Cmd::RecentProjectFirst, Cmd::RecentResultLast)) {
    OpenRecentFile(id);
    return true;
  }
  switch (static_cast<Cmd>(id)) {
    case Cmd::AppAbout: OnAbout(); return true;
    case Cmd::AppExit:
      // Exit goes through the frame's close, so its close handling can still refuse.
      if (m_pMainFrame) m_pMainFrame->close();
      return true;
    case Cmd::OpenProject: OnOpenProject(); return true;
    case Cmd::CloseProjectFile:
    case Cmd::NewProject: OnCloseProject(); return true;
    case Cmd::FileOpen: OnFileOpen(); return true;
    case Cmd::FileNew: OnFileNew(); return true;
    case Cmd::OpenDataFiles: OnOpenDataFiles(); return true;
    case Cmd::SaveProject:
      // Save all: an untitled project is named and saved first, then the
      // windows' documents; a named project saves after its windows did.
      if (!m_pProjectDoc->IsProjectOpen()) {
        if (m_pProjectDoc->DoSave(QString(), true)) SaveModifiedWindows();
      } else if (SaveModifiedWindows()) {
        m_pProjectDoc->DoSave(m_pProjectDoc->GetPathName());
      }
      return true;
    case Cmd::SaveProjectAs: m_pProjectDoc->DoSave(QString(), false); return true;
    case Cmd::OpenNumbrookProject: {
      QString folder = AskExistingDirectory(m_pMainFrame, "Open numbrook project file...");
      if (!folder.isEmpty()) OpenNumbrookProject(folder);
      return true;
    }
    default: return false;
  }
}
