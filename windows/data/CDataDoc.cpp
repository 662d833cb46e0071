#include "windows/data/CDataDoc.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <tuple>
#include <memory>

#include "app/shell/Workbench.h"
#include "app/ui/CDataFileDlg.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "datafile/InsertVariables.h"
#include "datafile/numbrook/NumbrookWriters.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookReader.h"
#include "datafile/workbook/WorkbookWriters.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/WorkbookSheetProbe.h"
#include "util/DocumentKind.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataFrame.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/data/DataWindowText.h"
#include "windows/logic/data/GridBinaryData.h"
#include "windows/logic/VariableMatrixJoin.h"

namespace {

constexpr int kSaveErrorString = 61532;  // "文件保存中出错"
constexpr int kSaveChangesString = 64023;  // "要保存对 %s 的修改吗?"
constexpr int kSaveAsTitle = 61441;
constexpr int kSaveCopyAsTitle = 61444;
constexpr int kWorkbookFormat = 2;
constexpr int kNumbrookFormat = 3;

const char* const kBinaryDataFilter = "Data (*.cbd)";

// Why the chart step after a workbook save cannot run here.
const char* const kChartStepTip =
    "在工作簿中作图需要由另一程序的自动化接口完成,本系统中不可用。";

bool IsWorkbookPath(const QString& path) { return GetDocumentKind(path.toStdString()) == kDocWorkbook; }

}  // namespace

std::function<bool(CDataDoc&, CDataDoc::WorkbookChoice&)> CDataDoc::promptWorkbook;
std::function<bool(QString&)> CDataDoc::promptChartFile;
std::function<bool(CDataDoc&, int, QString&, int&)> CDataDoc::promptSaveAll;

CDataDoc::CDataDoc() = default;
CDataDoc::~CDataDoc() = default;

bool CDataDoc::OnNewDocument() { return true; }

bool CDataDoc::OnOpenDocument(const QString& path, bool keepUnloadedBook) {
  const int kind = GetDocumentKind(path.toStdString());
  // Workbooks, the earlier product's data, binary data and text data.
  if (kind != kDocWorkbook && kind != kDocNumbrookData && kind != kDocBinaryData && kind != kDocPlainText)
    return false;
  // A workbook read to show it unloaded is the one the window shows.
  std::unique_ptr<WorkbookBook> book;
  if (!Workbench().LoadProjectDataFile(path)) {
    if (!keepUnloadedBook || kind != kDocWorkbook) return false;
    book = std::make_unique<WorkbookBook>();
    std::string reason;
    if (!CurrentWorkbookStore().Load(path.toStdString(), *book, reason)) return false;
  }
  m_nSaveFormat = kind == kDocNumbrookData ? kNumbrookFormat : kWorkbookFormat;
  SetPathName(path);
  if (!m_pFrame || !m_pFrame->m_pSheet) return true;
  CDataFrame::FillGuard guard(m_pFrame);
  WaitCursor wait;
  // The variables the file gave the project's data.
  std::vector<CVariable*> shown;
  if (CSymbolHouse* house = Workbench().ProjectData()) {
    const std::string file = path.toStdString();
    for (const auto& [key, variable] : house->m_mapVariables)
      if (variable && variable->m_Source.m_strFileName == file && variable->HasValue()) shown.push_back(variable);
    // In the order the file holds them (the house keeps no order), so that
    // the chart's series and legend follow the book's columns.
    std::stable_sort(shown.begin(), shown.end(), [](const CVariable* a, const CVariable* b) {
      const DataSource &x = a->m_Source, &y = b->m_Source;
      return std::tie(x.m_iSheet, x.m_iColumn, x.m_iRow) < std::tie(y.m_iSheet, y.m_iColumn, y.m_iRow);
    });
  }
  if (kind == kDocWorkbook) {
    // The sheets as they stand, so that blocks can be chosen in them.
    if (!book) {
      book = std::make_unique<WorkbookBook>();
      std::string reason;
      if (!CurrentWorkbookStore().Load(path.toStdString(), *book, reason)) book.reset();
    }
    if (book) m_pFrame->ShowWorkbook(std::move(book), path);
  } else if (!shown.empty()) {
    m_pFrame->m_pSheet->ShowVariables(shown, nullptr, false);
  }
  // Every point of each series, as the grid shows them: joined over the
  // union of their periods, not cut to the period they share, and only
  // series of one frequency, which meet by date (others would meet by row
  // number; the grid shows them in blocks of their own).
  if (!shown.empty() && m_pFrame->m_pGraph) m_pFrame->m_pGraph->ShowVariables(SeriesOfFirstFrequency(shown), false);
  return true;
}

// ---------------------------------------------------------------- saving

CSSGraphForm* CDataDoc::ActiveForm() const {
  if (m_pFrame) return m_pFrame->activeForm();
  return m_activeForm ? m_activeForm() : nullptr;
}

CRightSheet* CDataDoc::Sheet() const {
  if (m_pFrame) return m_pFrame->m_pSheet;
  return m_sheet ? m_sheet() : nullptr;
}

QString CDataDoc::ProposedWorkbookPath() const {
  return QString::fromStdString(ProposedWorkbookName(GetTitle().toStdString()));
}

bool CDataDoc::PromptForWorkbook(WorkbookChoice& choice) {
  if (choice.path.isEmpty()) choice.path = ProposedWorkbookPath();
  choice.transpose = m_bExcelTranspose != 0;
  choice.chart = false;
  choice.sheet = FindFirstEmptySheet(choice.path.toStdString());
  bool ok = false;
  if (promptWorkbook) {
    ok = promptWorkbook(*this, choice);
  } else {
    // The chart step needs another program's automation: its box is
    // offered disabled, with the reason as its tip.
    CDataFileDlg dialog(false, choice.transpose, false, false, ProbeWorkbookForSaving(choice.path.toStdString()), 11,
                        Workbench().MainWindow());
    // The data kinds the grid can be written as, in the order of the data
    // dialog's kinds (a binary data file, a workbook); the workbook first.
    dialog.setNameFilters({QString::fromUtf8(kBinaryDataFilter), "Excel File (*.xls)"});
    dialog.selectNameFilter("Excel File (*.xls)");
    dialog.selectFile(choice.path);
    dialog.chartBox()->setToolTip(QString::fromUtf8(kChartStepTip));
    ok = dialog.DoModal() == QDialog::Accepted && !dialog.fileName().isEmpty();
    if (ok) {
      choice.path = dialog.fileName();
      choice.transpose = dialog.m_bTranspose;
      choice.sheet = std::max(0, dialog.m_nChosenSheet);
      choice.binaryData = dialog.selectedNameFilter() == QString::fromUtf8(kBinaryDataFilter);
    }
  }
  if (!ok) return false;
  if (QFileInfo(choice.path).suffix().isEmpty()) choice.path += choice.binaryData ? ".cbd" : ".xls";
  m_bExcelTranspose = choice.transpose ? 1 : 0;
  m_bExcelChart = 0;
  return true;
}

bool CDataDoc::DoSave(const QString& path, bool replace) {
  CSSGraphForm* form = ActiveForm();
  if (!form) return false;
  if (form->m_pGraph) return SaveChartAs(form->m_pGraph);
  const bool wasModified = IsModified();
  WorkbookChoice choice;
  // A document opened from another kind of file is never overwritten by a
  // workbook: its Save asks for a workbook name.
  choice.path = IsWorkbookPath(path) ? path : QString();
  if (!PromptForWorkbook(choice)) return false;
  WaitCursor wait;
  if (m_nSaveFormat == kNumbrookFormat) {
    ShowMessageBox(QString::fromUtf8(
                       "Sheet Data Can not be saved to Numbrook Format.\nChoose other command to save to Numbrook Format."),
                   kIconExclamation);
    return false;
  }
  if (m_nSaveFormat != kWorkbookFormat) return false;
  if (GetDocumentKind(choice.path.toStdString()) == kDocBinaryData) {
    // A binary data file holds the grid's variables, never workbook bytes.
    if (!SaveSheetAsBinaryData(choice.path)) return false;
  } else if (!SaveSheetToWorkbook(choice.path, choice.transpose, choice.sheet)) {
    // The book is extended with the sheet, never removed first: the other
    // sheets of an existing book stay.
    return false;
  }
  Workbench().AddToRecentFileList(m_nRecentList, choice.path);
  if (replace) {
    SetPathName(choice.path);
    SetModifiedFlag(false);
  } else {
    SetModifiedFlag(wasModified);
  }
  return true;
}

bool CDataDoc::SaveSheetToWorkbook(const QString& path, bool transpose, int sheet) {
  CRightSheet* grid = Sheet();
  CDataFrame::FillGuard guard(m_pFrame);
  int written = 0;
  try {
    written = grid ? grid->SaveToExcel(path, transpose, sheet) : 0;
  } catch (const CalcError&) {
    written = 0;  // the writer has said why
  }
  if (!written) {
    ShowMessageBox(Str(kSaveErrorString) + path, kIconExclamation);
    return false;
  }
  return true;
}

bool CDataDoc::SaveSheetAsBinaryData(const QString& path) {
  CRightSheet* grid = Sheet();
  std::string reason = "the window has no grid";
  if (grid && SaveCellsAsBinaryData(grid->Cells(), path.toStdString(), reason)) return true;
  ShowMessageBox(Str(kSaveErrorString) + path + "\n" + QString::fromStdString(reason), kIconExclamation);
  return false;
}

bool CDataDoc::SaveChartAs(CRightGraph* chart) {
  if (!chart) return false;
  QString path;
  bool ok = false;
  if (promptChartFile) {
    ok = promptChartFile(path);
  } else {
    path = QFileDialog::getSaveFileName(Workbench().MainWindow(), Str(kSaveAsTitle), QString(),
                                        QString::fromUtf8("Chart File (*.oc2)"));
    ok = !path.isEmpty();
  }
  if (!ok || path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += ".oc2";
  chart->update();
  QString error;
  if (!chart->SaveChartFile(path, &error)) {
    ShowMessageBox(Str(kSaveErrorString) + path + (error.isEmpty() ? QString() : "\n" + error), kIconExclamation);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- the project's data

bool CDataDoc::OnRegisterShownData() {
  CRightSheet* grid = Sheet();
  CSymbolHouse* house = Workbench().ProjectData();
  if (!grid || !house) return false;
  // A folder of its own for the temporary book, never a fixed name in the
  // shared temporary folder. The variables keep it as their source only
  // while it lasts, so they are entered without one.
  QTemporaryDir folder;
  if (!folder.isValid()) {
    ShowMessageBox(Str(kSaveErrorString) + folder.path(), kIconExclamation);
    return false;
  }
  const QString path = folder.filePath("~readss.xls");
  WaitCursor wait;
  if (!grid->SaveToExcel(path, false, 0)) return false;
  WorkbookSameNameFlags flags;
  int loaded = 0;
  try {
    loaded = LoadExcelDataFile(*house, path.toStdString(), flags);
  } catch (const CalcError&) {
    loaded = 0;
  }
  // Variables that name the temporary book as their source would point at
  // a file that is gone.
  const std::string file = path.toStdString();
  for (const auto& [key, variable] : house->m_mapVariables)
    if (variable && variable->m_Source.m_strFileName == file) variable->m_Source = DataSource{};
  return loaded != 0;
}

namespace {

bool PromptSaveAllName(CDataDoc& doc, int type, QString& path, int& chosenType) {
  if (CDataDoc::promptSaveAll) return CDataDoc::promptSaveAll(doc, type, path, chosenType);
  int chosen = type;
  bool saveAs = true;
  const QString proposal = doc.GetPathName().isEmpty() ? doc.GetTitle() : doc.GetPathName();
  if (!Workbench().PromptForSaveName(doc, chosen, path, saveAs, proposal, false)) return false;
  chosenType = chosen;
  return !path.isEmpty();
}

// Every matrix of the project's data written by save under the name the
// prompt gives for the file type; a failed write is reported with the path.
bool SaveAllOfProject(CDataDoc& doc, int type, int (*save)(CSymbolHouse& house, const std::string& path)) {
  CSymbolHouse* house = Workbench().ProjectData();
  QString path;
  int chosen = 0;
  if (!house || !PromptSaveAllName(doc, type, path, chosen) || chosen != type) return false;
  WaitCursor wait;
  const bool ok = save(*house, path.toStdString()) != 0;
  if (!ok) ShowMessageBox(Str(kSaveErrorString) + path, kIconExclamation);
  return ok;
}

}  // namespace

bool CDataDoc::OnSaveAllToNumbrook() { return SaveAllOfProject(*this, kNumbrookFormat, SaveNumbrookRecords); }

bool CDataDoc::OnSaveAllToExcel() { return SaveAllOfProject(*this, kWorkbookFormat, SaveMatricesToWorkbook); }

bool CDataDoc::SaveModified() {
  if (!IsModified()) return true;
  const int answer =
      ShowMessageBox(cformat(Str(kSaveChangesString), qUtf8Printable(GetTitle())), kBoxYesNoCancel | kIconExclamation);
  if (answer == kAnswerCancel) return false;
  if (answer == kAnswerYes) return DoSave(GetPathName(), true);
  return true;
}

// ---------------------------------------------------------------- commands

bool CDataDoc::handleCommand(int id) {
  switch (id) {
    case 57603: DoSave(GetPathName(), true); return true;
    // A chart form's Save As saves its chart (DoSave sees to it).
    case 57604: DoSave(QString(), true); return true;
    case 10038: OnRegisterShownData(); return true;
    case 10046: OnSaveAllToNumbrook(); return true;
    case 10047: OnSaveAllToExcel(); return true;
    default: return false;
  }
}

bool CDataDoc::updateCommand(int id, CommandState& state) {
  switch (id) {
    case 57603:
    case 57604:
    case 10038:
    case 10046:
    case 10047:
      state.enabled = true;
      return true;
    default:
      return false;
  }
}
