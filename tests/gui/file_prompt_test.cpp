// The application's file prompt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "app/ui/FilePrompt.h"

namespace {

// Checks the pure helpers that build a filter text and derive a file type, then runs the save
// prompt itself. That prompt blocks, so a timer queued beforehand answers it from inside its event
// loop. One request serves both an accepted and a closed prompt.
TEST(FilePrompt, FiltersAndTheTypeOfTheChosenFile) {
  EXPECT_EQ(FilePromptFilter("Excel Format (*.xls)", "*.xls"), "Excel Format (*.xls)");
  // A text that names another extension keeps it, the pattern decides.
  EXPECT_EQ(FilePromptFilter("Project (Numbrook Folder Info Format *.pnb)", "*.cbm"),
            "Project (Numbrook Folder Info Format *.pnb) (*.cbm)");
  // For .cbr the result is 7 plus the chosen index, so type 8 with index 2 gives 9; for .txt and
  // .rtf the rows expect 5 and 4.
  const struct {
    int type;
    int chosen;
    const char* path;
    int want;
  } cases[] = {{7, 0, "/r/a.cbr", 7}, {8, 2, "/r/a.cbr", 9}, {9, 1, "/r/a.cbr", 8},
               {2, 0, "/d/a.txt", 5}, {5, 1, "/d/a.rtf", 4}, {0, 0, "/d/p.cbp", 0}};
  for (const auto& c : cases) EXPECT_EQ(TypeAfterPrompt(c.type, c.chosen, c.path), c.want) << c.path;
}

TEST(FilePrompt, SavesUnderTheChosenFilterWithItsExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FilePromptRequest request;
  request.open = false;
  request.title = "Save As";
  request.filters = {"Rich Text File (*.rtf)", "Text Files (*.txt)"};
  request.filterIndex = 1;
  request.defaultSuffix = "txt";
  // No extension here, so the .txt expected below has to be added by the prompt.
  request.fileName = QDir(dir.path()).filePath("notes");
  QString shownFilter, title;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownFilter = dialog->selectedNameFilter();
    title = dialog->windowTitle();
    // QFileDialog::accept is protected, hence the call by name.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const FilePromptResult result = RunFilePrompt(request);
  EXPECT_EQ(shownFilter, "Text Files (*.txt)");
  EXPECT_EQ(title, "Save As");
  ASSERT_TRUE(result.accepted);
  EXPECT_EQ(result.path, QDir(dir.path()).filePath("notes.txt"));
  EXPECT_EQ(result.filterIndex, 1);

  // Queued before the call again, since RunFilePrompt returns only once its dialog ends.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_FALSE(RunFilePrompt(request).accepted);
}

}  // namespace
