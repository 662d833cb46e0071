// The result windows join the workbench: result files (".cbr") open in
// them, program runs hand their output and environment to them (the run
// hand-over), and the core's calls about result windows and their report
// reach the report page of the window they name.
#include <QMdiSubWindow>
#include <QPointer>

#include "app/shell/DocumentManager.h"
#include "app/shell/RunResults.h"
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "host/IResultHost.h"
#include "matrix/SymbolHouse.h"
#include "windows/grid/CRightSheet.h"
#include "panes/CLeftListCtrl.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"
#include "windows/result/ResultWindows.h"
#include "windows/regression/RegressionWindows.h"

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The report page a handle names, when it is one of a live result window
// (a handle of anything else, or of a page that is gone, gives null).
CReportFrame* ReportPageOf(HostHandle handle) {
  if (!handle) return nullptr;
  // The handle is only compared, never dereferenced, so a stale one simply matches nothing.
  // Page(kReportPage, false) looks for an existing page and creates none. The cast through
  // QObject* must be the same wherever a handle is made or compared, as a base-class pointer can
  // differ in value from the derived one.
  for (CResultFrame* frame : CResultFrame::AllFrames()) {
    CReportFrame* page = frame->Page(kReportPage, false);
    if (page && reinterpret_cast<HostHandle>(static_cast<QObject*>(page)) == handle) return page;
  }
  return nullptr;
}

// Accepts the frame itself, the MDI subwindow around it or one of its pages, so the core may name
// a result window by whichever handle it holds. The log view's own handle is not matched here.
CResultFrame* FrameOfHandle(HostHandle handle) {
  if (!handle) return nullptr;
  for (CResultFrame* frame : CResultFrame::AllFrames()) {
    if (reinterpret_cast<HostHandle>(static_cast<QObject*>(frame)) == handle) return frame;
    if (QMdiSubWindow* sub = frame->SubWindow(); sub && reinterpret_cast<HostHandle>(static_cast<QObject*>(sub)) == handle)
      return frame;
    // Relies on the page kinds being consecutive numbers from kResultVariablePage to kReportPage;
    // a kind numbered outside that range would not be found.
    for (int kind = kResultVariablePage; kind <= kReportPage; ++kind) {
      CReportFrame* page = frame->Page(kind, false);
      if (page && reinterpret_cast<HostHandle>(static_cast<QObject*>(page)) == handle) return frame;
    }
  }
  return nullptr;
}

// Null both when the handle names no report page and when the page has no sheet, so callers test
// this one result.
CRightSheet* ReportSheetOf(HostHandle handle) {
  CReportFrame* page = ReportPageOf(handle);
  return page ? page->m_pSheet.data() : nullptr;
}

// Takes the handle of the list, as ReportList returns it; the report page's handle gives null
// here.
CLeftListCtrl* ReportListOf(HostHandle handle) {
  if (!handle) return nullptr;
  for (CResultFrame* frame : CResultFrame::AllFrames()) {
    CReportFrame* page = frame->Page(kReportPage, false);
    if (page && reinterpret_cast<HostHandle>(static_cast<QObject*>(page->m_pList)) == handle) return page->m_pList;
  }
  return nullptr;
}

// Calls carry handles, which are looked up again each time, so nothing is cached between calls. An
// unknown handle makes a setter do nothing and a getter return an empty, zero, false or default
// value.
class ResultHost : public IResultHost {
 public:
  std::string ResultWindowTitle(HostHandle window) override {
    CResultFrame* frame = FrameOfHandle(window);
    return frame && frame->GetDocument() ? frame->GetDocument()->GetTitle().toStdString() : std::string();
  }
  void SetResultWindowTitle(HostHandle window, std::string_view title) override {
    if (CResultFrame* frame = FrameOfHandle(window); frame && frame->GetDocument())
      frame->GetDocument()->SetTitle(FromUtf8(title));
  }
  void FillVariableLists(HostHandle window) override {
    // Can be repeated during a window's life: the view passes over variables whose m_iListItem is
    // no longer -1.
    if (CResultFrame* frame = FrameOfHandle(window)) frame->GetView()->FillVariableLists();
  }
  HostHandle ReportFrame(HostHandle window) override {
    CResultFrame* frame = FrameOfHandle(window);
    // Passing true creates the report page if there is none yet. The other report calls only find
    // existing pages, so this handle comes first, then ReportList for the list inside it.
    CReportFrame* page = frame ? frame->Page(kReportPage, true) : nullptr;
    return page ? reinterpret_cast<HostHandle>(static_cast<QObject*>(page)) : 0;
  }
  HostHandle ReportList(HostHandle reportFrame) override {
    CReportFrame* page = ReportPageOf(reportFrame);
    return page ? reinterpret_cast<HostHandle>(static_cast<QObject*>(page->m_pList)) : 0;
  }
  ReportSheetState GetReportSheetState(HostHandle reportFrame) override {
    // Without a sheet the caller gets the state as default-constructed.
    ReportSheetState state;
    if (CRightSheet* sheet = ReportSheetOf(reportFrame)) {
      state.outputRow = sheet->Layout().m_nOutputRow;
      state.outputColumn = sheet->Layout().m_nOutputCol;
      state.justReset = sheet->Layout().m_bFresh;
      state.rowCount = sheet->Cells().RowCount();
    }
    return state;
  }
  void SetReportSheetCursor(HostHandle reportFrame, int outputRow, int outputColumn) override {
    if (CRightSheet* sheet = ReportSheetOf(reportFrame)) {
      // Moves the same output position that GetReportSheetState reads; the m_bFresh flag is left
      // as it was.
      sheet->Layout().m_nOutputRow = outputRow;
      sheet->Layout().m_nOutputCol = outputColumn;
    }
  }
  void PutOutputNumber(HostHandle reportFrame, double value) override {
    if (CRightSheet* sheet = ReportSheetOf(reportFrame)) sheet->PutOutputNumber(value);
  }
  void PutOutputText(HostHandle reportFrame, std::string_view text) override {
    if (CRightSheet* sheet = ReportSheetOf(reportFrame)) sheet->PutOutputText(FromUtf8(text));
  }
  void ResetSheet(HostHandle reportFrame) override {
    if (CRightSheet* sheet = ReportSheetOf(reportFrame)) sheet->ResetSheet();
  }
  void ShowMatrix(HostHandle reportFrame, const Matrix& matrix, const CSymbolHouse* house, std::string_view format,
                  int share) override {
    CRightSheet* sheet = ReportSheetOf(reportFrame);
    if (!sheet) return;
    // The sheet takes the format as a pointer to std::string, so the view is copied into a local
    // that lives through the call. An empty format is passed as null, as are the attribute titles
    // when there is no house.
    const std::string text(format);
    sheet->ShowMatrix(&matrix, house ? &house->m_aAttributeTitles : nullptr, text.empty() ? nullptr : &text, share);
  }
  void ShowTable(HostHandle reportFrame, const C2DTable& table) override {
    if (CRightSheet* sheet = ReportSheetOf(reportFrame)) sheet->ShowTable(table);
  }
  void SetReportLastWriter(HostHandle reportFrame, CEnvironmentCore* environment, CSymbolHouse* house) override {
    if (CRightSheet* sheet = ReportSheetOf(reportFrame)) {
      sheet->Layout().m_pEnvironment = environment;
      sheet->Layout().m_pHouse = house;
    }
  }
  int SaveReportToExcel(HostHandle reportFrame, std::string_view path, bool transposed, int sheetIndex) override {
    CRightSheet* sheet = ReportSheetOf(reportFrame);
    // 0 also stands for a handle without a sheet, where nothing is written.
    return sheet ? sheet->SaveToExcel(FromUtf8(path), transposed, sheetIndex) : 0;
  }
  bool ReportListInsertItem(HostHandle list, std::string_view name, int row, int kind) override {
    CLeftListCtrl* target = ReportListOf(list);
    if (!target) return false;
    target->InsertNamedItem(FromUtf8(name), row, kind);
    // True says that the list was found; the insertion itself reports nothing back.
    return true;
  }
  void ShowRegressionResult(HostHandle regressFrame, const CRegressEquation& equation) override {
    // The handle goes on unresolved, since it names a regression window and not one of the result
    // frames searched above.
    ShowRegressionResultInWindow(regressFrame, equation);
  }
  bool ReportListClear(HostHandle list) override {
    CLeftListCtrl* target = ReportListOf(list);
    if (!target) return false;
    target->DeleteAllItems();
    return true;
  }
};

class RunResultsOfWindows : public IRunResults {
 public:
  IRunLog* LastActivatedRunLog() override {
    CResultFrame* frame = CResultFrame::LastActivated();
    return frame ? frame->GetView() : nullptr;
  }
  IRunLog* OpenNewRunLog() override {
    CDocManager* documents = Workbench().Documents();
    CDocTemplate* tpl = documents ? documents->GetTemplate(kSlotResult) : nullptr;
    // An empty path asks for a new untitled window. The cast gives null for a failed opening as
    // well as for a document of another class, and the caller then gets no log.
    auto* doc = tpl ? qobject_cast<CResultDoc*>(tpl->OpenDocumentFile(QString())) : nullptr;
    return doc ? doc->ResultView() : nullptr;
  }
};

const WindowInstaller kResultInstaller("result windows", 40, [](IWorkbench& workbench, CDocManager& documents) {
  // The factory keeps a copy of the template pointer, so the template has to outlive it.
  if (CDocTemplate* tpl = documents.GetTemplate(kSlotResult))
    tpl->SetFactory([tpl](const QString& path) -> Document* { return OpenResultDocument(tpl, path); });
  // Static, because the workbench receives only the address and uses it after this function has
  // returned; the same holds for the run results below.
  static ResultHost host;
  workbench.InstallResultHost(&host);
  static RunResultsOfWindows results;
  SetRunResults(&results);
});

}  // namespace
