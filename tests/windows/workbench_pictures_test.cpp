// Pictures of the rich-text and chart windows for a person to look at:
// a program text with formats under the format bar and the ruler, the
// paragraph dialog, the print preview, a chart embedded in a program text
// and the information frame. Written only when CB_SCREENSHOT_DIR names a
// folder; skipped otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cmath>

#include "app/bars/CDataFormatBar.h"
#include "editor/richtext/CParagraphDlg.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/chart/EmbeddedChart.h"
#include "windows/forms/CInfoFrame.h"

namespace {

// With each line end counted as one character, the comment line takes positions 0 to 38, its line
// end 39, and MODEL starts at 40.
const char kProgram[] =
    "// Consumption of households, quarterly\r\n"
    "MODEL Consumption;\r\n"
    "  C = 0.62 * Y + 0.21 * C(-1) + 12.5;\r\n"
    "  Y = C + I + G;\r\n"
    "END;\r\n"
    "PRINT C, Y;\r\n";

// An unset variable and an empty one both give an empty string, which SetUp tests for.
QString Folder() { return QString::fromLocal8Bit(qgetenv("CB_SCREENSHOT_DIR")); }

void Save(QWidget& widget, const char* name) {
  // Pending layout and paint events run first, so the grab shows them; the .png suffix selects the
  // image format.
  QApplication::processEvents();
  widget.grab().save(QDir(Folder()).filePath(QString::fromLatin1(name) + ".png"));
}

std::unique_ptr<Matrix> TwoSeries() {
  auto m = std::make_unique<Matrix>(24, 2);
  for (int r = 0; r < 24; ++r) {
    m->data()[r] = 100 + 3 * r + 6 * std::sin(r * 0.8);
    // Values lie column by column: row r of C is element r, row r of Y element 24 + r.
    m->data()[24 + r] = 60 + 2 * r + 4 * std::cos(r * 0.6);
  }
  // Six years of four quarters match the 24 rows; row 5 is 1996Q2.
  m->labels()->m_TimePeriod = TimePeriod(1995, 1, 2000, 4, 4);
  m->labels()->m_ColumnTexts = {"C\n", "Y\n"};
  return m;
}

// Keywords bold and blue, the comment green and italic, numbers larger.
void FormatProgram(CWordPadView& view) {
  // The mask names the properties to change, so a height of 0 can be passed without cfm::kSize.
  // Colours are 0x00BBGGRR: 0xC00000 is blue, 0x0000C0 red.
  auto apply = [&view](int from, int to, std::uint32_t mask, std::uint32_t effects, ColorRef colour, int twips) {
    view.SetSel(from, to);
    CharFormatRecord f;
    f.dwMask = mask;
    f.dwEffects = effects;
    f.crTextColor = colour;
    f.yHeight = twips;
    view.SetSelectionCharFormat(f);
  };
  // Positions are searched in the view's own text, not in kProgram, where the carriage returns
  // would shift every offset after the first line.
  const QString text = view.toPlainText();
  apply(0, static_cast<int>(text.indexOf('\n')), cfm::kItalic | cfm::kColor, cfe::kItalic, 0x008000, 0);
  for (const char* word : {"MODEL", "END", "PRINT"}) {
    const int at = static_cast<int>(text.indexOf(word));
    apply(at, at + static_cast<int>(std::strlen(word)), cfm::kBold | cfm::kColor, cfe::kBold, 0xC00000, 0);
  }
  const int number = static_cast<int>(text.indexOf("0.62"));
  // Four characters cover 0.62, and 280 twips are 14 points.
  apply(number, number + 4, cfm::kSize | cfm::kColor, 0, 0x0000C0, 280);
  view.SetSel(0, 0);
}

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GoogleTest does not run the test body after a skip in SetUp, so no picture is attempted
    // without a folder.
    if (Folder().isEmpty()) GTEST_SKIP() << "CB_SCREENSHOT_DIR is not set";
  }
  FakeWorkbench bench;
};

TEST_F(PicturesTest, ProgramTextWithFormatsParagraphDialogAndPreview) {
  // Declared before the window and so destroyed after it: the view, a child of the window, is
  // deleted while its document still exists.
  CWordPadDoc doc;
  QWidget window;
  auto* view = new CWordPadView(&doc, &window);
  FormatBarHost host;
  host.activeTarget = [view]() -> FormatBarTarget* { return view; };
  int timeEnable = 1, barCommand = 0;
  TimeRange range{{1995, 1, 2000, 4, 4}};
  host.timeEnable = &timeEnable;
  host.timeRange = &range;
  host.barCommand = &barCommand;
  host.projectPeriod = [](TimePeriod& p) {
    p = TimePeriod(1995, 1, 2000, 4, 4);
    return true;
  };
  auto* bar = new CDataFormatBar("format", &window, std::move(host));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(view);
  window.resize(1100, 420);
  view->SetWindowText(QString::fromLatin1(kProgram));
  FormatProgram(*view);
  view->ShowRuler(true);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Positions 40 to 43 lie inside MODEL, which is bold and blue. The bar is updated after this
  // selection so that the picture shows its format.
  view->SetSel(40, 44);
  bar->OnUpdateCmdUI();
  Save(window, "rich_program_formats");

  ParaFormatRecord pf = view->GetParaFormatSelection();
  CParagraphDlg dialog(pf, false);
  // The dialog fills its fields when it runs.
  QTimer::singleShot(50, &dialog, [&dialog] {
    Save(dialog, "rich_paragraph_dialog");
    // Ends the event loop of the exec call below, which would otherwise wait for a person. The
    // timer has to be started first because exec blocks.
    dialog.reject();
  });
  dialog.exec();

  view->m_strPrintTitle = "consumption.rtf";
  view->m_strPrintDate = "2026-12-17";
  view->m_bPrintPageNumbers = true;
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewWidget preview(&printer);
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, view,
                   [view](QPrinter* p) { view->PrintDocument(*p, true); });
  preview.resize(700, 900);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  // Makes the preview emit paintRequested, so the view prints its pages with the title and date
  // set above before they are scaled and grabbed.
  preview.updatePreview();
  preview.fitInView();
  Save(preview, "rich_print_preview");
}

TEST_F(PicturesTest, ChartInAProgramTextAndTheInformationFrame) {
  CWordPadDoc doc;
  CWordPadView view(&doc);
  view.resize(900, 560);
  view.SetWindowText(QString::fromLatin1(kProgram));
  FormatProgram(view);
  view.SetSel(-1, -1);
  // textCursor returns a copy, so the move counts only once it is set back. FormatProgram left the
  // selection at the start of the text.
  QTextCursor end = view.textCursor();
  end.movePosition(QTextCursor::End);
  view.setTextCursor(end);
  auto m = TwoSeries();
  GraphOptions options = DefaultGraphOptions(134, false);
  ASSERT_TRUE(InsertMatrixChart(&view, m.get(), options, "C, Y", true));
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  Save(view, "rich_embedded_chart");

  CSymbolHouse house;
  CVariable* v = house.CreateVariable("CY", tok::MATRIX_NAME);
  // release gives up ownership, so from here on the matrix must belong to the stored value.
  v->StoreValue(VariableValue(TwoSeries().release()));
  CInfoFrame frame;
  frame.resize(900, 380);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ASSERT_TRUE(frame.ShowVariable(*v));
  frame.SetFrameStatusText(1, "1996Q2, 112.4");
  Save(frame, "info_frame");
}

}  // namespace
