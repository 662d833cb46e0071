// Pictures of the find dialog with hits in its pane and of the HTML view
// with marked terms, written into CB_SCREENSHOT_DIR for a person to look
// at; skipped when that variable is not set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QVBoxLayout>

#include "FindGuiSupport.h"
#include "FindTestSupport.h"
#include "draw/find/CFindInProjectDlg.h"
#include "draw/find/CFindThread.h"
#include "draw/find/FindInFilesService.h"
#include "draw/html/CMfcieDoc.h"
#include "draw/html/CMfcieView.h"
#include "draw/html/HtmlEngine.h"

namespace {

// Drives the real find dialog and HTML view and saves what they paint as PNG files. No picture is
// compared with an expected one, so a run fails on a search or load that does not finish, or on a
// file that cannot be saved. ShootPage serves both runs of the page, first with the browser engine
// disabled, then with it enabled.
QString ShotDir() { return qEnvironmentVariable("CB_SCREENSHOT_DIR"); }

TEST(FindScreenshotTest, FindDialogWithHitsInThePane) {
  if (ShotDir().isEmpty()) GTEST_SKIP() << "CB_SCREENSHOT_DIR is not set";
  MdiWorkbench workbench;
  ScratchFolder folder;
  folder.Put("model.txt", "gdp = c + i + g + (x - m);\r\nc = 0.8 * gdp(-1) + rate;\r\n");
  folder.Put("prices/cpi.txt", "cpi = cpi(-1) * (1 + rate / 100);\r\n");
  folder.Put("notes.txt", "汇率 and the policy rate\r\n");
  CFindInProjectDlg dialog(FindInFilesService::Instance().Thread());
  dialog.scopeButton(CFindInProjectDlg::kFolder)->click();
  dialog.folderBox()->setEditText(QString::fromStdString(folder.path()));
  dialog.textBox()->setEditText("rate");
  dialog.subFolderBox()->setChecked(true);
  dialog.show();
  QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
  // The search runs on the service's thread, so a grab taken before it ends could show a pane with
  // hits still to come.
  ASSERT_TRUE(FindInFilesService::Instance().Thread().WaitUntilDone(10000));
  QPlainTextEdit* pane = workbench.OutputEdit(1);
  pane->resize(900, 180);
  pane->show();
  ASSERT_TRUE(dialog.grab().save(ShotDir() + "/find-dialog.png"));
  ASSERT_TRUE(pane->grab().save(ShotDir() + "/find-pane.png"));
}

void ShootPage(MdiWorkbench& workbench, const QString& name) {
  auto* doc = new CMfcieDoc;
  auto* view = new CMfcieView(doc);
  view->resize(640, 360);
  workbench.main.resize(700, 420);
  workbench.main.show();
  workbench.AddChildFrame(view)->resize(660, 400);
  // The spy has to exist before the document opens: a load that ends inside OnOpenDocument would
  // otherwise go unseen. IsComplete covers that case too, as waiting then would only time out.
  QSignalSpy loaded(view, &CMfcieView::loadDone);
  doc->OnOpenDocument(QString(CB_TEST_DATA_DIR) + "/rates.html");
  if (!view->IsComplete()) ASSERT_TRUE(loaded.wait(30000));
  QSignalSpy marked(view, &CMfcieView::highlightsDone);
  view->HighlightSearchText("rate or alpha");
  // Waits for two highlightsDone signals, but gives up once 5 seconds pass without one; the
  // picture is then taken anyway.
  while (marked.count() < 2 && marked.wait(5000)) {
  }
  // The engine paints asynchronously, so its page gets longer to reach the window than the
  // fallback.
  QTest::qWait(view->UsesWebEngine() ? 800 : 50);
  ASSERT_TRUE(workbench.main.grab().save(ShotDir() + "/" + name));
}

TEST(FindScreenshotTest, HtmlViewWithMarkedTerms) {
  if (ShotDir().isEmpty()) GTEST_SKIP() << "CB_SCREENSHOT_DIR is not set";
  {
    // The switch is set before the view is made. A failed ASSERT in ShootPage leaves only that
    // function, so the switch is still set back below.
    SetWebEngineDisabled(true);
    MdiWorkbench workbench;
    ShootPage(workbench, "html-fallback.png");
    SetWebEngineDisabled(false);
  }
  if (::geteuid() == 0 && !WebEngineSandboxSwitchedOff()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Without a working engine the test ends here as passed, with only the fallback picture written.
  if (!WebEngineStartProblem().isEmpty()) return;
  MdiWorkbench workbench;
  ShootPage(workbench, "html-engine.png");
}

}  // namespace
