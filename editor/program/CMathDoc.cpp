/*
 * Assigns a document to project list 2 at construction and after each successful reset.
 */
#include "editor/program/CMathDoc.h"

CMathDoc::CMathDoc(QObject* parent) : CWordPadDoc(parent) { m_nProjectList = kProgramFileList; }

bool CMathDoc::OnNewDocument() {
  const bool created = CWordPadDoc::OnNewDocument();
  if (created) m_nProjectList = kProgramFileList;
  return created;
}
