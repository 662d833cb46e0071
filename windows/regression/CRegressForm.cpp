/*
 * Drives one regression from typed statement to finished run: the method list and the statement
 * box keep each other in step, and Execute compiles and runs the text in an environment the form
 * owns. Choosing a method rewrites the statement, while typing or picking a statement selects the
 * method it names; m_bRewriting stops the first from setting off the second. A run without errors
 * puts its statement at the top of the recent list, which is shared with the project. The
 * environment stays alive after the run until the next Execute or the form's end releases it.
 */
#include "windows/regression/CRegressForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/shell/ProjectDocument.h"
#include "app/shell/Progress.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/WaitCursor.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "services/EnvironmentRelease.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/regression/RegressionStatementText.h"
#include "windows/regression/CRegressFrame.h"
#include "windows/regression/CRegressView.h"

namespace {

HostHandle HandleOf(QObject* object) { return reinterpret_cast<HostHandle>(object); }

std::vector<std::string> ToStd(const QStringList& list) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(list.size()));
  for (const QString& s : list) out.push_back(s.toStdString());
  return out;
}

QStringList FromStd(const std::vector<std::string>& list) {
  QStringList out;
  for (const std::string& s : list) out << QString::fromStdString(s);
  return out;
}

QStringList ComboItems(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// A combo box whose list takes the project's statements before it opens.
class EquationCombo : public QComboBox {
 public:
  EquationCombo(CRegressForm* form, QWidget* parent) : QComboBox(parent), m_pForm(form) {}
  void showPopup() override {
    m_pForm->MergeProjectStatements();
    // The merge comes first so that the list opens with the added statements already in it.
    QComboBox::showPopup();
  }

 private:
  CRegressForm* m_pForm;
};

}  // namespace

CRegressForm::CRegressForm(CRegressFrame* frame, QWidget* parent) : CSSGraphForm(parent), m_pFrame(frame) {
  setObjectName("CRegressForm");
  m_cbMethod = new QComboBox(this);
  m_cbMethod->setObjectName("methodCombo");
  m_cbMethod->setAccessibleName(QString::fromUtf8("回归方法"));
  m_cbEquation = new EquationCombo(this, this);
  m_cbEquation->setObjectName("equationCombo");
  m_cbEquation->setAccessibleName(QString::fromUtf8("回归方程"));
  m_cbEquation->setEditable(true);
  // Without NoInsert, Enter in the box would add the typed text to the list, even for a statement
  // that fails; entries come from MergeProjectStatements and RememberStatement instead.
  m_cbEquation->setInsertPolicy(QComboBox::NoInsert);
  m_pMethodHelp = new QLabel(this);
  m_pMethodHelp->setObjectName("methodHelp");
  m_pMethodHelp->setWordWrap(true);
  m_pMethodHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_pMethodHelp->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_pExecute = new QPushButton(QString::fromUtf8("执行"), this);
  m_pExecute->setObjectName("executeButton");
  connect(m_pExecute, &QPushButton::clicked, this, &CRegressForm::Execute);
  connect(m_cbMethod, qOverload<int>(&QComboBox::activated), this, [this](int) { OnMethodChosen(); });
  connect(m_cbEquation, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { SelectMethodOfStatement(m_cbEquation->itemText(index)); });
  // Fires for typing and for setEditText alike, so the method follows the text on each change,
  // except while OnMethodChosen writes the text itself.
  connect(m_cbEquation, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!m_bRewriting) SelectMethod(text);
  });
  // Key presses go to the widget with the focus, so each one is watched; the line edit inside the
  // statement box is a widget of its own and needs its own filter.
  for (QWidget* w : std::initializer_list<QWidget*>{m_cbMethod, m_cbEquation, m_cbEquation->lineEdit(), m_pExecute,
                                                     m_pMethodHelp, this})
    w->installEventFilter(this);
  CreateChildControl(kGridId);
  if (m_pSheet) m_pSheet->installEventFilter(this);
  OnInitialUpdate();
}

CRegressForm::~CRegressForm() { ReleaseEnvironment(); }

// Clears the current-environment pointer when it is this one, before the object goes, so that it
// is not left dangling. Does nothing when no environment is held.
void CRegressForm::ReleaseEnvironment() {
  if (!m_pEnvironment) return;
  if (CurrentEnvironment() == m_pEnvironment.get()) SetCurrentEnvironment(nullptr);
  DestroyEnvironment(m_pEnvironment);
}

void CRegressForm::OnInitialUpdate() {
  // A repeated call finds the list filled and so keeps the chosen method.
  if (m_cbMethod->count() == 0) {
    for (const std::string& name : regression::MethodNames()) m_cbMethod->addItem(QString::fromStdString(name));
    m_cbMethod->setCurrentIndex(0);
  }
  UpdateMethodHelp();
  LayoutForm();
}

// ---------------------------------------------------------------- layout

void CRegressForm::LayoutForm() {
  // At 600 by 400 the statement box is 590 wide, the help label 400 and the grid 594 by 330; the
  // lower bounds keep a very small window from giving negative sizes.
  const int cx = width(), cy = height();
  const int row = m_cbMethod->sizeHint().height();
  m_cbMethod->setGeometry(5, 5, 100, row);
  m_pExecute->setGeometry(110, 5, 64, row);
  m_cbEquation->setGeometry(5, 38, std::max(40, cx - 10), row);
  m_pMethodHelp->setGeometry(180, 5, std::max(0, cx - 200), 30);
  FitMethodHelp();
  m_pMethodHelp->show();
  if (m_pSheet) m_pSheet->setGeometry(3, 70, std::max(0, cx - 6), std::max(0, cy - 70));
}

void CRegressForm::FitMethodHelp() {
  // The help text has two lines' room beside the list and the button: a
  // smaller face first, then the end cut with an ellipsis (the tip keeps it
  // whole).
  const int w = m_pMethodHelp->width(), h = m_pMethodHelp->height();
  if (w <= 0 || m_strMethodHelp.isEmpty()) return;
  QFont font = this->font();
  // Wraps the text at the label's width in a box far taller than needed, so the measured height is
  // the full one and can be compared with the label's.
  const auto fits = [&](const QFont& f, const QString& text) {
    return QFontMetrics(f).boundingRect(QRect(0, 0, w, 10000), Qt::TextWordWrap, text).height() <= h;
  };
  // Starts from the form's own font on each call, so a widened window gets its larger face back.
  // From 9 points it goes down by halves and ends at 7 at the smallest.
  for (qreal size = font.pointSizeF(); size > 7.0 && !fits(font, m_strMethodHelp); size -= 0.5)
    font.setPointSizeF(size - 0.5);
  m_pMethodHelp->setFont(font);
  QString shown = m_strMethodHelp;
  if (!fits(font, shown)) {
    // Each step drops a twentieth of what is left, at least one character: 200, 190, 181, 172 and
    // so on. The cut can therefore be a little shorter than the longest text that fits.
    int keep = static_cast<int>(shown.size());
    while (keep > 0 && !fits(font, shown.left(keep) + QChar(0x2026))) keep -= std::max(1, keep / 20);
    shown = shown.left(std::max(0, keep)) + QChar(0x2026);
  }
  m_pMethodHelp->setText(shown);
}

void CRegressForm::resizeEvent(QResizeEvent* event) {
  CSSGraphForm::resizeEvent(event);
  LayoutForm();
}

void CRegressForm::showEvent(QShowEvent* event) {
  CSSGraphForm::showEvent(event);
  LayoutForm();
}

// ---------------------------------------------------------------- methods

void CRegressForm::UpdateMethodHelp() {
  std::string help;
  // A name without a help text leaves the former help in place.
  if (!regression::MethodHelpText(m_cbMethod->currentText().toStdString(), help)) return;
  m_strMethodHelp = QString::fromStdString(help);
  m_pMethodHelp->setText(m_strMethodHelp);
  m_pMethodHelp->setToolTip(m_strMethodHelp);
  FitMethodHelp();
}

void CRegressForm::OnMethodChosen() {
  const QString method = m_cbMethod->currentIndex() >= 0 ? m_cbMethod->currentText() : QString();
  const std::string text =
      regression::RewriteStatementForMethod(m_cbEquation->currentText().toStdString(), method.toStdString());
  // setEditText signals the change before it returns; the flag must be up by then, or the handler
  // would run SelectMethod on the rewritten text.
  m_bRewriting = true;
  m_cbEquation->setEditText(QString::fromStdString(text));
  m_bRewriting = false;
  m_pExecute->setEnabled(regression::IsExecutableMethod(method.toStdString()));
  UpdateMethodHelp();
}

bool CRegressForm::SelectMethod(const QString& name) {
  // The names are taken from the combo itself, so the index found is also the combo's index.
  const int index = regression::MethodIndexOfStatement(name.toStdString(), ToStd(ComboItems(m_cbMethod)));
  if (index < 0) return false;
  // Setting the index in code does not emit activated, so OnMethodChosen is not run and the
  // statement is not rewritten in return.
  m_cbMethod->setCurrentIndex(index);
  m_pExecute->setEnabled(true);
  return true;
}

void CRegressForm::SelectMethodOfStatement(const QString& statement) {
  // The help text stays as it was when the statement names a method.
  if (!SelectMethod(statement)) UpdateMethodHelp();
}

void CRegressForm::MergeProjectStatements() {
  ProjectDocument* project = Workbench().Project();
  if (!project) return;
  const QStringList held = ComboItems(m_cbEquation);
  const QStringList merged = FromStd(regression::MergeStatements(ToStd(held), ToStd(project->m_arrEquations)));
  // Adding to an empty list makes the first entry current and overwrites the box, so the typed
  // text is saved here and put back after the loop.
  const QString text = m_cbEquation->currentText();
  // Merged entries follow the held ones: with 3 held and 5 merged, items 3 and 4 are added and the
  // first three stay untouched.
  for (int i = static_cast<int>(held.size()); i < merged.size(); ++i) m_cbEquation->addItem(merged[i]);
  m_cbEquation->setEditText(text);
}

void CRegressForm::RememberStatement(const QString& statement) {
  const QStringList items =
      FromStd(regression::PushRecentStatement(ToStd(ComboItems(m_cbEquation)), statement.toStdString()));
  m_cbEquation->clear();
  m_cbEquation->addItems(items);
  // Clearing the list emptied the box too; the first entry is the statement just run, so it shows
  // again. The project then gets a shortened copy, while the combo keeps the whole list.
  m_cbEquation->setCurrentIndex(0);
  if (ProjectDocument* project = Workbench().Project())
    project->m_arrEquations = FromStd(regression::FirstEntries(ToStd(items), Workbench().Options().m_iRecentRegressNum));
}

// ---------------------------------------------------------------- Execute

void CRegressForm::Execute() {
  // One statement at a time, and none while another program runs.
  if (m_bExecuting || Process().runFlag != 0 || Workbench().IsCalculationRunning()) return;
  // Read by the guard above and, through IsExecuting, by the frame, which puts off closing while
  // it is set.
  m_bExecuting = true;
  {
    WaitCursor wait;
    // Released even when the text turns out to be blank, so Environment() is null after such a
    // call.
    ReleaseEnvironment();
    Workbench().SetStatusText("Preparing compilation ...");
    const std::string statement = regression::ExecutableStatement(m_cbEquation->currentText().toStdString());
    if (!statement.empty()) {
      QPlainTextEdit* output = Workbench().OutputEdit(0);
      CRegressView* view = m_pFrame ? m_pFrame->GetView() : nullptr;
      m_pEnvironment = std::make_unique<CEnvironment>(Workbench().ProjectData(), HandleOf(view), 0,
                                                      HandleOf(output), statement, 0);
      CEnvironment& env = *m_pEnvironment;
      // Must be set before the program runs, since the regression statement delivers its equation
      // to this frame.
      env.m_hRegressFrame = HandleOf(m_pFrame);
      CompileProgram(env);
      if (env.m_nCompileErrors == 0) RunStatements(env);
      const int compileErrors = env.m_nCompileErrors;
      const int runErrors = env.m_nRunErrors;
      if (compileErrors == 0 && runErrors == 0) {
        // Only a statement that both compiled and ran enters the recent list.
        RememberStatement(QString::fromStdString(statement));
      } else {
        Workbench().AppendOutput(0, QString("*** Compile Error Number =%1 ***").arg(compileErrors));
        ShowMessageBox(QString::fromUtf8(compileErrors > 0 ? "Error When Compiling.\n\nRegression Failed."
                                                           : "Error When Running.\n\nRegression Failed."),
                       kIconExclamation, this);
      }
    }
    if (IProgress* progress = Workbench().Progress()) progress->CloseProgressDialog();
    Workbench().SetStatusText(QString());
  }
  // Cleared before the callback, because the frame refuses to close as long as IsExecuting is
  // true.
  m_bExecuting = false;
  if (onExecuteEnded) onExecuteEnded();
}

// ---------------------------------------------------------------- keys

bool CRegressForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The list of a combo box takes its own Enter (it picks the entry).
      if (QComboBox* combo = qobject_cast<QComboBox*>(watched); combo && combo->view()->isVisible())
        return CSSGraphForm::eventFilter(watched, event);
      // The key is consumed even when Execute returns at once because a run is going on, so the
      // focused widget does not act on it.
      Execute();
      return true;
    }
  }
  return CSSGraphForm::eventFilter(watched, event);
}
