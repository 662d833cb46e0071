// Printing a rich-text view: a text of three pages prints three pages into
// a PDF file, each with the title above the text and the page number and
// date below it; a page break starts a new page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPaintEngine>
#include <QPrinter>
#include <QRegularExpression>
#include <QMap>
#include <QTemporaryDir>
#include <QPainter>
#include <QTextItem>

#include "editor/logic/PageSetupRules.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "tests/support/FakeWorkbench.h"

namespace {

// A paint device of A4 paper at 600 dots per inch that keeps the texts
// drawn on it, page by page: the texts a printer would show, so those
// outside the painter's clip are left out.
class TextRecordingEngine : public QPaintEngine {
 public:
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    if (painter()->hasClipping() && !painter()->clipBoundingRect().contains(at)) return;
    pages.back() << item.text();
    spans[item.text()] = {at.x(), at.x() + item.width()};
  }
  Type type() const override { return QPaintEngine::User; }
  QList<QStringList> pages{QStringList()};
  // Where each text was drawn last: its left and right ends.
  QMap<QString, std::pair<double, double>> spans;
};

class TextRecordingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return 4961;   // 210 mm
      case PdmHeight: return 7016;  // 297 mm
      case PdmWidthMM: return 210;
      case PdmHeightMM: return 297;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 600;
      case PdmDepth: return 32;
      case PdmNumColors: return 0x7fffffff;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }
  mutable TextRecordingEngine engine;
};

// A program of n numbered lines.
QString Lines(int n) {
  QStringList lines;
  for (int i = 1; i <= n; ++i) lines << QString("line%1 = %1 * 2;").arg(i);
  return lines.join("\r\n");
}

class RichPrintingTest : public ::testing::Test {
 protected:
  RichPrintingTest() : view(&doc) {
    view.m_strPrintTitle = QString::fromUtf8("模型程序 model.rtf");
    view.m_strPrintDate = "2026-12-17  ";
    view.m_bPrintPageNumbers = true;
  }
  // The pages a text takes: as many lines as fill two and a half pages.
  int LinesForPages(double pages) {
    TextRecordingDevice probe;
    view.SetWindowText(Lines(40));
    const int forty = view.PaintPages(probe, [] { return true; });
    EXPECT_EQ(forty, 1);
    view.SetWindowText(Lines(400));
    TextRecordingDevice again;
    const int many = view.PaintPages(again, [&again] {
      again.engine.pages.push_back({});
      return true;
    });
    // Lines per page from a long text, then the count for the pages wanted.
    return static_cast<int>(400.0 / many * pages);
  }

  FakeWorkbench workbench;
  CWordPadDoc doc;
  CWordPadView view;
};

}  // namespace

TEST_F(RichPrintingTest, APdfHasThePagesOfTheTextWithTitlePageNumberAndDate) {
  const int lines = LinesForPages(2.5);
  view.SetWindowText(Lines(lines));

  QTemporaryDir folder;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setOutputFileName(QDir(folder.path()).filePath("program.pdf"));
  EXPECT_EQ(view.PrintDocument(printer), 3);
  QFile pdf(printer.outputFileName());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // Page objects, not the page tree ("/Type /Pages").
  EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page(?![s])")), 3);

  // The same pages on a device that keeps the texts drawn.
  TextRecordingDevice device;
  const int pages = view.PaintPages(device, [&device] {
    device.engine.pages.push_back({});
    return true;
  });
  ASSERT_EQ(pages, 3);
  ASSERT_EQ(device.engine.pages.size(), 3);
  for (int page = 0; page < 3; ++page) {
    const QStringList& texts = device.engine.pages[page];
    // The title's scripts come as separate items.
    EXPECT_TRUE(texts.join("").contains(view.m_strPrintTitle)) << page;
    EXPECT_TRUE(texts.contains(QString("- %1 -").arg(page + 1))) << page;
    EXPECT_TRUE(texts.contains("2026-12-17")) << page << ": the date without its trailing blanks";
  }
  EXPECT_TRUE(device.engine.pages[0].join(' ').contains("line1 = 1 * 2;"));
  EXPECT_TRUE(device.engine.pages[2].join(' ').contains(QString("line%1 = %1 * 2;").arg(lines)));
}

TEST_F(RichPrintingTest, APageBreakStartsANewPage) {
  view.SetWindowText("first page");
  view.SetSel(10, 10);
  view.InsertPageBreak();
  view.ReplaceSel("second page");
  TextRecordingDevice device;
  EXPECT_EQ(view.PaintPages(device, [&device] {
    device.engine.pages.push_back({});
    return true;
  }), 2);
  ASSERT_EQ(device.engine.pages.size(), 2);
  EXPECT_TRUE(device.engine.pages[1].join(' ').contains("second page"));
  EXPECT_FALSE(device.engine.pages[0].join(' ').contains("second page"));
}

TEST_F(RichPrintingTest, ALongDateAndThePageNumberDoNotOverlap) {
  view.m_strPrintDate = QString::fromUtf8("2026年12月18日 星期五 00:18:50 打印于研究室的打印机上");
  view.m_rectMargin = QMargins(1800, 1440, 5400, 1440);  // a narrow text column
  view.SetWindowText(Lines(3));
  TextRecordingDevice device;
  ASSERT_EQ(view.PaintPages(device, [] { return true; }), 1);
  const auto& spans = device.engine.spans;
  double dateEnd = 0;
  for (auto it = spans.begin(); it != spans.end(); ++it)
    if (view.m_strPrintDate.contains(it.key())) dateEnd = std::max(dateEnd, it.value().second);
  ASSERT_TRUE(spans.contains("- 1 -"));
  EXPECT_GT(spans["- 1 -"].first, dateEnd) << "the number starts after the date ends";
  // A short date leaves the number centred between the margins.
  EXPECT_DOUBLE_EQ(FooterNumberX(100, 900, 50, 300, 10), 475);
  EXPECT_DOUBLE_EQ(FooterNumberX(100, 900, 50, 470, 10), 480);
}
