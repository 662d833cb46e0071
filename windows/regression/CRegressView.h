#pragma once
// The rich-text pane of a regression window: the report text, which is the
// window's document. An environment whose source view is this pane takes
// its node texts from its own program text and records no source file.
#include "editor/program/CRightMathView.h"

class CRegressDoc;

inline constexpr int kRegressViewKind = 18;

class CRegressView : public CRightMathView {
  Q_OBJECT
 public:
  explicit CRegressView(CRegressDoc* doc, QWidget* parent = nullptr);
};
