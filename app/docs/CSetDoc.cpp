#include "app/docs/CSetDoc.h"

#include "matrix/SymbolHouse.h"

CSetDoc::CSetDoc() : m_pDataHouse(std::make_unique<CSymbolHouse>()) {}

CSetDoc::~CSetDoc() = default;

bool CSetDoc::IsProjectOpen() const { return !GetPathName().isEmpty(); }

void CSetDoc::ResetProject() {
  m_pDataHouse = std::make_unique<CSymbolHouse>();
  m_arrOpenWindows.clear();
  for (QStringList& list : m_fileLists) list.clear();
  SetPathName(QString());
  SetTitle(QString());
  SetModifiedFlag(false);
}

void CSetDoc::UpdateFileList(const QString& path, int list, bool add) {
  if (list < 1 || list > 4 || path.isEmpty()) return;
  QStringList& files = m_fileLists[list];
  for (int i = 0; i < files.size(); ++i) {
    if (files[i].compare(path, Qt::CaseInsensitive) == 0) {
      if (!add) files.removeAt(i);
      return;
    }
  }
  if (add) {
    files << path;
    SetModifiedFlag(true);
  }
}

const QStringList& CSetDoc::FileList(int list) const {
  static const QStringList none;
  return list >= 1 && list <= 4 ? m_fileLists[list] : none;
}
