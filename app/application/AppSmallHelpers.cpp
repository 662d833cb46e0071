// The application object's text history lists, dialog fonts, start-up offer
// of recent projects and evaluation services.
#include <QWidget>

#include "app/application/CCorbellineApp.h"
#include "app/docs/CSetDoc.h"
#include "app/frame/CMainFrame.h"
#include "services/UiEvaluation.h"
#include "app/ui/CRecentProjectsDlg.h"

void CCorbellineApp::LoadMRUTextList(int n) { m_mruTextLists.LoadMRUTextList(profile(), n); }

void CCorbellineApp::SaveMRUTextList(int n) { m_mruTextLists.SaveMRUTextList(profile(), n); }

void CCorbellineApp::AddMRUText(int n, const QString& text) {
  // When the list answers false no signal goes out, and lists other than 0 change silently.
  if (!m_mruTextLists.AddMRUText(n, text.toStdString())) return;
  if (n == 0) emit mruTextAdded(n, text);
}

void CCorbellineApp::ApplyDialogFont(QWidget* control, int slot) {
  if (!control || slot < 0 || slot > 1 || m_fontOptions.useDefaultFont != 0) return;
  QFont font = control->font();
  // The face name may fill its array without a closing zero, so the search for its end stops at
  // the array's size.
  const std::size_t length = strnlen(m_fontOptions.faceName, sizeof m_fontOptions.faceName);
  font.setFamily(QString::fromUtf8(m_fontOptions.faceName, static_cast<qsizetype>(length)));
  m_dialogFonts[static_cast<std::size_t>(slot)] = font;
  control->setFont(font);
  control->update();
}

void CCorbellineApp::ShowRecentProjects() {
  CSetDoc* project = GetProjectDoc();
  if (!project) return;
  for (int list : {1, 2, 3})
    if (!project->FileList(list).isEmpty()) return;
  // The offer is meant for an empty project only: one listed file or a path of its own is enough
  // to skip it.
  if (!project->GetPathName().isEmpty()) return;
  if (m_pMainFrame) m_pMainFrame->RecalcDockBars();
  CRecentFileList* recent = RecentList(0);
  if (!recent) return;
  CRecentProjectsDlg dialog(*recent, profile(), m_pMainFrame);
  if (dialog.exec() == QDialog::Accepted && !dialog.m_strChosenPath.isEmpty())
    OpenDocumentFile(dialog.m_strChosenPath);
}

CUiEvaluation& CCorbellineApp::uiEvaluation() {
  // Built at the first call and kept until ExitInstance resets it. The lambdas look up the project
  // and the frame each time they run, so they follow later changes of both.
  if (!m_pUiEvaluation) {
    UiDataSources sources;
    sources.projectHouse = [this]() -> CSymbolHouse* {
      return GetProjectDoc() ? &GetProjectDoc()->GetDataHouse() : nullptr;
    };
    sources.exchangeTimeOption = [this](int value) {
      // The old value is handed back in exchange for the new one; without a frame nothing is
      // stored and the answer is 0.
      if (!m_pMainFrame) return 0;
      const int old = m_pMainFrame->m_bTimeEnable;
      m_pMainFrame->m_bTimeEnable = value;
      return old;
    };
    m_pUiEvaluation = std::make_unique<CUiEvaluation>(std::move(sources));
  }
  return *m_pUiEvaluation;
}
