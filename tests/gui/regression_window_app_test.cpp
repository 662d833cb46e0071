// The regression window in the started workbench: the help menu's command
// opens it as the current regression window (pane kind 17, which the
// browser panes reach through its form), a statement on the project's data
// is estimated through the workbench's own host and shown in the window,
// and the window goes from pane kind 17 when it closes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QByteArray>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextDocument>

#include "app/shell/Workbench.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "panes/PaneSeams.h"
#include "tests/support/gui_fixture.h"
#include "util/StringArrayFields.h"
#include "windows/chart/CRightGraph.h"
#include "windows/regression/CRegressForm.h"
#include "windows/regression/CRegressFrame.h"
#include "windows/regression/CRegressView.h"

namespace {

using RegressionAppTest = WorkbenchTest;

void AddSeries(CSymbolHouse& house, const char* name, double base, double step) {
  auto m = std::make_unique<Matrix>(12, 1);
  for (int r = 0; r < 12; ++r) m->data()[r] = base + step * r + (r % 2) * 0.3;
  m->labels()->m_TimePeriod = TimePeriod(2000, 1, 2011, 1, 1);
  SetArrayField(m->labels()->m_ColumnTexts, 0, 0, name);
  CSymbolHouse::KeepVariableMatrix(std::move(m), house.CreateVariable(name, tok::MATRIX_NAME));
}

TEST_F(RegressionAppTest, HelpCommandOpensTheWindowAndEnterEstimatesThere) {
  CSymbolHouse* data = Workbench().ProjectData();
  ASSERT_TRUE(data);
  AddSeries(*data, "GDP", 100, 4);
  AddSeries(*data, "CONS", 70, 3);

  EXPECT_FALSE(Workbench().GetPane(17));
  EXPECT_TRUE(frame->SendCommand(32963));
  auto* window = qobject_cast<CRegressFrame*>(Workbench().GetPane(17));
  ASSERT_TRUE(window) << boxes.join("|").toStdString();
  EXPECT_TRUE(dynamic_cast<RegressionFormAccess*>(Workbench().GetPane(17)));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

  QComboBox* box = window->Form()->m_cbEquation;
  box->setEditText("OLS CONS = Const, GDP");
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  const QString text = window->GetView()->document()->toPlainText();
  EXPECT_TRUE(text.contains("//(1) ")) << text.toStdString();
  EXPECT_TRUE(text.contains("CONS =")) << text.toStdString();
  EXPECT_EQ(box->itemText(0), "OLS CONS = Const, GDP;");
  ASSERT_TRUE(window->m_pChartY->m_pMatrix);
  if (const QByteArray dir = qgetenv("CB_SCREENSHOT_DIR"); !dir.isEmpty()) {
    window->SubWindow()->showMaximized();
    QTest::qWait(50);
    frame->grab().save(QString::fromLocal8Bit(dir) + "/regression_in_workbench.png");
  }

  // Closed without saving, it is no longer the current regression window.
  boxAnswer = kAnswerNo;
  QMdiSubWindow* sub = window->SubWindow();
  ASSERT_TRUE(sub);
  sub->close();
  QTRY_VERIFY(!Workbench().GetPane(17));
}

}  // namespace
