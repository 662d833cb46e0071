// Print previews from a freshly started workbench: a grid, a program's rich
// text and a drawing, each previewed with the tool bar's 预览 button after a
// click into the window. The preview is the active window, owned by the main
// window, and has the focus; closing it gives the main window back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/commands/Cmd.h"
#include "app/shell/Document.h"
#include "app/logic/DocumentRouting.h"
#include "app/shell/Workbench.h"
#include "tests/support/gui_fixture.h"
#include "windows/data/CDataFrame.h"
#include "windows/grid/CRightSheet.h"

namespace {

using PrintPreviewTest = WorkbenchTest;

// The standard tool bar's button of the preview command.
QToolButton* PreviewButton(CMainFrame* frame) {
  for (QAction* action : frame->m_wndToolBar->actions())
    if (action->data().toInt() == static_cast<int>(Cmd::FilePrintPreview) ||
        action == Workbench().Action(static_cast<int>(Cmd::FilePrintPreview)))
      return qobject_cast<QToolButton*>(frame->m_wndToolBar->widgetForAction(action));
  return nullptr;
}

struct SeenPreview {
  bool opened = false, active = false, ownedByMain = false, focused = false;
  QString title;
};

// Clicks the window's centre, then the preview button; what the preview
// looked like while it was open.
SeenPreview PreviewFrom(CMainFrame* frame, QWidget* window) {
  SeenPreview seen;
  QTest::mouseClick(window, Qt::LeftButton, {}, window->rect().center());
  QTest::qWait(300);  // the tool bar takes its enabled states on its timer
  QToolButton* button = PreviewButton(frame);
  if (!button || !button->isEnabled()) {
    ADD_FAILURE() << (button ? "the 预览 button is disabled" : "no 预览 button");
    return seen;
  }
  QTimer::singleShot(200, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen.opened = true;
    seen.title = dialog->windowTitle();
    seen.active = QApplication::activeWindow() == dialog;
    seen.ownedByMain = dialog->parentWidget() == frame;
    seen.focused = QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget());
    dialog->reject();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  return seen;
}

TEST_F(PrintPreviewTest, EveryPreviewOpensInFrontOfTheMainWindowWithTheFocus) {
  struct Case {
    const char* what;
    int slot;
  };
  for (const Case& c : {Case{"grid", kSlotData}, Case{"program", kSlotProgram}, Case{"drawing", kSlotDrawing}}) {
    SCOPED_TRACE(c.what);
    Document* doc = app->OpenNewDocument(c.slot);
    ASSERT_NE(doc, nullptr) << boxes.join("|").toStdString();
    QMdiSubWindow* sub = frame->findChild<QMdiArea*>()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    QWidget* target = sub->widget();
    if (auto* data = qobject_cast<CDataFrame*>(target)) target = data->m_pSheet->viewport();
    else if (QWidget* focus = sub->widget()->focusWidget()) target = focus;
    const SeenPreview seen = PreviewFrom(frame, target);
    ASSERT_TRUE(seen.opened) << "the 预览 button opened a preview";
    EXPECT_EQ(seen.title, QString::fromUtf8("打印预览"));
    EXPECT_TRUE(seen.active) << "the preview is the active window";
    EXPECT_TRUE(seen.ownedByMain) << "the main window owns it";
    EXPECT_TRUE(seen.focused) << "the focus is in the preview";
    sub->close();
    QTest::qWait(20);
  }
}

}  // namespace
