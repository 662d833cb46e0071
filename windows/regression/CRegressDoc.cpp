#include "windows/regression/CRegressDoc.h"

#include <QFile>
#include <QTextDocument>

#include "editor/richtext/CWordPadView.h"
#include "host/RegularFile.h"
#include "util/DocumentKind.h"
#include "windows/logic/regression/RegressionFile.h"

CRegressDoc::CRegressDoc(QObject* parent) : CWordPadDoc(parent) {}

bool CRegressDoc::OnNewDocument() {
  if (!CWordPadDoc::OnNewDocument()) return false;
  m_nDocType = 7;
  return true;
}

bool CRegressDoc::OnOpenDocument(const QString& path) {
  // The first bytes tell rich text from plain text; a path that is not a
  // regular file is not opened here (an open of a FIFO waits for ever) but
  // refused by the read below.
  QByteArray head;
  if (IsRegularFile(QFile::encodeName(path).toStdString())) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) head = file.read(64);
  }
  const int kind = regression::IsRichTextContent(std::string_view(head.constData(), static_cast<std::size_t>(head.size())))
                       ? kDocRichText
                       : kDocPlainText;
  m_bOpening = true;
  m_bLoading = true;
  const int previousKind = m_nFileKind;
  SetFileKind(kind, false);
  QString error;
  const bool read = ReadFile(path, kind, error);
  m_bLoading = false;
  m_bOpening = false;
  if (!read) {
    SetFileKind(previousKind, false);
    ReportFileError(error);
    return false;
  }
  m_nLoadKind = kind;
  m_nFileKind = kind;
  SetPathName(path);
  if (CWordPadView* view = GetFirstView()) view->OnDocumentLoaded(kind);
  textDocument()->clearUndoRedoStacks();
  textDocument()->setModified(false);
  SetModifiedFlag(false);
  emit loaded();
  return true;
}
