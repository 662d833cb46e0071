/*
 * Shows an HTML page in a document window, with the web engine or, if that cannot start or its
 * page process dies, with a plain text browser. Once built, the view has one of m_pWeb and
 * m_pBrowser, and its operations branch on which one is set. A load passes through OnLoadStarted
 * and OnLoadFinished, whose flag m_bComplete decides whether a highlight runs now or waits for the
 * timer. The engine answers scripts later through callbacks, while the fallback calls them before
 * it returns.
 */
#include "draw/html/CMfcieView.h"

#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/bars/CAddressBar.h"
#include "app/commands/Cmd.h"
#include "app/shell/DocumentManager.h"
#include "app/shell/Workbench.h"
#include "app/ui/FindTextBox.h"
#include "app/ui/MessageBox.h"
#include "app/ui/PrintPreview.h"
#include "app/ui/Str.h"
#include "draw/html/CMfcieDoc.h"
#include "draw/html/HtmlEngine.h"
#include "draw/html/HtmlPage.h"
#include "draw/html/HtmlScripts.h"
#include "draw/html/HtmlTextWindow.h"
#include "util/PathNames.h"
#include "app/ui/DialogOwner.h"
#include "app/ui/FileDialogs.h"
#include "app/ui/PopupMenu.h"

namespace {

// Commands of the view.
constexpr int kGoBack = 33045;
constexpr int kGoForward = 33046;
constexpr int kStop = 33047;
constexpr int kStopToolbar = 30078;
constexpr int kSelectAll = 57642;
constexpr int kPageToText = 63116;

constexpr int kNotFoundString = 5288;
constexpr int kWordNotFoundString = 5289;
constexpr int kFallbackString = 64344;
constexpr int kSandboxOffString = 64345;
constexpr int kCrashedString = 64346;
constexpr int kRemoteInFallbackString = 64347;
constexpr int kFindNextString = 64348;

// Text that is neither a web address nor begins with file: or about: is taken as a file name. With
// the current directory /home/u, "notes/a.htm" becomes the file /home/u/notes/a.htm.
QUrl AddressUrl(const QString& address) {
  if (IsWebAddressPath(address.toStdString())) return QUrl(address);
  if (address.startsWith("file:", Qt::CaseInsensitive) || address.startsWith("about:", Qt::CaseInsensitive))
    return QUrl(address);
  return QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath());
}

// Null without a main window or without a bar in it; callers test the result.
CAddressBar* AddressBar() {
  QWidget* main = Workbench().MainWindow();
  return main ? main->findChild<CAddressBar*>() : nullptr;
}

QTextCharFormat MarkFormat(const QString& style) {
  // The fallback knows the one style the view uses: white on dark blue.
  QTextCharFormat format;
  // The style is searched for these two words and not parsed. A style with neither gives black on
  // yellow.
  format.setForeground(style.contains("white") ? QColor(Qt::white) : QColor(Qt::black));
  format.setBackground(style.contains("darkblue") ? QColor(0, 0, 139) : QColor(Qt::yellow));
  return format;
}

// The small find dialog of the view (Ctrl+F): marks every occurrence and
// steps from one to the next.
class HtmlFindDialog : public QDialog {
 public:
  explicit HtmlFindDialog(CMfcieView* view) : QDialog(view), m_pView(view) {
    setObjectName("HtmlFindDialog");
    setWindowTitle(Str(62008));
    m_pText = new QComboBox(this);
    m_pText->setEditable(true);
    m_pText->setObjectName("findText");
    m_pText->setAccessibleName(Str(62008));
    m_pText->setMinimumContentsLength(24);
    for (const QString& entry : Workbench().TextHistory(0)) m_pText->addItem(entry);
    // The history is filled in before this call, and the check boxes below start from the
    // workbench's options, which the page search shares.
    MakeFindTextBox(m_pText);
    bool matchCase = false, wholeWord = false;
    Workbench().FindOptions(matchCase, wholeWord);
    m_pCase = new QCheckBox(QString::fromUtf8("区分大小写(&C)"), this);
    m_pCase->setChecked(matchCase);
    m_pWord = new QCheckBox(QString::fromUtf8("全字匹配(&W)"), this);
    m_pWord->setChecked(wholeWord);
    auto* next = new QPushButton(Str(kFindNextString), this);
    next->setDefault(true);
    auto* close = new QPushButton(QString::fromUtf8("取消"), this);
    auto* options = new QHBoxLayout;
    options->addWidget(m_pCase);
    options->addWidget(m_pWord);
    options->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(next);
    buttons->addWidget(close);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(m_pText);
    left->addLayout(options);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    connect(next, &QPushButton::clicked, this, &HtmlFindDialog::OnFindNext);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
  }

  // The text box takes the focus with its text selected, so that typing
  // starts a new search text.
  void FocusText() {
    m_pText->setFocus(Qt::OtherFocusReason);
    m_pText->lineEdit()->selectAll();
  }

  void OnFindNext() {
    const QString text = m_pText->currentText();
    if (text.isEmpty() || !m_pView) return;
    Workbench().AddTextHistory(0, text);
    // The options are stored before the next line reads them back as flags, so the search uses
    // what the boxes show now.
    Workbench().SetFindOptions(m_pCase->isChecked(), m_pWord->isChecked());
    const int flags = CMfcieView::FindFlagsFromOptions();
    // A new text is marked everywhere first; each press then steps on.
    if (text != m_strMarked || flags != m_nMarkedFlags) {
      m_strMarked = text;
      m_nMarkedFlags = flags;
      m_pView->HighlightText(text, flags, CMfcieView::kSearchMarkStyle, CMfcieView::kSearchMarkId);
    }
    m_pView->FindNext(text, flags);
  }

 private:
  QPointer<CMfcieView> m_pView;
  QComboBox* m_pText;
  QCheckBox* m_pCase;
  QCheckBox* m_pWord;
  QString m_strMarked;
  int m_nMarkedFlags = -1;
};

}  // namespace

CMfcieView::CMfcieView(CMfcieDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc) {
  setObjectName("CMfcieView");
  setAccessibleName(QString::fromUtf8("HTML文件"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The label must exist before either display is built, because both builders may write to it.
  // They insert the page at index 0 of the layout, and the label is added after them, below the
  // page.
  m_pStatus = new QLabel(this);
  m_pStatus->setObjectName("htmlStatus");
  m_pStatus->setWordWrap(true);
  m_pStatus->setContentsMargins(6, 3, 6, 3);
  m_pStatus->setAutoFillBackground(true);
  QPalette palette = m_pStatus->palette();
  palette.setColor(QPalette::Window, QColor(255, 248, 220));
  m_pStatus->setPalette(palette);
  m_pStatus->hide();
  const QString problem = WebEngineStartProblem();
  if (problem.isEmpty()) {
    BuildWebEngine();
  } else {
    BuildFallback(cformat(Str(kFallbackString), qUtf8Printable(problem)));
  }
  layout->addWidget(m_pStatus);
  m_highlightTimer.setObjectName("highlightTimer");
  m_highlightTimer.setInterval(500);
  connect(&m_highlightTimer, &QTimer::timeout, this, &CMfcieView::OnHighlightTimer);
  // The view becomes the document's parent and so deletes it; the document needs the view to open
  // an address.
  if (m_pDocument) {
    m_pDocument->SetView(this);
    m_pDocument->setParent(this);
  }
}

CMfcieView::~CMfcieView() {
  // Child objects are deleted after this body has run, so the document still exists here and loses
  // its pointer to the view first.
  if (m_pDocument) m_pDocument->SetView(nullptr);
}

Document* CMfcieView::viewDocument() const { return m_pDocument; }

// isHidden tells whether the label itself was hidden. The text is thus reported also while the
// whole view is not on the screen, where isVisible would say no.
QString CMfcieView::StatusText() const { return m_pStatus->isHidden() ? QString() : m_pStatus->text(); }

bool CMfcieView::IsActiveView() const {
  // The nearest enclosing MDI window decides. A view outside any MDI window counts as active, so
  // it may still drive the address bar.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* child = qobject_cast<QMdiSubWindow*>(w)) return child->mdiArea() && child->mdiArea()->activeSubWindow() == child;
  return true;
}

void CMfcieView::BuildWebEngine() {
  m_pWeb = new QWebEngineView(this);
  m_pWeb->setObjectName("htmlPage");
  // The page is a child of the web view and goes with it when that is deleted after a crash.
  m_pWeb->setPage(new HtmlPage([this](const QUrl& url) { NavigateTo(url.toLocalFile()); }, m_pWeb));
  m_pWeb->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_pWeb, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowContextMenu(m_pWeb->mapToGlobal(at)); });
  QWebEngineSettings* settings = m_pWeb->settings();
  // A page opened from disk may neither load remote addresses nor read other local files; the
  // attributes below also take the clipboard and new windows from its scripts.
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
  settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
  if (WebEngineSandboxSwitchedOff()) {
    // Without the sandbox the page's own scripts stay off; the view's
    // scripts run in their own world all the same.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_pStatus->setText(Str(kSandboxOffString));
    m_pStatus->show();
  }
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_pWeb, 1);
  connect(m_pWeb, &QWebEngineView::loadStarted, this, &CMfcieView::OnLoadStarted);
  connect(m_pWeb, &QWebEngineView::loadFinished, this, &CMfcieView::OnLoadFinished);
  connect(m_pWeb, &QWebEngineView::titleChanged, this, &CMfcieView::OnTitleChanged);
  connect(m_pWeb->page(), &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            // A page process that ended normally needs no replacement.
            if (status == QWebEnginePage::NormalTerminationStatus) return;
            // The engine's page process died: the fallback shows the page.
            const QString address = m_strAddress;
            m_pWeb->hide();
            // The signal comes from this widget's own page, so the widget is deleted later and not
            // in the middle of its signal. The pointer is cleared at once, because the methods
            // called next choose the display by it.
            m_pWeb->deleteLater();
            m_pWeb = nullptr;
            BuildFallback(Str(kCrashedString));
            // The address is that of the last load that ended; it is empty if none did. A web
            // address cannot be shown by the fallback, and NavigateTo then puts its own message in
            // place of the crash text.
            if (!address.isEmpty()) NavigateTo(address);
          });
}

void CMfcieView::BuildFallback(const QString& reason) {
  m_pBrowser = new QTextBrowser(this);
  m_pBrowser->setObjectName("htmlPage");
  // The browser must not follow links by itself: a click goes through NavigateTo, which also
  // clears the marks and keeps the address and the load state in step.
  m_pBrowser->setOpenLinks(false);
  m_pBrowser->setOpenExternalLinks(false);
  m_pBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_pBrowser, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowContextMenu(m_pBrowser->mapToGlobal(at)); });
  // After a crash the status label is already in the layout; index 0 puts the browser above it,
  // where the engine's view was.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_pBrowser, 1);
  connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    NavigateTo(url.isLocalFile() ? url.toLocalFile() : url.toString());
  });
  connect(m_pBrowser, &QTextBrowser::sourceChanged, this, [this] { OnTitleChanged(m_pBrowser->documentTitle()); });
  m_pStatus->setText(reason);
  m_pStatus->show();
}

// ---------------------------------------------------------------- navigation

void CMfcieView::NavigateTo(const QString& address) {
  if (address.isEmpty()) return;
  const QUrl url = AddressUrl(address);
  // The engine loads on its own time and reports through its signals, which call OnLoadStarted and
  // OnLoadFinished. The fallback has no such signals connected, so the rest of this method calls
  // both itself.
  if (m_pWeb) {
    m_pWeb->load(url);
    return;
  }
  OnLoadStarted();
  // Marks are kept as character positions in the old page and would fall on unrelated text in the
  // new one.
  m_marks.clear();
  m_pBrowser->setExtraSelections({});
  // The fallback shows local files. For another address the page and m_strAddress stay as they
  // were, and the load is reported as failed.
  if (!url.isLocalFile()) {
    m_pStatus->setText(cformat(Str(kRemoteInFallbackString), qUtf8Printable(address)));
    OnLoadFinished(false);
    return;
  }
  m_pBrowser->setSource(url);
  // The address is set before OnLoadFinished, which hands it to the address bar; in fallback mode
  // that method does not work it out itself.
  m_strAddress = url.toLocalFile();
  OnLoadFinished(true);
}

void CMfcieView::OnLoadStarted() {
  // From here until the load ends, a request to highlight is put off, as the old page is about to
  // go.
  m_bComplete = false;
  if (CAddressBar* bar = IsActiveView() ? AddressBar() : nullptr) bar->StartAnimation();
}

void CMfcieView::OnLoadFinished(bool ok) {
  if (m_pWeb) {
    // The address is read back from the engine, since a redirect may have led away from the one
    // asked for.
    const QUrl url = m_pWeb->url();
    m_strAddress = url.isLocalFile() ? url.toLocalFile() : url.toString();
  }
  // A failed load is complete too; otherwise a waiting highlight would keep the timer running and
  // the stop command would stay enabled.
  m_bComplete = true;
  // A page in a background window leaves the address bar alone. The history takes the address if
  // the bar's SetUrl returns true.
  if (CAddressBar* bar = IsActiveView() ? AddressBar() : nullptr)
    if (bar->SetUrl(m_strAddress)) Workbench().AddTextHistory(3, m_strAddress);
  emit loadDone(ok);
}

void CMfcieView::OnTitleChanged(const QString& title) {
  // An empty title is passed over, so a page without one keeps the name that the document got from
  // its path.
  if (m_pDocument && !title.isEmpty()) m_pDocument->SetTitle(title);
  if (QWidget* frame = parentWidget()) {
    // The caption is taken from the document and not from the argument, so it is right for a page
    // without a title as well.
    if (qobject_cast<QMdiSubWindow*>(frame) && m_pDocument) frame->setWindowTitle(m_pDocument->GetTitle());
  }
}

void CMfcieView::GoBack() {
  if (m_pWeb) m_pWeb->back();
  else m_pBrowser->backward();
}

void CMfcieView::GoForward() {
  if (m_pWeb) m_pWeb->forward();
  else m_pBrowser->forward();
}

void CMfcieView::Stop() {
  if (m_pWeb) m_pWeb->stop();
  // The state is set at once, without waiting for the engine to report an end: the stop command
  // turns off and a waiting highlight can go ahead. The fallback loads within NavigateTo and has
  // nothing to stop.
  m_bComplete = true;
  if (CAddressBar* bar = AddressBar()) bar->SetUrl(m_strAddress);
}

void CMfcieView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A view is shown many times but must connect once, or OnActivated would run several times for
  // one activation. The property is set when an MDI area is found; until then each show looks
  // again.
  if (property("cbActivationWatched").toBool()) return;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QMdiArea*>(w)) {
      setProperty("cbActivationWatched", true);
      connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        if (child && child->widget() == this) OnActivated();
      });
      break;
    }
  }
}

void CMfcieView::OnActivated() {
  // The address bar is shared by the windows, so the page that becomes active puts its own address
  // back.
  if (CAddressBar* bar = AddressBar()) bar->SetUrl(m_strAddress);
}

// ---------------------------------------------------------------- scripts

void CMfcieView::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
  // Without the engine done is not called. The callers therefore handle the fallback before they
  // come here.
  if (!m_pWeb) return;
  QPointer<CMfcieView> self(this);
  // The answer may come after the view is gone. The callbacks given here may use the view, so they
  // are dropped when self has become null. The separate script world keeps the view's scripts
  // apart from the variables of the page.
  m_pWeb->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, done](const QVariant& result) {
    if (self && done) done(result);
  });
}

int CMfcieView::FindFlagsFromOptions() {
  bool matchCase = false, wholeWord = false;
  Workbench().FindOptions(matchCase, wholeWord);
  return (matchCase ? kHtmlFindMatchCase : 0) | (wholeWord ? kHtmlFindWholeWord : 0);
}

void CMfcieView::HighlightText(const QString& text, int flags, const QString& style, const QString& id,
                               std::function<void(int)> done) {
  // Just the text is kept. When the timer runs it, the flags come from the workbench's options of
  // that moment and the style is the search style; done gets 0 now and is not called again for
  // this request.
  if (!m_bComplete) {
    // The page has no body yet: the text waits for it.
    m_strPendingText = text;
    m_highlightTimer.start();
    if (done) done(0);
    return;
  }
  m_highlightTimer.stop();
  if (m_pBrowser) {
    const int marks = FallbackHighlight(text, flags, style, id);
    if (done) done(marks);
    emit highlightsDone(marks);
    return;
  }
  RunScript(HighlightScript(text, flags, style, id), [this, done](const QVariant& result) {
    // A script that gave no value, or a negative number, counts as no marks.
    const int marks = result.isValid() ? std::max(0, result.toInt()) : 0;
    if (done) done(marks);
    emit highlightsDone(marks);
  });
}

void CMfcieView::ClearHighlights(const QString& id) {
  if (m_pBrowser) {
    // The browser's selections carry no id, so they cannot be removed by one. The marks are
    // filtered here instead, and the selections are then built again from those that remain.
    m_marks.erase(std::remove_if(m_marks.begin(), m_marks.end(), [&](const Mark& m) { return m.id == id; }),
                  m_marks.end());
    QList<QTextEdit::ExtraSelection> selections;
    for (const Mark& mark : m_marks) {
      QTextEdit::ExtraSelection selection;
      selection.cursor = QTextCursor(m_pBrowser->document());
      selection.cursor.setPosition(mark.start);
      // Moving with KeepAnchor leaves the anchor at the start, so the cursor selects the
      // characters from start to end.
      selection.cursor.setPosition(mark.end, QTextCursor::KeepAnchor);
      selection.format = MarkFormat(mark.style);
      selections << selection;
    }
    m_pBrowser->setExtraSelections(selections);
    return;
  }
  RunScript(ClearHighlightsScript(id), {});
}

void CMfcieView::HighlightSearchText(const QString& text) {
  if (!m_bComplete) {
    m_strPendingText = text;
    m_highlightTimer.start();
    return;
  }
  m_strPendingText = text;
  // A finished page is handled at once by the timer's own method, so both ways split the text and
  // read the options alike.
  OnHighlightTimer();
}

void CMfcieView::OnHighlightTimer() {
  // The timer ticks every half second, and this returns until the load has ended; the first tick
  // after that stops it.
  if (!m_bComplete) return;
  m_highlightTimer.stop();
  const QString pending = m_strPendingText;
  m_strPendingText.clear();
  const int flags = FindFlagsFromOptions();
  bool first = true;
  // The terms of "alpha or beta": the first replaces the last search's
  // marks, the others add theirs.
  QString rest = pending;
  // The words count as joins just between spaces and in either case: "alpha OR beta and gamma"
  // gives three terms, while "color" stays whole. An empty text gives no term, so nothing is
  // marked or cleared.
  static const QRegularExpression joins(" (or|and) ", QRegularExpression::CaseInsensitiveOption);
  for (const QString& term : rest.split(joins, Qt::SkipEmptyParts)) {
    HighlightText(term, flags, kSearchMarkStyle, first ? QString(kSearchMarkId) : QString());
    first = false;
  }
}

int CMfcieView::FallbackHighlight(const QString& text, int flags, const QString& style, const QString& id) {
  if (!id.isEmpty()) ClearHighlights(id);
  // An empty text with an id thus only clears the marks of that id.
  if (text.isEmpty()) return 0;
  QTextDocument::FindFlags options;
  if (flags & kHtmlFindMatchCase) options |= QTextDocument::FindCaseSensitively;
  if (flags & kHtmlFindWholeWord) options |= QTextDocument::FindWholeWords;
  QTextDocument* doc = m_pBrowser->document();
  int count = 0;
  // Starting from the present selections keeps the marks of other ids and terms, as
  // setExtraSelections replaces the whole list.
  QList<QTextEdit::ExtraSelection> selections = m_pBrowser->extraSelections();
  // Each search goes on behind the last match, so matches do not overlap: "aa" in "aaaa" is marked
  // at 0 to 2 and at 2 to 4.
  for (QTextCursor found = doc->find(text, 0, options); !found.isNull(); found = doc->find(text, found, options)) {
    m_marks.append({id, found.selectionStart(), found.selectionEnd(), style});
    QTextEdit::ExtraSelection selection;
    selection.cursor = found;
    selection.format = MarkFormat(style);
    selections << selection;
    ++count;
  }
  m_pBrowser->setExtraSelections(selections);
  return count;
}

void CMfcieView::FindNext(const QString& text, int flags, std::function<void(bool)> done) {
  if (m_pBrowser) {
    const bool found = FallbackFindNext(text, flags);
    if (!found) ShowNotFound(text);
    if (done) done(found);
    return;
  }
  RunScript(FindNextScript(text, flags), [this, text, done](const QVariant& result) {
    // A script that failed gives no value, which reads as 0 and so as not found.
    const bool found = result.toInt() > 0;
    if (!found) ShowNotFound(text);
    if (done) done(found);
  });
}

bool CMfcieView::FindNextText(const QString& text) {
  FindNext(text, FindFlagsFromOptions());
  // True says that the search was started, not that it found something; a miss is told by
  // ShowNotFound.
  return true;
}

bool CMfcieView::FallbackFindNext(const QString& text, int flags) {
  // An end of -1 means that no match has been visited. Another text or other options start again
  // from the top.
  if (text != m_strLastFind || flags != m_nLastFindFlags) m_nLastFindEnd = -1;
  m_strLastFind = text;
  m_nLastFindFlags = flags;
  QTextDocument::FindFlags options;
  if (flags & kHtmlFindMatchCase) options |= QTextDocument::FindCaseSensitively;
  if (flags & kHtmlFindWholeWord) options |= QTextDocument::FindWholeWords;
  QTextDocument* doc = m_pBrowser->document();
  QTextCursor found = doc->find(text, std::max(0, m_nLastFindEnd), options);
  // The search wraps if it began behind an earlier match. If the last match ended at 120 and none
  // follows, it looks again from 0, so a single match is found anew at each press. From -1 the
  // first search already covered the whole page.
  if (found.isNull() && m_nLastFindEnd >= 0) found = doc->find(text, 0, options);  // from the top once
  if (found.isNull()) {
    m_nLastFindEnd = -1;
    return false;
  }
  m_nLastFindEnd = found.selectionEnd();
  m_pBrowser->setTextCursor(found);
  m_pBrowser->ensureCursorVisible();
  return true;
}

void CMfcieView::ShowNotFound(const QString& text) {
  bool matchCase = false, wholeWord = false;
  // The options are read again to choose the message: a whole-word search has its own text.
  Workbench().FindOptions(matchCase, wholeWord);
  ShowMessageBox(Str(wholeWord ? kWordNotFoundString : kNotFoundString) + "\n\n" + text, kIconInformation);
}

// ---------------------------------------------------------------- page text

void CMfcieView::PageText(std::function<void(bool ok, const QString& text)> done) {
  if (m_pBrowser) {
    done(true, m_pBrowser->toPlainText());
    return;
  }
  RunScript(BodyTextScript(), [done](const QVariant& result) {
    // An empty page is a success with an empty text; false is kept for a script that gave no
    // value.
    if (!result.isValid() || result.isNull()) done(false, QString());
    else done(true, result.toString());
  });
}

bool CMfcieView::PageTextNow(QString& text, int timeout) {
  bool answered = false, ok = false;
  QEventLoop loop;
  PageText([&](bool good, const QString& body) {
    answered = true;
    ok = good;
    text = body;
    loop.quit();
  });
  // The fallback has answered by now. Its quit came before the loop ran and would not end a loop
  // started later, which would then last for the whole timeout.
  if (!answered) {
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return answered && ok;
}

QWidget* CMfcieView::PageToProgramWindow() {
  QString text;
  if (!PageTextNow(text)) {
    // The text could not be had, so a beep is the answer and no window is opened.
    QApplication::beep();
    return nullptr;
  }
  return OpenTextInProgramWindow(text, m_pDocument ? m_pDocument->GetTitle() : QString());
}

// ---------------------------------------------------------------- commands

bool CMfcieView::updateCommand(int id, CommandState& state) {
  // True means that the view knows the command. A command accepted here must also be carried out
  // in handleCommand, so the two switches have to be changed together.
  switch (id) {
    case kGoBack:
      state.enabled = m_pWeb ? m_pWeb->history()->canGoBack() : m_pBrowser->isBackwardAvailable();
      return true;
    case kGoForward:
      state.enabled = m_pWeb ? m_pWeb->history()->canGoForward() : m_pBrowser->isForwardAvailable();
      return true;
    case kStop:
    case kStopToolbar:
      // Stopping makes sense while a page is loading, that is, from OnLoadStarted until the load
      // ends or Stop is called.
      state.enabled = !m_bComplete;
      return true;
    case kSelectAll:
    case kPageToText:
      return true;
    default:
      break;
  }
  switch (static_cast<Cmd>(id)) {
    case Cmd::EditCut:
    case Cmd::EditCopy:
    case Cmd::EditPaste:
    case Cmd::FileSave:
    case Cmd::FileSaveAs:
    case Cmd::FilePrintPreview:
    case Cmd::FilePrint:
    case Cmd::Find:
      return true;
    default:
      return false;
  }
}

bool CMfcieView::handleCommand(int id) {
  switch (id) {
    case kGoBack: GoBack(); return true;
    case kGoForward: GoForward(); return true;
    case kStop:
    case kStopToolbar: Stop(); return true;
    case kSelectAll:
      if (m_pWeb) m_pWeb->triggerPageAction(QWebEnginePage::SelectAll);
      else m_pBrowser->selectAll();
      return true;
    case kPageToText:
      PageToProgramWindow();
      return true;
    default:
      break;
  }
  switch (static_cast<Cmd>(id)) {
    case Cmd::EditCut:
      if (m_pWeb) m_pWeb->triggerPageAction(QWebEnginePage::Cut);
      return true;  // the fallback display is read-only
    case Cmd::EditCopy:
      if (m_pWeb) m_pWeb->triggerPageAction(QWebEnginePage::Copy);
      else m_pBrowser->copy();
      return true;
    case Cmd::EditPaste:
      if (m_pWeb) m_pWeb->triggerPageAction(QWebEnginePage::Paste);
      return true;
    case Cmd::FileSave:
    // Both commands ask for a name; the proposal is the last part of the address, "a.htm" for
    // /home/u/a.htm.
    case Cmd::FileSaveAs: {
      const QString proposal = QFileInfo(m_strAddress).fileName();
      // Under the main window: this view may go while the dialog is up.
      QPointer<CMfcieView> self(this);
      const QString path = AskSaveFileName(DialogOwner(this), Str(64011), proposal, "HTML (*.htm *.html);;* (*)");
      if (self && !path.isEmpty()) SaveAs(path);
      return true;
    }
    case Cmd::FilePrintPreview:
    // Printing goes through the preview as well, so there is no direct way to the printer here.
    case Cmd::FilePrint:
      PrintPreview();
      return true;
    case Cmd::Find:
      ShowFindDialog();
      return true;
    default:
      return false;
  }
}

void CMfcieView::ShowFindDialog() {
  auto* dialog = findChild<HtmlFindDialog*>();
  if (!dialog) dialog = new HtmlFindDialog(this);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  dialog->FocusText();
}

bool CMfcieView::SaveAs(const QString& path) {
  QByteArray bytes;
  const QUrl url = AddressUrl(m_strAddress);
  // The file is copied byte for byte, so its encoding stays as it is and neither the marks nor
  // changes made by scripts get into the copy.
  if (url.isLocalFile()) {
    // A local page is saved as the file it came from.
    QFile source(url.toLocalFile());
    if (!source.open(QIODevice::ReadOnly)) return false;
    bytes = source.readAll();
  } else if (m_pWeb) {
    // A page from the web as its document now stands, without the view's marks.
    RunScript(ClearHighlightsScript(kSearchMarkId), {});
    bool answered = false;
    QEventLoop loop;
    m_pWeb->page()->toHtml([&](const QString& html) {
      bytes = html.toUtf8();
      answered = true;
      loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (!answered) loop.exec();
    if (!answered) return false;
  } else {
    bytes = m_pBrowser->toHtml().toUtf8();
  }
  QSaveFile file(path);
  // The three steps run in this order and stop at the first failure. QSaveFile writes to a
  // temporary file and replaces the target at commit, so a short write leaves an existing file as
  // it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    ShowMessageBox(cformat(Str(64022), qUtf8Printable(path)), kIconExclamation);
    return false;
  }
  return true;
}

void CMfcieView::PrintTo(QPrinter* printer) {
  if (m_pBrowser) {
    m_pBrowser->print(printer);
    return;
  }
  // The engine prints on its own time; the preview waits for it.
  QEventLoop loop;
  // The loop is connected before printing starts, so the end cannot be missed. Waiting matters
  // because the engine goes on using the printer after print has returned, and the printer belongs
  // to the caller.
  connect(m_pWeb, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
  m_pWeb->print(printer);
  loop.exec();
}

void CMfcieView::PrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  RunPrintPreview(printer, this, [this](QPrinter* target) { PrintTo(target); });
}

void CMfcieView::ShowContextMenu(const QPoint& globalPosition) {
  auto* menu = new QMenu(this);
  auto add = [&](int id, const QString& text) {
    CommandState state;
    // The entry takes its state from the same method that serves the other menus, so for example
    // the back entry is grey when there is no earlier page.
    updateCommand(id, state);
    QAction* action = menu->addAction(text);
    // The id travels with the action, and the choice is carried out by handleCommand like any
    // other command.
    action->setData(id);
    action->setEnabled(state.enabled);
  };
  add(kGoBack, QString::fromUtf8("上页"));
  add(kGoForward, QString::fromUtf8("下页"));
  add(kStop, QString::fromUtf8("停止"));
  menu->addSeparator();
  add(CmdId(Cmd::EditCut), QString::fromUtf8("剪切(&T)"));
  add(CmdId(Cmd::EditCopy), QString::fromUtf8("复制(&C)"));
  add(CmdId(Cmd::EditPaste), QString::fromUtf8("粘贴(&P)"));
  add(kSelectAll, QString::fromUtf8("全选(&L)"));
  menu->addSeparator();
  add(CmdId(Cmd::Find), QString::fromUtf8("查找(&F)..."));
  add(CmdId(Cmd::FileSaveAs), QString::fromUtf8("另存为(&A)..."));
  add(CmdId(Cmd::FilePrintPreview), QString::fromUtf8("打印预览(&V)"));
  add(kPageToText, QString::fromUtf8("变换Html到Text(&H)"));
  // Nothing is chosen when the menu went with this view.
  if (const int id = ExecPopupMenu(menu, globalPosition)) handleCommand(id);
}
