// Drawings in the started workbench: a ".cbv" file opens in a drawing
// window (not the "not available" message), joins the project only once
// it opened, and the drawing menu shows while a drawing window is active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "app/docs/CSetDoc.h"
#include "app/shell/DocumentManager.h"
#include "draw/logic/DrawingFile.h"
#include "draw/logic/ModelDiagram.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CDrawView.h"
#include "draw/view/CSplitFrame.h"
#include "services/UiEvaluation.h"
#include "editor/program/CMathView.h"
#include "editor/program/CRunConfirmDlg.h"
#include "tests/support/gui_fixture.h"
#include "tests/draw/LinkOverlap.h"
#include "tests/support/program_file.h"

namespace {

using DrawingWorkbenchTest = WorkbenchTest;

QString WriteDrawing(const QTemporaryDir& dir, const QString& name) {
  DrawingModel model;
  model.Add(std::make_unique<CDrawRect>(DrawRect(0, 0, 100, -100), DrawAttributes()), true);
  model.m_pSummary = std::make_unique<CDocSummaryInfo>();
  const QString path = dir.filePath(name);
  std::string error;
  EXPECT_TRUE(SaveDrawingFile(path.toStdString(), model, error)) << error;
  return path;
}

QMenu* DrawMenu(CMainFrame* frame) {
  for (QAction* act : frame->menuBar()->actions())
    if (act->menu() && act->menu()->objectName() == "drawMenu") return act->menu();
  return nullptr;
}

TEST_F(DrawingWorkbenchTest, DrawingFilesOpenInTheirWindowAndJoinTheProjectOnceOpened) {
  QTemporaryDir dir;
  const QString good = WriteDrawing(dir, "plan.cbv");
  QMenu* menu = DrawMenu(frame);
  ASSERT_NE(menu, nullptr);
  // The model structure popup: without a run, one disabled entry.
  auto* models = frame->findChild<QMenu*>("modelDrawingMenu");
  ASSERT_NE(models, nullptr);
  ASSERT_EQ(models->actions().size(), 1);
  EXPECT_FALSE(models->actions().front()->isEnabled());

  Document* doc = app->OpenDocumentFile(good);
  ASSERT_NE(qobject_cast<CDrawDoc*>(doc), nullptr);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
  QMdiSubWindow* child = frame->mdiArea()->activeSubWindow();
  ASSERT_NE(child, nullptr);
  EXPECT_NE(qobject_cast<CSplitFrame*>(child->widget()), nullptr);
  EXPECT_EQ(static_cast<CDrawDoc*>(doc)->model().Count(), 1u);
  EXPECT_TRUE(app->GetProjectDoc()->FileList(2).contains(good));
  EXPECT_TRUE(menu->menuAction()->isVisible()) << "the drawing menu shows with a drawing window";

  // A damaged file: a message, no window, not in the project.
  const QString bad = dir.filePath("bad.cbv");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xD0\xCF\x11\xE0 not a drawing");
  file.close();
  const int windows = static_cast<int>(frame->mdiArea()->subWindowList().size());
  EXPECT_EQ(app->OpenDocumentFile(bad), nullptr);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_FALSE(boxes.front().contains("not available"));
  EXPECT_EQ(frame->mdiArea()->subWindowList().size(), windows);
  EXPECT_FALSE(app->GetProjectDoc()->FileList(2).contains(bad));

  child->close();
  QApplication::processEvents();
  EXPECT_FALSE(menu->menuAction()->isVisible());
}

}  // namespace

namespace {

// The names of the links of a drawing.
std::set<std::string> LinkNames(const DrawingModel& drawing) {
  std::set<std::string> links;
  for (const auto& obj : drawing.Objects())
    if (obj->IsConnector()) links.insert(obj->m_strName);
  return links;
}

TEST_F(DrawingWorkbenchTest, TheStructureDiagramOfARunModelLinksEveryRightHandVariable) {
  QTemporaryDir dir;
  CRunConfirmDlg::Hook previous = CRunConfirmDlg::SetHook([](CRunConfirmDlg&) { return QDialog::Accepted; });
  QApplication::setActiveWindow(frame);
  CMathView* view = OpenProgramFile(*app, dir.filePath("keynes.txt"),
                                    "LOADDATA cons inc inv gov\r\n[2001]\r\n80 100 10 10\r\n83 104 11 10\r\n"
                                    "87 109 12 10\r\n90 115 13 12\r\n[2004]\r\nEND LOADDATA;\r\nPARAM ca, cb;\r\n"
                                    "MODEL keynes\r\n  cons = ca + cb * inc;\r\n  LET inc = cons + inv + gov;\r\n"
                                    "END MODEL;\r\nRUN keynes([2002 To 2004], CBS_FINAL);\r\n");
  ASSERT_NE(view, nullptr);
  QTest::keyClick(view, Qt::Key_F5);
  CRunConfirmDlg::SetHook(previous);
  auto* models = frame->findChild<QMenu*>("modelDrawingMenu");
  ASSERT_NE(models, nullptr);
  emit models->aboutToShow();
  ASSERT_TRUE(models->actions().front()->isEnabled()) << models->actions().front()->text().toStdString();
  models->actions().front()->trigger();
  auto* drawing = qobject_cast<CSplitFrame*>(frame->mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(drawing, nullptr);
  const DrawingModel& model = drawing->GetDocument()->model();
  EXPECT_EQ(LinkNames(model), (std::set<std::string>{"cons_To_inc", "inc_To_cons", "inc_To_inv", "inc_To_gov"}));
  // cons and inc share a row: their two links, and inv's link leaving inc
  // on that side, run apart.
  EXPECT_EQ(OverlappingLinks(model), std::vector<std::string>{});

  // F5 on the box of inc: with the project's data first (the default) the
  // run's inc is not found, and the status bar says so and where the data
  // searched first is picked; with the run's data first it is found, the
  // box shows its data and the text goes.
  CDrawView* drawView = drawing->GetActiveView();
  CDrawObj* inc = drawing->GetDocument()->model().FindObjectByName("inc");
  ASSERT_NE(inc, nullptr);
  drawView->Select(inc);
  QApplication::setActiveWindow(frame);
  drawView->setFocus();
  QTest::keyClick(frame->windowHandle(), Qt::Key_F5);
  EXPECT_TRUE(inc->m_textRows.empty());
  EXPECT_EQ(frame->StatusPaneText(), QString::fromStdString(NameNotFoundInDataText("inc", 0)));
  app->m_nPriorityData = 1;
  QTest::keyClick(frame->windowHandle(), Qt::Key_F5);
  EXPECT_FALSE(inc->m_textRows.empty());
  EXPECT_NE(frame->StatusPaneText(), QString::fromStdString(NameNotFoundInDataText("inc", 0)));
  EXPECT_NE(frame->StatusPaneText(), QString::fromStdString(NameNotFoundInDataText("inc", 1)));
  drawing->GetDocument()->SetModifiedFlag(false);
}

}  // namespace
