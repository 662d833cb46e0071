#include "windows/result/CResultView.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMdiSubWindow>
#include <QTextCursor>

#include "app/commands/CommandRouter.h"
#include "app/shell/Document.h"
#include "app/shell/Progress.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/Str.h"
#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/OutputLines.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/EnvironmentRelease.h"
#include "util/StringArrayFields.h"
#include "windows/grid/CRightSheet.h"
#include "panes/CLeftListCtrl.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"

namespace {

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// Houses of this many variables are listed with a progress text.
constexpr int kLargeHouse = 500;
// How often the listing of a large house polls for Cancel and tells its count.
constexpr int kPollEvery = 64;

bool HoldsValueOrIsNamed(const CVariable* v) {
  return v->HasValue() || v->m_nKind == tok::SCALAR_NAME || v->m_nKind == tok::PARAM_SCALAR_NAME ||
         v->m_nKind == tok::PARAM_MATRIX_NAME;
}

// A matrix without a name in its first column text gets the variable's.
void NameColumnTexts(CVariable* v) {
  Matrix* m = v->GetMatrix();
  if (!m) return;
  MatrixLabels* labels = m->labels();
  if (!labels) return;
  if (GetArrayField(labels->m_ColumnTexts, 0, 0).empty()) SetArrayField(labels->m_ColumnTexts, 0, 0, v->GetName());
}

}  // namespace

std::vector<ModelRecord*> ResultModels(CEnvironment& env) {
  std::vector<ModelRecord*> out;
  for (auto& model : env.m_aModels)
    if (model) out.push_back(model.get());
  for (auto& model : env.m_aPreviousModels)
    if (model && !FindModelRecord(env.m_aModels, model->m_strModelName, model->m_strCaseName))
      out.push_back(model.get());
  return out;
}

CResultView::CResultView(CResultDoc* doc, QWidget* parent) : CRightMathView(doc, parent) {
  setObjectName("CResultView");
  setAccessibleName(Str(61515));
  m_nViewKind = kResultViewKind;
  m_pViewOptions = &Workbench().Options().m_resultViewOptions;
  ApplyViewOptions();
}

CResultView::~CResultView() {
  ClearPages();
  if (m_pEnvironment) {
    if (CurrentEnvironment() == m_pEnvironment.get()) SetCurrentEnvironment(nullptr);
    DestroyEnvironment(m_pEnvironment);
  }
}

CResultDoc* CResultView::GetResultDocument() const { return static_cast<CResultDoc*>(GetDocument()); }

// ---------------------------------------------------------------- IRunLog

QWidget* CResultView::Window() {
  if (!m_pFrame) return this;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(m_pFrame->parentWidget())) return sub;
  return m_pFrame;
}

QString CResultView::DocumentName() {
  Document* doc = GetDocument();
  if (!doc) return QString();
  return doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName();
}

HostHandle CResultView::OutputView() { return reinterpret_cast<HostHandle>(static_cast<QObject*>(this)); }

std::unique_ptr<CEnvironment> CResultView::ReleaseEnvironment() {
  // The pages list the environment's variables: they let go first.
  ClearPages();
  if (m_pEnvironment && CurrentEnvironment() == m_pEnvironment.get()) SetCurrentEnvironment(nullptr);
  return std::move(m_pEnvironment);
}

void CResultView::AdoptEnvironment(std::unique_ptr<CEnvironment> environment) {
  m_pRunEnvironment = nullptr;
  if (environment.get() == m_pEnvironment.get()) return;
  ClearPages();
  if (m_pEnvironment) DestroyEnvironment(m_pEnvironment);
  m_pEnvironment = std::move(environment);
}

void CResultView::ClearPages() {
  if (!m_pFrame) return;
  for (int kind : {kResultVariablePage, kModelPage, kTablePage})
    if (CReportFrame* page = m_pFrame->Page(kind, false)) page->Clear();
}

void CResultView::ClearResults() {
  ClearPages();
  // A new run starts from an empty log and an empty report.
  SetWindowText(QString());
  // Emptying the log is no edit of the user's: no formatting pass is due,
  // which would correct the case of the key words the run then prints.
  m_formatTimer.stop();
  m_nFirstChangedLine = m_nLastChangedLine = -1;
  m_nRunStartPos = -1;
  if (CReportFrame* report = m_pFrame ? m_pFrame->Page(kReportPage, false) : nullptr) {
    if (report->m_pSheet) report->m_pSheet->ResetSheet();
    report->m_pList->DeleteAllItems();
  }
}

void CResultView::InsertAtEnd(const QString& text) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  setTextCursor(cursor);
}

bool CResultView::IsOwnRunWorking() const {
  if (!Workbench().IsCalculationRunning()) return false;
  CEnvironment* current = CurrentEnvironment();
  return current && (current == m_pEnvironment.get() || current == m_pRunEnvironment);
}

void CResultView::BeginRun(QWidget* programView, CEnvironment& environment) {
  m_pSourceView = programView;
  m_pRunEnvironment = &environment;
  if (m_pFrame) m_pFrame->MakeCurrent();
  QString title;
  if (auto* view = dynamic_cast<DocumentView*>(programView))
    if (Document* doc = view->viewDocument()) title = doc->GetTitle();
  if (!environment.m_bSilent) WriteStartRunBanner(title, environment.m_hSourceView != 0);
  m_runTimer.start();
  // A program that writes a report gets the report page of this window.
  if (environment.ReportFlag() && m_pFrame) {
    if (CReportFrame* report = m_pFrame->Page(kReportPage, true)) {
      environment.m_hResultWindow = reinterpret_cast<HostHandle>(static_cast<QObject*>(report));
      m_pFrame->TitleUntitledRun(environment);
    }
  }
}

void CResultView::WriteStartRunBanner(const QString& sourceTitle, bool fromProgramFile) {
  const QDateTime now = QDateTime::currentDateTime();
  // The date in the interface's language, as the rest of the window is,
  // whatever language the system's locale has.
  const QLocale locale;
  const QString date = locale.toString(now.date(), QLocale::LongFormat);
  const QString time = locale.toString(now.time(), QLocale::ShortFormat);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  m_nRunStartPos = cursor.position();
  const QString source = fromProgramFile ? sourceTitle : QString("(Promgram Run not from Program File)");
  InsertAtEnd(QString("/******[Start Run] *****\n  %1 %2\n  \"%3\"\n*************************/\n\n")
                  .arg(date, time, source));
}

void CResultView::EndRun(int runErrors, int) {
  const qint64 elapsed = m_runTimer.isValid() ? m_runTimer.elapsed() : 0;
  const bool silent = m_pRunEnvironment ? m_pRunEnvironment->m_bSilent != 0 : false;
  if (!silent) WriteEndRunBanner(runErrors, elapsed);
}

void CResultView::WriteEndRunBanner(int runErrors, qint64 elapsedMilliseconds) {
  if (runErrors == 0)
    InsertAtEnd(QString("\n/****** [End Run] ******\n Time Cost = %1 Seconds\n*************************/\n")
                    .arg(static_cast<double>(elapsedMilliseconds) / 1000.0, 0, 'f', 2));
  else
    InsertAtEnd(QString("\n/****** [End Run] ******\n Run Time Error = %1\n*************************/\n").arg(runErrors));
  ResetState();
  m_nRunFirstLine = m_nRunStartPos >= 0 ? LineFromChar(m_nRunStartPos) : 0;
  if (m_nRunStartPos >= 0) ShowCharPosition(m_nRunStartPos);
}

// ---------------------------------------------------------------- lists

void CResultView::FillVariableLists() {
  CEnvironment* env = m_pEnvironment.get();
  if (!env || !m_pFrame) return;
  CReportFrame* resultPage = m_pFrame->Page(kResultVariablePage, false);
  CReportFrame* tablePage = m_pFrame->Page(kTablePage, false);
  auto resultList = [&]() -> CLeftListCtrl* {
    if (!resultPage) resultPage = m_pFrame->Page(kResultVariablePage, true);
    return resultPage ? resultPage->m_pList : nullptr;
  };
  auto addTable = [&](CVariable* table) {
    if (!tablePage) tablePage = m_pFrame->Page(kTablePage, true);
    if (tablePage) tablePage->AddTable(table);
  };
  CSymbolHouse* house = env->m_pHouse.get();
  if (house) {
    const int count = static_cast<int>(house->m_mapVariables.size());
    int listed = 0;
    // A large house is listed with the progress text and may be cancelled
    // (the variables listed so far stay); outside a run only, and the
    // cancel poll not with fast calculation.
    const bool large = count >= kLargeHouse && !Workbench().IsCalculationRunning();
    IProgress* progress = large && !Process().options.fastCalculation ? Workbench().Progress() : nullptr;
    for (auto& [key, v] : house->m_mapVariables) {
      if (!v || v->m_iListItem != -1 || !HoldsValueOrIsNamed(v)) continue;
      // Every so many variables, so that a house of 100,000 is not slowed
      // by a poll per variable.
      if (large && listed % kPollEvery == 0) {
        if (progress && progress->CheckCancel()) break;
        Workbench().SetStatusText(QString("Adding variables to list, %1 of %2 ...").arg(listed).arg(count));
      }
      switch (v->m_nKind) {
        case tok::MATRIX_NAME:
        case tok::PARAM_MATRIX_NAME:
        case tok::MATRIX_DERIVATIVE_NAME:
          v->m_nKind = tok::MATRIX_NAME;
          NameColumnTexts(v);
          if (CLeftListCtrl* list = resultList()) list->InsertVariableItem(v);
          ++listed;
          break;
        case tok::SCALAR_NAME:
        case tok::PARAM_SCALAR_NAME:
        case tok::SCALAR_DERIVATIVE_NAME:
          v->m_nKind = tok::SCALAR_NAME;
          if (CLeftListCtrl* list = resultList()) list->InsertVariableItem(v);
          ++listed;
          break;
        case tok::REGRESS_EQ_NAME:
          if (CLeftListCtrl* list = resultList()) list->InsertVariableItem(v);
          ++listed;
          break;
        case tok::C2DTABLE_NAME:
        case tok::C3DTABLE_NAME: {
          if (CLeftListCtrl* list = resultList()) list->InsertVariableItem(v);
          ++listed;
          const bool child = v->m_nKind == tok::C2DTABLE_NAME
                                 ? v->GetValueAs<C2DTable>() && v->GetValueAs<C2DTable>()->m_pParentVariable
                                 : v->GetValueAs<C3DTable>() && v->GetValueAs<C3DTable>()->m_pParentVariable;
          if (!child) addTable(v);
          break;
        }
        case tok::C4DTABLE_NAME:
          if (CLeftListCtrl* list = resultList()) list->InsertVariableItem(v);
          addTable(v);
          ++listed;
          break;
        default: break;
      }
    }
    if (large) {
      if (progress) progress->CloseProgressDialog();
      Workbench().SetStatusText(QString());
    }
    // The rows of the burst are announced to the view in one step now.
    if (resultPage && resultPage->m_pList) resultPage->m_pList->model().Settle();
  }

  const std::vector<ModelRecord*> models = ResultModels(*env);
  if (models.empty() || !house) return;
  const int modelColumn = house->AddAttributeColumn(ToUtf8(Str(61517)));
  const int caseColumn = house->AddAttributeColumn(ToUtf8(Str(61518)));
  const int roleColumn = house->AddAttributeColumn(ToUtf8(Str(61521)));
  const std::string roleTexts[3] = {ToUtf8(Str(61524)), ToUtf8(Str(61523)), ToUtf8(Str(61522))};
  CReportFrame* modelPage = m_pFrame->Page(kModelPage, true);
  if (!modelPage) return;
  for (ModelRecord* model : models) {
    if (!model->m_pHouse) continue;
    for (auto& [key, v] : model->m_pHouse->m_mapVariables) {
      if (!v || v->m_iListItem != -1 || !v->HasValue()) continue;
      const int role = v->m_iModelRole == 2 ? 2 : v->m_iModelRole == 1 ? 1 : 0;
      if (v->m_nKind == tok::MATRIX_NAME || v->m_nKind == tok::PARAM_MATRIX_NAME) {
        v->m_nKind = tok::MATRIX_NAME;
        NameColumnTexts(v);
        if (MatrixLabels* labels = v->GetMatrix() ? v->GetMatrix()->labels() : nullptr) {
          // The variable belongs to the model whose house holds it: the
          // model page's columns and the model's data file go by it.
          labels->m_pModel = model;
          // An attribute's title index is its line in the column text
          // (line 0 is the name, which they never take).
          if (modelColumn >= 1) SetArrayField(labels->m_ColumnTexts, 0, modelColumn, model->m_strModelName);
          if (caseColumn >= 1) SetArrayField(labels->m_ColumnTexts, 0, caseColumn, model->m_strCaseName);
          if (roleColumn >= 1) SetArrayField(labels->m_ColumnTexts, 0, roleColumn, roleTexts[role]);
        }
      } else if (v->m_nKind == tok::SCALAR_DERIVATIVE_NAME) {
        v->m_nKind = tok::SCALAR_NAME;
      }
      modelPage->m_pList->InsertVariableItem(v);
    }
  }
  modelPage->m_pList->model().Settle();
}
