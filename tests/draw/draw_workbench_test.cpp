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

#include "app/docs/CSetDoc.h"
#include "app/shell/DocumentManager.h"
#include "draw/logic/DrawingFile.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CSplitFrame.h"
#include "tests/support/gui_fixture.h"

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
