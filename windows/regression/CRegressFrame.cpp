/*
 * Holds a regression window together: two charts on the left, the form and the report text on the
 * right, and a private copy of the last equation that feeds them all. ShowResult is the path of a
 * result: it copies the equation, fills the grid, appends the report to the text, draws the charts
 * and puts the statement back into the form. The window also takes part in a list of its kind that
 * knows which one is current. While the form executes, closing is put off and carried out after
 * the run.
 */
#include "windows/regression/CRegressFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "estim/CovarianceCorrelation.h"
#include "eval/MatrixJoin.h"
#include "lang/RunValue.h"
#include "matrix/Matrix.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CurrentFrameList.h"
#include "windows/forms/OwnDocumentFrame.h"
#include "windows/chart/EmbeddedChart.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/regression/RegressionReportText.h"
#include "windows/regression/CRegressDoc.h"
#include "windows/regression/CRegressForm.h"
#include "windows/regression/CRegressView.h"

namespace {

constexpr int kCurrentRegressKind = 17;
constexpr int kFittedChartTitle = 62044;
constexpr int kResidualChartTitle = 62045;
constexpr int kContribChartTitle = 62046;
constexpr int kUntitled = 61443;
constexpr int kChartYId = 99004;
constexpr int kChartEId = 99005;

// One list for all regression windows, made at the first call.
CurrentFrameList<CRegressFrame>& Frames() {
  static CurrentFrameList<CRegressFrame> frames(kCurrentRegressKind);
  return frames;
}

// A chart shows through a record of its own for one call and is given its
// usual record back on every way out.
class ChartOptionsScope {
 public:
  // The record passed in must outlive the scope, as the chart points at it until the destructor
  // puts the saved pointer back.
  ChartOptionsScope(CRightGraph* chart, GraphOptions& shown) : chart_(chart), saved_(chart->m_pOptions) {
    chart_->m_pOptions = &shown;
  }
  ~ChartOptionsScope() { chart_->m_pOptions = saved_; }
  ChartOptionsScope(const ChartOptionsScope&) = delete;
  ChartOptionsScope& operator=(const ChartOptionsScope&) = delete;

 private:
  CRightGraph* chart_;
  GraphOptions* saved_;
};

}  // namespace

CRegressFrame::CRegressFrame(std::unique_ptr<CRegressDoc> doc, QWidget* parent)
    : QWidget(parent), m_pDoc(std::move(doc)) {
  setObjectName("CRegressFrame");
  setAccessibleName(QString::fromUtf8("回归视窗"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(900, 600);

  // The charts' own record: the shared one without the X-axis title.
  m_chartOptions = Workbench().Options().m_generalGraph;
  m_chartOptions.w16 = 0;

  m_pSplitter = new QSplitter(Qt::Horizontal, this);
  m_pSplitter->setObjectName("regressSplitter");
  m_pLeft = new QSplitter(Qt::Vertical, m_pSplitter);
  m_pRight = new QSplitter(Qt::Vertical, m_pSplitter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pSplitter);

  m_pChartYForm = new CGraphForm(m_pLeft);
  m_pChartEForm = new CGraphForm(m_pLeft);
  m_pForm = new CRegressForm(this, m_pRight);
  m_pView = new CRegressView(m_pDoc.get(), m_pRight);
  m_pLeft->addWidget(m_pChartYForm);
  m_pLeft->addWidget(m_pChartEForm);
  m_pRight->addWidget(m_pForm);
  m_pRight->addWidget(m_pView);
  // The graphs are read from m_pGraph below, so the controls have to be created first; the form
  // has already made its sheet in its constructor.
  m_pChartYForm->CreateChildControl(kChartYId);
  m_pChartEForm->CreateChildControl(kChartEId);
  m_pGrid = m_pForm->m_pSheet;
  m_pChartY = m_pChartYForm->m_pGraph;
  m_pChartE = m_pChartEForm->m_pGraph;
  for (CRightGraph* chart : {m_pChartY, m_pChartE}) {
    if (!chart) continue;
    chart->m_bNoGrowthCurve = 1;
    chart->m_pOptions = &m_chartOptions;
  }
  m_pForm->onExecuteEnded = [this] {
    if (!m_bCloseAfterExecute) return;
    m_bCloseAfterExecute = false;
    // Closes the MDI sub-window when there is one, else the frame itself. The guarded pointer
    // turns null if that window is gone before the timer fires.
    QPointer<QWidget> window = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
    // Execute is still on the call stack when this callback runs, and closing can delete the form;
    // the zero timer waits until control is back in the event loop.
    QTimer::singleShot(0, window, [window] {
      if (window) window->close();
    });
  };

  Frames().Add(this);
  connect(m_pDoc.get(), &Document::titleChanged, this, &CRegressFrame::OnUpdateFrameTitle);
  connect(m_pView->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
    // Only a change to modified is passed on: undoing the text back to its unmodified state does
    // not clear the document's flag.
    if (modified) m_pDoc->SetModifiedFlag(true);
    OnUpdateFrameTitle();
  });
  // The form is the window's active view until another pane takes the
  // focus (the browser's double-click appends names to its statement then).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Focus that leaves the application or goes to another window keeps the last answer, so the
    // form still counts as active after a click in the browser.
    if (!now || !isAncestorOf(now)) return;
    m_bFormActive = m_pForm && (now == m_pForm || m_pForm->isAncestorOf(now));
  });
  // Provisional sizes; the first showEvent divides the panes again with the real size.
  SizePanes();
  OnUpdateFrameTitle();
  m_pForm->setFocus();
}

CRegressFrame::~CRegressFrame() {
  // The current role passes on while this frame is still in the list; only then is it taken out.
  FindOtherRegressFrame();
  Frames().Remove(this);
  // The form's environment goes before the view it names as its source.
  delete m_pForm;
  // Nulled because the methods here test m_pForm before they use it.
  m_pForm = nullptr;
  delete m_pView;
  m_pView = nullptr;
}

Document* CRegressFrame::viewDocument() const { return m_pDoc.get(); }

// Null when the frame is not placed in an MDI sub-window, so callers test the result.
QMdiSubWindow* CRegressFrame::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QList<CRegressFrame*> CRegressFrame::AllFrames() { return Frames().All(); }

// The handle is compared with those of the listed frames and not cast back to a pointer, so the
// handle of a window already closed gives null.
CRegressFrame* CRegressFrame::FromHandle(HostHandle handle) {
  if (!handle) return nullptr;
  for (CRegressFrame* frame : AllFrames())
    if (frame->Handle() == handle) return frame;
  return nullptr;
}

CRegressFrame* CRegressFrame::Current() { return Frames().Current(); }

// ---------------------------------------------------------------- layout

void CRegressFrame::SizePanes() {
  // A third of the width for the charts, the height halved in both columns.
  const int w = std::max(width(), 300), h = std::max(height(), 200);
  // A window of 900 by 600 gets columns of 300 and 600 and rows of 300 each; the minimums above
  // keep a tiny window from giving a pane no size.
  m_pSplitter->setSizes({w / 3, 2 * w / 3});
  m_pLeft->setSizes({h / 2, h / 2});
  m_pRight->setSizes({h / 2, h / 2});
}

void CRegressFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show divides the panes, so later ones keep the splitter positions the user has
  // set.
  if (!m_bSized) {
    m_bSized = true;
    SizePanes();
  }
  Frames().WatchSubWindow(this, m_bWatchingSubWindow);
}

// ---------------------------------------------------------------- current window

void CRegressFrame::MakeCurrent() { Frames().MakeCurrent(this, m_bWatchingSubWindow); }

bool CRegressFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SubWindow() && event->type() == QEvent::WindowActivate) MakeCurrent();
  return QWidget::eventFilter(watched, event);
}

void CRegressFrame::FindOtherRegressFrame() { Frames().FindOther(this); }

void CRegressFrame::OnUpdateFrameTitle() {
  QString title = m_pDoc ? m_pDoc->GetTitle() : QString();
  if (title.isEmpty()) title = Str(kUntitled);
  // The star marks unsaved changes; both a title change and a change of the text's modified state
  // lead here.
  if (m_pDoc && m_pDoc->IsModified()) title += "*";
  setWindowTitle(title);
  if (QMdiSubWindow* sub = SubWindow()) sub->setWindowTitle(title);
}

void CRegressFrame::closeEvent(QCloseEvent* event) {
  // A statement being run fills this window: it closes once the run ends.
  if (m_pForm && m_pForm->IsExecuting()) {
    m_bCloseAfterExecute = true;
    event->ignore();
    return;
  }
  // A false result leaves the window open and still current.
  if (!CloseOwnDocument(m_pDoc.get())) {
    event->ignore();
    return;
  }
  // Done here and again in the destructor, which also covers a frame destroyed without being
  // closed.
  FindOtherRegressFrame();
  event->accept();
  emit closed();
}

// ---------------------------------------------------------------- showing a result

void CRegressFrame::ShowResult(const CRegressEquation& equation) {
  // Taken from the argument, because the copy's m_pVariable is cleared below and the report needs
  // the name.
  const std::string name = equation.m_pVariable ? equation.m_pVariable->GetName() : std::string();
  // The former result's matrices are freed before the new ones are copied in, so the argument must
  // not be m_equation itself.
  m_equation.FreeMatrices();
  m_equation.CopyFrom(equation);
  // The copy is the window's own: it points into no environment, which a
  // later Execute deletes.
  m_equation.m_pEnv = nullptr;
  m_equation.m_pVariable = nullptr;
  m_equation.m_pNode = nullptr;
  // A method name that the list does not hold leaves the chosen method as it was.
  if (m_pForm) m_pForm->SelectMethod(QString::fromStdString(m_equation.GetMethodName()));

  ShowInGrid();

  QTextCursor cursor(m_pView->document());
  cursor.movePosition(QTextCursor::End);
  // Everything below is added at the end, so this position stays the start of the new report and
  // serves for the font and the scrolling at the end.
  const int start = cursor.position();
  m_pView->setTextCursor(cursor);

  regression::ReportTexts texts;
  texts.name = name;
  texts.statement = m_equation.m_strEquation;
  texts.fittedEquation = m_equation.m_strFittedEquation;
  texts.stdLine = m_equation.m_strStdLine;
  texts.tLine = m_equation.m_strTLine;
  texts.probLine = m_equation.m_strProbLine;
  texts.summary = m_equation.m_strSummary;
  texts.tableHead = m_equation.m_strHeader;
  texts.tableRows.assign(m_equation.m_arTableRows.begin(), m_equation.m_arTableRows.end());
  texts.tableFoot = m_equation.m_strStatistics;
  const OlsOptions& options = Workbench().Options().m_olsOptions;
  // Raised before use, so the first report in the window carries number 1.
  m_nResultCount += 1;
  cursor.insertText(QString::fromStdString(regression::WithLineFeeds(regression::ReportBodyText(m_nResultCount, texts, options))));
  m_pView->setTextCursor(cursor);

  // Called between the two pieces of text, so that a contribution chart put into the view stands
  // after the report body and before the table.
  ShowInCharts();

  // The cursor is fetched again and moved to the end, because the chart may have added to the
  // document since the body was inserted.
  cursor = m_pView->textCursor();
  cursor.movePosition(QTextCursor::End);
  const std::string table = regression::ClassicTableText(texts, options);
  if (!table.empty()) cursor.insertText(QString::fromStdString(regression::WithLineFeeds(table)));

  if (m_pForm) {
    QString statement = QString::fromStdString(m_equation.m_strEquation);
    // Ends the statement as Execute would: "ols y x" becomes "ols y x;". An equation without a
    // statement leaves the box alone.
    if (!statement.isEmpty() && !statement.endsWith(';')) statement += ';';
    if (!statement.isEmpty()) m_pForm->m_cbEquation->setEditText(statement);
  }

  // The appended text in a fixed-pitch face, the caret after it and its
  // start in sight.
  QTextCursor appended(m_pView->document());
  appended.setPosition(start);
  // Keeping the anchor selects from the report's start to the end, so earlier reports keep their
  // format.
  appended.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextCharFormat face;
  face.setFontFamilies({QStringLiteral("Courier New"), QStringLiteral("monospace")});
  // Merging sets the font families alone and leaves the other character properties as they are.
  appended.mergeCharFormat(face);
  appended.clearSelection();
  m_pView->setTextCursor(appended);
  m_pView->ShowCharPosition(start);
}

void CRegressFrame::ShowInGrid() {
  if (!m_pGrid) return;
  // Owns the joined matrix that data points into, so it has to live until the last ShowMatrix
  // below.
  RunValue joined;
  const Matrix* data = nullptr;
  if (m_equation.m_pYY && m_equation.m_pE) {
    try {
      joined = JoinMatricesByColumns({m_equation.m_pYY.get(), m_equation.m_pE.get()});
      data = joined.GetMatrix();
    } catch (...) {
      // Series that cannot be joined leave the grid as it was.
      data = nullptr;
    }
  }
  const OlsOptions& options = Workbench().Options().m_olsOptions;
  SheetLayout& layout = m_pGrid->Layout();
  layout.m_nOutputRow = 0;
  layout.m_nOutputCol = 0;
  if (options.m_bOlsCorrelation && m_equation.m_pCovCorr) {
    // On for the first block shown and off for those that follow, which are placed at the output
    // row.
    layout.m_bStandalone = true;
    m_pGrid->ShowCovariance(*m_equation.m_pCovCorr);
    // With a RowCount() of 5 the next block starts at row 6, which leaves row 5 between the two.
    layout.m_nOutputRow = m_pGrid->Cells().RowCount() + 1;
    layout.m_bStandalone = false;
    if (data) m_pGrid->ShowMatrix(data);
  } else if (data) {
    layout.m_bStandalone = true;
    m_pGrid->ShowMatrix(data);
  }
  if (m_equation.m_pContrib) {
    layout.m_nOutputRow = m_pGrid->Cells().RowCount() + 1;
    layout.m_bStandalone = false;
    m_pGrid->ShowMatrix(m_equation.m_pContrib.get());
  }
  // The layout goes back to standalone at row 0, so the next matrix shown is not placed as a
  // continuation of this result.
  layout.m_bStandalone = true;
  layout.m_nOutputRow = 0;
}

void CRegressFrame::ShowInCharts() {
  const OlsOptions& options = Workbench().Options().m_olsOptions;
  // The report's charts show their legend and no X-axis title, through
  // copies of the records: the shared records stay as they are.
  if (options.m_bOlsContribChart && m_equation.m_pContrib) {
    // Changed as a copy: a width factor of 1 becomes 2 and a height factor of 1 becomes 1.5 for
    // this chart only.
    GraphOptions inserted = Workbench().Options().m_resultGraph;
    inserted.w16 = 0;
    inserted.w28 = 1;
    inserted.widthFactor *= 2.0f;
    inserted.heightFactor *= 1.5f;
    InsertMatrixChart(m_pView, m_equation.m_pContrib.get(), inserted, Str(kContribChartTitle), true);
  }
  GraphOptions shown = m_chartOptions;
  shown.w16 = 0;
  shown.w28 = 1;
  // A chart whose series is missing is skipped and keeps what it showed before.
  if (m_pChartY && m_equation.m_pYY) {
    // The record shown is a local of this method, so the chart must have its usual one back before
    // the method returns.
    ChartOptionsScope scope(m_pChartY, shown);
    m_pChartY->ShowMatrix(m_equation.m_pYY.get(), Str(kFittedChartTitle));
  }
  if (m_pChartE && m_equation.m_pE) {
    ChartOptionsScope scope(m_pChartE, shown);
    m_pChartE->ShowMatrix(m_equation.m_pE.get(), Str(kResidualChartTitle));
  }
}

// ---------------------------------------------------------------- the form, for the panes

QString CRegressFrame::SecondBoxText() const { return m_pForm ? m_pForm->m_cbMethod->currentText() : QString(); }

void CRegressFrame::SetEquationText(const QString& text) {
  if (!m_pForm) return;
  m_pForm->m_cbEquation->setEditText(text);
  // Setting the text already selects a method it names; this call adds the case without one, where
  // the help is refreshed from the method still chosen.
  m_pForm->SelectMethodOfStatement(text);
}

void CRegressFrame::AppendToEquation(const QString& name) {
  if (!m_pForm) return;
  // "ols y" with the name "x1" gives "ols y x1"; the change signal then reads the method from the
  // longer text again.
  m_pForm->m_cbEquation->setEditText(m_pForm->m_cbEquation->currentText() + " " + name);
}

// The flag outlives a move of the focus to another window, so the frame must also be the current
// one of its kind.
bool CRegressFrame::FormIsActive() const { return m_pForm && m_bFormActive && Current() == this; }

void CRegressFrame::ShowEquationRecord(CVariable* variable) {
  // The kind is checked before the cast below, which does no check of its own.
  if (!variable || variable->m_nKind != tok::REGRESS_EQ_NAME || !variable->HasValue()) return;
  const auto* equation = static_cast<const CRegressEquation*>(variable->GetValuePointer());
  // Only an estimated equation has a report to show.
  if (!equation || !equation->m_pB) return;
  ShowResult(*equation);
  if (QMdiSubWindow* sub = SubWindow(); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
}

// ---------------------------------------------------------------- commands

// Not saved while a statement fills the window.
bool CRegressFrame::handleCommand(int id) {
  return HandleOwnDocumentCommand(m_pDoc.get(), id, m_pForm && m_pForm->IsExecuting());
}

bool CRegressFrame::updateCommand(int id, CommandState& state) {
  // Passes the same executing condition as handleCommand, so a command's shown state is decided on
  // the same grounds as its execution.
  return UpdateOwnDocumentCommand(m_pDoc.get(), id, state, m_pForm && m_pForm->IsExecuting());
}
