#pragma once
// The document of a result window. Its own text is the run log; saving it
// writes a result file: an index ("name.cbr") and beside it a companion
// folder ("name") with the run log as rich text and, in the data formats,
// the result variables, one data file per model, the tables and the report
// grid (as a workbook and in the grid's own file). Opening a result file
// rebuilds the window from them.
//
// A save writes the whole new folder beside the old one and swaps the two
// at the end together with the index: when any part fails, the old result
// and its index stay as they were, and every part that failed is named.
#include <QString>
#include <QStringList>

#include "editor/richtext/CWordPadDoc.h"

class CResultFrame;
class CResultView;
struct ResultFileIndex;

// File-type rows of the three save formats (format + 7).
inline constexpr int kResultTypeRowBase = 7;

struct ResultFolderRecovery;

class CResultDoc : public CWordPadDoc {
  Q_OBJECT
 public:
  explicit CResultDoc(QObject* parent = nullptr);

  // 0 summary only, 1 binary data, 2 workbook data.
  int m_nSaveFormat = 0;

  bool OnNewDocument() override;
  bool OnOpenDocument(const QString& path) override;
  bool DoSave(const QString& path, bool replace = true) override;

  // The run-log view and its window.
  CResultView* ResultView() const;
  CResultFrame* Frame() const;

  // Writes the companion folder's files into folder (the index path names
  // them); the parts that failed are appended to failures.
  bool WriteResultFolder(const QString& folder, QStringList& failures);
  // The index of the live window state (the pages and the environment).
  ResultFileIndex BuildResultIndex() const;
  // Reads index and folder into the window; false with the reason when the
  // index is not a result index or a part named in it cannot be read.
  bool ReadResultFile(const QString& indexPath, QString& error);
  // A plain file that exists (not a folder; a missing path is absent).
  static bool FileExists(const QString& path);

  // What the last save or open reported (tests read it).
  QStringList m_lastFailures;

 protected:
  void ReportFileError(const QString& message) override;

 private:
  bool SaveResult(const QString& indexPath, QStringList& failures);
  // Tells in the output bar what putting an interrupted save right did;
  // false when a leftover could not be removed or moved back.
  static bool SayRecovery(const QString& indexPath, const ResultFolderRecovery& recovery);
};
