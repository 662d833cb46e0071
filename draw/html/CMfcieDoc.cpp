#include "draw/html/CMfcieDoc.h"

#include <QFileInfo>

#include "app/shell/ProjectDocument.h"
#include "app/shell/Workbench.h"
#include "draw/html/CMfcieView.h"
#include "util/PathNames.h"

bool CMfcieDoc::OnOpenDocument(const QString& given) {
  if (!m_pView) return false;
  // A local file is kept by its full path, as the project's lists hold files.
  const QString path = IsWebAddressPath(given.toStdString()) ? given : QFileInfo(given).absoluteFilePath();
  // The path first: the page's title, when it comes, replaces the file name.
  SetPathName(path);
  m_pView->NavigateTo(path);
  IWorkbench& bench = Workbench();
  if (!IsWebAddressPath(path.toStdString())) bench.AddToRecentFileList(2, path);
  if (ProjectDocument* project = bench.Project()) project->UpdateFileList(path, 2, bench.OpenNormally());
  return true;
}
