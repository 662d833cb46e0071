#pragma once
// The document of every rich-text window (program, result and regression
// windows derive from it): a QTextDocument that opens and saves rich text
// (.rtf, through the system's own RTF reader and writer) and plain text
// (.txt; any other kind is read as plain text and saved as such). Around
// load and save it keeps the view's bookmarks and stop lines in the
// project under the file's path, records the file in the project's lists
// and keeps the word-wrap choice in the options.
//
// Saves replace the file atomically: a failed save leaves the old file,
// the path, the kind and the project lists as they were.
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/Document.h"
#include "editor/logic/PlainTextFile.h"
#include "editor/logic/TextLineStore.h"

class CWordPadView;
class QTextDocument;

class CWordPadDoc : public Document {
  Q_OBJECT
 public:
  explicit CWordPadDoc(QObject* parent = nullptr);
  ~CWordPadDoc() override;

  // The text; the document owns it, its views show it.
  QTextDocument* textDocument() const { return m_pText; }
  // A plain text too large for the rich-text document (program windows
  // only, see KeepsLargeTextInLineStore) is kept here instead, and the
  // rich-text document stays empty; null for every other text. Once a
  // document has one it keeps it for its life (its view edits it).
  TextLineStore* LargeText() const { return m_pLargeText.get(); }
  // Whether a large plain text goes into a line store (program windows).
  virtual bool KeepsLargeTextInLineStore() const { return false; }

  // --- opening, saving, closing
  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const QString& path);
  // Saves under path (empty: the name is asked for); replace: save or save
  // as, not a copy. True when saved.
  virtual bool DoSave(const QString& path, bool replace = true);
  // Save: under the current name, or asks for one.
  bool DoFileSave();
  virtual void OnCloseDocument();
  // Whether the document may close: a modified one asks to be saved.
  virtual bool SaveModified();

  // --- kinds and options
  // The kind the text is kept and saved in: 4 rich text, 5 plain text.
  void SetFileKind(int kind, bool keepOptions);
  void SaveWrapOption(int kind = -2);
  void RestoreWrapOption(int kind);
  void StoreViewMarks(const QString& path);

  // --- views
  CWordPadView* GetFirstView() const;
  void AddView(CWordPadView* view);
  void RemoveView(CWordPadView* view);

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // Reads a file of a kind into the text (4 rich text; every other kind
  // plain text); false with a message text for the user in error. For the
  // kinds of program text (1, 4, 5 and Word documents) the file's first
  // bytes decide its kind (GetDocumentKind); m_nReadKind is the kind it was
  // read as, and m_bForeignFile tells that the file holds no program text
  // (a Word document read as its text, a binary file shown as text).
  bool ReadFile(const QString& path, int kind, QString& error);
  // ReadFile without its guard against running out of memory.
  bool ReadFileContent(const QString& path, int kind, QString& error);
  // Writes the text as kind 4 (rich text) or as plain text, replacing the
  // file atomically; false with a message text in error.
  bool WriteFile(const QString& path, int kind, QString& error) const;

  // What the last read could not keep exactly (notes of the RTF reader).
  const std::vector<std::string>& LoadNotes() const { return m_loadNotes; }

  bool m_bOpening = false;
  bool m_bLoading = false;
  int m_nFileKind = 4;
  int m_nProjectList = 0;
  int m_nLoadKind = 4;
  int m_nReadKind = 4;
  // The open file is not program text: a save never writes over it, but
  // asks for a new rich-text or text file.
  bool m_bForeignFile = false;
  bool m_bRTF = true;
  // How a plain-text file was written: its line ends, byte-order mark and
  // encoding, kept for its save.
  LineEnding m_lineEnding = LineEnding::kCrLf;
  bool m_bByteOrderMark = false;
  // The file was GB18030 (not UTF-8): its save writes GB18030.
  bool m_bGb18030 = false;

 signals:
  // The file's text is in the document (after an open).
  void loaded();

 protected:
  // The message of a failed open or save (exclamation box).
  virtual void ReportFileError(const QString& message);

 private:
  // The text without an undo step.
  void SetPlainText(const QString& text);

  QTextDocument* m_pText;
  std::unique_ptr<TextLineStore> m_pLargeText;
  std::vector<QPointer<CWordPadView>> m_views;
  std::vector<std::string> m_loadNotes;
};
