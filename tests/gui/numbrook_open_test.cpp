// Opening a data set of Numbrook into the project: its series
// enter the project's data and the file is listed; a name of no data set is
// refused with a message.
#include <QFile>
#include <QTemporaryDir>

#include "app/docs/CSetDoc.h"
#include "datafile/InsertVariables.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/numbrook_record.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"

namespace {

using NumbrookOpenTest = WorkbenchTest;

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST_F(NumbrookOpenTest, ADataSetOpensIntoTheProject) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Write(dir.filePath("Wrkdat"), NumbrookYearlyRecord());
  Write(dir.filePath("DataInd"), "1\r\nGDP\r\n");
  SameNameFlags flags;
  EXPECT_TRUE(app->OpenDataFile(dir.filePath("Wrkdat"), flags)) << boxes.join("\n").toStdString();
  CVariable* gdp = app->GetProjectDoc()->GetDataHouse().FindVariable("GDP");
  ASSERT_NE(gdp, nullptr);
  ASSERT_NE(gdp->GetMatrix(), nullptr);
  EXPECT_EQ(gdp->GetMatrix()->rows(), 2);
  EXPECT_EQ(app->GetProjectDoc()->FileList(1), QStringList{dir.filePath("Wrkdat")});

  boxes.clear();
  Write(dir.filePath("notes"), "x");
  EXPECT_FALSE(app->OpenDataFile(dir.filePath("notes"), flags));
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes.first(), "Unsupported data file.");
}

}  // namespace
