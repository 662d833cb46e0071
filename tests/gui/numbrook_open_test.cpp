// Opening a data set of Numbrook into the project: its series
// enter the project's data and the file is listed; a name of no data set is
// refused with a message.
#include <QFile>
#include <QTemporaryDir>

#include "app/docs/CSetDoc.h"
#include "datafile/InsertVariables.h"
#include "tests/support/gui_fixture.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"

namespace {

using NumbrookOpenTest = WorkbenchTest;

// One yearly record of 1180 bytes, 1990 to 1991, values 1.5 and 2.5.
QByteArray YearlyRecord() {
  QByteArray record(1180, '\0');
  record.replace(136, 30, QByteArray(30, ' '));
  const unsigned char period[] = {0xC6, 0x07, 1, 0, 0xC7, 0x07, 1, 0, ' ', 1, ' ', ' ', ' ', 0};
  record.replace(166, sizeof period, reinterpret_cast<const char*>(period), sizeof period);
  const unsigned char values[] = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x20, 0x40};  // 1.5f, 2.5f
  record.replace(180, sizeof values, reinterpret_cast<const char*>(values), sizeof values);
  return record;
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST_F(NumbrookOpenTest, ADataSetOpensIntoTheProject) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Write(dir.filePath("Wrkdat"), YearlyRecord());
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
