#pragma once
// The document of a program window: a rich-text document recorded in the
// project's list of program files.
#include "editor/richtext/CWordPadDoc.h"

class CMathDoc : public CWordPadDoc {
  Q_OBJECT
 public:
  static constexpr int kProgramFileList = 2;
  explicit CMathDoc(QObject* parent = nullptr);
  bool OnNewDocument() override;
};
