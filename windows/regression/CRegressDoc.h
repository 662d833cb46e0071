#pragma once
// The document of a regression window: the report text of its rich-text
// pane, saved as a regression file (".reg", rich text). The grid and the
// charts of the window are not part of it.
#include "editor/richtext/CWordPadDoc.h"

class CRegressDoc : public CWordPadDoc {
  Q_OBJECT
 public:
  explicit CRegressDoc(QObject* parent = nullptr);

  // 3 when made, 7 once a new document is started.
  int m_nDocType = 3;

  bool OnNewDocument() override;
  // Reads a regression file: rich text when its bytes start as rich text,
  // else plain text (the extension says nothing about the kind).
  bool OnOpenDocument(const QString& path) override;
};
