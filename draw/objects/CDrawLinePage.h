#pragma once
// The line-and-fill page of a drawn object's property sheet (239, "描画"):
// the outline width (0 no outline), solid or dotted outline, no fill, and
// the arrow heads of lines. Arrow boxes serve only lines and broken lines;
// the no-fill box serves every shape but those.
#include <functional>

#include "app/controls/CPropertyPage.h"

class QCheckBox;
class QSpinBox;

class CDrawLinePage : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CDrawLinePage(QWidget* parent = nullptr);

  // In and out; all 0 after construction.
  unsigned m_nPenSize = 0;
  bool m_bNoFill = false;
  bool m_bSolid = false;
  bool m_bArrowStart = false;
  bool m_bArrowEnd = false;
  // In: the object's shape code.
  int m_nShape = 0;

  bool OnApply() override;
  QSpinBox* widthBox() const { return m_pWidth; }
  QCheckBox* box(int id) const;

 protected:
  void OnInitDialog() override;

 private:
  QSpinBox* m_pWidth;
  QCheckBox* m_pNoFill;
  QCheckBox* m_pSolid;
  QCheckBox* m_pStart;
  QCheckBox* m_pEnd;
};

class CDrawObj;
class CGraphDataPage;

// The object's property sheet (caption 5240); true when it ended with OK
// and the values went into the object (the caller refreshes its data).
// Without `run` the sheet is shown modally; a test's `run` gets the pages
// (initialised) in place of the user and answers whether OK was pressed.
bool EditObjectProperties(CDrawObj& obj, QWidget* parent,
                          const std::function<bool(CGraphDataPage&, CDrawLinePage&)>& run = {});
