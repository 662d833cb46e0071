#include "draw/html/CMfcieDoc.h"

#include "app/docs/CSetDoc.h"
#include "app/shell/Workbench.h"
#include "draw/html/CMfcieView.h"
#include "util/PathNames.h"

bool CMfcieDoc::OnOpenDocument(const QString& path) {
  if (!m_pView) return false;
  // The path first: the page's title, when it comes, replaces the file name.
  SetPathName(path);
  m_pView->NavigateTo(path);
  IWorkbench& bench = Workbench();
  if (!IsWebAddressPath(path.toStdString())) bench.AddToRecentFileList(2, path);
  if (CSetDoc* project = bench.Project()) project->UpdateFileList(path, 2, bench.OpenNormally());
  return true;
}
