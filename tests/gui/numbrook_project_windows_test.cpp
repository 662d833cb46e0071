// An imported project of Numbrook opens its converted models, cases and
// reports in program windows, titled as the import names them, unmodified.
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "app/docs/CSetDoc.h"
#include "editor/program/CMathView.h"
#include "editor/richtext/CWordPadDoc.h"
#include "matrix/SymbolHouse.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/numbrook_record.h"

namespace {

using NumbrookProjectTest = WorkbenchTest;

// The path is built from the CB_TEST_DATA_DIR macro, and cleanPath folds its ".." steps. A sample
// that cannot be opened gives empty bytes, which the test itself turns into a failure.
QByteArray Sample(const char* name) {
  QFile file(QDir::cleanPath(QStringLiteral(CB_TEST_DATA_DIR "/../../datafile/data/numbrook/") + name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

TEST_F(NumbrookProjectTest, ConvertedModelsCasesAndReportsOpenInProgramWindows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The closing slash is needed because file names are appended to this string directly.
  const QString folder = dir.path() + "/";
  Write(folder + "Wrkdat", NumbrookYearlyRecord());
  Write(folder + "Dataind", "1\r\nGDP\r\n");
  const QByteArray model = Sample("M01"), scenario = Sample("C01"), report = Sample("P01");
  // Stops before the import, so a missing sample is not mistaken for a conversion fault.
  ASSERT_FALSE(model.isEmpty() || scenario.isEmpty() || report.isEmpty());
  Write(folder + "M1", model);
  Write(folder + "S11", scenario);
  Write(folder + "T11", report);

  ASSERT_TRUE(app->OpenNumbrookProject(folder));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  EXPECT_NE(app->GetProjectDoc()->GetDataHouse().FindVariable("GDP"), nullptr);
  QStringList titles;
  // subWindowList gives creation order by default, so the titles compared below also fix the order
  // model, case, report.
  for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) {
    auto* view = dynamic_cast<CMathView*>(window->widget());
    // A window of another kind fails here and names its class, before the view is used.
    ASSERT_NE(view, nullptr) << window->widget()->metaObject()->className();
    titles << view->GetDocument()->GetTitle();
    // A converted text counts as unmodified even though the import has just filled it.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_FALSE(view->programText().trimmed().isEmpty());
  }
  EXPECT_EQ(titles, (QStringList{"Model1", "Case11", "Report11"}));
}
