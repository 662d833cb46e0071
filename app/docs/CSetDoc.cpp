#include "app/docs/CSetDoc.h"

#include "matrix/SymbolHouse.h"

CSetDoc::CSetDoc() : m_pDataHouse(std::make_unique<CSymbolHouse>()) {}

CSetDoc::~CSetDoc() = default;

bool CSetDoc::IsProjectOpen() const { return !GetPathName().isEmpty(); }

void CSetDoc::ResetProject() {
  m_pDataHouse = std::make_unique<CSymbolHouse>();
  m_arrOpenWindows.clear();
  SetPathName(QString());
  SetTitle(QString());
  SetModifiedFlag(false);
}
