#pragma once
// Files made by the office suite users have: its converter turns files the
// test writes (text, csv) into .docx, .rtf, .xls, .ods. Several files go in
// one call, as the suite starts slowly. Tests skip where it is missing.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace office {

// The converter's program, or empty when the suite is not installed.
inline QString Program() { return QStandardPaths::findExecutable("soffice"); }

// Converts every input to format (an extension such as "docx", or
// "txt:Text (encoded):UTF8") into outDir; false with why on failure. A
// profile of its own in outDir keeps it apart from a suite the user runs.
inline bool Convert(const QStringList& inputs, const QString& format, const QString& outDir, QString& why) {
  QProcess process;
  QStringList arguments{"-env:UserInstallation=file://" + QDir(outDir).absoluteFilePath(".office-profile"),
                        "--headless", "--convert-to", format, "--outdir", outDir};
  arguments += inputs;
  process.start(Program(), arguments);
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    why = "soffice failed: " + QString::fromLocal8Bit(process.readAllStandardError());
    return false;
  }
  return true;
}

}  // namespace office
