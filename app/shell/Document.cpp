#include "app/shell/Document.h"

#include <QFileInfo>

void Document::SetPathName(const QString& path) {
  m_strPathName = path;
  // A document that gets a file is called by the file's name.
  if (!path.isEmpty()) m_strTitle.clear();
  emit titleChanged();
}

QString Document::GetTitle() const {
  if (!m_strTitle.isEmpty()) return m_strTitle;
  return QFileInfo(m_strPathName).fileName();
}

void Document::SetTitle(const QString& title) {
  m_strTitle = title;
  emit titleChanged();
}

void Document::SetModifiedFlag(bool modified) {
  if (m_bModified == modified) return;
  m_bModified = modified;
  emit titleChanged();
}
