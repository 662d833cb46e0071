#pragma once
// The application object: start-up and exit in their order, the profile,
// the recent-file lists, the options, the document templates and the state
// that many windows share (run and pause state, tips, status text, the
// back-navigation list). One instance lives for the whole program; the GUI
// reaches it through theApp().
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QFont>
#include <array>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/CommandTarget.h"
#include "app/logic/AppOptionsStore.h"
#include "app/logic/LengthUnits.h"
#include "app/logic/MruTextLists.h"
#include "app/logic/Profile.h"
#include "app/logic/RecentFileList.h"
#include "app/shell/DocumentManager.h"

class AppInputRules;
class AppWorkbench;
class ScopedWorkbench;
struct SameNameFlags;
class CDocTemplate;
class CMainFrame;
class CSetDoc;
class CSymbolHouse;
class CUiEvaluation;
class CVariable;
class GuiHost;
class QMdiSubWindow;

// How the program was started.
struct StartOptions {
  int showState = 1;       // the platform's show codes: 1 normal, 2 minimised, 3 maximised, ...
  bool splash = true;      // tests start without the splash and its two seconds
  bool welcome = true;     // the recent-projects question at the end of start-up
  QStringList files;       // files named on the command line
};

class CCorbellineApp : public QObject, public CommandTarget, public CAppOptions {
  Q_OBJECT
 public:
  // profile: where the settings live (not owned; the user's profile when null).
  explicit CCorbellineApp(Profile* profile = nullptr);
  ~CCorbellineApp() override;

  bool InitInstance(const StartOptions& options);
  int ExitInstance();

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // --- operations other windows call
  void SetStatusText(const QString& text);
  const QString& GetStatusText() const { return m_strStatusText; }
  Document* OpenDocumentFile(const QString& path);
  // Loads a data file into the project's data by its kind and lists it in
  // the project; the flags keep the same-name answers of one open
  // operation. False (after message 61531 and the path) when the reader
  // failed; a missing file is reported and not listed.
  bool OpenDataFile(const QString& path, SameNameFlags& flags);
  // Loads a data file by its kind into house (null: the project's data)
  // without listing it; false after the message that names the file (not
  // found, no reader for its kind, or the reader failed).
  bool LoadDataFile(const QString& path, SameNameFlags& flags, CSymbolHouse* house);
  // Removes a variable of the project's data (and what shows it).
  void RemoveProjectVariable(CVariable* variable);
  // The name under which the project is saved as; empty when the user
  // cancels.
  QString PromptForProjectSaveName(const QString& proposal);
  // The system's file dialog over the templates' filters (tpl's alone when
  // given): several files when opening, the open-as buttons read and
  // written through m_nOpenFileKind. fileName: the proposal in, the chosen
  // path (or the multiple-selection list) out; false on Cancel.
  bool DoPromptFileName(QString& fileName, const QString& title, bool open, const CDocTemplate* tpl);
  // The file dialog for one file type of the file-type table; type is set
  // afterwards from the chosen entry (result types) or the path's kind.
  bool PromptForFileName(QString& path, int& type, bool open, const QString& title = QString());
  // The save name of a document of type `type`: no dialog when the proposal
  // can be written as it is; else the file prompt, starting from the
  // document's path or its title. replace: save or save as (not a copy).
  bool PromptForSaveName(const Document& doc, int& type, QString& name, bool& saveAs,
                         const QString& proposal, bool replace);
  // File New: the New dialog chooses the kind of document.
  void OnFileNew();
  // File Open: the file dialog, then every chosen file where it belongs.
  void OnFileOpen();
  // Program and result files of a project being read are added to the
  // project (a watched file that is reopened is not).
  bool m_bAddFilesToProject = true;
  Document* OpenNewDocument(int slot);
  bool CloseProject();
  // The save question of a changed project at exit: false when the user
  // cancels, or the save he asked for failed.
  bool SaveModifiedProject();
  // Reopens a window remembered in the workspace, with its selection: a
  // program, result, drawing or web-page window by the file's kind.
  void ReopenWindow(const QString& path, int start, int end);
  // Puts the open program, result, drawing and web-page windows that have
  // a file into the project's window list (path, selection start and end),
  // the active window first, for the workspace file.
  void RecordOpenWindows();
  // Saves every modified program, result and drawing document of the open
  // windows under its own path (an untitled one asks for a name), the
  // active window first; true.
  bool SaveModifiedWindows();
  // The text of a program file: the text of the window that shows it, else
  // the file's (a rich-text file's plain text); false when it cannot be read.
  bool ReadProgramText(const QString& path, QString& text);
  // Shows a variable in its window: a regression equation in a regression
  // window, matrices, scalars and tables in the data sheet and its chart.
  // False when nothing showed it.
  bool ShowVariable(CVariable* variable);
  // How a variable is shown (set by the window family that shows data).
  std::function<bool(CVariable* variable)> showVariableInWindow;
  void PushNavigationEntry(const QString& entry);
  // Opens or activates the program window of path with the caret at the
  // character position; false for an empty path or when no window opens.
  bool OpenFileAtPosition(const QString& path, int position);
  void AddToRecentFileList(int list, const QString& path);
  // True while a program is compiled or run, or waits at a stop point.
  bool IsCalculationRunning() const;
  // Whether the mouse is near a shown information tip (20 pixels each side,
  // 30 above, 50 below), so panes do not open another tip over it.
  bool IsCursorNearTipWindow() const;
  // Tells every window in m_printerWindows that the printer changed.
  void NotifyPrinterChanged(bool takeDefaultPrinter);
  // 1 portrait or 2 landscape, from the default printer; 1 without one.
  int GetPrinterOrientation() const;
  std::vector<QPointer<QObject>> m_printerWindows;
  LengthUnitTable m_units;
  bool IsRunPaused() const;

  Profile& profile() { return *m_pProfile; }
  CMainFrame* GetMainFrame() const { return m_pMainFrame; }
  CDocManager& docManager() { return *m_pDocManager; }
  CSetDoc* GetProjectDoc() const { return m_pProjectDoc.get(); }
  GuiHost& host() { return *m_pHost; }
  // What start-up did, in order (tests read it).
  const std::vector<std::string>& StartupLog() const { return m_startupLog; }

  // --- state shared with other windows
  QString m_strVersion = "07.01";
  QString m_strModuleFolder;
  std::vector<QString> m_arrNavigation;
  QString m_strCurrentLocation;
  bool m_bTipsOn = true;
 public:
  AppInputRules* inputRules() const { return m_pInputRules; }
  qint64 m_dwLastKeyTick = 0;
  int m_nMiniInfoState = 2;
  bool m_bTipShowing = false;
  bool m_bTextTipInUse = false;
  int m_nTipPage = 0;
  int m_nTipPage2 = 0;
  bool m_bOpenNormally = true;
  bool m_bInShellCommand = false;
  int m_nOpenFilterIndex = 1;
  int m_nPriorityData = 0;
  int m_nOpenFileKind = -1;        // how the next chosen files open (OpenFileKind)
  CVariable* m_pSelectionVariable = nullptr;
  // Recent lists: 0 projects, 1 data, 2 program, 3 result, 8 graph; others stay null.
  std::array<std::unique_ptr<CRecentFileList>, 9> m_pRecentLists;
  CRecentFileList* RecentList(int index) const;
  // Current frames of the window kinds (set by the frames on activation).
  QPointer<QMdiSubWindow> m_pDataFrame, m_pProgramFrame, m_pResultFrame, m_pRegressFrame;

  // Names the project's programs define, upper-cased (go to definition is
  // offered only for them), and the look-up of the project's definitions:
  // true when a definition was found and shown. The project document sets
  // both; forgetParsedFiles makes the next look-up parse every file anew.
  // refreshDefinedNames fills the names from the project's cross-reference
  // (its parses brought up to date first).
  std::set<std::string> m_definedNames;
  std::function<void()> refreshDefinedNames;
  std::function<bool(const QString& name)> findDefinition;
  std::function<void()> forgetParsedFiles;
  // The dialog that lets the user choose among several definition lines
  // (set by the window that offers it).
  std::function<void(const QStringList& lines)> chooseDefinitionLine;
  // The recent-projects question at the end of start-up (its dialog is set
  // by the window that offers it).
  std::function<void()> showRecentProjects;

  // --- text history lists: 0 search texts, 1 and 2 the further fields of
  // find in files, 3 web addresses (most recent first)
  CMruTextLists m_mruTextLists;
  void LoadMRUTextList(int n);
  void SaveMRUTextList(int n);
  // Puts text at the head of list n (an empty text does nothing); list 0
  // also becomes the find text of the views (mruTextAdded).
  void AddMRUText(int n, const QString& text);
  // Gives a control the dialog font of the font options, unless those keep
  // the controls' own fonts; slot 0 or 1 of m_dialogFonts.
  void ApplyDialogFont(QWidget* control, int slot);
  std::array<QFont, 2> m_dialogFonts;
  // The recently used project files offered at the end of start-up, when
  // the project lists no files and has no path.
  void ShowRecentProjects();

  // The evaluation services for tips, boxes and the mini information.
  CUiEvaluation& uiEvaluation();

  // --- options: the members of CAppOptions, loaded at start, saved at exit
  void LoadOptions();
  void SaveOptions();
  // Gives the core the settings it reads (digits, division by zero,
  // simulation and regression records); after loading and after the
  // options dialog.
  void PublishCoreOptions();

 signals:
  void statusTextChanged(const QString& text);
  void mruTextAdded(int list, const QString& text);

 private:
  void OnOpenProject();
  void OnCloseProject();
  void OnOpenDataFiles();
 public:
  // Imports a project of Numbrook from its folder: writes the
  // marker file "_nbk_to_cb.cbm" there and opens it as a project. False
  // when the folder lacks "Dataind" or "Wrkdat" (the user is told).
  bool OpenNumbrookProject(const QString& folder);
 private:
  void OnAbout();
  void OpenRecentFile(int id);
  void MakeSelectionVariable();

  std::unique_ptr<Profile> m_pOwnProfile;
  Profile* m_pProfile;
  std::unique_ptr<CDocManager> m_pDocManager;
  std::unique_ptr<CSetDoc> m_pProjectDoc;
  std::unique_ptr<GuiHost> m_pHost;
  // What the windows see of the application, installed while the frame
  // exists.
  std::unique_ptr<AppWorkbench> m_pWorkbench;
  std::unique_ptr<ScopedWorkbench> m_pWorkbenchScope;
  std::unique_ptr<CUiEvaluation> m_pUiEvaluation;
  CMainFrame* m_pMainFrame = nullptr;
  class AppInputRules* m_pInputRules = nullptr;
  QString m_strStatusText;
  std::vector<std::string> m_startupLog;
};

// The one application object; null before it is made and after it is gone.
CCorbellineApp* theAppPtr();
inline CCorbellineApp& theApp() { return *theAppPtr(); }
