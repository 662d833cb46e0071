#pragma once
// The document of a program window: a rich-text document recorded in the
// project's list of program files; a large plain-text program is kept in
// a line store (CWordPadDoc::LargeText).
#include "editor/richtext/CWordPadDoc.h"

class CMathDoc : public CWordPadDoc {
  Q_OBJECT
 public:
  static constexpr int kProgramFileList = 2;
  explicit CMathDoc(QObject* parent = nullptr);
  bool OnNewDocument() override;
  // A program too large for the rich-text document opens in a line store.
  bool KeepsLargeTextInLineStore() const override { return true; }
};
