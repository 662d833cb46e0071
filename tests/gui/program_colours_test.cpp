// The program window's colours where a user meets them: on the printed
// page and in the saved rich-text file, a colour of the user's own over a
// coloured key word on screen, and a saved file that opens again coloured
// without its written colours sticking to what is typed next.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "../support/result_run_fixture.h"
#include "../support/screenshot.h"
#include "editor/program/ProgramHighlighter.h"

namespace {

constexpr int kRedId = 6019;
const QColor kBlue(0, 0, 255);  // the key words' colour (6022)

class ProgramColoursTest : public ResultRunTest {
 protected:
  // The pages as images at 100 dots per inch, as a print preview draws them.
  static QImage PrintedPage(CMathView* view) {
    QImage page(827, 1169, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    view->PaintPages(page, [] { return false; });
    return page;
  }
  // Pixels of a clear blue (anti-aliased glyphs are never pure).
  static int BluePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() > 200 && c.red() < 120 && c.green() < 120) ++n;
      }
    return n;
  }
  static QColor ShownColourAt(CMathView* view, int position) {
    const QTextBlock block = view->document()->findBlock(position);
    QColor shown;
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
      if (position - block.position() >= range.start && position - block.position() < range.start + range.length &&
          range.format.hasProperty(QTextFormat::ForegroundBrush))
        shown = range.format.foreground().color();
    return shown;
  }
};

TEST_F(ProgramColoursTest, KeyWordColoursArePrintedAndSavedAndTheUsersOwnColourShows) {
  // A rich-text program as another word processor writes it: no colours.
  const QString rtf = folder.filePath("colours.rtf");
  CMathView* view =
      OpenProgramFile(*app, rtf, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Courier New;}}\\f0 x = 1;\\par PRINT x;\\par PRINT x + 1;\\par}");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetPlainText().left(8), "x = 1;\nP");
  view->viewport()->repaint();
  const QImage page = PrintedPage(view);
  page.save(folder.filePath("page.png"));
  SaveShot(view, "program_colours_view");
  EXPECT_GT(BluePixels(page), 20) << "the printed key words are blue";

  // The user makes the first PRINT red: the window shows it red, the second
  // PRINT stays blue.
  view->SetSel(7, 12);
  view->handleCommand(kRedId);
  view->SetSel(0, 0);
  view->viewport()->repaint();
  EXPECT_EQ(ShownColourAt(view, 8), QColor(Qt::red));
  EXPECT_EQ(ShownColourAt(view, 17), kBlue);

  // Saved: the file holds the key words' blue and the red.
  ASSERT_TRUE(view->GetDocument()->DoSave(rtf));
  QFile file(rtf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("\\red0\\green0\\blue255")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("\\red255\\green0\\blue0")) << bytes.toStdString();

  // Opened again: coloured as before, and text typed after the blue key
  // word is not blue.
  boxAnswer = kAnswerNo;
  view->parentWidget()->close();
  QTest::qWait(10);
  auto* doc = qobject_cast<CWordPadDoc*>(app->OpenDocumentFile(rtf));
  ASSERT_NE(doc, nullptr);
  auto* again = dynamic_cast<CMathView*>(doc->GetFirstView());
  ASSERT_NE(again, nullptr);
  again->viewport()->repaint();
  EXPECT_EQ(ShownColourAt(again, 8), QColor(Qt::red));
  EXPECT_EQ(ShownColourAt(again, 17), kBlue);
  const int afterSecondPrint = 21;  // "PRINT" of line 3 ends here
  again->SetSel(afterSecondPrint, afterSecondPrint);
  again->setFocus();
  QTest::keyClicks(again, "q");
  again->viewport()->repaint();
  EXPECT_NE(ShownColourAt(again, afterSecondPrint), kBlue) << "PRINTq is no key word";
}

}  // namespace
