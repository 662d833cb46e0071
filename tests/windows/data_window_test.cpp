// The data-file window driven as a user drives it: a workbook opens with
// its sheets as they stand and a binary data file with its variables, both
// loaded into the project's data; the grid is saved as a new sheet of an
// existing book (whose other sheets survive, read back through the
// workbook reader) and the book reopens; a failed write is reported; the
// chart saves to a chart file; a close waits for a running fill.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSplitter>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <tuple>

#include "app/ui/MessageBox.h"
#include "datafile/BinaryDataFile.h"
#include "datafile/DataFileStatements.h"
#include "datafile/InsertVariables.h"
#include "datafile/TextDataFile.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookReader.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TimePeriod.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "tests/support/FakeWorkbench.h"
#include "tests/support/screenshot.h"
#include "tests/support/xlrd_sheet.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataDoc.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/DataWindows.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/data/DataWindowText.h"

namespace {

// A workbench whose project data is a house of the test's.
class DataWorkbench : public FakeWorkbench {
 public:
  CSymbolHouse* ProjectData() override { return &house; }
  bool LoadProjectDataFile(const QString& path) override {
    SameNameFlags flags;
    loadedFiles << path;
    return LoadDataFileByKind(house, path.toStdString(), flags) != 0;
  }
  void AddToRecentFileList(int list, const QString& path) override { recent << QString("%1:%2").arg(list).arg(path); }
  CSymbolHouse house;
  QStringList loadedFiles, recent;
};

class DataWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      messages << text;
      return answer;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(previousHook);
    CDataDoc::promptWorkbook = nullptr;
    CDataDoc::promptChartFile = nullptr;
    CDataDoc::promptSaveAll = nullptr;
    for (CDataFrame* frame : CDataFrame::AllFrames()) delete frame;
  }
  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  // A new data window showing the series A, B and Q over the periods given
  // (values from 1, 11 and 21 on), under the data window's titles, saved
  // through Save As under path.
  void SaveSeriesAs(const QString& path, const TimePeriod& a, const TimePeriod& b, const TimePeriod& q) {
    auto* doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
    ASSERT_TRUE(doc);
    std::vector<CVariable*> variables;
    for (const auto& [name, period, base] :
         {std::tuple<const char*, const TimePeriod&, double>{"A", a, 1}, {"B", b, 11}, {"Q", q, 21}}) {
      auto m = std::make_unique<Matrix>(period.GetPointCount(), 1);
      for (int r = 0; r < m->rows(); ++r) m->data()[r] = base + r;
      m->labels()->m_TimePeriod = period;
      m->labels()->m_ColumnTexts = {std::string(name) + "\n"};
      CVariable* v = shownData.CreateVariable(name, tok::MATRIX_NAME);
      CSymbolHouse::KeepVariableMatrix(std::move(m), v);
      variables.push_back(v);
    }
    const std::vector<std::string> titles{"名称", "注释"};
    ASSERT_EQ(doc->Frame()->m_pSheet->ShowVariables(variables, &titles, false), 1);
    CDataDoc::promptWorkbook = [path](CDataDoc&, CDataDoc::WorkbookChoice& choice) {
      choice.path = path;
      return true;
    };
    ASSERT_TRUE(doc->DoSave(QString(), true)) << (messages.isEmpty() ? "" : messages.last().toStdString());
  }
  CSymbolHouse shownData;

  // A book of two sheets: a dated series block and a note sheet.
  QString WriteBook(const char* name) {
    WorkbookBook book;
    book.EnsureSheets(2);
    book.sheets[0].SetName("数据");
    book.sheets[0].PutText(0, 1, "GDP");
    book.sheets[0].PutText(0, 2, "CPI");
    for (int r = 1; r <= 4; ++r) {
      book.sheets[0].PutText(r, 0, "199" + std::to_string(r));
      book.sheets[0].PutNumber(r, 1, 100.0 + r);
      book.sheets[0].PutNumber(r, 2, 2.0 * r);
    }
    book.sheets[1].SetName("说明");
    book.sheets[1].PutText(0, 0, "notes only");
    std::string reason;
    const QString path = Path(name);
    EXPECT_TRUE(FileWorkbookStore().Save(path.toStdString(), book, reason)) << reason;
    return path;
  }

  CDataFrame* Open(const QString& path) {
    auto* doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, path));
    return doc ? doc->Frame() : nullptr;
  }

  DataWorkbench workbench;
  QTemporaryDir folder;
  QStringList messages;
  int answer = 1;  // what the message boxes are answered
  MessageBoxHook previousHook;
};

TEST(DataWindowTextTest, TheProposedWorkbookNameEndsBeforeAMarkOfTheTitle) {
  EXPECT_EQ(ProposedWorkbookName("Data#1;x"), "Data.xls");
  EXPECT_EQ(ProposedWorkbookName("数据文件1"), "数据文件1.xls");
}

TEST_F(DataWindowTest, AWorkbookOpensWithItsSheetsAndItsVariablesJoinTheProject) {
  const QString path = WriteBook("macro.xls");
  CDataFrame* frame = Open(path);
  ASSERT_NE(frame, nullptr) << messages.join("\n").toStdString();
  EXPECT_EQ(workbench.loadedFiles, QStringList{path});
  EXPECT_NE(workbench.house.GetVariable("GDP"), nullptr);
  // The sheets show as they stand, the first one with cells first.
  ASSERT_TRUE(frame->sheetTabs()->isVisibleTo(frame));
  ASSERT_EQ(frame->sheetTabs()->count(), 2);
  EXPECT_EQ(frame->sheetTabs()->tabText(0), QString::fromUtf8("数据"));
  const SheetCells& cells = frame->m_pSheet->Cells();
  EXPECT_EQ(cells.Text(2, 1), "GDP");
  EXPECT_EQ(cells.Text(1, 3), "1992");
  EXPECT_EQ(cells.Number(2, 3), 102.0);
  // The chart draws every point of each series, its legend in the book's
  // order, each name once.
  const ChartGroup& group = frame->m_pGraph->Model().Group(1);
  ASSERT_EQ(group.SeriesCount(), 2);
  for (const ChartSeries& series : group.series) EXPECT_EQ(series.y.size(), 4u);
  EXPECT_EQ(group.series[0].y[3], 104.0);
  ASSERT_EQ(group.labels.size(), 2u);
  EXPECT_EQ(group.labels[0].text, "GDP");
  EXPECT_EQ(group.labels[1].text, "CPI");
  frame->sheetTabs()->setCurrentIndex(1);
  EXPECT_EQ(frame->m_pSheet->Cells().Text(1, 1), "notes only");
  EXPECT_EQ(frame->GetDocument()->GetTitle(), "macro.xls");
  EXPECT_EQ(CDataFrame::Current(), frame);
  frame->resize(760, 420);
  frame->sheetTabs()->setCurrentIndex(0);
  frame->show();
  SaveShot(*frame, "data_window_workbook");
}

TEST_F(DataWindowTest, ABinaryDataFileShowsItsVariables) {
  CSymbolHouse source;
  auto m = std::make_unique<Matrix>(3, 1);
  for (int r = 0; r < 3; ++r) m->data()[r] = 10.0 * (r + 1);
  m->labels()->m_ColumnTexts = {"INCOME\n收入\n"};
  CVariable* income = source.CreateVariable("INCOME", tok::MATRIX_NAME);
  income->StoreValue(VariableValue(m.release()));
  const QString path = Path("one.cbd");
  ASSERT_EQ(SaveBinaryDataFile(path.toStdString(), {income}, 0), 1);

  CDataFrame* frame = Open(path);
  ASSERT_NE(frame, nullptr) << messages.join("\n").toStdString();
  ASSERT_NE(workbench.house.GetVariable("INCOME"), nullptr);
  EXPECT_FALSE(frame->sheetTabs()->isVisibleTo(frame));
  // The grid shows the file's variable: its name and its three values.
  const SheetCells& cells = frame->m_pSheet->Cells();
  bool named = false;
  int values = 0;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 3; ++c) {
      if (cells.Text(c, r).find("INCOME") != std::string::npos) named = true;
      if (cells.KindAt(c, r) == CellValue::kNumber && (cells.Number(c, r) == 10 || cells.Number(c, r) == 30)) ++values;
    }
  EXPECT_TRUE(named);
  EXPECT_EQ(values, 2);
  // Files of other kinds open no window.
  EXPECT_EQ(Open(Path("p.cbm")), nullptr);
  EXPECT_EQ(Open(Path("missing.cbd")), nullptr);
}

// What a data window's chart drew, per series: its legend text (each
// series' own) and its points, an unset point as NaN.
struct DrawnSeries {
  std::string legend;
  std::vector<double> points;
};
std::vector<DrawnSeries> Drawn(const CDataFrame& frame) {
  const ChartGroup& group = frame.m_pGraph->Model().Group(1);
  std::vector<DrawnSeries> out;
  for (int s = 0; s < group.SeriesCount(); ++s)
    out.push_back({s < static_cast<int>(group.labels.size()) ? group.labels[s].text : "?", group.series[s].y});
  if (group.labels.size() != out.size()) out.push_back({"extra legend entries", {}});
  return out;
}

// A long series (from 100) over 1990-2009 and a short one (from 24) over
// 2007-2009, as the chart of a file of both must draw them.
void ExpectLongAndShort(const CDataFrame& frame, const char* longName, const char* shortName) {
  const std::vector<DrawnSeries> drawn = Drawn(frame);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].legend, longName);
  EXPECT_EQ(drawn[1].legend, shortName);
  ASSERT_EQ(drawn[0].points.size(), 20u);
  ASSERT_EQ(drawn[1].points.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(drawn[0].points[i], 100.0 + i) << i;
    // The short series has no points before its first year, not zeros.
    if (i < 17)
      EXPECT_TRUE(IsUnsetPoint(drawn[1].points[i])) << i << ": " << drawn[1].points[i];
    else
      EXPECT_EQ(drawn[1].points[i], 24.0 + i - 17) << i;
  }
  const auto& labels = frame.m_pGraph->Model().XAxis().valueLabels;
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front().text, "1990");
}

TEST_F(DataWindowTest, TheChartOfAFileDrawsEveryPointOfEachSeriesByDate) {
  // A workbook: the long series in column B, the short one in column C.
  {
    WorkbookBook book;
    book.EnsureSheets(1);
    WorkbookSheet& sheet = book.sheets[0];
    sheet.PutText(0, 1, "GDP");
    sheet.PutText(0, 2, "NEW");
    for (int i = 0; i < 20; ++i) {
      sheet.PutNumber(i + 1, 0, 1990 + i);
      sheet.PutNumber(i + 1, 1, 100.0 + i);
      if (i >= 17) sheet.PutNumber(i + 1, 2, 24.0 + i - 17);
    }
    std::string reason;
    ASSERT_TRUE(FileWorkbookStore().Save(Path("short.xls").toStdString(), book, reason)) << reason;
    CDataFrame* frame = Open(Path("short.xls"));
    ASSERT_NE(frame, nullptr) << messages.join("\n").toStdString();
    SCOPED_TRACE("workbook");
    ExpectLongAndShort(*frame, "GDP", "NEW");
  }
  // A binary data file and a text data file of such series, with a
  // quarterly series besides: it would meet the annual ones by row number,
  // so the chart keeps to the first frequency.
  CSymbolHouse source;
  auto series = [&](const std::string& name, const TimePeriod& period, double base) {
    auto m = std::make_unique<Matrix>(period.GetPointCount(), 1);
    for (int r = 0; r < m->rows(); ++r) m->data()[r] = base + r;
    m->labels()->m_TimePeriod = period;
    m->labels()->m_ColumnTexts = {name + "\n"};
    CVariable* v = source.CreateVariable(name, tok::MATRIX_NAME);
    CSymbolHouse::KeepVariableMatrix(std::move(m), v);
    return v;
  };
  for (const std::string kind : {"cbd", "txt"}) {
    SCOPED_TRACE(kind);
    const std::string tag = kind == "cbd" ? "B" : "T";
    const std::vector<CVariable*> variables{series("LONG" + tag, TimePeriod{1990, 1, 2009, 1, 1}, 100),
                                            series("SHORT" + tag, TimePeriod{2007, 1, 2009, 1, 1}, 24),
                                            series("QUART" + tag, TimePeriod{1990, 1, 1991, 4, 4}, 1)};
    const QString path = Path(("short." + kind).c_str());
    if (kind == "cbd") {
      ASSERT_EQ(SaveBinaryDataFile(path.toStdString(), variables, 0), 1);
    } else {
      QFile text(path);
      ASSERT_TRUE(text.open(QIODevice::WriteOnly));
      text.write(TextDataFileText(variables).c_str());
    }
    CDataFrame* frame = Open(path);
    ASSERT_NE(frame, nullptr) << messages.join("\n").toStdString();
    ExpectLongAndShort(*frame, ("LONG" + tag).c_str(), ("SHORT" + tag).c_str());
  }
}

TEST_F(DataWindowTest, SavingToANewSheetKeepsTheBooksOtherSheets) {
  const QString book = WriteBook("macro.xls");
  auto* doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  ASSERT_NE(doc, nullptr);
  CDataFrame* frame = doc->Frame();
  auto m = std::make_unique<Matrix>(2, 1);
  m->data()[0] = 7.5;
  m->data()[1] = 8.5;
  m->labels()->m_ColumnTexts = {"WAGE\n\n"};
  frame->m_pSheet->ShowMatrix(m.get());
  CDataDoc::WorkbookChoice offered;
  CDataDoc::promptWorkbook = [&](CDataDoc&, CDataDoc::WorkbookChoice& choice) {
    offered = choice;
    choice.path = book;
    choice.sheet = 2;
    return true;
  };
  ASSERT_TRUE(doc->DoSave(QString(), true)) << messages.join("\n").toStdString();
  // The probe offered the first sheet after those in use (none of the
  // proposed name's).
  EXPECT_TRUE(offered.path.endsWith(".xls"));
  EXPECT_EQ(doc->GetPathName(), book);
  EXPECT_EQ(workbench.recent, QStringList{"1:" + book});

  // The book has its two sheets and the new one, read back by the reader.
  WorkbookBook written;
  std::string reason;
  ASSERT_TRUE(FileWorkbookStore().Load(book.toStdString(), written, reason)) << reason;
  ASSERT_EQ(written.sheets.size(), 3u);
  EXPECT_EQ(written.sheets[0].Cell(0, 1).text, "GDP");
  EXPECT_EQ(written.sheets[1].Cell(0, 0).text, "notes only");
  CSymbolHouse readBack;
  WorkbookSameNameFlags flags;
  ASSERT_EQ(LoadExcelDataFile(readBack, book.toStdString(), flags), 1);
  ASSERT_NE(readBack.GetVariable("GDP"), nullptr);
  ASSERT_NE(readBack.GetVariable("WAGE"), nullptr);
  ASSERT_NE(readBack.GetVariable("WAGE")->GetMatrix(), nullptr);
  EXPECT_EQ(readBack.GetVariable("WAGE")->GetMatrix()->data()[1], 8.5);

  // Reopened, the window shows all three sheets.
  CDataFrame* again = Open(book);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->sheetTabs()->count(), 3);
}

TEST_F(DataWindowTest, SaveWritesTheWindowsOwnGridAndReportsAFailedWrite) {
  auto* first = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  auto* second = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  ASSERT_TRUE(first && second);
  first->Frame()->m_pSheet->Cells().SetText(1, 1, "first");
  second->Frame()->m_pSheet->Cells().SetText(1, 1, "second");
  // The second window is the current one; saving the first writes the
  // first's grid.
  EXPECT_EQ(CDataFrame::Current(), second->Frame());
  const QString path = Path("own.xls");
  CDataDoc::promptWorkbook = [&](CDataDoc&, CDataDoc::WorkbookChoice& choice) {
    choice.path = path;
    choice.sheet = 0;
    return true;
  };
  ASSERT_TRUE(first->DoSave(QString(), true));
  WorkbookBook written;
  std::string reason;
  ASSERT_TRUE(FileWorkbookStore().Load(path.toStdString(), written, reason));
  EXPECT_EQ(written.sheets[0].Cell(0, 0).text, "first");

  // A book that cannot be written is reported, and the document keeps its name.
  messages.clear();
  const QString bad = Path("no/such/folder/x.xls");
  CDataDoc::promptWorkbook = [&](CDataDoc&, CDataDoc::WorkbookChoice& choice) {
    choice.path = bad;
    return true;
  };
  EXPECT_FALSE(second->DoSave(QString(), true));
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.last().startsWith(QString::fromUtf8("文件保存中出错"))) << messages.last().toStdString();
  EXPECT_TRUE(messages.last().endsWith(bad));
  EXPECT_NE(second->GetPathName(), bad);
  // A cancelled prompt writes nothing.
  CDataDoc::promptWorkbook = [](CDataDoc&, CDataDoc::WorkbookChoice&) { return false; };
  EXPECT_FALSE(second->DoSave(QString(), true));
}

// Series of different spans and frequencies in the grid, saved under a
// binary data file's name: a binary data file of the series, each over its
// own period, never workbook bytes under that name.
TEST_F(DataWindowTest, ASaveNamedAsBinaryDataWritesBinaryData) {
  const QString path = Path("grid.cbd");
  ASSERT_NO_FATAL_FAILURE(
      SaveSeriesAs(path, TimePeriod(1990, 1, 1997, 1, 1), TimePeriod(1994, 1, 1997, 1, 1), TimePeriod(1991, 2, 1992, 3, 4)));
  CSymbolHouse back;
  SameNameFlags flags;
  ASSERT_EQ(LoadBinaryDataFile(back, path.toStdString(), flags), 1);
  for (const auto& [name, period, first] : {std::tuple<const char*, const char*, double>{"A", "[1990 To 1997]", 1},
                                            {"B", "[1994 To 1997]", 11},
                                            {"Q", "[1991.2 To 1992.3 #4]", 21}}) {
    CVariable* v = back.GetVariable(name);
    ASSERT_TRUE(v && v->GetMatrix()) << name;
    EXPECT_EQ(v->GetMatrix()->labels()->m_TimePeriod.Format(), period) << name;
    EXPECT_EQ(v->GetMatrix()->data()[0], first) << name;
  }
}

// The book the grid saves, as another program's reader sees it: each
// series over its own periods with the cells outside them empty, and the
// quarterly series in a block of its own under its quarters.
TEST_F(DataWindowTest, ASavedBookHoldsEachSeriesOverItsOwnPeriodsOnly) {
  if (PythonWithXlrd().isEmpty()) GTEST_SKIP() << "no python3 with xlrd";
  const QString path = Path("spans.xls");
  ASSERT_NO_FATAL_FAILURE(
      SaveSeriesAs(path, TimePeriod(1990, 1, 1993, 1, 1), TimePeriod(1992, 1, 1993, 1, 1), TimePeriod(1991, 2, 1991, 4, 4)));
  QString problem;
  const QStringList rows = ReadSheetWithXlrd(path, 0, &problem);
  ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
  const QString shown = rows.join(" | ");
  EXPECT_FALSE(shown.contains("0.0")) << shown.toStdString();
  for (const char* row : {"\tA\tB", "1990\t1.0\t", "1991\t2.0\t", "1992\t3.0\t11.0", "1993\t4.0\t12.0", "more_data\t\t",
                          "\tQ\t", "1991.2\t21.0\t", "1991.4\t23.0\t"})
    EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row << " in " << shown.toStdString();
}

TEST_F(DataWindowTest, AnotherWindowsFormsSaveThroughADocumentOfTheirOwn) {
  // A form outside a data window (a report page's, say) with its grid.
  CSheetForm form;
  form.CreateChildControl(99003);
  form.m_pSheet->Cells().SetText(1, 1, "report");
  CDataDoc doc;
  doc.SetTitle("Report#1");
  doc.SetForms([&form] { return &form; }, [&form] { return form.m_pSheet; });
  const QString path = Path("report.xls");
  QString proposed;
  CDataDoc::promptWorkbook = [&](CDataDoc&, CDataDoc::WorkbookChoice& choice) {
    proposed = choice.path;
    choice.path = path;
    return true;
  };
  ASSERT_TRUE(doc.handleCommand(57604));
  EXPECT_EQ(proposed, "Report.xls");
  WorkbookBook written;
  std::string reason;
  ASSERT_TRUE(FileWorkbookStore().Load(path.toStdString(), written, reason));
  EXPECT_EQ(written.sheets[0].Cell(0, 0).text, "report");
}

// Typed into, the window asks before it closes: Cancel keeps it, No closes
// it; a window the user did not change closes without a question.
TEST_F(DataWindowTest, ClosingAfterTheUserChangedTheGridAsksToSave) {
  auto* doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  ASSERT_NE(doc, nullptr);
  QPointer<CDataFrame> frame = doc->Frame();
  frame->resize(700, 400);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.data()));
  CRightSheet* grid = frame->m_pSheet;
  // Shown by a program, the grid has nothing to save.
  grid->Cells().SetNumber(2, 2, 1.5);
  grid->Refresh();
  EXPECT_FALSE(doc->IsModified());

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
  grid->setFocus();
  for (const char ch : {'4', '2'}) QTest::keyClick(QApplication::focusWidget(), ch);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(grid->Cells().Number(2, 2), 42.0);
  EXPECT_TRUE(doc->IsModified());

  answer = kAnswerCancel;
  EXPECT_FALSE(frame->close());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(doc->GetTitle())) << messages[0].toStdString();
  EXPECT_TRUE(frame->isVisible());

  answer = kAnswerNo;
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(messages.size(), 2);

  // A new, untouched window: no question.
  auto* other = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  ASSERT_NE(other, nullptr);
  other->Frame()->show();
  EXPECT_TRUE(other->Frame()->close());
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(DataWindowTest, TheChartFormSavesAChartFile) {
  auto* doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  ASSERT_NE(doc, nullptr);
  CDataFrame* frame = doc->Frame();
  auto m = std::make_unique<Matrix>(3, 1);
  for (int r = 0; r < 3; ++r) m->data()[r] = r + 1.0;
  frame->m_pGraph->ShowMatrix(m.get(), "x");
  frame->SetActiveForm(frame->graphForm());
  const QString path = Path("chart.oc2");
  int asked = 0;
  CDataDoc::promptChartFile = [&](QString& chosen) {
    ++asked;
    chosen = path;
    return true;
  };
  EXPECT_TRUE(doc->handleCommand(57604));
  EXPECT_TRUE(QFileInfo::exists(path));
  // Save asks again each time.
  EXPECT_TRUE(doc->handleCommand(57603));
  EXPECT_EQ(asked, 2);
}

TEST_F(DataWindowTest, SaveAllWritesTheProjectsSeriesInTheTypeItOffers) {
  workbench.house.m_tpCommon = TimePeriod(2000, 1, 2001, 1, 1);
  auto m = std::make_unique<Matrix>(2, 1);
  m->data()[0] = 1.5;
  m->data()[1] = 2.5;
  m->labels()->m_TimePeriod = workbench.house.m_tpCommon;
  m->labels()->m_ColumnTexts = {"GDP\n\n"};
  CSymbolHouse::KeepVariableMatrix(std::move(m), workbench.house.CreateVariable("GDP", tok::MATRIX_NAME));
  CDataDoc doc;
  QString target;
  int answer = 0;  // 0: the type offered
  QList<int> offered;
  CDataDoc::promptSaveAll = [&](CDataDoc&, int type, QString& path, int& chosen) {
    offered << type;
    path = target;
    chosen = answer ? answer : type;
    return true;
  };
  target = Path("all.xls");
  ASSERT_TRUE(doc.OnSaveAllToExcel()) << messages.join("\n").toStdString();
  CSymbolHouse readBack;
  WorkbookSameNameFlags flags;
  ASSERT_EQ(LoadExcelDataFile(readBack, target.toStdString(), flags), 1);
  ASSERT_NE(readBack.GetVariable("GDP"), nullptr);
  ASSERT_NE(readBack.GetVariable("GDP")->GetMatrix(), nullptr);
  EXPECT_EQ(readBack.GetVariable("GDP")->GetMatrix()->data()[1], 2.5);
  target = Path("all.dnb");
  ASSERT_TRUE(doc.OnSaveAllToNumbrook()) << messages.join("\n").toStdString();
  EXPECT_GT(QFileInfo(target).size(), 0);
  EXPECT_EQ(offered, (QList<int>{2, 3}));

  // Another type chosen in the prompt writes nothing.
  answer = 3;
  target = Path("other.xls");
  EXPECT_FALSE(doc.OnSaveAllToExcel());
  EXPECT_FALSE(QFileInfo::exists(target));
  // A failed write is reported with the path.
  answer = 0;
  target = Path("no/such/folder/all.xls");
  messages.clear();
  EXPECT_FALSE(doc.OnSaveAllToExcel());
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last(), QString::fromUtf8("文件保存中出错") + target);
}

TEST_F(DataWindowTest, ClosingWhileTheWindowIsFilledWaitsForTheFill) {
  auto* doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  ASSERT_NE(doc, nullptr);
  QPointer<CDataFrame> frame = doc->Frame();
  {
    CDataFrame::FillGuard guard(frame);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->closePending());
  }
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
}

TEST_F(DataWindowTest, ArrangementsSwitchAndTheCurrentWindowFollowsClosing) {
  auto* a = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  auto* b = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
  ASSERT_TRUE(a && b);
  CDataFrame* frame = b->Frame();
  EXPECT_EQ(frame->FormSplitter()->orientation(), Qt::Horizontal);
  frame->OnArrangeTopBottom();
  EXPECT_TRUE(frame->IsFrameUpDown());
  EXPECT_EQ(frame->FormSplitter()->orientation(), Qt::Vertical);
  EXPECT_EQ(frame->DataPane(6), frame->m_pSheet);
  EXPECT_EQ(frame->DataPane(7), frame->m_pGraph);
  delete frame;
  EXPECT_EQ(CDataFrame::Current(), a->Frame());
  delete a->Frame();
  EXPECT_EQ(CDataFrame::Current(), nullptr);
}

}  // namespace
