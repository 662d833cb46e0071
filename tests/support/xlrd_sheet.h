// A sheet of a book as an independent reader (python3 with xlrd) reads it,
// for tests of the books the system writes.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// A python3 that has xlrd (the one on the path may be another than the
// system's), or empty.
inline QString PythonWithXlrd() {
  for (const QString& candidate : {QStandardPaths::findExecutable("python3"), QString("/usr/bin/python3")})
    if (!candidate.isEmpty()) {
      QProcess probe;
      probe.start(candidate, {"-c", "import xlrd"});
      if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return candidate;
    }
  return {};
}

// The cells of a sheet as xlrd reads them, one line per row, cells joined
// by tabs (numbers as Python prints floats, an empty cell as nothing);
// rows without a value are left out.
inline QStringList ReadSheetWithXlrd(const QString& path, int sheet, QString* problem) {
  const QString python = PythonWithXlrd();
  QProcess process;
  process.start(python, {"-c",
                         "import sys, xlrd\n"
                         "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(int(sys.argv[2]))\n"
                         "for r in range(s.nrows):\n"
                         "    v = s.row_values(r)\n"
                         "    if any(x != '' for x in v): print('\\t'.join(str(x) for x in v))\n",
                         path, QString::number(sheet)});
  process.waitForFinished(20000);
  if (process.exitCode() != 0) *problem = QString::fromUtf8(process.readAllStandardError());
  return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}
