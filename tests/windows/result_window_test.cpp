// The result window as a run and a user drive it: the run log's banners,
// the pages that list a run's variables and models, the result file saved
// in each format and opened again, a damaged index refused, a save whose
// part fails leaving the old result as it was, the refusal to close while
// its run works, and the current window handed on when one closes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "../support/screenshot.h"
#include "app/frame/ProgressService.h"
#include "app/ui/MessageBox.h"
#include "editor/tips/InfoTips.h"
#include "datafile/workbook/WorkbookKit.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "host/StringTable.h"
#include "matrix/AttributeTitles.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"
#include "windows/result/ResultWindows.h"

namespace {

class ResultWorkbench : public FakeWorkbench {
 public:
  CSymbolHouse* ProjectData() override { return &project; }
  bool PromptForSaveName(const Document&, int& type, QString& name, bool& saveAs, const QString& proposal,
                         bool) override {
    ++prompts;
    name = proposal.isEmpty() ? saveName : proposal;
    if (proposal.isEmpty() && saveType >= 0) type = saveType;
    saveAs = false;
    return !name.isEmpty();
  }
  ProgressService* Progress() override { return &progress; }
  void SetStatusText(const QString& text) override {
    statusTexts << text;
    if (!cancelAt.isEmpty() && text.contains(cancelAt)) progress.RequestCancel();
  }
  CSymbolHouse project;
  ProgressService progress{nullptr, {[] { return false; }, [] { return false; }, [] { return false; },
                                     [] { return false; }}};
  QStringList statusTexts;
  QString cancelAt;
  QString saveName;
  int saveType = -1;
  int prompts = 0;
};

std::unique_ptr<Matrix> Yearly(int rows, double base) {
  auto m = std::make_unique<Matrix>(rows, 1);
  for (int r = 0; r < rows; ++r) m->data()[r] = base + 1.25 * r;
  m->labels()->m_TimePeriod = TimePeriod(1990, 1, 1990 + rows - 1, 1, 1);
  return m;
}

CVariable* AddMatrix(CSymbolHouse& house, const char* name, std::unique_ptr<Matrix> m) {
  CVariable* v = house.CreateVariable(name, tok::MATRIX_NAME);
  CSymbolHouse::KeepVariableMatrix(std::move(m), v);
  return v;
}

// The text a grid shows in column 2 beside an attribute title in column 1.
struct CSheetFieldCheck {
  CRightSheet* sheet;
  QString Under(const QString& title) const {
    for (int row = 0; row < sheet->model()->rowCount(); ++row)
      if (sheet->model()->index(row, 0).data().toString() == title) return sheet->model()->index(row, 1).data().toString();
    return "(no row " + title + ")";
  }
};

class ResultWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The project's house has the usual attribute titles, as the
    // workbench's project always has.
    if (workbench.project.m_aAttributeTitles.empty())
      for (int id : {kTitleVariableName, kTitleNote, kTitleEquation, kTitleFile})
        workbench.project.m_aAttributeTitles.push_back(LoadResourceString(id));
    SetMessageBoxHook([this](const QString& text, int) {
      boxes << text;
      return kAnswerNo;
    });
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    for (CResultFrame* frame : CResultFrame::AllFrames()) delete frame;
    SetMessageBoxHook(nullptr);
  }

  CResultFrame* NewWindow() {
    auto* doc = static_cast<CResultDoc*>(OpenResultDocument(nullptr, QString()));
    return doc ? doc->Frame() : nullptr;
  }

  // The environment of a finished run: a dated series, a plain matrix, a
  // scalar, a table and a model with a variable of each role; a report.
  std::unique_ptr<CEnvironment> RunEnvironment(CResultFrame& frame, const std::string& modelName = "MACRO") {
    auto env = std::make_unique<CEnvironment>(&workbench.project, 0, 0, 0, "", 0);
    CSymbolHouse& house = *env->m_pHouse;
    AddMatrix(house, "GDP", Yearly(11, 100));
    auto plain = std::make_unique<Matrix>(2, 2);
    for (int i = 0; i < 4; ++i) plain->data()[i] = i + 0.5;
    AddMatrix(house, "M", std::move(plain));
    house.CreateVariable("R2", tok::SCALAR_NAME)->SetScalar(0.875);
    auto table = std::make_unique<C2DTable>();
    table->m_strName = "TAB";
    table->m_aItems[0] = {"X\n", "Y\n"};
    table->m_aItems[1] = {"A\n", "B\n"};
    auto* values = new Matrix(2, 2);
    for (int i = 0; i < 4; ++i) values->data()[i] = 10 + i;
    table->ReplaceMatrix(values);
    table->SetDataAreaFromItems();
    house.DeclareVariable("TAB", tok::C2DTABLE_NAME, VariableValue(table.release()));

    auto model = std::make_unique<ModelRecord>(modelName, "BASE", env.get());
    model->m_SimulationSettings.SimulationType = 2;
    model->m_Period = TimePeriod(1990, 1, 2000, 1, 1);
    model->m_pHouse->m_pParent = &workbench.project;
    AddMatrix(*model->m_pHouse, "Y", Yearly(11, 7))->m_iModelRole = 2;
    AddMatrix(*model->m_pHouse, "X", Yearly(11, 3))->m_iModelRole = 1;
    env->KeepModelRecord(std::move(model));

    CReportFrame* report = frame.Page(kReportPage, true);
    report->m_pSheet->PutOutputText("GDP");
    report->m_pSheet->Layout().m_nOutputCol = 1;
    report->m_pSheet->PutOutputNumber(100);
    report->m_pList->InsertNamedItem("GDP", 1, 270);
    return env;
  }

  std::vector<std::string> Names(CLeftListCtrl* list) { return Names(list->AllVariables()); }
  std::vector<std::string> Names(const std::vector<CVariable*>& variables) {
    std::vector<std::string> names;
    for (const CVariable* v : variables) names.push_back(v->GetName());
    return names;
  }

  QString Index(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  bool Save(CResultFrame& frame, const QString& path, int format) {
    workbench.saveName = path;
    workbench.saveType = kResultTypeRowBase + format;
    return frame.GetDocument()->DoSave(QString(), true);
  }

  ResultWorkbench workbench;
  QTemporaryDir dir;
  QStringList boxes;
};

TEST_F(ResultWindowTest, BannersFrameEachRunAndANewRunStartsEmpty) {
  CResultFrame* frame = NewWindow();
  ASSERT_NE(frame, nullptr);
  CResultView* view = frame->GetView();
  EXPECT_EQ(frame->tabText(0), QString::fromUtf8("提要"));
  CEnvironment env(&workbench.project, 0, 0, 0, "", 0);
  view->BeginRun(nullptr, env);
  view->EndRun(0, 0);
  QString text = view->GetPlainText();
  EXPECT_TRUE(text.startsWith("/******[Start Run] *****\n  ")) << text.toStdString();
  EXPECT_TRUE(text.contains("  \"(Promgram Run not from Program File)\"\n*************************/\n\n"));
  // The time is the time measured, nothing added.
  EXPECT_TRUE(text.contains("\n/****** [End Run] ******\n Time Cost = 0.0")) << text.toStdString();
  // A continued run appends; its errors are counted in the end banner.
  view->BeginRun(nullptr, env);
  view->EndRun(3, 0);
  text = view->GetPlainText();
  EXPECT_EQ(text.count("[Start Run]"), 2);
  EXPECT_TRUE(text.endsWith(" Run Time Error = 3\n*************************/\n"));
  EXPECT_EQ(view->LineFromChar(view->m_nRunStartPos), view->m_nRunFirstLine);
  // A new run empties the log and the report.
  auto runEnv = RunEnvironment(*frame);
  view->AdoptEnvironment(std::move(runEnv));
  view->FillVariableLists();
  view->ClearResults();
  EXPECT_TRUE(view->GetPlainText().isEmpty());
  CReportFrame* report = frame->Page(kReportPage, false);
  EXPECT_EQ(report->m_pList->GetItemCount(), 0);
  EXPECT_EQ(report->m_pSheet->model()->index(0, 0).data().toString(), "");
  EXPECT_EQ(frame->Page(kResultVariablePage, false)->m_pList->GetItemCount(), 0);
}

TEST_F(ResultWindowTest, PagesListTheRunsVariablesModelsAndTables) {
  CResultFrame* frame = NewWindow();
  CResultView* view = frame->GetView();
  auto env = RunEnvironment(*frame);
  CVariable* param = env->m_pHouse->CreateVariable("P", tok::PARAM_MATRIX_NAME);
  CSymbolHouse::KeepVariableMatrix(Yearly(3, 1), param);
  view->AdoptEnvironment(std::move(env));
  view->FillVariableLists();
  CLeftListCtrl* results = frame->Page(kResultVariablePage, false)->m_pList;
  EXPECT_EQ(Names(results), (std::vector<std::string>{"GDP", "M", "P", "R2", "TAB"}));
  EXPECT_EQ(param->m_nKind, tok::MATRIX_NAME) << "a parameter matrix is listed as a matrix";
  EXPECT_EQ(Names(frame->Page(kTablePage, false)->ListedTables()), (std::vector<std::string>{"TAB"}));
  // The data columns of the variable list: name, note, order, size, start
  // and end.
  EXPECT_EQ(results->model().columnCount(), 6);
  EXPECT_EQ(results->model().index(0, 3).data().toString(), "11*1");
  EXPECT_EQ(results->model().index(0, 4).data().toString(), "1990");
  EXPECT_EQ(results->model().index(0, 5).data().toString(), "2000");
  EXPECT_EQ(results->model().index(4, 3).data().toString(), QString::fromUtf8("2维表... 2*2")) << "a table tells its size";
  CLeftListCtrl* models = frame->Page(kModelPage, false)->m_pList;
  EXPECT_EQ(Names(models), (std::vector<std::string>{"X", "Y"}));
  // The model columns: name, note, role, model, case ...
  EXPECT_EQ(models->model().index(1, 2).data().toString(), QString::fromUtf8("内生变量"));
  EXPECT_EQ(models->model().index(0, 2).data().toString(), QString::fromUtf8("外生变量"));
  EXPECT_EQ(models->model().index(1, 3).data().toString(), "MACRO");
  EXPECT_EQ(models->model().index(1, 4).data().toString(), "BASE");
  // A model's variable opens with its model, case and role above its values.
  CReportFrame* modelPage = frame->Page(kModelPage, false);
  models->selectionModel()->select(models->model().index(1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_TRUE(modelPage->m_pSheet);
  QStringList column2;
  for (int row = 1; row <= 8; ++row) column2 << modelPage->m_pSheet->model()->index(row - 1, 1).data().toString();
  EXPECT_TRUE(column2.contains("MACRO")) << column2.join("|").toStdString();
  EXPECT_TRUE(column2.contains("BASE")) << column2.join("|").toStdString();
  EXPECT_TRUE(column2.contains(QString::fromUtf8("内生变量"))) << column2.join("|").toStdString();
  // Each under its own title, the name where names stand.
  const CSheetFieldCheck check{modelPage->m_pSheet};
  EXPECT_EQ(check.Under(QString::fromUtf8("模型")), "MACRO");
  EXPECT_EQ(check.Under(QString::fromUtf8("方案")), "BASE");
  EXPECT_EQ(check.Under(QString::fromUtf8("变量类型")), QString::fromUtf8("内生变量"));
  EXPECT_EQ(column2.front(), "Y");
  // Filling again lists nothing twice.
  view->FillVariableLists();
  EXPECT_EQ(results->GetItemCount(), 5);
  // Selecting a series shows it in the page's grid.
  CReportFrame* page = frame->Page(kResultVariablePage, false);
  results->setCurrentIndex(results->model().index(0, 0));
  results->selectionModel()->select(results->model().index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_TRUE(page->m_pSheet);
  EXPECT_EQ(page->m_pSheet->model()->index(0, 1).data().toString(), "GDP");
  // The form's toggle button puts a chart in the grid's place; the choice
  // lasts beyond the page.
  ASSERT_NE(page->m_pForm, nullptr);
  EXPECT_EQ(page->m_pForm->m_pSheet, page->m_pSheet.data());
  page->m_pForm->button(CSSGraphForm::kToggleId)->click();
  EXPECT_TRUE(page->m_pGraph);
  EXPECT_EQ(page->m_pForm->m_pGraph, page->m_pGraph.data());
  EXPECT_FALSE(page->m_pSheet);
  EXPECT_TRUE(g_bResultPageChart);
  EXPECT_FALSE(g_bModelPageChart);
  CResultFrame* other = NewWindow();
  EXPECT_TRUE(other->Page(kResultVariablePage, true)->m_pGraph);
  EXPECT_TRUE(other->Page(kModelPage, true)->m_pSheet);
  page->ToggleGridChart();
  EXPECT_FALSE(g_bResultPageChart);
  // Releasing the environment empties the lists first.
  std::unique_ptr<CEnvironment> released = view->ReleaseEnvironment();
  EXPECT_EQ(results->GetItemCount(), 0);
  EXPECT_EQ(released->m_pHouse->GetVariable("GDP")->m_iListItem, -1);
}

// A house of 500 variables or more is listed with a progress text and can
// be cancelled (polled every 64 variables), keeping what was listed; a
// smaller one shows no text.
TEST_F(ResultWindowTest, LargeHousesAreListedWithProgressAndCanBeCancelled) {
  struct Case {
    int variables;
    const char* cancelAt;
    int listed;
    bool progressShown;
  } cases[] = {{499, "", 499, false}, {600, "", 600, true}, {600, "128 of 600", 192, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables);
    CResultFrame* frame = NewWindow();
    auto env = std::make_unique<CEnvironment>(&workbench.project, 0, 0, 0, "", 0);
    for (int i = 0; i < c.variables; ++i)
      env->m_pHouse->CreateVariable("S" + std::to_string(i), tok::SCALAR_NAME)->SetScalar(i);
    frame->GetView()->AdoptEnvironment(std::move(env));
    workbench.statusTexts.clear();
    workbench.cancelAt = c.cancelAt;
    frame->GetView()->FillVariableLists();
    EXPECT_EQ(frame->Page(kResultVariablePage, false)->m_pList->GetItemCount(), c.listed);
    EXPECT_EQ(workbench.statusTexts.filter("Adding variables to list").isEmpty(), !c.progressShown);
    if (c.progressShown) {
      EXPECT_EQ(workbench.statusTexts.front(), QString("Adding variables to list, 0 of %1 ...").arg(c.variables));
      EXPECT_TRUE(workbench.statusTexts.back().isEmpty()) << "the status text is cleared at the end";
    }
    EXPECT_FALSE(workbench.progress.IsProgressDialogOpen());
  }
}

// Resting on a listed variable tells its summary and readies its tip; the
// tip finds nothing once the list was emptied by a new run.
TEST_F(ResultWindowTest, ListedVariablesAnswerTheMouseWithTheirTip) {
  workbench.options.m_bTipData = 1;
  CResultFrame* frame = NewWindow();
  frame->resize(800, 500);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  frame->GetView()->AdoptEnvironment(RunEnvironment(*frame));
  frame->GetView()->FillVariableLists();
  CReportFrame* page = frame->Page(kResultVariablePage, false);
  frame->setCurrentWidget(page);
  QTest::qWait(20);
  CLeftListCtrl* list = page->m_pList;
  const QPoint first = list->visualRect(list->model().index(0, 0)).center();
  workbench.statusTexts.clear();
  QTest::mouseMove(list->viewport(), first);
  ASSERT_FALSE(workbench.statusTexts.isEmpty());
  EXPECT_TRUE(workbench.statusTexts.back().contains("GDP")) << workbench.statusTexts.back().toStdString();
  CVariable* gdp = frame->GetView()->Environment()->m_pHouse->GetVariable("GDP");
  // The tip comes after its delay.
  QElapsedTimer waited;
  waited.start();
  while (InfoTips::Instance().TipVariable() != gdp && waited.elapsed() < InfoTips::Instance().m_nTipDelaySeconds * 1000 + 1500)
    QTest::qWait(20);
  EXPECT_EQ(InfoTips::Instance().TipVariable(), gdp);
  frame->GetView()->ClearResults();
  EXPECT_EQ(InfoTips::Instance().TipVariable(), nullptr);
  InfoTips::Instance().Hide();
}

// A result saved in a data format and opened in a new window has the same
// variables, models, tables, report and log.
TEST_F(ResultWindowTest, SavedResultsOpenTheSameInBothDataFormats) {
  for (int format : {1, 2}) {
    SCOPED_TRACE(format);
    CResultFrame* frame = NewWindow();
    CResultView* view = frame->GetView();
    view->insertPlainText(QString::fromUtf8("打印的结果\n"));
    view->AdoptEnvironment(RunEnvironment(*frame));
    view->FillVariableLists();
    const QString path = dir.filePath(QString("run%1.cbr").arg(format));
    ASSERT_TRUE(Save(*frame, path, format)) << boxes.join("\n").toStdString();
    EXPECT_EQ(frame->GetDocument()->GetPathName(), path);
    EXPECT_FALSE(frame->GetDocument()->IsModified());
    const QString folder = dir.filePath(QString("run%1").arg(format));
    const QString ext = format == 2 ? ".xls" : ".cbd";
    for (const QString& name : {QString("Summary.rtf"), "symbol" + ext, "MACRO_BASE_FinalTest" + ext,
                                QString("table.cbd"), QString("Report.xls"), QString("Report.ss")})
      EXPECT_TRUE(QFileInfo(folder + "/" + name).isFile()) << name.toStdString();
    const QString index = Index(path);
    EXPECT_TRUE(index.contains(QString("[Save Format 0=Summary Only, 1=Binary Data, 2=Excel Data]\r\n%1\r\n").arg(format)));
    EXPECT_TRUE(index.contains("MACRO\r\nBASE\r\n2\r\n[1990 To 2000]\r\nX,1\r\nY,2\r\n\r\n"));
    EXPECT_TRUE(index.contains("[Sheet File]\r\n1\r\n1\r\nGDP=1=270\r\n"));
    EXPECT_FALSE(QFileInfo(dir.filePath(QString(".run%1.saving").arg(format))).exists());

    auto* doc = static_cast<CResultDoc*>(OpenResultDocument(nullptr, path));
    ASSERT_NE(doc, nullptr) << boxes.join("\n").toStdString();
    CResultFrame* opened = doc->Frame();
    EXPECT_EQ(doc->m_nSaveFormat, format);
    EXPECT_TRUE(opened->GetView()->GetPlainText().contains(QString::fromUtf8("打印的结果")));
    CEnvironment* env = opened->GetView()->Environment();
    ASSERT_NE(env, nullptr);
    CVariable* gdp = env->m_pHouse->GetVariable("GDP");
    ASSERT_TRUE(gdp && gdp->GetMatrix());
    EXPECT_EQ(gdp->GetMatrix()->rows(), 11);
    EXPECT_DOUBLE_EQ(gdp->GetMatrix()->data()[10], 112.5);
    EXPECT_EQ(gdp->GetMatrix()->labels()->m_TimePeriod.Format(), "[1990 To 2000]");
    ASSERT_NE(env->m_pHouse->GetVariable("R2"), nullptr);
    EXPECT_DOUBLE_EQ(env->m_pHouse->GetVariable("R2")->GetScalar(), 0.875);
    CVariable* m = env->m_pHouse->GetVariable("M");
    ASSERT_TRUE(m && m->GetMatrix());
    EXPECT_DOUBLE_EQ(m->GetMatrix()->data()[3], 3.5);
    CVariable* tab = env->m_pHouse->GetVariable("TAB");
    ASSERT_TRUE(tab && tab->GetValueAs<C2DTable>());
    EXPECT_DOUBLE_EQ(tab->GetValueAs<C2DTable>()->m_pMatrix->data()[3], 13);
    ASSERT_EQ(env->m_aModels.size(), 1u);
    ModelRecord* model = env->m_aModels[0].get();
    EXPECT_EQ(model->m_strModelName, "MACRO");
    EXPECT_EQ(model->m_strCaseName, "BASE");
    EXPECT_EQ(model->m_SimulationSettings.SimulationType, 2);
    EXPECT_EQ(model->m_Period.Format(), "[1990 To 2000]");
    CVariable* y = model->m_pHouse->GetVariable("Y");
    ASSERT_TRUE(y && y->GetMatrix());
    EXPECT_EQ(y->m_iModelRole, 2);
    EXPECT_DOUBLE_EQ(y->GetMatrix()->data()[0], 7);
    EXPECT_EQ(model->m_pHouse->GetVariable("X")->m_iModelRole, 1);
    EXPECT_EQ(Names(opened->Page(kResultVariablePage, false)->m_pList),
              (std::vector<std::string>{"GDP", "M", "R2", "TAB"}));
    EXPECT_EQ(Names(opened->Page(kModelPage, false)->m_pList), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(Names(opened->Page(kTablePage, false)->ListedTables()), (std::vector<std::string>{"TAB"}));
    CReportFrame* report = opened->Page(kReportPage, false);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->m_pSheet->model()->index(0, 0).data().toString(), "GDP");
    EXPECT_EQ(report->m_pSheet->Cells().Number(2, 1), 100);
    ASSERT_EQ(report->m_pList->GetItemCount(), 1);
    EXPECT_EQ(report->m_pList->ReportRows()[0].name, "GDP");
    EXPECT_EQ(report->m_pList->ReportRows()[0].number, 1);
    EXPECT_EQ(report->m_pList->ReportRows()[0].kind, 270);

    // The opened result saves again under its name and format, without a prompt.
    const int prompts = workbench.prompts;
    workbench.saveName.clear();
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(workbench.prompts, prompts + 1);
    EXPECT_EQ(doc->m_nSaveFormat, format);
    EXPECT_TRUE(QFileInfo(folder + "/symbol" + ext).isFile());
  }
}

// A workbook result of scalars only puts them on the first sheet of its
// symbol book.
TEST_F(ResultWindowTest, AWorkbookResultOfScalarsOnlyStartsAtTheFirstSheet) {
  CResultFrame* frame = NewWindow();
  auto env = std::make_unique<CEnvironment>(&workbench.project, 0, 0, 0, "", 0);
  env->m_pHouse->CreateVariable("R2", tok::SCALAR_NAME)->SetScalar(0.875);
  frame->GetView()->AdoptEnvironment(std::move(env));
  frame->GetView()->FillVariableLists();
  const QString path = dir.filePath("s.cbr");
  ASSERT_TRUE(Save(*frame, path, 2)) << boxes.join("\n").toStdString();
  WorkbookBook book;
  std::string reason;
  ASSERT_TRUE(FileWorkbookStore().Load(dir.filePath("s/symbol.xls").toStdString(), book, reason)) << reason;
  ASSERT_FALSE(book.sheets.empty());
  bool found = false;
  for (const auto& [key, cell] : book.sheets[0].Cells())
    if (cell.kind == WorkbookCell::kNumber && cell.number == 0.875) found = true;
  EXPECT_TRUE(found) << "the scalar is on sheet 0";
  auto* doc = static_cast<CResultDoc*>(OpenResultDocument(nullptr, path));
  ASSERT_NE(doc, nullptr) << boxes.join("\n").toStdString();
  ASSERT_NE(doc->ResultView()->Environment()->m_pHouse->GetVariable("R2"), nullptr);
  EXPECT_DOUBLE_EQ(doc->ResultView()->Environment()->m_pHouse->GetVariable("R2")->GetScalar(), 0.875);
}

// Two models are saved one file each and both come back with their roles.
TEST_F(ResultWindowTest, EveryModelOfAResultComesBack) {
  CResultFrame* frame = NewWindow();
  auto env = RunEnvironment(*frame);
  auto second = std::make_unique<ModelRecord>("MICRO", "HIGH", env.get());
  second->m_SimulationSettings.SimulationType = 3;
  second->m_Period = TimePeriod(1990, 1, 2000, 1, 1);
  second->m_pHouse->m_pParent = &workbench.project;
  AddMatrix(*second->m_pHouse, "Z", Yearly(11, 5))->m_iModelRole = 2;
  env->KeepModelRecord(std::move(second));
  frame->GetView()->AdoptEnvironment(std::move(env));
  frame->GetView()->FillVariableLists();
  const QString path = dir.filePath("two.cbr");
  ASSERT_TRUE(Save(*frame, path, 1)) << boxes.join("\n").toStdString();
  EXPECT_TRUE(QFileInfo(dir.filePath("two/MICRO_HIGH_Forecast.cbd")).isFile());
  auto* doc = static_cast<CResultDoc*>(OpenResultDocument(nullptr, path));
  ASSERT_NE(doc, nullptr) << boxes.join("\n").toStdString();
  CEnvironment* opened = doc->ResultView()->Environment();
  ASSERT_EQ(opened->m_aModels.size(), 2u);
  EXPECT_EQ(opened->m_aModels[1]->m_strModelName, "MICRO");
  EXPECT_EQ(opened->m_aModels[1]->m_SimulationSettings.SimulationType, 3);
  ASSERT_NE(opened->m_aModels[1]->m_pHouse->GetVariable("Z"), nullptr);
  EXPECT_EQ(opened->m_aModels[1]->m_pHouse->GetVariable("Z")->m_iModelRole, 2);
  EXPECT_EQ(Names(doc->Frame()->Page(kModelPage, false)->m_pList), (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST_F(ResultWindowTest, SummaryOnlySaveWritesTheLogAndKeepsOlderFiles) {
  CResultFrame* frame = NewWindow();
  frame->GetView()->AdoptEnvironment(RunEnvironment(*frame));
  frame->GetView()->FillVariableLists();
  const QString path = dir.filePath("r.cbr");
  ASSERT_TRUE(Save(*frame, path, 1));
  frame->GetView()->insertPlainText("more\n");
  ASSERT_TRUE(Save(*frame, path, 0));
  EXPECT_EQ(Index(path),
            "[Save Format 0=Summary Only, 1=Binary Data, 2=Excel Data]\r\n0\r\n[Summary File]\r\n1\r\n"
            "[Symbol File]\r\n0\r\n[Model File]\r\n0\r\n[Table File]\r\n0\r\n[Sheet File]\r\n0\r\n");
  // The data files of the earlier save stay in the folder.
  EXPECT_TRUE(QFileInfo(dir.filePath("r/symbol.cbd")).isFile());
  EXPECT_TRUE(QFileInfo(dir.filePath("r/Summary.rtf")).isFile());
  auto* doc = static_cast<CResultDoc*>(OpenResultDocument(nullptr, path));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_nSaveFormat, 0);
  EXPECT_TRUE(doc->ResultView()->GetPlainText().contains("more"));
  EXPECT_EQ(doc->ResultView()->Environment(), nullptr);
}

TEST_F(ResultWindowTest, ASaveWithAFailingPartLeavesTheOldResult) {
  CResultFrame* frame = NewWindow();
  frame->GetView()->AdoptEnvironment(RunEnvironment(*frame));
  frame->GetView()->FillVariableLists();
  const QString path = dir.filePath("keep.cbr");
  ASSERT_TRUE(Save(*frame, path, 1));
  const QString oldIndex = Index(path);
  QFile summary(dir.filePath("keep/Summary.rtf"));
  ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
  const QByteArray oldSummary = summary.readAll();
  summary.close();

  // A second run whose model cannot name a file: the model file, the third
  // part written, fails.
  CResultFrame* second = NewWindow();
  second->GetView()->insertPlainText("second run\n");
  second->GetView()->AdoptEnvironment(RunEnvironment(*second, "A/B"));
  second->GetView()->FillVariableLists();
  boxes.clear();
  EXPECT_FALSE(Save(*second, path, 1));
  ASSERT_EQ(second->GetDocument()->m_lastFailures.size(), 1);
  EXPECT_TRUE(second->GetDocument()->m_lastFailures[0].contains("A/B_BASE_FinalTest.cbd"));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("原来的结果文件保持不变")));
  EXPECT_TRUE(second->GetDocument()->GetPathName().isEmpty());
  EXPECT_EQ(Index(path), oldIndex);
  ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
  EXPECT_EQ(summary.readAll(), oldSummary);
  summary.close();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"keep", "keep.cbr"}));
  // The old result still opens whole.
  EXPECT_NE(OpenResultDocument(nullptr, path), nullptr) << boxes.join("\n").toStdString();
}

TEST_F(ResultWindowTest, DamagedOrIncompleteResultsAreRefusedWithAMessage) {
  CResultFrame* frame = NewWindow();
  frame->GetView()->AdoptEnvironment(RunEnvironment(*frame));
  frame->GetView()->FillVariableLists();
  const QString path = dir.filePath("d.cbr");
  ASSERT_TRUE(Save(*frame, path, 1));
  const QString good = Index(path);
  auto write = [&](const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
  };
  struct Case {
    const char* what;
    QString index;
    const char* message;
  } cases[] = {
      {"not an index", "hello\r\n", "已损坏"},
      {"count not a number", QString(good).replace("[Model File]\r\n1", "[Model File]\r\none"), "已损坏"},
      {"cut short", good.left(good.size() / 2), "已损坏"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    write(c.index);
    const int frames = static_cast<int>(CResultFrame::AllFrames().size());
    EXPECT_EQ(OpenResultDocument(nullptr, path), nullptr) << c.what;
    ASSERT_EQ(boxes.size(), 1) << c.what;
    EXPECT_TRUE(boxes[0].contains(QString::fromUtf8(c.message))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(path));
    EXPECT_EQ(static_cast<int>(CResultFrame::AllFrames().size()), frames) << "no window stays";
  }
  // A part the index names that is gone is named in the message.
  write(good);
  ASSERT_TRUE(QFile::remove(dir.filePath("d/MACRO_BASE_FinalTest.cbd")));
  boxes.clear();
  EXPECT_EQ(OpenResultDocument(nullptr, path), nullptr);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("MACRO_BASE_FinalTest.cbd")) << boxes[0].toStdString();
  // A missing index.
  boxes.clear();
  EXPECT_EQ(OpenResultDocument(nullptr, dir.filePath("none.cbr")), nullptr);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("不能打开")));
}

TEST_F(ResultWindowTest, AWindowWhoseRunWorksDoesNotCloseAndTheCurrentOneMovesOn) {
  CResultFrame* first = NewWindow();
  CResultFrame* second = NewWindow();
  EXPECT_EQ(CResultFrame::LastActivated(), second);
  auto env = std::make_unique<CEnvironment>(&workbench.project, 0, 0, 0, "", 0);
  CEnvironment* running = env.get();
  second->GetView()->AdoptEnvironment(std::move(env));
  {
    CurrentEnvironmentScope scope(running);
    workbench.calculationRunning = true;
    EXPECT_FALSE(second->close());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QString::fromUtf8("请先结束还在运行中的计算..."));
    EXPECT_TRUE(CResultFrame::AllFrames().contains(second));
    // Nor is it saved while the run writes into it.
    CommandState save;
    EXPECT_TRUE(second->updateCommand(57603, save));
    EXPECT_FALSE(save.enabled);
    // Another result window closes during the run.
    first->MakeCurrent();
    QPointer<CResultFrame> gone = first;
    EXPECT_TRUE(first->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_EQ(CResultFrame::LastActivated(), second);
    workbench.calculationRunning = false;
  }
  CResultFrame* third = NewWindow();
  EXPECT_EQ(CResultFrame::LastActivated(), third);
  EXPECT_TRUE(third->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CResultFrame::LastActivated(), second) << "the next run writes into the remaining window";
}

TEST_F(ResultWindowTest, ScreenshotAfterARun) {
  CResultFrame* frame = NewWindow();
  frame->resize(900, 560);
  frame->show();
  QTest::qWaitForWindowExposed(frame);
  CResultView* view = frame->GetView();
  auto env = RunEnvironment(*frame);
  view->BeginRun(nullptr, *env);
  view->insertPlainText("GDP = 100.00 101.25 102.50\n");
  view->EndRun(0, 0);
  view->AdoptEnvironment(std::move(env));
  view->FillVariableLists();
  SaveShot(*frame, "result_window_log");
  frame->setCurrentWidget(frame->Page(kResultVariablePage, false));
  CLeftListCtrl* list = frame->Page(kResultVariablePage, false)->m_pList;
  list->selectionModel()->select(list->model().index(0, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QTest::qWait(20);
  SaveShot(*frame, "result_window_variables");
  EXPECT_EQ(frame->count(), 5);
  CReportFrame* variables = frame->Page(kResultVariablePage, false);
  variables->ToggleGridChart();
  QTest::qWait(20);
  SaveShot(*frame, "result_window_variables_chart");
  EXPECT_TRUE(variables->m_pGraph && variables->m_pGraph->isVisible());
  variables->ToggleGridChart();
  QTest::qWait(20);
  EXPECT_TRUE(variables->m_pSheet && variables->m_pSheet->isVisible());
  // The variable page's form offers the switch to a chart; the report's
  // grid, which the run writes into, keeps its grid.
  EXPECT_TRUE(frame->Page(kResultVariablePage, false)->m_pForm->button(CSSGraphForm::kToggleId)->isVisible());
  frame->setCurrentWidget(frame->Page(kReportPage, false));
  QTest::qWait(20);
  EXPECT_FALSE(frame->Page(kReportPage, false)->m_pForm->button(CSSGraphForm::kToggleId)->isVisible());
  EXPECT_TRUE(frame->Page(kReportPage, false)->m_pSheet->isVisible());
  CReportFrame* models = frame->Page(kModelPage, false);
  frame->setCurrentWidget(models);
  models->m_pList->selectionModel()->select(models->m_pList->model().index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QTest::qWait(20);
  SaveShot(*frame, "result_window_models");
  // The tables page's selector takes its first table when its tab shows.
  CReportFrame* tables = frame->Page(kTablePage, false);
  frame->setCurrentWidget(tables);
  QTest::qWait(20);
  ASSERT_NE(tables->m_pTableDlg, nullptr);
  EXPECT_EQ(tables->m_pTableDlg->tableCombo()->currentText(), "TAB");
  SaveShot(*frame, "result_window_tables");
}

}  // namespace
