// The options command of the main frame: F10 opens the sheet at the page
// shown last, and what OK changed reaches the core's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "app/controls/CTreePropertySheet.h"
#include "tests/support/gui_fixture.h"
#include "host/ProcessState.h"

namespace {

class OptionsCommandTest : public WorkbenchTest {};

TEST_F(OptionsCommandTest, F10OpensTheSheetAndOkReachesTheCore) {
  EXPECT_TRUE(frame->router().query(10110).enabled);
  profile.WriteProfileInt("m_iSelected", "m_iSelected", 7);  // 输出和输入
  QString title;
  QTimer::singleShot(0, [&] {
    auto* sheet = qobject_cast<CTreePropertySheet*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    title = sheet->activeTitle();
    sheet->page(7)->findChild<QLineEdit*>("edit1090")->setText("9");
    sheet->accept();
  });
  EXPECT_TRUE(frame->SendCommand(10110));
  EXPECT_EQ(title, QString::fromUtf8("输出和输入"));
  EXPECT_EQ(app->m_nFloatNum, 9);
  EXPECT_EQ(Process().options.floatDigits, 9);

  // The report-format commands open their page whatever was shown last.
  QTimer::singleShot(0, [&] {
    auto* sheet = qobject_cast<CTreePropertySheet*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    title = sheet->activeTitle();
    sheet->reject();
  });
  frame->ShowOptionsSheet(10);
  EXPECT_EQ(title, QString::fromUtf8("报表式样"));
  EXPECT_EQ(Process().options.floatDigits, 9);
  // Later tests print with the default digits.
  app->m_nFloatNum = 6;
  app->PublishCoreOptions();
}

}  // namespace
