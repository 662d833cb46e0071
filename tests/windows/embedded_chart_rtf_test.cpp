// An embedded chart survives saving the text as RTF and reading it again,
// and other readers find a picture of it.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

#include "services/rtf/RtfReader.h"
#include "services/rtf/RtfWriter.h"
#include "editor/richtext/RtfTextDocument.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/chart/ChartObjectKind.h"
#include "windows/chart/EmbeddedChart.h"

namespace {

// Walks the blocks in document order and the fragments of each, and stops at the first fragment
// with the chart's object type. Without one, name and size keep what the caller had in them, so
// the result has to be checked before either is used.
std::optional<ChartModel> FirstChart(const QTextDocument& doc, QString& name, QSizeF& size) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.objectType() != kChartObjectType) continue;
      name = format.property(kChartNameProperty).toString();
      size = format.property(kChartSizeProperty).toSizeF();
      return ChartOfFormat(format);
    }
  return std::nullopt;
}

TEST(EmbeddedChartRtf, AChartSurvivesSaveAndReopen) {
  FakeWorkbench bench;
  RegisterChartObjectKind();
  QTextEdit view;
  view.setPlainText("Results:\n");
  QTextCursor end = view.textCursor();
  // textCursor() returns a copy, so the moved cursor must be set back before the insertion uses
  // it; the text then stays ahead of the chart, as the last check expects.
  end.movePosition(QTextCursor::End);
  view.setTextCursor(end);
  Matrix m(8, 2);
  for (int i = 0; i < 16; ++i) m.data()[i] = i * 1.5;
  // The first quarter of 1990 to the fourth of 1991 is eight periods, one for each matrix row.
  m.labels()->m_TimePeriod = TimePeriod(1990, 1, 1991, 4, 4);
  m.labels()->m_ColumnTexts = {"GDP\n", "CPI\n"};
  ASSERT_TRUE(InsertMatrixChart(&view, &m, DefaultGraphOptions(134, false), "GDP", true));
  QString name;
  QSizeF size;
  const std::optional<ChartModel> before = FirstChart(*view.document(), name, size);
  ASSERT_TRUE(before);

  const std::string bytes = rtf::WriteRtf(richtext::ModelOfTextDocument(*view.document()));
  EXPECT_NE(bytes.find("\\objclass Corbelline.Chart"), std::string::npos);
  EXPECT_NE(bytes.find("\\pngblip"), std::string::npos) << "a picture for other readers";
  rtf::Document model;
  ASSERT_TRUE(rtf::ReadRtf(bytes, model).ok());
  // A fresh document, filled from the parsed bytes alone, so no chart can linger from the editor.
  QTextDocument reopened;
  richtext::FillTextDocument(model, reopened);
  QString nameAfter;
  QSizeF sizeAfter;
  const std::optional<ChartModel> after = FirstChart(reopened, nameAfter, sizeAfter);
  ASSERT_TRUE(after) << "the chart came back as a chart";
  // Compared with the chart read before saving, not with the matrix, so a difference here comes
  // from the round trip.
  EXPECT_TRUE(*after == *before);
  EXPECT_EQ(nameAfter, "GDP");
  EXPECT_EQ(sizeAfter, size);
  EXPECT_TRUE(reopened.toPlainText().startsWith("Results:"));
}

}  // namespace
