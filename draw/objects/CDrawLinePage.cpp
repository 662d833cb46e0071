/*
 * Lets the user edit a drawn object's look and text in a tabbed sheet. EditObjectProperties()
 * copies the object's values into the public members of two pages, runs the sheet and copies them
 * back only after OK. In between, OnInitDialog() moves the line page's members into its controls
 * and OnApply() reads the controls back. The object is therefore untouched until the end, and a
 * line page that never applied returns the values it was given.
 */
#include "draw/objects/CDrawLinePage.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPointer>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ui/CGraphDataPage.h"
#include "app/ui/DialogOwner.h"
#include "app/ui/Str.h"
#include "draw/logic/DrawObjects.h"

namespace {

constexpr int kTemplate = 239;
constexpr int kOptionsCaption = 5240;

}  // namespace

CDrawLinePage::CDrawLinePage(QWidget* parent) : CPropertyPage(kTemplate, QString::fromUtf8("描画"), parent) {
  auto* outline = new QGroupBox(QString::fromUtf8("框线"), this);
  auto* outlineLayout = new QFormLayout(outline);
  m_pWidth = new QSpinBox(outline);
  m_pWidth->setObjectName("241");
  m_pWidth->setRange(0, 100);
  m_pWidth->setAccessibleName(QString::fromUtf8("粗细"));
  outlineLayout->addRow(QString::fromUtf8("粗细:"), m_pWidth);
  m_pSolid = new QCheckBox("Solid", outline);
  // For the check boxes the object name is the number that box() takes, so the two have to change
  // together.
  m_pSolid->setObjectName("244");
  outlineLayout->addRow(m_pSolid);

  auto* fill = new QGroupBox(QString::fromUtf8("填充"), this);
  auto* fillLayout = new QVBoxLayout(fill);
  m_pNoFill = new QCheckBox(QString::fromUtf8("不要"), fill);
  m_pNoFill->setObjectName("243");
  fillLayout->addWidget(m_pNoFill);

  auto* arrow = new QGroupBox("Arrow", this);
  auto* arrowLayout = new QVBoxLayout(arrow);
  m_pStart = new QCheckBox("Start (Red)", arrow);
  m_pStart->setObjectName("246");
  m_pEnd = new QCheckBox("End (Blue)", arrow);
  m_pEnd->setObjectName("247");
  arrowLayout->addWidget(m_pStart);
  arrowLayout->addWidget(m_pEnd);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(outline);
  layout->addWidget(fill);
  layout->addWidget(arrow);
  layout->addStretch();
}

QCheckBox* CDrawLinePage::box(int id) const {
  switch (id) {
    case 243: return m_pNoFill;
    case 244: return m_pSolid;
    case 246: return m_pStart;
    case 247: return m_pEnd;
    default: return nullptr;
  }
}

void CDrawLinePage::OnInitDialog() {
  // Limited to the spin box's range: a pen of 150 shows as 100, and OK then stores 100.
  m_pWidth->setValue(static_cast<int>(std::min(m_nPenSize, 100u)));
  m_pNoFill->setChecked(m_bNoFill);
  m_pSolid->setChecked(m_bSolid);
  m_pStart->setChecked(m_bArrowStart);
  m_pEnd->setChecked(m_bArrowEnd);
  // A line has ends but no inside, so either the arrow boxes or the no-fill box can be used. A
  // disabled box keeps its tick, and OnApply() still reads it.
  const bool line = m_nShape == kShapeLine || m_nShape == kShapeBrokenLine;
  m_pStart->setEnabled(line);
  m_pEnd->setEnabled(line);
  m_pNoFill->setEnabled(!line);
}

bool CDrawLinePage::OnApply() {
  m_nPenSize = static_cast<unsigned>(m_pWidth->value());
  m_bNoFill = m_pNoFill->isChecked();
  m_bSolid = m_pSolid->isChecked();
  m_bArrowStart = m_pStart->isChecked();
  m_bArrowEnd = m_pEnd->isChecked();
  return true;
}

bool EditObjectProperties(CDrawObj& obj, QWidget* parent,
                          const std::function<bool(CGraphDataPage&, CDrawLinePage&)>& run) {
  // The sheet belongs to the main window: the drawing's view may go while
  // it is up (it would delete a sheet on the stack a second time), and the
  // object is then left alone.
  QPointer<QWidget> view(parent);
  QDialog sheet(DialogOwner(parent));
  sheet.setObjectName("drawPropertySheet");
  sheet.setWindowTitle(Str(kOptionsCaption));
  auto* tabs = new QTabWidget(&sheet);
  auto* data = new CGraphDataPage({}, tabs);
  data->m_strText = QString::fromStdString(obj.m_strName);
  data->m_strReportFormat = QString::fromStdString(obj.m_strFormat);
  data->m_nKind = obj.m_nShapeKind;
  data->m_nRatio = static_cast<unsigned>(std::max(0, obj.m_nSkipRows));
  tabs->addTab(data, data->caption());
  auto* line = new CDrawLinePage(tabs);
  line->m_bArrowStart = obj.m_bArrowStart != 0;
  line->m_bArrowEnd = obj.m_bArrowEnd != 0;
  line->m_bNoFill = !obj.m_bFill;
  // An object without an outline shows width 0, and width 0 on OK means no outline again. A
  // negative width becomes 0, since the member is unsigned.
  line->m_nPenSize = obj.m_bOutline ? static_cast<unsigned>(std::max(0, obj.m_outlinePen.widthX)) : 0;
  // Solid stands for kPenInsideFrame, the style that a ticked box writes back below.
  line->m_bSolid = obj.m_outlinePen.style == kPenInsideFrame;
  line->m_nShape = obj.m_nShapeKind;
  // A chart has no outline page; its values are taken back all the same.
  if (!obj.m_bChart) tabs->addTab(line, line->caption());
  else line->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &sheet);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, [&] {
    std::vector<QWidget*> pages{data, line};
    // A result of 0 or more is the index of the page that refused; its tab comes forward and the
    // sheet stays open.
    const int refused = ApplyShownPages(pages);
    if (refused < 0) sheet.accept();
    else tabs->setCurrentIndex(refused);
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
  auto* layout = new QVBoxLayout(&sheet);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  data->EnsureInitialised();
  if (run) {
    // OK pressed by the test: the shown pages apply as the button does.
    if (!run(*data, *line)) return false;
    if (ApplyShownPages({data, line}) >= 0) return false;
  } else if (sheet.exec() != QDialog::Accepted || (parent && !view)) {
    // A null parent does not count as a lost view, so a sheet opened without one can still be
    // accepted.
    return false;
  }
  // The page speaks of no fill and the object of fill, so the sense is turned round in both
  // directions.
  obj.m_bFill = line->m_bNoFill ? 0 : 1;
  obj.m_bArrowStart = line->m_bArrowStart ? 1 : 0;
  obj.m_bArrowEnd = line->m_bArrowEnd ? 1 : 0;
  obj.m_bOutline = line->m_nPenSize > 0 ? 1 : 0;
  obj.m_strName = data->m_strText.toStdString();
  obj.m_strFormat = data->m_strReportFormat.toStdString();
  // With the floor of 0 used when the page was filled, the stored count stays between 0 and 65535.
  obj.m_nSkipRows = static_cast<int>(std::min(data->m_nRatio, 65535u));
  // Width 0 only turns the outline off; the pen keeps its earlier width and style.
  if (obj.m_bOutline) {
    obj.m_outlinePen.widthX = obj.m_outlinePen.widthY = static_cast<int>(line->m_nPenSize);
    obj.m_outlinePen.style = line->m_bSolid ? kPenInsideFrame : kPenDot;
  }
  return true;
}
