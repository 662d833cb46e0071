/*
 * Edits program and result text: colours it, keeps bookmarks and stop lines with their lines, and
 * paints the margin and page breaks. An edit reaches OnContentsChange, which compares m_selection,
 * recorded before the edit, with the selection after it, shifts the marks, widens the range of
 * changed lines and may start m_formatTimer. The timer leads to AutoFormat, which scans the text,
 * lets ApplySyntaxColors turn the scan into spelling corrections and block overlays, and passes
 * the outline on. m_bFormatting keeps the formatter's own edits from being treated as typing. Two
 * static pointers name the views painted with the run background.
 */
#include "editor/program/CRightMathView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <limits>

#include "app/shell/ProjectDocument.h"
#include "app/logic/AppOptionsStore.h"
#include "app/logic/Profile.h"
#include "app/shell/RunResults.h"
#include "app/shell/Workbench.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "editor/program/ProgramHighlighter.h"
#include "editor/program/ProgramOutline.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/ColorMenu.h"
#include "editor/richtext/RichFormatConversion.h"
#include "editor/tips/RichTextLookup.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "util/DefinitionLine.h"
#include "util/DocumentKind.h"
#include "windows/chart/ChartMenus.h"
#include "windows/chart/EmbeddedChart.h"

namespace {

constexpr int kFormattingString = 6029;
// Texts longer than this are formatted only on request.
constexpr int kAutoFormatLineLimit = 3000;
// Texts longer than these (lines, characters) are not formatted as they open.
constexpr int kOpenFormatLineLimit = 20000;
constexpr int kOpenFormatLength = 1 << 20;
// Longer selections are not copied to count their lines and columns; GetSelectionLineInfo then
// asks for line numbers only.
constexpr int kSelectionReadLimit = 1000;
constexpr int kMarginWidth = 13;
constexpr int kProgramViewKind = 9;
constexpr int kEndogenousRole = 2;

// A QPointer turns null when its view is destroyed, so the static never refers to a deleted
// window. The same holds for RunLog below.
QPointer<CRightMathView>& LastRunView() {
  static QPointer<CRightMathView> view;
  return view;
}
QPointer<CRightMathView>& RunLog() {
  static QPointer<CRightMathView> view;
  return view;
}

// Changes a to z alone and keeps the length; other letters stay as they are. The result is the key
// for the scan's anyCaseDefinitions.
QString Upper(const QString& text) {
  QString upper = text;
  for (QChar& c : upper)
    if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
  return upper;
}

// The symbol house of the first model of the run kept by the result window
// activated last, null when any link is missing.
CSymbolHouse* ModelHouseOfLastRun() {
  IRunResults* results = RunResults();
  IRunLog* log = results ? results->LastActivatedRunLog() : nullptr;
  CEnvironment* env = log ? log->Environment() : nullptr;
  if (!env || env->m_aModels.empty() || !env->m_aModels.front()) return nullptr;
  return env->m_aModels.front()->m_pHouse.get();
}

}  // namespace

CRightMathView::CRightMathView(CWordPadDoc* doc, QWidget* parent) : CWordPadView(doc, parent) {
  setObjectName("CRightMathView");
  EnableProgramEditing(true);
  m_pHighlighter = new ProgramHighlighter(document());
  // The project data is fetched anew on each test, so a project opened or closed later needs no
  // new installation of this function.
  m_pHighlighter->SetDataNameTest([](std::string_view upper) {
    CSymbolHouse* data = Workbench().ProjectData();
    return data && data->GetVariable(upper) != nullptr;
  });
  m_pHighlighter->SetShownBlocks([this] { return ShownBlocks(); });
  UpdateHighlighterColors();
  m_formatTimer.setSingleShot(true);
  // The flag is set around the call because AutoFormat puts back the value it found. A timer event
  // that arrives during formatting does nothing.
  connect(&m_formatTimer, &QTimer::timeout, this, [this] {
    if (m_bFormatting) return;
    m_bFormatting = true;
    AutoFormat(false, false);
    m_bFormatting = false;
  });
  connect(document(), &QTextDocument::contentsChange, this, &CRightMathView::OnContentsChange);
  // contentsChange reports an edit after it has happened, yet shifting the marks needs the
  // selection from before it. Recording it at each caret move keeps that earlier state at hand.
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
    UpdateLineColumnStatus();
    m_selection = GetSelectionLineInfo();
  });
  connect(this, &QTextEdit::selectionChanged, this, [this] { m_selection = GetSelectionLineInfo(); });
  // Hover tips ask this function whether the view is busy; it answers yes during a run or a
  // formatting pass.
  m_pHover = std::make_unique<RichTextHover>(this, [this] { return IsRunning() || m_bFormatting; });
  m_pDataCommands = std::make_unique<DataCommands>();
  m_nBlockCount = document()->blockCount();
  m_selection = GetSelectionLineInfo();
  ResetState();
}

CRightMathView::~CRightMathView() {
  // ApplyViewOptions reads the margins only when view options exist, and they are written back
  // under the same condition.
  if (m_pViewOptions) SaveViewOptions();
  // The project's definitions parsed from this window's text go with it:
  // a text closed unsaved must not stand for its file afterwards.
  const QString name = DocumentName();
  if (ProjectDocument* project = Workbench().Project(); project && !name.isEmpty()) project->ForgetParsedFile(name);
}

// ---------------------------------------------------------------- options

void CRightMathView::LoadViewOptions() {
  // The order is left, top, right, bottom, and SaveViewOptions must keep it. The view kind is part
  // of the key, so kind 9 uses PageMargin9 and each kind has its own margins.
  std::array<std::int32_t, 4> margins{1800, 1440, 1800, 1440};
  ReadProfileRecord(Workbench().Settings(), "Options", "PageMargin" + std::to_string(m_nViewKind), margins);
  m_rectMargin = QMargins(margins[0], margins[1], margins[2], margins[3]);
}

void CRightMathView::SaveViewOptions() {
  const std::array<std::int32_t, 4> margins{m_rectMargin.left(), m_rectMargin.top(), m_rectMargin.right(),
                                            m_rectMargin.bottom()};
  WriteProfileRecord(Workbench().Settings(), "Options", "PageMargin" + std::to_string(m_nViewKind), margins);
}

void CRightMathView::ApplyTextFormats() {
  if (!m_pViewOptions) return;
  const QTextCharFormat text = CharFormatOfRecord(m_pViewOptions->textFormat);
  // Starts from the present default font, so a property missing from the record keeps its value.
  QFont font = document()->defaultFont();
  if (text.hasProperty(QTextFormat::FontFamilies)) font.setFamilies(text.fontFamilies().toStringList());
  if (text.hasProperty(QTextFormat::FontPointSize)) font.setPointSizeF(text.fontPointSize());
  if (text.hasProperty(QTextFormat::FontWeight)) font.setWeight(static_cast<QFont::Weight>(text.fontWeight()));
  document()->setDefaultFont(font);
  setCurrentCharFormat(CharFormatOfRecord(m_pViewOptions->asciiFormat));
  m_defParaFormat = GetParaFormatSelection();
  // Setting up the view is no edit by the user: it must not be undoable or mark the text as
  // modified.
  document()->clearUndoRedoStacks();
  document()->setModified(false);
}

void CRightMathView::ApplyViewOptions() {
  if (!m_pViewOptions) return;
  SetWordWrap(m_pViewOptions->kind);
  ApplyWrapMode();
  LoadViewOptions();
  ApplyTextFormats();
  SetUniformTabStops(m_pViewOptions->w4);
  // The tab stops were set after ApplyTextFormats had cleared these, so they are cleared again.
  // The CWordPadDoc keeps a modified flag of its own, reset next.
  document()->clearUndoRedoStacks();
  document()->setModified(false);
  if (GetDocument()) GetDocument()->SetModifiedFlag(false);
  DrawMarginMarks();
}

void CRightMathView::ResetState() {
  m_bForceChange = false;
  m_bChanged = false;
  m_bUndoRedoBusy = false;
  m_bFormatting = false;
  m_bForceFormat = false;
}

void CRightMathView::UpdateHighlighterColors() {
  std::array<std::int32_t, kEditKindCount> ids{};
  const CategoryColors& stored = Workbench().Options().m_categoryColors;
  // The copy is not bounded by ids, so the stored colours may not have more than kEditKindCount
  // entries.
  std::copy(stored.begin(), stored.end(), ids.begin());
  m_pHighlighter->SetCategoryColors(ProgramHighlighter::ColorsOfOptions(ids));
}

// ---------------------------------------------------------------- marks

QVector<quint16>* CRightMathView::LineMarks(LineMarkKind kind) {
  // Hands out the live list, not a copy. Whoever changes it must keep the 0-based lines ascending,
  // because the searches and the check of the last mark in ShiftLineMarks rely on that order. A
  // kind other than kBookmarks gives the stop lines.
  return kind == kBookmarks ? &m_arrBookmarks : &m_arrStopLines;
}

void CRightMathView::ToggleBookmark() {
  const int line = LineFromChar(-1);
  const qsizetype before = m_arrBookmarks.size();
  m_arrBookmarks.removeAll(static_cast<quint16>(line));
  // An unchanged size means the line had no bookmark, so one is added. upper_bound finds the place
  // that keeps the list ascending.
  if (m_arrBookmarks.size() == before) {
    auto at = std::upper_bound(m_arrBookmarks.begin(), m_arrBookmarks.end(), static_cast<quint16>(line));
    m_arrBookmarks.insert(at, static_cast<quint16>(line));
  }
  setFocus();
  DrawMarginMarks();
}

// Wraps around at both ends. With bookmarks on 3, 10 and 20, next goes from 10 to 20 and from 20
// to 3; previous goes from 10 to 3 and from 3 to 20. A sole bookmark on the caret's line causes no
// move.
void CRightMathView::GoToBookmark(bool next) {
  if (GetLineCount() < 2 || m_arrBookmarks.isEmpty()) return;
  const int line = LineFromChar(-1);
  int target = -1;
  if (next) {
    auto it = std::upper_bound(m_arrBookmarks.begin(), m_arrBookmarks.end(), static_cast<quint16>(line));
    target = it != m_arrBookmarks.end() ? *it : m_arrBookmarks.front();
  } else {
    auto it = std::lower_bound(m_arrBookmarks.begin(), m_arrBookmarks.end(), static_cast<quint16>(line));
    target = it != m_arrBookmarks.begin() ? *(it - 1) : m_arrBookmarks.back();
  }
  if (target != line) ShowCharPosition(LineIndex(target));
}

void CRightMathView::DrawMarginMarks() {
  if (m_bInPrint) return;
  const QColor background = BackgroundColor();
  // This runs on each caret move of the focused view, so the palette is replaced only when the
  // colour differs; setting it repaints the whole viewport.
  if (viewport()->palette().color(QPalette::Base) != background) {
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, background);
    viewport()->setPalette(p);
  }
  if (marginArea()) marginArea()->update();
}

QColor CRightMathView::BackgroundColor() const {
  const CAppOptions& options = Workbench().Options();
  const RichViewOptions& record = m_nViewKind == kProgramViewKind ? options.m_mathViewOptions : options.m_resultViewOptions;
  // A program view is current when it ran last, a view of another kind when it is the run log. The
  // current one gets the run background.
  const bool current = m_nViewKind == kProgramViewKind ? LastRunView() == this : RunLog() == this;
  return ColorOfColorRef(current ? record.runBackground : record.background);
}

void CRightMathView::SetLastRunProgramView(CRightMathView* view) {
  // The old view is remembered before the change and redrawn after it, because BackgroundColor
  // reads the static. The order lets the old view return to its ordinary background. Null clears
  // the mark; SetRunLogView works the same way.
  QPointer<CRightMathView> before = LastRunView();
  LastRunView() = view;
  if (before && before != view) before->DrawMarginMarks();
  if (view) view->DrawMarginMarks();
}
CRightMathView* CRightMathView::LastRunProgramView() { return LastRunView(); }
void CRightMathView::SetRunLogView(CRightMathView* view) {
  QPointer<CRightMathView> before = RunLog();
  RunLog() = view;
  if (before && before != view) before->DrawMarginMarks();
  if (view) view->DrawMarginMarks();
}
CRightMathView* CRightMathView::RunLogView() { return RunLog(); }

QString CRightMathView::DocumentName() const {
  CWordPadDoc* doc = GetDocument();
  if (!doc) return QString();
  // A document never saved goes by its title. The destructor and RunningStatementLine use this
  // name too, so both find an unsaved text.
  return doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName();
}

// Answers the 0-based line of the statement being executed when it lies in this view's document,
// else -1. A run waiting at a stop point comes first; a moving run counts only if its environment
// tracks locations.
int CRightMathView::RunningStatementLine() const {
  const ProcessState& process = Process();
  const CEnvironment* env = nullptr;
  SourceLocation location;
  if (process.stoppedEnvironment && process.stoppedNode) {
    env = dynamic_cast<const CEnvironment*>(process.stoppedEnvironment);
    location = process.stoppedNode->location;
  } else if (process.runFlag && process.currentEnvironment) {
    env = dynamic_cast<const CEnvironment*>(process.currentEnvironment);
    if (env && !env->m_bTrackLocation) env = nullptr;
    if (env) location = env->m_CurrentLocation;
  }
  if (!env || location.line < 1) return -1;
  // A file index outside the list of source files stands for the environment's current file.
  const int index = location.fileIndex;
  const std::string file = index >= 0 && static_cast<std::size_t>(index) < env->m_aSourceFiles.size()
                               ? env->m_aSourceFiles[static_cast<std::size_t>(index)]
                               : env->m_strCurrentFile;
  if (QString::fromStdString(file).compare(DocumentName(), Qt::CaseInsensitive) != 0) return -1;
  return location.line - 1;
}

void CRightMathView::PaintMargin(QPainter& painter, const QRect& area) {
  painter.fillRect(area, QColor(225, 225, 225));
  const int n = GetLineCount();
  const int height = area.height();
  // Marks past the end of the text are dropped as the margin is painted; with 10 lines, 0 to 9
  // stay. The lookup of a block below depends on that.
  auto drop = [n](QVector<quint16>& marks) {
    marks.erase(std::remove_if(marks.begin(), marks.end(), [n](quint16 m) { return m >= n; }), marks.end());
  };
  drop(m_arrBookmarks);
  drop(m_arrStopLines);
  // The margin stands beside the viewport, level with it.
  const int offsetY = 0;
  // The top and height of a line's first row, in margin coordinates.
  auto geometry = [this, offsetY](int line, int& y, int& h) {
    const QTextBlock block = document()->findBlockByNumber(line);
    QTextCursor at(block);
    // cursorRect answers in viewport coordinates, so scrolling is already accounted for.
    const QRect rect = cursorRect(at);
    y = rect.top() + offsetY;
    h = rect.height() > 0 ? rect.height() : 20;
  };
  painter.setRenderHint(QPainter::Antialiasing, true);
  auto forVisible = [&](const QVector<quint16>& marks, auto draw) {
    for (quint16 line : marks) {
      int y = 0, h = 0;
      geometry(line, y, h);
      if (y + h <= 0 || y >= height) continue;
      // Centres a mark about 12 pixels high in its row: a row of 20 gives k = 4, and the bookmark
      // covers y + 4 to y + 15.
      const int k = std::max(0, (h - 12) / 2);
      draw(y, h, k);
    }
  };
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 255, 255));
  forVisible(m_arrBookmarks, [&painter](int y, int h, int k) {
    painter.drawRoundedRect(QRect(QPoint(1, y + k), QPoint(kMarginWidth - 2, y + h - k - 1)), 1, 2);
  });
  painter.setBrush(QColor(255, 0, 0));
  forVisible(m_arrStopLines, [&painter](int y, int h, int k) {
    painter.drawEllipse(QRect(QPoint(1, y + k + 1), QPoint(kMarginWidth - 2, y + h - k - 2)));
  });
  // Painted after bookmarks and stop lines and three pixels shorter at top and bottom than a
  // bookmark, so a mark on the same line still shows around it.
  if (const int running = RunningStatementLine(); running >= 0 && running < n) {
    QVector<quint16> one{static_cast<quint16>(running)};
    painter.setBrush(QColor(255, 255, 0));
    painter.setPen(QColor(128, 128, 0));
    forVisible(one, [&painter](int y, int h, int k) {
      painter.drawRoundedRect(QRect(QPoint(1, y + k + 3), QPoint(kMarginWidth - 2, y + h - k - 4)), 1, 2);
    });
  }
  // This is a character position, turned into a line at each painting. An edit outside a run sets
  // it to -1, so the arrow does not stay on text that has moved.
  if (m_nCurrentLinePos >= 0) {
    QVector<quint16> one{static_cast<quint16>(LineFromChar(m_nCurrentLinePos))};
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    forVisible(one, [&painter](int y, int h, int k) {
      const int t = y + k + 2, b = y + h - k - 2;
      const QPoint arrow[] = {{1, t}, {kMarginWidth - 1, t + (b - t) / 2}, {1, b}};
      painter.drawPolygon(arrow, 3);
    });
  }
}

std::pair<int, int> CRightMathView::ShownBlocks() const {
  // From the block at the top as many blocks as lines of half the font's
  // spacing would fill the view: at least every block on screen, counted
  // without laying out the ones below (the layout of a long text goes on
  // lazily, and a hit test beyond it would answer the last block).
  const int top = cursorForPosition(QPoint(0, 0)).block().blockNumber();
  // Half the spacing errs towards too many blocks: a view 600 high with a spacing of 20 gives 600
  // / 10 + 1 = 61 blocks past the top one. The lower bound of 1 prevents a division by zero.
  const int lineHeight = std::max(1, fontMetrics().lineSpacing() / 2);
  return {top, top + viewport()->height() / lineHeight + 1};
}

void CRightMathView::paintEvent(QPaintEvent* event) {
  // Lines come on screen coloured; the rest of a long text is coloured as
  // it is scrolled to.
  const auto [first, last] = ShownBlocks();
  // Must come before the base class paints, or newly shown lines would be drawn without their
  // colours first.
  m_pHighlighter->ColourShownBlocks(first, last);
  CWordPadView::paintEvent(event);
  // Page breaks: a dotted line through the line of each form feed, from
  // just right of it to the right edge.
  QPainter painter(viewport());
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  const QRect visible = viewport()->rect();
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  const int scroll = verticalScrollBar()->value();
  for (QTextBlock block = cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
    // Block rectangles are in document coordinates, hence the scroll value is taken off. Leaving
    // at the first block below the view keeps painting independent of the text's length.
    if (layout->blockBoundingRect(block).top() - scroll > visible.bottom()) break;
    const QString text = block.text();
    if (!text.contains(QChar(0x0C))) continue;
    for (qsizetype i = text.indexOf(QChar(0x0C)); i >= 0; i = text.indexOf(QChar(0x0C), i + 1)) {
      QTextCursor after(block);
      // One past the form feed, so the rectangle's left edge is where the character ends and the
      // line can begin.
      after.setPosition(block.position() + static_cast<int>(i) + 1);
      const QRect rect = cursorRect(after);
      const int y = rect.top() + rect.height() / 2;
      if (y > 2) painter.drawLine(rect.left() + 3, y, visible.right(), y);
    }
  }
}

// ---------------------------------------------------------------- status

CRightMathView::SelectionLineInfo CRightMathView::GetSelectionLineInfo() const {
  // Lines and start columns count from 0. endColumn lies one past the last selected character,
  // which makes it the 1-based column of that character: selecting cd in abcd gives 2 and 4, shown
  // as Col=3-4.
  SelectionLineInfo info;
  info.lineCount = GetLineCount();
  int a = 0, b = 0;
  GetSel(a, b);
  info.start = a;
  info.end = b;
  info.firstLine = LineFromChar(a);
  const int s0 = LineIndex(info.firstLine);
  if (std::abs(b - a) <= kSelectionReadLimit) {
    const QString text = GetTextRange(a, b);
    info.breaks = static_cast<int>(text.count('\n'));
    // A selection ending in a line break does not count the line after it: two whole lines with
    // their breaks are 2 lines, not 3.
    info.lines = text.endsWith('\n') ? info.breaks : info.breaks + 1;
    if (info.lines < 1) info.lines = 1;
    info.startColumn = a - s0;
    if (info.lines == 1 && info.breaks == 0) {
      info.endColumn = static_cast<int>(text.size()) + info.startColumn;
    } else {
      info.endColumn = static_cast<int>(text.size() - text.lastIndexOf('\n') - 1);
      // The text after the last break is empty, so the end column is that of the last line
      // covered. For ab and its break from position 0, b is 3 and the column 3 - 0 - 1 = 2.
      if (info.endColumn == 0) info.endColumn = b - LineIndex(info.firstLine + info.lines - 1) - 1;
    }
  } else {
    info.lines = LineFromChar(b) - info.firstLine + 1;
    // Fixed columns stand in here, as the text of a long selection is not read.
    info.startColumn = 1;
    info.endColumn = 1;
  }
  info.linesBelow = info.lineCount - info.lines - info.firstLine;
  return info;
}

QString CRightMathView::LineColumnText(const SelectionLineInfo& info) {
  if (info.lines <= 1 && info.start == info.end)
    return QString("Ln=%1, Col=%2").arg(info.firstLine + 1).arg(info.startColumn + 1);
  if (info.lines <= 1)
    return QString("Ln=%1, Col=%2-%3").arg(info.firstLine + 1).arg(info.startColumn + 1).arg(info.endColumn);
  return QString("Ln/Col=%1/%2-%3/%4")
      .arg(info.firstLine + 1)
      .arg(info.startColumn + 1)
      .arg(info.firstLine + info.lines)
      .arg(info.endColumn);
}

QString CRightMathView::nameAtCursor(QString* locationLine) const {
  // GetWordAtCaret takes a view that is not const, while this method is const for its callers.
  auto* self = const_cast<CRightMathView*>(this);
  const QString word = GetWordAtCaret(self);
  if (!word.isEmpty() && locationLine && GetDocument()) {
    const QString path = GetDocument()->GetPathName().isEmpty() ? GetDocument()->GetTitle() : GetDocument()->GetPathName();
    *locationLine = QString::fromStdString(
        FormatDefinitionLine("strEqua", "name", path.toStdString(), -1, textCursor().selectionStart()));
  }
  return word;
}

void CRightMathView::UpdateLineColumnStatus() {
  // The status pane is shared by all windows, so a view without the focus must not write its
  // position there.
  if (!hasFocus()) return;
  Workbench().SetStatusPane1Text(LineColumnText(GetSelectionLineInfo()));
  DrawMarginMarks();
}

void CRightMathView::focusInEvent(QFocusEvent* event) {
  CWordPadView::focusInEvent(event);
  UpdateLineColumnStatus();
}

// ---------------------------------------------------------------- change tracking

bool CRightMathView::IsRunning() { return Process().runFlag != 0; }

void CRightMathView::ShiftLineMarks(QVector<quint16>& marks, const SelectionLineInfo& before,
                                    const SelectionLineInfo& after) {
  // The list is ascending: if its last mark lies above the selection, none has to move.
  if (marks.isEmpty() || marks.back() < before.firstLine) return;
  if (after.firstLine == before.firstLine && after.linesBelow == before.linesBelow) return;
  const int n = GetLineCount();
  const int d = after.lineCount - before.lineCount;
  const int f = before.firstLine, f2 = after.firstLine;
  const int w = before.linesBelow, w2 = after.linesBelow;
  QVector<int> moved;
  moved.reserve(marks.size());
  for (quint16 mark : marks) {
    int m = mark;
    if (f != f2 && w2 == w) {
      // Lines were inserted at the selection: its line and those below move.
      if (m >= f) m = m - f + f2;
    } else if (f2 == f && w2 != w) {
      // The selected lines went: their marks go, the ones below keep their
      // distance from the end of the text.
      if (m >= f && m < f + before.lines) m = -1;
      else if (m >= f + before.lines) m = m - w - (before.lines - 1) + w2;
    } else if (m >= f2) {
      // Both ends of the selection changed, so marks from the new first line on simply follow the
      // change in the number of lines.
      m += d;
    }
    moved.push_back(m);
  }
  marks.clear();
  for (int m : moved)
    if (m >= 0 && m < n && m != 0xFFFF) marks.push_back(static_cast<quint16>(m));
  // Joining two marked lines puts two marks on one line. Sorting and removing duplicates restores
  // the ascending order the searches need.
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  DrawMarginMarks();
}

void CRightMathView::GrowChangedRange() {
  // Takes the first line from before the edit and the caret's line after it, so both the replaced
  // and the inserted text are covered. It must therefore run before m_selection is updated. A
  // stored -1 means no range yet.
  const int first = m_selection.firstLine;
  const int last = LineFromChar(-1);
  m_nFirstChangedLine = m_nFirstChangedLine < 0 ? first : std::min(m_nFirstChangedLine, first);
  m_nLastChangedLine = m_nLastChangedLine < 0 ? last : std::max(m_nLastChangedLine, last);
}

void CRightMathView::OnContentsChange(int, int removed, int added) {
  // Text that changes during a run starts no formatting and shifts no marks.
  if (IsRunning()) return;
  if (removed == 0 && added == 0) return;
  m_bChanged = true;
  m_bForceChange = false;
  m_nCurrentLinePos = -1;
  CWordPadDoc* doc = GetDocument();
  const SelectionLineInfo now = GetSelectionLineInfo();
  // Loading replaces the whole text and formatting only swaps letters for others of the same
  // number, so neither may shift a mark.
  if (doc && !doc->m_bLoading && !m_bFormatting) {
    ShiftLineMarks(m_arrBookmarks, m_selection, now);
    ShiftLineMarks(m_arrStopLines, m_selection, now);
  }
  const bool opening = doc && doc->m_bOpening;
  if (!opening && !m_bForceFormat && m_pViewOptions && m_pViewOptions->w8 != 0) {
    GrowChangedRange();
    // w8 counts half seconds: 3 waits 1500 ms, and 0 turns this formatting off. Each edit restarts
    // the timer, so formatting waits for a pause in typing. Undo and redo start it themselves in
    // handleCommand.
    if (!m_bUndoRedoBusy && !m_bFormatting) m_formatTimer.start(m_pViewOptions->w8 * 500);
  } else if (opening) {
    // While a document opens, the range becomes the whole text and no timer starts;
    // OnDocumentLoaded formats afterwards.
    if (m_nFirstChangedLine < 0) m_nFirstChangedLine = 0;
    if (m_nLastChangedLine < 0) m_nLastChangedLine = GetLineCount() - 1;
  } else if (!m_bFormatting) {
    m_formatTimer.stop();
    GrowChangedRange();
  }
  // Comes last, since the marks and the changed range above still needed the selection from before
  // the edit.
  m_selection = now;
  m_nBlockCount = document()->blockCount();
}

// ---------------------------------------------------------------- formatting

void CRightMathView::OnDocumentLoaded(int kind) {
  // A rich-text file holds the colours its window showed when saved; the
  // colouring shows them again, and the user's own colours stay.
  if (kind == kDocRichText) m_pHighlighter->RemoveWrittenColours();
  // The marks belonged to the text shown before the load and mean nothing in the new one.
  m_arrBookmarks.clear();
  m_arrStopLines.clear();
  ResetState();
  m_nFirstChangedLine = 0;
  m_nLastChangedLine = GetLineCount() - 1;
  // A long text opens without the whole-text pass (its scan and records
  // would cost seconds and much memory before the window shows); its
  // lines are coloured as they come on screen, and F11 runs the pass.
  m_bForceFormat = GetLineCount() <= kOpenFormatLineLimit && GetTextLength() <= kOpenFormatLength;
  AutoFormat(false, false);
  m_bForceFormat = false;
  m_selection = GetSelectionLineInfo();
}

void CRightMathView::RunAutoFormat(bool scanOnly, bool boldEndogenous) {
  WaitCursor wait;
  int a = 0, b = 0;
  GetSel(a, b);
  // Without a selection the whole text is treated. With one, treatment runs from its first line to
  // the end of the text, because ApplySyntaxColors uses just the start of the range.
  if (a == b) {
    m_nFirstChangedLine = 0;
    m_nLastChangedLine = GetLineCount() - 1;
  } else {
    m_nFirstChangedLine = LineFromChar(a);
    m_nLastChangedLine = LineFromChar(b);
  }
  // Stays set, so later automatic passes keep the bold names without being asked again.
  if (boldEndogenous) m_bBoldEndogenous = true;
  m_bForceFormat = true;
  UpdateHighlighterColors();
  m_pHighlighter->ColourBlocks(0, std::numeric_limits<int>::max());
  AutoFormat(scanOnly, boldEndogenous);
  m_bForceFormat = false;
}

void CRightMathView::AutoFormat(bool scanOnly, bool boldEndogenous) {
  // A text of 3001 lines is left alone after typing, while a forced pass or one asked to show
  // endogenous names goes on.
  if (!m_bForceFormat && !boldEndogenous && GetLineCount() > kAutoFormatLineLimit) {
    m_bFormatting = false;
    return;
  }
  const QString statusBefore = Workbench().StatusText();
  Workbench().SetStatusText(Str(kFormattingString));
  // The earlier value is put back at the end, so a call from the timer, which has set the flag
  // already, does not clear it too soon.
  const bool formattingBefore = m_bFormatting;
  m_bFormatting = true;
  EditScanContext context;
  context.dataName = DataNameLookup(Workbench().ProjectData());
  const QString text = GetPlainText();
  // The scanner reads the string's own UTF-16 buffer without a copy, so text must live until the
  // scan returns.
  m_lastScan = ScanEditText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                static_cast<std::size_t>(text.size())),
                            context);
  // A scan without colouring still refreshes the outline and emits formatted.
  if (!scanOnly) ApplySyntaxColors(m_lastScan, boldEndogenous || m_bBoldEndogenous);
  RefreshOutline();
  m_bFormatting = formattingBefore;
  Workbench().SetStatusText(statusBefore);
  emit formatted();
}

void CRightMathView::RefreshOutline() {
  // Uses the marks of the last scan and does not scan itself, so after an edit it is current only
  // once AutoFormat has run.
  if (CWordPadDoc* doc = GetDocument()) NotifyProgramOutline(doc->GetPathName(), m_lastScan.marks, this);
}

// First walks the tokens, collecting corrections and overlays against unchanged text, then makes
// the corrections, and last hands the overlays to the highlighter. The positions stay valid
// throughout because a correction has the same length as the text it replaces.
void CRightMathView::ApplySyntaxColors(const EditScanResult& scan, bool boldEndogenous) {
  if (IsRunning()) return;
  UpdateHighlighterColors();
  CSymbolHouse* modelHouse = boldEndogenous ? ModelHouseOfLastRun() : nullptr;
  const int n = GetLineCount();
  // With no range recorded this is -1, which lets all tokens through; the block loop below then
  // starts at 0.
  const int firstLine = std::min(std::min(m_nFirstChangedLine, m_nLastChangedLine), n - 1);
  const QString text = GetPlainText();

  struct Correction {
    int start;
    QString form;
  };
  std::vector<Correction> corrections;
  std::map<int, std::vector<ProgramHighlighter::Overlay>> overlays;  // by block number
  auto overlay = [this, &overlays](int position, int length, const QTextCharFormat& format) {
    // Overlays are kept relative to their block, so the document position is converted here.
    const QTextBlock block = document()->findBlock(position);
    overlays[block.blockNumber()].push_back({position - block.position(), length, format});
  };
  // The format of the character at a position, without its colour (the
  // colour is the category's).
  auto formatAt = [this](int position) {
    QTextCursor at(document());
    // A cursor reports the format of the character before it, hence the step of one to read the
    // character at position.
    at.setPosition(position + 1);
    QTextCharFormat format = at.charFormat();
    format.clearForeground();
    format.clearProperty(QTextFormat::ObjectType);
    return format;
  };
  for (const EditToken& record : scan.tokens) {
    if (record.m_strText.empty() || record.m_iStart < 0 || record.m_iEnd < record.m_iStart) continue;
    // Token lines count from 1, firstLine from 0.
    if (record.m_iLine - 1 < firstLine) continue;
    // m_iEnd is the last character itself: a token from 4 to 6 has length 3.
    const int start = record.m_iStart, length = record.m_iEnd - record.m_iStart + 1;
    if (start + length > text.size()) continue;
    const QString current = text.mid(start, length);
    const QString form = QString::fromStdString(record.m_strText);
    int definition = 0;
    // An exact spelling wins. Otherwise the name takes the scan's spelling, if only the case
    // differs, and its definition is looked up regardless of case.
    if (auto exact = scan.exactCaseDefinitions.find(current.toStdString()); exact != scan.exactCaseDefinitions.end()) {
      definition = exact->second;
    } else {
      // Equal length is required because the positions of the tokens after it must still hold once
      // the text is replaced.
      if (current != form && current.compare(form, Qt::CaseInsensitive) == 0 && form.size() == current.size())
        corrections.push_back({start, form});
      if (auto any = scan.anyCaseDefinitions.find(Upper(current).toStdString()); any != scan.anyCaseDefinitions.end())
        definition = any->second;
    }
    if (definition > 1 && definition < start) {
      // Copied letter by letter, so a definition with mixed formats passes each on: the third
      // letter here looks like the third letter there. Only definitions earlier in the text count.
      for (int k = 0; k < length; ++k) overlay(start + k, 1, formatAt(definition + k));
    }
    if (modelHouse && (record.m_iKind == kEditDataName || record.m_iKind == kEditProgramName)) {
      if (CVariable* variable = modelHouse->GetVariable(record.m_strText)) {
        QTextCharFormat bold;
        // Sets the weight and nothing else. Normal is given explicitly to the other model names,
        // so they differ from the endogenous ones whatever weight they had.
        bold.setFontWeight(variable->m_iModelRole == kEndogenousRole ? QFont::Bold : QFont::Normal);
        overlay(start, length, bold);
      }
    }
  }

  if (!corrections.empty()) {
    // One undo step for all the corrections; the selection and the scroll
    // position stay. The text is changed, so the document is modified.
    int a = 0, b = 0;
    GetSel(a, b);
    // Remembers the direction of the selection, as GetSel gives only its two ends.
    const bool anchorAtStart = textCursor().anchor() == a;
    const int scroll = verticalScrollBar()->value();
    const bool formatting = m_bFormatting;
    m_bFormatting = true;
    // The corrections change no colour: the lines they touch are coloured
    // again afterwards, not line by line as each is made.
    m_pHighlighter->Suspend();
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const Correction& c : corrections) {
      // Reads the format of the token's first character, which the whole replacement then gets.
      edit.setPosition(c.start + 1);
      const QTextCharFormat format = edit.charFormat();
      edit.setPosition(c.start);
      edit.setPosition(c.start + static_cast<int>(c.form.size()), QTextCursor::KeepAnchor);
      edit.insertText(c.form, format);
    }
    edit.endEditBlock();
    m_pHighlighter->Resume(false);
    m_bFormatting = formatting;
    if (anchorAtStart) {
      SetSel(a, b);
    } else {
      QTextCursor restored(document());
      // A selection made backwards gets its anchor at the end and its caret at the start again, so
      // that Shift with an arrow key goes on from the same side.
      restored.setPosition(b);
      restored.setPosition(a, QTextCursor::KeepAnchor);
      setTextCursor(restored);
    }
    // After the selection, since placing the caret may scroll the view to it.
    verticalScrollBar()->setValue(scroll);
  }

  // Blocks from the first line to treat on get the formats computed now.
  std::vector<QTextBlock> changed;
  // Several corrections in a row on one line add its block once.
  int lastCorrected = -1;
  for (const Correction& c : corrections) {
    const QTextBlock block = document()->findBlock(c.start);
    if (block.blockNumber() != lastCorrected) changed.push_back(block);
    lastCorrected = block.blockNumber();
  }
  // Blocks without overlays are passed an empty list as well, which removes those left from an
  // earlier pass, for instance when a definition is gone. Blocks whose overlays changed join the
  // list to recolour.
  for (QTextBlock block = document()->findBlockByNumber(std::max(0, firstLine)); block.isValid(); block = block.next()) {
    auto it = overlays.find(block.blockNumber());
    if (m_pHighlighter->SetBlockOverlays(block,
                                         it != overlays.end() ? std::move(it->second)
                                                              : std::vector<ProgramHighlighter::Overlay>(),
                                         false))
      changed.push_back(block);
  }
  m_pHighlighter->RecolourBlocks(changed);
  // This pass has done what a waiting timer would do. The range is emptied so that the next edit
  // starts a new one.
  m_formatTimer.stop();
  m_nFirstChangedLine = -1;
  m_nLastChangedLine = -1;
}

// ---------------------------------------------------------------- positions

void CRightMathView::ShowCharPosition(int position) {
  // Positions may come from messages older than the text, so one past the end is moved to the end.
  position = std::clamp(position, 0, GetTextLength());
  SetSel(position, position);
  if (GetLineCount() < 2) return;
  QTextCursor at(document());
  at.setPosition(position);
  const QRect rect = cursorRect(at);
  if (rect.top() < 0 || rect.bottom() > viewport()->height()) {
    // The line comes to stand near the middle of the window.
    QScrollBar* bar = verticalScrollBar();
    // rect.top() is relative to the view: at scroll 100, a line at 900 in a view 400 high gives
    // 100 + 900 - 200 = 800.
    bar->setValue(bar->value() + rect.top() - viewport()->height() / 2);
  }
  DrawMarginMarks();
}

// ---------------------------------------------------------------- printing and commands

void CRightMathView::GetHeaderFooter(int page, QString& title, QString& date, bool& pageNumber) const {
  if (!m_pViewOptions) {
    CWordPadView::GetHeaderFooter(page, title, date, pageNumber);
    return;
  }
  // w12 switches the page number, w16 the title in brackets and w20 the date with the time. An
  // empty string stands for a part switched off.
  pageNumber = m_pViewOptions->w12 != 0;
  title = m_pViewOptions->w16 && GetDocument() ? "(" + GetDocument()->GetTitle() + ")" : QString();
  date = m_pViewOptions->w20 ? QLocale().toString(QDate::currentDate(), QLocale::LongFormat) + ", " +
                                   QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)
                             : QString();
}

bool CRightMathView::canInsertFromMimeData(const QMimeData* source) const {
  // A list made up of local files is not inserted as text. One web address among them is enough to
  // leave the decision to the base class.
  if (source && source->hasUrls()) {
    const QList<QUrl> urls = source->urls();
    if (!urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
      return false;
  }
  return CWordPadView::canInsertFromMimeData(source);
}

QMenu* CRightMathView::CreateContextMenu() {
  QTextCursor chartCursor;
  ChartModel chart;
  QString chartName;
  if (GetSelectedChart(this, chartCursor, chart, chartName)) {
    // A selected chart has the chart's menu.
    auto* menu = new QMenu(this);
    FillCommandMenu(*menu, EmbeddedChartMenu(), *this);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
      if (action->data().isValid()) handleCommand(action->data().toInt());
    });
    return menu;
  }
  QMenu* menu = CWordPadView::CreateContextMenu();
  menu->addSeparator();
  // Each entry asks updateCommand for its state as the menu is built, so a command can change the
  // given text or be greyed.
  auto add = [this, menu](int id, const QString& text) {
    CommandState state;
    state.text = text;
    updateCommand(id, state);
    QAction* act = menu->addAction(state.text);
    act->setEnabled(state.enabled);
    connect(act, &QAction::triggered, this, [this, id] { handleCommand(id); });
  };
  add(10070, QString::fromUtf8("工程数据"));
  add(10071, QString::fromUtf8("结果数据"));
  add(10072, QString::fromUtf8("模型数据"));
  menu->addSeparator();
  add(1166, QString::fromUtf8("查找(&F)..."));
  add(57638, QString::fromUtf8("查找下一个(&X)"));
  add(57636, QString::fromUtf8("替换(&E)..."));
  menu->addSeparator();
  add(10074, QString::fromUtf8("插入或消除书签"));
  return menu;
}

void CRightMathView::WriteShownFormatsInto(QTextDocument& copy) const { m_pHighlighter->WriteColoursInto(copy); }

void CRightMathView::ShowInfoTip(int kind) {
  if (m_pHover) m_pHover->ShowInfoTip(kind);
}

bool CRightMathView::handleCommand(int id) {
  // Data commands come first, then those of an embedded chart, then the view's own; the rest goes
  // to the base class. updateCommand keeps the same order, so that a command is enabled by the
  // part that carries it out.
  if (DataCommands::IsDataCommand(id)) {
    m_pDataCommands->Run(this, id);
    return true;
  }
  if (HandleEmbeddedChartCommand(this, id)) return true;
  switch (id) {
    case 10074: ToggleBookmark(); return true;
    case 10098: GoToBookmark(true); return true;
    case 10099: GoToBookmark(false); return true;
    case kStartFormattingId: RunAutoFormat(false, false); return true;
    case 6030: RunAutoFormat(false, true); return true;
    case 57643:  // undo and redo: the whole text is formatted afterwards
    case 57644: {
      // One undo step can cause several content changes. The flag keeps OnContentsChange from
      // starting the timer for them; it is started once below, with the range set to the whole
      // text.
      m_bUndoRedoBusy = true;
      const bool taken = CWordPadView::handleCommand(id);
      m_bUndoRedoBusy = false;
      m_nFirstChangedLine = 0;
      m_nLastChangedLine = GetLineCount() - 1;
      if (m_pViewOptions && m_pViewOptions->w8 != 0) m_formatTimer.start(m_pViewOptions->w8 * 500);
      return taken;
    }
    default: return CWordPadView::handleCommand(id);
  }
}

bool CRightMathView::updateCommand(int id, CommandState& state) {
  if (DataCommands::IsDataCommand(id)) {
    m_pDataCommands->Update(this, id, state.text, state);
    return true;
  }
  if (UpdateEmbeddedChartCommand(this, id, state)) return true;
  switch (id) {
    case 10074:
    case kStartFormattingId:
      return true;
    case 10098:
    case 10099:
      // Without bookmarks, going to the next or previous one would do nothing, so both are greyed.
      state.enabled = !m_arrBookmarks.isEmpty();
      return true;
    case 6030: {
      CSymbolHouse* models = ModelHouseOfLastRun();
      // Bold display needs a model from the last activated run with at least one endogenous
      // variable; with no such run the command stays disabled.
      bool endogenous = false;
      if (models)
        for (const auto& [key, variable] : models->m_mapVariables)
          if (variable && variable->m_iModelRole == kEndogenousRole) endogenous = true;
      state.enabled = endogenous;
      return true;
    }
    default: return CWordPadView::updateCommand(id, state);
  }
}
