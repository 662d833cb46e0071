#pragma once
// The rich-text view of every program, result and regression window (the
// program/result view base derives from it): a QTextEdit over its
// document's QTextDocument with the system's text access, format commands,
// dialogs, find and replace, printing with header and footer, page setup
// in the user's unit, the line-number indent mode and cooperation with the
// format bar and the ruler.
//
// Positions count characters as the editor does: a line break (paragraph
// separator) is one position, a two-byte character one. Lines are the
// text's paragraphs, numbered from 0.
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QVector>
#include <functional>

#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTarget.h"
#include "app/logic/OptionRecords.h"
#include "editor/logic/RichFormats.h"
#include "app/bars/BarViewInterfaces.h"
#include "app/bars/FormatBarTarget.h"

class CTabRulerBar;
class CWordPadDoc;
class QPrinter;
class QPainter;
class QPaintDevice;
class QTextDocument;

class CWordPadView : public QTextEdit,
                     public CommandTarget,
                     public DocumentView,
                     public CaretPlacement,
                     public SelectionRange,
                     public FormatBarTarget,
                     public FindNextTarget {
  Q_OBJECT
 public:
  explicit CWordPadView(CWordPadDoc* doc, QWidget* parent = nullptr);
  ~CWordPadView() override;

  CWordPadDoc* GetDocument() const { return m_pDocument; }
  Document* viewDocument() const override;

  // --- options
  // The options record of the view's kind (program or result views), null
  // for a plain rich-text view.
  RichViewOptions* m_pViewOptions = nullptr;
  int m_nViewKind = 0;              // 9 program, 11 result, 19 chart preview
  // Word wrap: 0 none, 1 to the window, 2 to the page's text width.
  int GetWordWrap() const { return m_nWordWrap; }
  void SetWordWrap(int mode) { m_nWordWrap = mode; }
  // Applies the wrap mode (with the status text while it reflows).
  virtual void WrapChanged();
  // Page margins (twips) and paper size (twips) of printing and page setup.
  QMargins m_rectMargin{1800, 1440, 1800, 1440};
  QSize PaperSizeTwips() const;

  // --- text access
  // Characters of the text (the final paragraph end not counted).
  int GetTextLength() const;
  // The text with "\r\n" between lines, as rich-edit windows give it.
  QString GetWindowText() const;
  // The text with '\n' between lines: index i is position i.
  QString GetPlainText() const;
  void SetWindowText(const QString& text);
  QString GetTextRange(int start, int end) const;
  int CountTextChars() const { return GetTextLength(); }
  void GetSel(int& start, int& end) const;
  // end -1 (or start 0, end -1): the whole text.
  void SetSel(int start, int end);
  QString GetSelText() const;
  // Replaces the selection; "\r\n" and "\n" become line breaks. Always
  // undoable (canUndo is kept for callers that state their intent).
  void ReplaceSel(const QString& text, bool canUndo = true);
  int GetLineCount() const;
  int LineFromChar(int position = -1) const;
  int LineIndex(int line = -1) const;
  int LineLength(int line) const;
  QString GetLineText(int line) const;
  int GetFirstVisibleLine() const;
  void LineScroll(int lines);
  // Scrolls so that line is the first visible one.
  void ScrollToFirstLine(int line);
  QPoint PosFromChar(int position) const;
  int CharFromPos(const QPoint& point) const;
  // Keeps the selection but does not draw it (while commands work on it).
  void HideSelection(bool hide);
  bool CanUndo() const;
  bool CanRedo() const;
  void EmptyUndoBuffer();
  // The next typed character starts an undo step of its own.
  void StopGroupTyping() { m_bStopGroupTyping = true; }

  // CaretPlacement, SelectionRange
  void showCharPosition(int position) override;
  int selectionStart() const override;
  int selectionEnd() const override;
  void setSelectionRange(int start, int end) override;

  // --- formats
  // The character format the whole selection shares (or the caret's).
  CharFormatRecord GetSelectionCharFormat() const;
  void SetSelectionCharFormat(const CharFormatRecord& format);
  // The same for the selection's paragraphs.
  ParaFormatRecord GetParaFormatSelection() const;
  void SetParaFormat(const ParaFormatRecord& format);
  // Applies a paragraph format to every paragraph of the text, keeping the
  // selection.
  void SetParaFormatAll(const ParaFormatRecord& format);
  // 32 tab stops every n millimetres, on the whole text.
  void SetUniformTabStops(int millimetres);
  // Superscript or subscript on and off (effect cfe::kSuperscript or
  // cfe::kSubscript).
  void ToggleSelectionEffect(std::uint32_t effect);
  // Replaces the selection by a page break (a form feed).
  void InsertPageBreak();
  void SetSelectionColor(int colorId);
  ParaFormatRecord m_defParaFormat;
  bool m_bLineNumbers = false;
  void SetLineNumberMode(bool on);

  // FormatBarTarget
  CharFormatRecord formatBarGetFormat() override { return GetSelectionCharFormat(); }
  void formatBarSetFormat(const CharFormatRecord& format) override { SetSelectionCharFormat(format); }
  void formatBarNotify(int code) override;
  bool m_bFormatBarFocus = false;

  // --- find and replace
  // Finds text from the caret towards the end; selects it when found.
  virtual bool FindText(const QString& text, bool matchCase, bool wholeWord);
  // Replace of the find dialog: the selection, when it is the find text,
  // becomes the replace text; then the next occurrence is found.
  virtual bool OnReplaceSel(const QString& find, bool next, bool matchCase, bool wholeWord,
                            const QString& replace);
  // Replace all: within the selection when it spans lines, else from the
  // caret... through the whole text. Returns the count replaced.
  virtual int OnReplaceAll(const QString& find, const QString& replace, bool matchCase, bool wholeWord);
  // The format bar's find next: the text becomes the view's find text and
  // is found with the application's find options from the caret on.
  bool FindNextText(const QString& text) override;
  // The message at the end of a search (with the count of a replace all).
  virtual void OnTextNotFound(const QString& find);
  void OnTextNotFoundInSelection(const QString& find, int count);
  int m_nReplaceCount = -1;
  bool m_bQuietReplace = false;
  // The find state shared by the view's find and replace commands.
  QString m_strFind, m_strReplace;
  bool m_bMatchCase = false, m_bWholeWord = false;
  // A search's choices become the view's find state; a find (not a
  // replace) also heads the search history and sets the application's
  // find options.
  void RememberFind(const QString& text, bool matchCase, bool wholeWord);
  void RememberReplace(const QString& find, const QString& replace, bool matchCase, bool wholeWord);

  // --- printing
  // Prints the text with header and footer on printer; returns the pages
  // printed. A preview also shows the margins.
  int PrintDocument(QPrinter& printer, bool preview = false);
  // Paints pages from..to (from 1; 0 for all) onto any device, newPage
  // called between pages; returns the pages painted.
  int PaintPages(QPaintDevice& device, const std::function<bool()>& newPage, int from = 0, int to = 0,
                 bool preview = false);
  // The header and footer of page (from 1): title above the text, date and
  // page number below. Views of programs and results fill them from their
  // options; the members serve views without options.
  virtual void GetHeaderFooter(int page, QString& title, QString& date, bool& pageNumber) const;
  // Writes what the window shows over its text's own formats (the program
  // views' colours) into a copy of the document, for printing and saving.
  virtual void WriteShownFormatsInto(QTextDocument& copy) const {}
  QString m_strPrintTitle, m_strPrintDate;
  bool m_bPrintPageNumbers = false;
  bool m_bInPrint = false;
  void OnFilePrint(bool withDialog);
  void OnFilePrintPreview();
  void OnPageSetup();
  void DrawHeaderFooter(QPainter& painter, const QRectF& page, double pixelsPerInchX,
                        double pixelsPerInchY, int pageNumber, const QString& title, const QString& date) const;

  // --- dialogs
  void OnFormatFont();
  void OnFormatParagraph();
  void OnFormatTabs();
  void OnInsertDateTime();

  // --- hooks of the derived program and result views
  enum LineMarkKind { kBookmarks, kStopLines };
  // The view's marked lines, null when it keeps none.
  virtual QVector<quint16>* LineMarks(LineMarkKind kind) { return nullptr; }
  // The document put a file's text into the view (kind 4 rich, 5 plain);
  // the program view scans and colours it here.
  virtual void OnDocumentLoaded(int kind) {}
  // The margin area left of the text (15 pixels): derived views draw their
  // marks in it.
  virtual void PaintMargin(QPainter& painter, const QRect& area) {}
  QWidget* marginArea() const { return m_pMarginArea; }
  // The ruler above the text (command 5072), shown or hidden; it follows
  // the paragraph at the caret and its drags set indents and tab stops.
  void ShowRuler(bool show);
  bool IsRulerShown() const { return m_pRuler != nullptr; }
  CTabRulerBar* ruler() const { return m_pRuler; }

  // Program editing (block indent with Tab and Shift+Tab, auto indent,
  // undo steps at word boundaries, typing after a superscript back on the
  // base line): program and result views switch it on.
  void EnableProgramEditing(bool on) { m_bProgramEditing = on; }

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

 public slots:
  // The application's printer changed.
  void printerChanged();

 signals:
  // The text changed by the user or a command (not by a load).
  void textEdited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

  // The position of the one object the selection holds, or -1.
  int SelectedObject() const;
  // A viewport point in the document's coordinates.
  QPointF DocumentPoint(const QPoint& viewportPoint) const;

  // The context menu of the view (program and result views have their own).
  virtual QMenu* CreateContextMenu();
  void ApplyWrapMode();

  bool m_bProgramEditing = false;
  bool m_bLastCharBlank = false;

 private:
  bool TypeCharacter(QKeyEvent* event);
  bool IndentBlock(bool outdent);
  void AutoIndentAfterReturn();
  void LayoutMarginArea();

  CWordPadDoc* m_pDocument;
  QWidget* m_pMarginArea = nullptr;
  CTabRulerBar* m_pRuler = nullptr;
  int m_nWordWrap = 1;
  bool m_bStopGroupTyping = false;
  bool m_bSelectionHidden = false;
  QPalette m_savedPalette;
};
