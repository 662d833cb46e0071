// The variable browser: its texts (names with table numbers and notes,
// the rows and columns an entry chooses, the one expression it evaluates)
// and the window in a started workbench: shown and hidden by its command,
// names shown in the data sheet and kept as recent entries with the
// project, trimmed to the option's number, expressions evaluated.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/docs/CSetDoc.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CSymbFrame.h"
#include "panes/logic/RecentNames.h"
#include "tests/support/gui_fixture.h"
#include "windows/grid/CRightSheet.h"

namespace {

TEST(BrowserNamesTest, NamesNumbersAndNotes) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, int>> picks;
  } cases[] = {
      {"a[2]", {{"a", 2}}},
      {"t(x)[3]", {{"t", 3}}},
      {"gdp", {{"gdp", -1}}},
      // Selected entries come joined by blanks; typed names by commas,
      // tabs or lines.
      {"gdp cons ", {{"gdp", -1}, {"cons", -1}}},
      {"gdp, cons\tx\r\ny", {{"gdp", -1}, {"cons", -1}, {"x", -1}, {"y", -1}}},
      // An entry of a table slice keeps its notes with its name.
      {"T3(T3.S1 =T3[210]) (XYItem=101/11)", {{"T3", 210}}},
      {"s (XYItem=10/1) gdp", {{"s", -1}, {"gdp", -1}}},
      {"  ,, \t", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, int>> got;
    for (const NamedPick& p : SplitBrowserNames(c.text)) got.emplace_back(p.name, p.number);
    EXPECT_EQ(got, c.picks) << c.text;
  }
}

TEST(BrowserNamesTest, AnEntrysNoteChoosesColumnsAndRows) {
  SelectionFlags columns, rows;
  EXPECT_TRUE(ChosenTableItems("t (XYItem=101/11)", 4, 3, columns, rows));
  EXPECT_EQ(columns, (SelectionFlags{1, 0, 1, 0}));  // past the text: not chosen
  EXPECT_EQ(rows, (SelectionFlags{1, 1, 0}));
  EXPECT_TRUE(ChosenTableItems("t (XYItem=x0/01)", 2, 2, columns, rows));
  EXPECT_EQ(columns, (SelectionFlags{1, 0}));  // any character but "0" chooses
  EXPECT_EQ(rows, (SelectionFlags{0, 1}));
  EXPECT_FALSE(ChosenTableItems("t", 2, 3, columns, rows));
  EXPECT_EQ(columns, (SelectionFlags{1, 1}));
  EXPECT_EQ(rows, (SelectionFlags{1, 1, 1}));
}

TEST(BrowserNamesTest, TheExpressionBoxTakesOneExpression) {
  EXPECT_EQ(BrowserExpression("1+2 = 7"), "1+2");
  EXPECT_EQ(BrowserExpression("  gdp * 2  "), "gdp * 2");
  EXPECT_EQ(BrowserExpression("= 3"), "");
  // A ";" would add statements of its own: nothing is evaluated.
  EXPECT_EQ(BrowserExpression("1; SAVEDATA x, \"a.cbd\""), "");
  std::vector<std::string> entries = {"a", "b", "c", "d"};
  TrimRecentEntries(entries, 3);
  EXPECT_EQ(entries, (std::vector<std::string>{"a", "b", "c"}));
}

class BrowserWindowTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    Write("data.txt", "LOADDATA gdp cons\n[2001]\n100 80\n104 83\n[2002]\nEND LOADDATA;\nrate = 0.05;\n");
    Write("p.cbp", "[Data File]\r\ndata.txt\r\n\r\n[Program File]\r\n\r\n[Result File]\r\n\r\n");
    frame->SetPaneFactory(6, [this]() -> QWidget* {
      sheet = new CRightSheet();
      sheet->resize(400, 300);
      return sheet;
    });
    browser = CSymbFrame::Instance();
  }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  CSetDoc& project() { return *app->GetProjectDoc(); }
  QStringList Entries() { return browser->list()->RecentTexts(); }
  bool SheetShows(const QString& text) {
    if (!sheet) return false;
    const QAbstractItemModel* m = sheet->model();
    for (int r = 0; r < m->rowCount() && r < 50; ++r)
      for (int c = 0; c < m->columnCount() && c < 10; ++c)
        if (m->data(m->index(r, c)).toString().startsWith(text)) return true;
    return false;
  }

  std::string Dump() {
    std::string out;
    if (!sheet) return "no sheet";
    const QAbstractItemModel* m = sheet->model();
    for (int r = 0; r < m->rowCount() && r < 5; ++r) {
      for (int c = 0; c < m->columnCount() && c < 5; ++c) out += m->data(m->index(r, c)).toString().toStdString() + "|";
      out += "\n";
    }
    return out;
  }
  QTemporaryDir dir;
  QString folder;
  CRightSheet* sheet = nullptr;
  CSymbFrame* browser = nullptr;
};

TEST_F(BrowserWindowTest, ItsCommandShowsAndHidesIt) {
  ASSERT_NE(browser, nullptr);
  EXPECT_FALSE(browser->isVisible());
  frame->resize(900, 600);
  EXPECT_TRUE(frame->SendCommand(CSymbFrame::kToggle));
  EXPECT_TRUE(browser->isVisible());
  // Shown for the first time it stands beside the main window's right
  // edge, not over its menu bar in the corner.
  EXPECT_GT(browser->x(), 300);
  EXPECT_TRUE(browser->nameBox(0)->isVisible());
  EXPECT_FALSE(browser->nameBox(1)->isVisible());
  browser->close();  // closing only hides it
  EXPECT_FALSE(browser->isVisible());
  EXPECT_EQ(Workbench().Options().m_bSymbFrameVisible, 0);
  EXPECT_EQ(CSymbFrame::Instance(), browser);
}

TEST_F(BrowserWindowTest, NamesShowInTheSheetAndStayWithTheProject) {
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  CSymbolHouse* house = &project().GetDataHouse();
  ASSERT_TRUE(browser->ShowNamedData(0, house, "gdp cons", true));
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(SheetShows("104"));
  EXPECT_TRUE(SheetShows("83"));
  // One entry per variable, the first name on top, kept by the project.
  EXPECT_EQ(Entries().mid(0, 2), (QStringList{"gdp", "cons"}));
  EXPECT_EQ(project().m_arrRecentNames, Entries());

  // Putting the top entry again changes nothing.
  browser->list()->PutHistoryEntryFirst("gdp", -1, QString(), QString());
  EXPECT_EQ(Entries().mid(0, 2), (QStringList{"gdp", "cons"}));
  // An entry found further down moves to the top.
  browser->list()->PutHistoryEntryFirst("cons", -1, QString(), QString());
  EXPECT_EQ(Entries().mid(0, 2), (QStringList{"cons", "gdp"}));

  // Names the data does not hold: a message names them and the data set.
  boxes.clear();
  EXPECT_FALSE(browser->ShowNamedData(0, house, "nothing", true));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("nothing not found at 工程数据"))) << boxes[0].toStdString();
  boxes.clear();
  EXPECT_FALSE(browser->ShowNamedData(1, nullptr, "gdp", true));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8("No 结果数据 数据"))) << boxes[0].toStdString();

  // The option's number of entries stays after a store.
  Workbench().Options().m_iRecentSymbNum = 3;
  for (const char* name : {"a", "b", "c", "d"}) browser->list()->PutHistoryEntryFirst(name, -1, QString(), QString());
  browser->StoreRecentNames();
  EXPECT_EQ(Entries(), (QStringList{"d", "c", "b"}));
  EXPECT_EQ(project().m_arrRecentNames, Entries());
  Workbench().Options().m_iRecentSymbNum = 50;

  // The entries come back when the project opens again.
  ASSERT_TRUE(project().DoSave(folder + "p.cbp"));
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  EXPECT_EQ(Entries(), (QStringList{"d", "c", "b"}));
}

TEST_F(BrowserWindowTest, AnExpressionIsEvaluatedAndKeptMarked) {
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  EXPECT_TRUE(browser->EvaluateExpression("rate * 200 = 7"));
  ASSERT_FALSE(Entries().isEmpty());
  EXPECT_EQ(Entries().front(), "rate * 200 = ?");
  EXPECT_TRUE(SheetShows("10")) << Dump();
  // Choosing the entry puts the expression back into its box.
  browser->list()->selectRow(0);
  EXPECT_EQ(browser->expressionBox()->text(), "rate * 200");

  // Statements behind a ";" are never run, and nothing is recorded.
  const QStringList before = Entries();
  EXPECT_FALSE(browser->EvaluateExpression("1; SAVEDATA rate, \"out.cbd\""));
  EXPECT_EQ(Entries(), before);
  EXPECT_FALSE(QFile::exists(folder + "out.cbd"));
  QPlainTextEdit* messages = Workbench().OutputEdit(0);
  ASSERT_NE(messages, nullptr);
  EXPECT_TRUE(messages->toPlainText().contains(";")) << messages->toPlainText().toStdString();
  // An expression that does not compile records nothing either.
  EXPECT_FALSE(browser->EvaluateExpression("rate +* )"));
  EXPECT_EQ(Entries(), before);
}

TEST_F(BrowserWindowTest, EnterInANameBoxAndTheShowButtonShowTheTypedNames) {
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  browser->show();
  browser->list()->PutHistoryEntryFirst("rate", -1, QString(), QString());
  QComboBox* box = browser->nameBox(0);
  box->setEditText("cons");
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(SheetShows("83")) << boxes.join("|").toStdString();
  EXPECT_EQ(Entries().front(), "cons");
  // The show button takes the box's text too, not the chosen entry.
  box->setEditText("gdp");
  browser->list()->selectRow(1);
  box->setEditText("gdp");
  browser->showButton()->click();
  EXPECT_TRUE(SheetShows("104"));
  EXPECT_EQ(Entries().front(), "gdp");
  // Dropping the project box down lists the project's names.
  QTest::mouseClick(box, Qt::LeftButton);
  box->hidePopup();
  EXPECT_EQ(box->count(), CSymbFrame::BoxNames(&project().GetDataHouse()).size());
  EXPECT_GE(box->findText("gdp"), 0);
}

TEST_F(BrowserWindowTest, TheFormatBarsNameBoxGoesThroughTheProjectList) {
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  auto* list = qobject_cast<CLeftListCtrl*>(Workbench().GetPane(2));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->ShowDataText("cons", false, 0));
  EXPECT_TRUE(SheetShows("83"));
  EXPECT_EQ(Entries().front(), "cons");
}

TEST_F(BrowserWindowTest, ATableNamedWithoutANumberShowsItsFirstSheet) {
  ASSERT_TRUE(QFile::copy(QString(CB_TEST_DATA_DIR) + "/region.cbd", folder + "region.cbd"));
  Write("t.cbp", "[Data File]\r\nregion.cbd\r\n\r\n[Program File]\r\n\r\n[Result File]\r\n\r\n");
  ASSERT_TRUE(project().OnOpenDocument(folder + "t.cbp")) << boxes.join("|").toStdString();
  CSymbolHouse* house = &project().GetDataHouse();
  ASSERT_TRUE(browser->ShowNamedData(0, house, "region", true)) << boxes.join("|").toStdString();
  EXPECT_TRUE(SheetShows("33")) << Dump();   // sales, north of 2004
  EXPECT_FALSE(SheetShows("5")) << Dump();    // nothing of costs
  // With a number the entry names the sheet: the second one (costs).
  ASSERT_TRUE(browser->ShowNamedData(0, house, "region(costs =region[1210])", true));
  EXPECT_TRUE(SheetShows("5")) << Dump();  // costs, east of 2001
  EXPECT_FALSE(SheetShows("33")) << Dump();
  // An entry's item note chooses the rows and columns shown.
  ASSERT_TRUE(browser->ShowNamedData(0, house, "region(sales =region[210]) (XYItem=001/0001)", true));
  EXPECT_TRUE(SheetShows("33")) << Dump();
  EXPECT_FALSE(SheetShows("30")) << Dump();  // north of 2001 is not chosen
}

}  // namespace
