// The HTML view offscreen: routing of .htm files to it, marking search
// terms (once, an id's marks replaced, a blank as a non-breaking space),
// finding them one by one with the wrap to the top and the not-found
// message, page to text, and the fallback display with its status line
// when the browser engine is off. The engine's own path runs where the
// engine starts and is skipped, with the reason, where it cannot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QTextBrowser>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "FindGuiSupport.h"
#include "app/shell/DocumentManager.h"
#include "app/shell/WindowInstaller.h"
#include "draw/html/CMfcieDoc.h"
#include "draw/html/CMfcieView.h"
#include "draw/html/HtmlEngine.h"
#include "draw/html/HtmlPage.h"
#include "draw/html/HtmlScripts.h"
#include "editor/richtext/CWordPadView.h"

namespace {

const QString kPage = QString(CB_TEST_DATA_DIR) + "/rates.html";

// Opens the page in a view of its own and waits until it is complete.
CMfcieView* OpenPage(MdiWorkbench& workbench) {
  auto* doc = new CMfcieDoc;
  auto* view = new CMfcieView(doc);
  workbench.AddChildFrame(view);
  QSignalSpy loaded(view, &CMfcieView::loadDone);
  doc->OnOpenDocument(kPage);
  if (!view->IsComplete()) loaded.wait(30000);
  return view;
}

int Highlight(CMfcieView* view, const QString& text, const QString& id) {
  int marks = -1;
  QSignalSpy done(view, &CMfcieView::highlightsDone);
  view->HighlightText(text, 0, CMfcieView::kSearchMarkStyle, id, [&](int n) { marks = n; });
  if (marks < 0) done.wait(10000);
  return marks;
}

bool FindNext(CMfcieView* view, const QString& text) {
  int found = -1;
  view->FindNext(text, 0, [&](bool ok) { found = ok ? 1 : 0; });
  for (int i = 0; found < 0 && i < 200; ++i) QTest::qWait(25);
  return found == 1;
}

class HtmlFallbackTest : public ::testing::Test {
 protected:
  HtmlFallbackTest() { SetWebEngineDisabled(true); }
  ~HtmlFallbackTest() override { SetWebEngineDisabled(false); }
  MdiWorkbench workbench;
};

TEST_F(HtmlFallbackTest, WebPagesOpenInTheHtmlViewThroughTheirTemplate) {
  CDocManager documents;
  WindowInstaller::InstallAll(workbench, documents);
  Document* doc = documents.OpenDocumentFile(kPage);
  auto* html = qobject_cast<CMfcieDoc*>(doc);
  ASSERT_NE(html, nullptr);
  EXPECT_TRUE(workbench.messages.isEmpty()) << workbench.messages.join("|").toStdString();
  EXPECT_EQ(html->GetTitle(), "Interest rates");
  EXPECT_EQ(html->GetFirstView()->Address(), kPage);
}

TEST_F(HtmlFallbackTest, TheFallbackSaysWhyAndMarksAndFindsTerms) {
  CMfcieView* view = OpenPage(workbench);
  ASSERT_FALSE(view->UsesWebEngine());
  EXPECT_TRUE(view->StatusText().contains(QString::fromUtf8("网页引擎不能启动"))) << view->StatusText().toStdString();
  auto* browser = view->findChild<QTextBrowser*>();
  // "rate" four times in the body (the title is not part of it).
  EXPECT_EQ(Highlight(view, "rate", CMfcieView::kSearchMarkId), 4);
  EXPECT_EQ(Highlight(view, "rate", CMfcieView::kSearchMarkId), 4);
  EXPECT_EQ(browser->extraSelections().size(), 4);  // the earlier marks went
  EXPECT_EQ(Highlight(view, "beta", QString()), 1);
  EXPECT_EQ(browser->extraSelections().size(), 5);

  ASSERT_TRUE(FindNext(view, "deposit"));
  EXPECT_EQ(browser->textCursor().selectedText(), "deposit");
  ASSERT_TRUE(FindNext(view, "alpha"));
  const int first = browser->textCursor().selectionStart();
  ASSERT_TRUE(FindNext(view, "alpha"));  // the only one again, from the top
  EXPECT_EQ(browser->textCursor().selectionStart(), first);
  EXPECT_FALSE(FindNext(view, "omega"));
  EXPECT_EQ(workbench.messages.value(0), QString::fromUtf8("数据中没有能够查找到.\n\nomega"));
  // The format bar's find box steps through the page with the find options.
  workbench.options.m_bWord = 1;
  static_cast<FindNextTarget*>(view)->FindNextText("rate");
  EXPECT_EQ(browser->textCursor().selectedText(), "rate");
  EXPECT_EQ(browser->textCursor().selectionStart(), browser->toPlainText().indexOf("rate rose"));
}

TEST_F(HtmlFallbackTest, PageToTextOpensATextWindowWithThePageText) {
  CMfcieView* view = OpenPage(workbench);
  QWidget* window = view->PageToProgramWindow();
  auto* text = qobject_cast<CWordPadView*>(window);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->GetPlainText().contains("The base rate rose in March"));
  EXPECT_FALSE(text->GetPlainText().contains("<p>"));
}

// The engine's path. Where the engine refuses to start (the administrator's
// sandbox), this test process switches the engine's process sandbox off for
// its own fixture page; the view then runs the page without its scripts,
// which is the path a user who switched the sandbox off gets.
class HtmlEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() == 0 && !WebEngineSandboxSwitchedOff()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString problem = WebEngineStartProblem();
    if (!problem.isEmpty()) GTEST_SKIP() << "the browser engine cannot start here: " << problem.toStdString();
  }
  MdiWorkbench workbench;
};

int CountMarks(CMfcieView* view, const QString& id) {
  auto* web = view->findChild<QWebEngineView*>();
  int count = -1;
  web->page()->runJavaScript(
      QString("document.querySelectorAll('span[data-cb-mark][id=\"%1\"]').length").arg(id),
      QWebEngineScript::ApplicationWorld, [&](const QVariant& v) { count = v.toInt(); });
  for (int i = 0; count < 0 && i < 400; ++i) QTest::qWait(25);
  return count;
}

TEST_F(HtmlEngineTest, TermsAreMarkedOnceFoundOneByOneAndThePageBecomesText) {
  CMfcieView* view = OpenPage(workbench);
  ASSERT_TRUE(view->UsesWebEngine());
  ASSERT_TRUE(view->IsComplete());
  EXPECT_EQ(Highlight(view, "rate", CMfcieView::kSearchMarkId), 4);
  EXPECT_EQ(Highlight(view, "rate", CMfcieView::kSearchMarkId), 4);
  EXPECT_EQ(CountMarks(view, CMfcieView::kSearchMarkId), 4);
  const int blanks = Highlight(view, " ", "blank");
  EXPECT_GT(blanks, 10);
  EXPECT_EQ(CountMarks(view, "blank"), blanks);
  QString text;
  ASSERT_TRUE(view->PageTextNow(text));
  EXPECT_TRUE(text.contains(QString::fromUtf8("base rate")));  // a marked blank shows as a non-breaking space
  view->ClearHighlights("blank");
  EXPECT_EQ(CountMarks(view, "blank"), 0);

  ASSERT_TRUE(FindNext(view, "alpha"));
  ASSERT_TRUE(FindNext(view, "alpha"));
  EXPECT_FALSE(FindNext(view, "omega"));
  EXPECT_EQ(workbench.messages.value(0), QString::fromUtf8("数据中没有能够查找到.\n\nomega"));

  ASSERT_TRUE(view->PageTextNow(text));
  EXPECT_TRUE(text.contains("The base rate rose in March; the deposit rate followed."));
  auto* window = qobject_cast<CWordPadView*>(view->PageToProgramWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->GetPlainText().contains(QString::fromUtf8("利率 changed twice.")));
}

TEST_F(HtmlEngineTest, ALinkOfALocalPageOpensTheLocalPageItLeadsTo) {
  QTemporaryDir dir;
  auto write = [&](const QString& name, const QByteArray& html) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
  };
  write("first.html", "<html><head><title>First</title></head><body><a id='next' href='second.html'>next</a></body></html>");
  write("second.html", "<html><head><title>Second</title></head><body>the second page</body></html>");
  auto* doc = new CMfcieDoc;
  auto* view = new CMfcieView(doc);
  workbench.AddChildFrame(view);
  QSignalSpy loaded(view, &CMfcieView::loadDone);
  doc->OnOpenDocument(dir.filePath("first.html"));
  if (!view->IsComplete()) ASSERT_TRUE(loaded.wait(30000));
  ASSERT_TRUE(view->UsesWebEngine());
  auto* web = view->findChild<QWebEngineView*>();
  for (int i = 0; web->title() != "First" && i < 400; ++i) QTest::qWait(25);
  ASSERT_EQ(web->title(), "First");
  // The user's click on the link (a click event of the page's own).
  web->page()->runJavaScript("document.getElementById('next').click()", QWebEngineScript::ApplicationWorld);
  for (int i = 0; (view->Address() != dir.filePath("second.html") || doc->GetTitle() != "Second") && i < 400; ++i)
    QTest::qWait(25);
  EXPECT_EQ(view->Address(), dir.filePath("second.html"));
  EXPECT_EQ(doc->GetTitle(), "Second");
}

TEST(HtmlPageTest, OnlyLocalPagesOpenLocalPagesThemselves) {
  const QUrl local = QUrl::fromLocalFile("/tmp/a.html"), other = QUrl::fromLocalFile("/tmp/b.html");
  const QUrl remote("https://example.org/page.html");
  EXPECT_TRUE(LocalPageMayOpen(local, other));
  EXPECT_FALSE(LocalPageMayOpen(remote, other)) << "a remote page stays cut off from local files";
  EXPECT_FALSE(LocalPageMayOpen(local, remote)) << "left to the engine";
  EXPECT_FALSE(LocalPageMayOpen(remote, QUrl("https://example.org/next.html")));
}

TEST(HtmlScriptsTest, ArgumentsGoInAsJsonNotAsScript) {
  const QString script = HighlightScript("a'); alert(1); ('", 0, "x", "</script>\"");
  EXPECT_TRUE(script.contains(R"(["a'); alert(1); ('",0,"x","</script>\""])")) << script.right(120).toStdString();
}

}  // namespace
