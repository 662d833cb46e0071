// A chart a run puts into its log, used as a user uses it: a click selects
// it, its context menu offers the chart commands, two of them change it,
// and the changed chart comes back when the result is saved and opened.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "../support/result_run_fixture.h"
#include "../support/screenshot.h"
#include "editor/richtext/ObjectGeometry.h"
#include "windows/chart/EmbeddedChart.h"
#include "windows/logic/ChartCommands.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"

namespace {

class EmbeddedChartWindowTest : public ResultRunTest {
 protected:
  // The position of the first chart in the view's text, or -1.
  static int FirstChart(QTextEdit* view) {
    const QString text = view->toPlainText();
    for (int p = text.indexOf(QChar::ObjectReplacementCharacter); p >= 0;
         p = text.indexOf(QChar::ObjectReplacementCharacter, p + 1)) {
      QTextCursor c(view->document());
      c.setPosition(p + 1);
      if (c.charFormat().objectType() == kChartObjectType) return p;
    }
    return -1;
  }
  static std::optional<ChartModel> ChartAt(QTextEdit* view, int p) {
    QTextCursor c(view->document());
    c.setPosition(p + 1);
    return ChartOfFormat(c.charFormat());
  }
  static bool IsType(QTextEdit* view, int p, int typeCommand) {
    const std::optional<ChartModel> chart = ChartAt(view, p);
    return chart && IsChartTypeChecked(&*chart, typeCommand);
  }
  // The middle of the chart at p, in the view's viewport.
  static QPoint ChartCentre(QTextEdit* view, int p) {
    const QRectF rect = ObjectRect(*view->document(), p);
    return rect.center().toPoint() -
           QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
  }
  // A right click at the point, and the menu it opens.
  static QMenu* RightClick(QTextEdit* view, const QPoint& at) {
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &menuEvent);
    QTest::qWait(20);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  static QAction* Entry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return action;
      if (action->menu())
        if (QAction* inner = Entry(action->menu(), text)) return inner;
    }
    return nullptr;
  }
  static void Choose(QMenu* menu, QAction* action) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTest::qWait(20);
  }
};

TEST_F(EmbeddedChartWindowTest, AClickSelectsTheChartItsMenuChangesItAndTheChangeIsSaved) {
  CMathView* program = OpenProgram("chart.txt",
                                   "LOADDATA gdp\n[2001]\n100\n104\n109\n115\n[2004]\nEND LOADDATA;\n"
                                   "PRINT \"before\";\nGRAPH gdp;\nPRINT \"after\";\n");
  ASSERT_NE(program, nullptr);
  CResultFrame* result = RunWithF5(program);
  ASSERT_NE(result, nullptr);
  CResultView* log = result->GetView();
  const int chart = FirstChart(log);
  ASSERT_GE(chart, 0) << log->toPlainText().toStdString();
  ASSERT_TRUE(ChartAt(log, chart));
  EXPECT_TRUE(IsType(log, chart, 7000)) << "a run's chart is a line chart";
  EXPECT_FALSE(ChartAt(log, chart)->legendShown);

  // A click inside the chart selects it (one character).
  log->verticalScrollBar()->setValue(0);
  QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, ChartCentre(log, chart));
  EXPECT_EQ(log->textCursor().selectionStart(), chart);
  EXPECT_EQ(log->textCursor().selectionEnd(), chart + 1);
  SaveShot(log, "embedded_chart_selected");

  // Its context menu is the chart's: bar chart, then the legend.
  QMenu* menu = RightClick(log, ChartCentre(log, chart));
  ASSERT_NE(menu, nullptr) << "a context menu opens";
  SaveShot(menu, "embedded_chart_menu");
  QAction* bar = Entry(menu, QString::fromUtf8("柱形图(&B)"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isEnabled());
  EXPECT_NE(Entry(menu, QString::fromUtf8("属性设定(&T)...")), nullptr);
  Choose(menu, bar);
  EXPECT_TRUE(IsType(log, chart, 7001)) << "now a bar chart";
  menu = RightClick(log, ChartCentre(log, chart));
  ASSERT_NE(menu, nullptr);
  QAction* legend = Entry(menu, QString::fromUtf8("图例(&G)"));
  ASSERT_NE(legend, nullptr);
  Choose(menu, legend);
  EXPECT_TRUE(ChartAt(log, chart)->legendShown);
  EXPECT_EQ(log->textCursor().selectionEnd() - log->textCursor().selectionStart(), 1) << "the chart stays selected";

  // A click on text takes the selection off the chart; the text menu is back.
  const int before = log->document()->find("before").selectionStart();
  ASSERT_GE(before, 0);
  QTextCursor atText(log->document());
  atText.setPosition(before + 2);
  const QPoint onText = log->cursorRect(atText).center();
  QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, onText);
  EXPECT_FALSE(log->textCursor().hasSelection());
  menu = RightClick(log, onText);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Entry(menu, QString::fromUtf8("柱形图(&B)")), nullptr);
  menu->close();

  // Saved, closed and opened again: the bar chart with its legend.
  const QString saved = folder.filePath("run.cbr");
  ASSERT_TRUE(result->GetDocument()->DoSave(saved)) << boxes.join("|").toStdString();
  result->SubWindow()->close();
  QTest::qWait(10);
  app->OpenDocumentFile(saved);
  CResultFrame* reopened = CResultFrame::LastActivated();
  ASSERT_NE(reopened, nullptr);
  const int again = FirstChart(reopened->GetView());
  ASSERT_GE(again, 0);
  const std::optional<ChartModel> model = ChartAt(reopened->GetView(), again);
  ASSERT_TRUE(model);
  EXPECT_TRUE(IsChartTypeChecked(&*model, 7001));
  EXPECT_TRUE(model->legendShown);
}

TEST_F(EmbeddedChartWindowTest, AltEnterOpensTheSelectedChartsProperties) {
  CMathView* program = OpenProgram("props.txt",
                                   "LOADDATA gdp\n[2001]\n100\n104\n109\n[2003]\nEND LOADDATA;\nGRAPH gdp;\n");
  ASSERT_NE(program, nullptr);
  CResultFrame* result = RunWithF5(program);
  ASSERT_NE(result, nullptr);
  CResultView* log = result->GetView();
  const int chart = FirstChart(log);
  ASSERT_GE(chart, 0) << log->toPlainText().toStdString();
  log->verticalScrollBar()->setValue(0);
  QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, ChartCentre(log, chart));
  ASSERT_EQ(log->textCursor().selectionEnd() - log->textCursor().selectionStart(), 1);
  // Either Enter key, as the platform delivers it to the main window.
  for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
    QString opened;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->windowTitle();
        dialog->close();
      }
    });
    poll.start();
    QTimer::singleShot(3000, &poll, &QTimer::stop);
    // The window manager gives the main window back its activation when a
    // dialog closes.
    QApplication::setActiveWindow(frame);
    log->setFocus();
    QTest::keyClick(frame->windowHandle(), enter, Qt::AltModifier);
    QTest::qWait(60);
    poll.stop();
    EXPECT_EQ(opened, QString::fromUtf8("选项")) << enter;
    EXPECT_EQ(log->textCursor().selectionEnd() - log->textCursor().selectionStart(), 1) << "the chart stays selected";
  }
}

}  // namespace
