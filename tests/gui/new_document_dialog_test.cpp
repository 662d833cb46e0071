// The New dialog and the file prompt's filter list of the document manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTreeWidget>

#include "app/shell/Document.h"
#include "app/shell/DocumentManager.h"
#include "app/ui/CNewDocumentDlg.h"
#include "tests/support/gui_fixture.h"

namespace {

QTreeWidgetItem* ItemNamed(QTreeWidget* tree, const char* name) {
  // The search has to be recursive because the kinds lie below the project item, not at the top
  // level. The text must match in full, and a missing name gives null.
  const auto found = tree->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

TEST(NewDocumentDialog, OffersEveryKindButTheRegressionWindowUnderTheProject) {
  CDocManager manager;
  CNewDocumentDlg dialog(manager);
  QTreeWidget* tree = dialog.tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), QString::fromUtf8("工程文件"));
  EXPECT_TRUE(root->isExpanded());
  QStringList children;
  for (int i = 0; i < root->childCount(); ++i) children << root->child(i)->text(0);
  // The whole list is compared, so an additional kind or a changed order fails as well as a
  // missing one.
  EXPECT_EQ(children, (QStringList{QString::fromUtf8("数据文件"), QString::fromUtf8("程序文件"),
                                   QString::fromUtf8("结果文件"), QString::fromUtf8("描画文件"),
                                   QString::fromUtf8("HTML文件")}));
  // It starts at the project, with the project's description.
  EXPECT_EQ(tree->currentItem(), root);
  EXPECT_EQ(dialog.description(), QString::fromUtf8("新建工程文件.关闭现在的工程文件."));
}

TEST(NewDocumentDialog, TheSelectionChoosesDescriptionAndTemplate) {
  CDocManager manager;
  struct Case {
    const char* item;
    const char* description;
    int slot;
  };
  const Case cases[] = {
      {"数据文件", "新建数据视窗,以图表观看数据.", kSlotData},
      {"程序文件", "新建程序文件.程序文件可以运行.", kSlotProgram},
      {"结果文件", "新建结果文件,以接受程序文件的运行结果.", kSlotResult},
      {"描画文件", "新建描画文件,提高数据的视觉效果.", kSlotDrawing},
      {"HTML文件", "新建HTML文件,浏览网上情报.", kSlotWebPage},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh dialog, so no choice is carried over from the case before.
    CNewDocumentDlg dialog(manager);
    QTreeWidgetItem* item = ItemNamed(dialog.tree(), c.item);
    ASSERT_NE(item, nullptr) << c.item;
    // Moving the current item is enough to change the description; the template is read only after
    // accept.
    dialog.tree()->setCurrentItem(item);
    EXPECT_EQ(dialog.description(), QString::fromUtf8(c.description)) << c.item;
    dialog.accept();
    ASSERT_NE(dialog.chosenTemplate(), nullptr) << c.item;
    EXPECT_EQ(dialog.chosenTemplate()->slot(), c.slot) << c.item;
  }
}

TEST(NewDocumentDialog, NoSelectionChoosesNothing) {
  CDocManager manager;
  CNewDocumentDlg dialog(manager);
  // The dialog starts with the project selected, so the selection has to be cleared explicitly.
  // Accepting then leaves the template null.
  dialog.tree()->setCurrentItem(nullptr);
  dialog.accept();
  EXPECT_EQ(dialog.chosenTemplate(), nullptr);
}

TEST(PromptFilters, TemplatesInSlotOrderWithoutTheRegressionWindowThenChartsAndAllFiles) {
  CDocManager manager;
  const QStringList all = manager.PromptFilters();
  // Entries 3 and 4 are compared with themselves, so this check fixes the other six texts and the
  // total of eight. The endings of those two are checked separately below.
  EXPECT_EQ(all, (QStringList{QString::fromUtf8("工程文件 (*.cbp)"),
                              QString::fromUtf8("数据文件 (*.xls *.txt *.rtf *.cbd)"),
                              QString::fromUtf8("程序文件 (*.txt *.rtf)"), all[3], all[4],
                              QString::fromUtf8("HTML 文件 (*.htm *.html *.mht)"), "Graph (*.oc2)",
                              "All Files (*)"}));
  EXPECT_TRUE(all[3].endsWith("(*.cbr)")) << all[3].toStdString();
  EXPECT_TRUE(all[4].endsWith("(*.cbv)")) << all[4].toStdString();
  // For a single template the list shrinks to its own filter and the one for all files; the chart
  // filter is left out.
  EXPECT_EQ(manager.PromptFilters(manager.GetTemplate(kSlotProject)),
            (QStringList{QString::fromUtf8("工程文件 (*.cbp)"), "All Files (*)"}));
}

class FileNewCommandTest : public WorkbenchTest {};

TEST_F(FileNewCommandTest, TheChosenKindOpensANewDocument) {
  // OnFileNew blocks in the modal dialog, so the timer has to be set beforehand. It fires inside
  // the dialog's own event loop, picks the result kind and accepts, which lets OnFileNew go on.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CNewDocumentDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->tree()->setCurrentItem(ItemNamed(dialog->tree(), "结果文件"));
    dialog->accept();
  });
  app->OnFileNew();
  // A new, untitled result window opens.
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
  ASSERT_NE(app->m_pResultFrame.data(), nullptr);

  boxes.clear();
  // Closing the dialog counts as Cancel. This too has to be queued before the blocking call.
  QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->close(); });
  app->OnFileNew();  // Cancel creates nothing
  EXPECT_TRUE(boxes.isEmpty());
}

}  // namespace

namespace {

class SaveNameTest : public WorkbenchTest {};

TEST_F(SaveNameTest, AWritableProposalNeedsNoDialogAndAnUnwritableTypeAsksFirst) {
  Document doc;
  doc.SetPathName("/tmp/some/model.txt");
  int type = 5;  // text
  QString name;
  bool saveAs = false;
  // With a path proposed and a writable type, the path comes back unchanged as the name, and
  // saveAs stays false.
  EXPECT_TRUE(app->PromptForSaveName(doc, type, name, saveAs, "/tmp/some/model.txt", true));
  EXPECT_EQ(name, "/tmp/some/model.txt");
  EXPECT_FALSE(saveAs);
  EXPECT_TRUE(boxes.isEmpty());

  // "All documents" cannot be written: the question, and No saves nothing.
  type = 12;
  // The answer has to be set before the call, because the question is answered while the call is
  // still running.
  boxAnswer = kAnswerNo;
  EXPECT_FALSE(app->PromptForSaveName(doc, type, name, saveAs, "/tmp/some/model.txt", true));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.first().startsWith("Can not save this file in its active format."));
}

TEST_F(SaveNameTest, AnUntitledDocumentIsProposedItsTitleCutAndTheTypesExtension) {
  Document doc;
  // The title is cut at its first space, so "My model;draft" becomes "My", and type 10 adds .cbd
  // to give My.cbd.
  doc.SetTitle("My model;draft");
  int type = 10;  // binary data file
  QString name, proposed;
  bool saveAs = false;
  // The proposal can be read only while the file dialog is open, so it is copied out before the
  // dialog is rejected.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // If nothing is selected, value(0) gives an empty string, and the check on the ending fails
    // without an index out of range.
    proposed = dialog->selectedFiles().value(0);
    dialog->reject();
  });
  EXPECT_FALSE(app->PromptForSaveName(doc, type, name, saveAs, QString(), true));
  // The rejected dialog makes the call return false, but saveAs has already been set, because
  // without a proposed path a name had to be asked for.
  EXPECT_TRUE(saveAs);
  EXPECT_TRUE(proposed.endsWith("/My.cbd")) << proposed.toStdString();
}

}  // namespace
