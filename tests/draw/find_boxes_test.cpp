// The find boxes of the started workbench come pre-filled with the last
// search text, selected: what the user types replaces it. Each box is
// opened with its key from the window it searches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "draw/html/CMfcieDoc.h"
#include "draw/html/CMfcieView.h"
#include "draw/html/HtmlEngine.h"
#include "editor/program/CMathView.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/program_file.h"

namespace {

class FindBoxesTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    SetWebEngineDisabled(true);
    WorkbenchTest::SetUp();
    QApplication::setActiveWindow(frame);
    app->AddMRUText(0, "zzz or gamma");
  }
  void TearDown() override {
    WorkbenchTest::TearDown();
    SetWebEngineDisabled(false);
  }

  // The find box of the top-level dialog named name, once it is shown.
  static QComboBox* ShownBox(const char* dialogName) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == dialogName && top->isVisible()) return top->findChild<QComboBox*>("findText");
    return nullptr;
  }
  // Types into the box as a user does once it has come up, and gives back
  // its text.
  static QString TypeInto(QComboBox* box, const QString& text) {
    QApplication::setActiveWindow(box->window());
    box->window()->activateWindow();
    QApplication::processEvents();
    QTest::keyClicks(box, text);
    return box->currentText();
  }
};

TEST_F(FindBoxesTest, TypingIntoAPrefilledFindBoxReplacesTheLastSearchText) {
  // The HTML window's Ctrl+F.
  Document* page = app->OpenDocumentFile(QString(CB_TEST_DATA_DIR) + "/rates.html");
  auto* html = qobject_cast<CMfcieDoc*>(page);
  ASSERT_NE(html, nullptr);
  CMfcieView* view = html->GetFirstView();
  QWidget* focus = view->focusProxy() ? view->focusProxy() : view;
  focus->setFocus();
  QTest::keyClick(frame->windowHandle(), Qt::Key_F, Qt::ControlModifier);
  QComboBox* box = ShownBox("HtmlFindDialog");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "zzz or gamma");
  EXPECT_EQ(TypeInto(box, "rate"), "rate");
  box->window()->close();
  // Shown again after another search: again selected.
  app->AddMRUText(0, "deposit");
  QApplication::setActiveWindow(frame);
  focus->setFocus();
  QTest::keyClick(frame->windowHandle(), Qt::Key_F, Qt::ControlModifier);
  box = ShownBox("HtmlFindDialog");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TypeInto(box, "alpha"), "alpha");
  box->window()->close();

  // A program window's Ctrl+F, filled with the history's first text.
  QTemporaryDir dir;
  CMathView* program = OpenProgramFile(*app, dir.filePath("p.txt"), "PRINT 1;\r\n");
  ASSERT_NE(program, nullptr);
  QApplication::setActiveWindow(frame);
  program->setFocus();
  QTextCursor word = program->textCursor();
  word.setPosition(0);
  word.setPosition(5, QTextCursor::KeepAnchor);
  program->setTextCursor(word);
  QTest::keyClick(frame->windowHandle(), Qt::Key_F, Qt::ControlModifier);
  box = ShownBox("findDialog");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->currentText().startsWith("PRINT", Qt::CaseInsensitive)) << box->currentText().toStdString();
  EXPECT_EQ(TypeInto(box, "PRINT"), "PRINT");
  box->window()->close();

  // Find in files (Ctrl+Shift+F), a modal dialog.
  QString typed;
  bool seen = false;
  QTimer::singleShot(200, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (auto* text = dialog->findChild<QComboBox*>("findText")) {
      seen = true;
      QTest::keyClicks(text, "beta");
      typed = text->currentText();
    }
    dialog->reject();
  });
  QApplication::setActiveWindow(frame);
  program->setFocus();
  QTest::keyClick(frame->windowHandle(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(seen);
  EXPECT_EQ(typed, "beta");
  program->document()->setModified(false);
}

}  // namespace
