#pragma once
// The name under the caret or the selection of the focus window, for go to
// definition. Views of later windows (program and result views, lists, the
// tree, grids, charts, drawings) implement NameAtCursorSource; plain edit
// boxes, text edits and combo boxes are read here.
#include <QString>

class QWidget;

class NameAtCursorSource {
 public:
  virtual ~NameAtCursorSource() = default;
  // The name; a program or result view also fills locationLine with the
  // definition-line entry of the caret place (left alone otherwise).
  virtual QString nameAtCursor(QString* locationLine) const = 0;
};

QString GetNameAtCursor(QWidget* window, QString* locationLine);
