/*
 * Edits a private copy of a chart model in a form. The constructor fills the controls from the
 * copy, the colour buttons write into it as soon as a colour is chosen, and accept() carries over
 * all the other controls. Since the caller's model is never touched, cancelling needs no undo. The
 * 3-D view, the Y origin and the value labels can be changed here just by toggling, so they are
 * compared with the model first.
 */
#include "windows/chart/CChartPropertiesDlg.h"

#include <QPointer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "windows/chart/ChartPainting.h"
#include "windows/logic/ChartCommands.h"
#include "app/ui/DialogOwner.h"

namespace {

// In the order of the entries of the legend place list, so that the list index translates to an
// anchor and back. A change to one needs the same change to the other.
const int kAnchors[] = {kLegendRight, kLegendBottom, kLegendLeft, kLegendTop};

// Red goes into the lowest byte, green into the next and blue into the third: red 255, green 128,
// blue 0 give 0x0080FF.
ChartColor ToChartColor(const QColor& c) {
  return static_cast<ChartColor>(c.red()) | (static_cast<ChartColor>(c.green()) << 8) |
         (static_cast<ChartColor>(c.blue()) << 16);
}

void PaintButton(QPushButton* button, ChartColor color) {
  const QColor c = ChartQColor(color);
  button->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

}  // namespace

CChartPropertiesDlg::CChartPropertiesDlg(const ChartModel& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
  setObjectName("CChartPropertiesDlg");
  setWindowTitle(QStringLiteral("图表属性"));
  auto* form = new QFormLayout();
  // A line edit holds a single line, so the header's line feeds are shown as " | "; accept() turns
  // them back.
  m_pHeader = new QLineEdit(ChartText(m_model.header).replace('\n', QStringLiteral(" | ")));
  m_pHeaderShown = new QCheckBox(QStringLiteral("显示标题(&T)"));
  m_pHeaderShown->setChecked(m_model.headerShown);
  m_pType = new QComboBox();
  m_pType->addItems({QStringLiteral("折线图"), QStringLiteral("柱形图"), QStringLiteral("饼图"),
                     QStringLiteral("堆积柱形图"), QStringLiteral("面积")});
  // Types count from 1 and list entries from 0: type 4 selects entry 3, the stacked bars. A type
  // outside 1 to 5 is clamped, as setCurrentIndex would otherwise leave no valid choice.
  m_pType->setCurrentIndex(std::clamp(m_model.Group(1).type, 1, 5) - 1);
  m_p3D = new QCheckBox(QStringLiteral("3维(&3)"));
  m_p3D->setChecked(IsChart3D(&m_model));
  m_pYZero = new QCheckBox(QStringLiteral("Y轴起点=0(&0)"));
  m_pYZero->setChecked(IsChartYOriginZero(&m_model));
  m_pLegendShown = new QCheckBox(QStringLiteral("显示图例(&G)"));
  m_pLegendShown->setChecked(m_model.legendShown);
  m_pLegendPlace = new QComboBox();
  m_pLegendPlace->addItems({QStringLiteral("右"), QStringLiteral("下"), QStringLiteral("左"), QStringLiteral("上")});
  // An anchor that matches none of the four leaves the list on its first entry, and accept() then
  // stores that one.
  for (int i = 0; i < 4; ++i)
    if (kAnchors[i] == m_model.legendAnchor) m_pLegendPlace->setCurrentIndex(i);
  m_pLegendOrientation = new QComboBox();
  m_pLegendOrientation->addItems({QStringLiteral("竖排"), QStringLiteral("横排")});
  m_pLegendOrientation->setCurrentIndex(m_model.legendOrientation == kLegendVertical ? 0 : 1);
  m_pXTitle = new QLineEdit(ChartText(m_model.XAxis().title));
  m_pYTitle = new QLineEdit(ChartText(m_model.YAxis().title));
  m_pValueLabels = new QCheckBox(QStringLiteral("数据标签(&D)"));
  m_pValueLabels->setChecked(IsChartTitleItemChecked(&m_model, 7016));
  m_pBackground = new QPushButton(QStringLiteral("背景颜色..."));
  PaintButton(m_pBackground, m_model.background);
  connect(m_pBackground, &QPushButton::clicked, this, &CChartPropertiesDlg::PickBackground);

  form->addRow(QStringLiteral("标题:"), m_pHeader);
  form->addRow(QString(), m_pHeaderShown);
  form->addRow(QStringLiteral("图形类型:"), m_pType);
  form->addRow(QString(), m_p3D);
  form->addRow(QString(), m_pYZero);
  form->addRow(QString(), m_pLegendShown);
  form->addRow(QStringLiteral("图例位置:"), m_pLegendPlace);
  form->addRow(QStringLiteral("图例排列:"), m_pLegendOrientation);
  form->addRow(QStringLiteral("X轴标题:"), m_pXTitle);
  form->addRow(QStringLiteral("Y轴标题:"), m_pYTitle);
  form->addRow(QString(), m_pValueLabels);
  form->addRow(QString(), m_pBackground);

  const ChartGroup& group = m_model.Group(1);
  // The table has one row for each series of group 1; the series of another group are not offered.
  m_pSeries = new QTableWidget(group.SeriesCount(), 2);
  m_pSeries->setHorizontalHeaderLabels({QStringLiteral("序列"), QStringLiteral("颜色")});
  m_pSeries->horizontalHeader()->setStretchLastSection(true);
  m_pSeries->setAccessibleName(QStringLiteral("序列颜色"));
  for (int s = 1; s <= group.SeriesCount(); ++s) {
    // There may be fewer labels than series; a series without one is shown by its number. Series
    // count from 1, while rows and labels count from 0.
    const QString name = s <= static_cast<int>(group.labels.size()) ? ChartText(group.labels[static_cast<std::size_t>(s - 1)].text)
                                                                      : QString::number(s);
    m_pSeries->setItem(s - 1, 0, new QTableWidgetItem(name));
    auto* button = new QPushButton();
    PaintButton(button, m_model.Group(1).Style(s).lineColor);
    // s is captured by value because the click comes long after the loop has ended.
    connect(button, &QPushButton::clicked, this, [this, s] { PickColor(s); });
    m_pSeries->setCellWidget(s - 1, 1, button);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_pSeries);
  layout->addWidget(buttons);
}

void CChartPropertiesDlg::PickColor(int s) {
  // This reference points into m_model and dies with the dialog, so after the colour dialog it may
  // be used only once self has been tested.
  SeriesStyle& style = m_model.Group(1).Style(s);
  // Qt's colour dialog belongs to the main window: this sheet goes with its
  // chart, which may close while the colour dialog is up.
  QPointer<CChartPropertiesDlg> self(this);
  const QColor chosen = QColorDialog::getColor(ChartQColor(style.lineColor), DialogOwner(this));
  // An invalid colour means that the choice was cancelled.
  if (!chosen.isValid() || !self) return;
  // Line and symbols share one colour; setting just one of them would split a series into two
  // colours.
  style.lineColor = style.symbolColor = ToChartColor(chosen);
  if (auto* button = qobject_cast<QPushButton*>(m_pSeries->cellWidget(s - 1, 1))) PaintButton(button, style.lineColor);
}

void CChartPropertiesDlg::PickBackground() {
  QPointer<CChartPropertiesDlg> self(this);  // as the series colour above
  const QColor chosen = QColorDialog::getColor(ChartQColor(m_model.background), DialogOwner(this));
  if (!chosen.isValid() || !self) return;
  m_model.background = ToChartColor(chosen);
  PaintButton(m_pBackground, m_model.background);
}

void CChartPropertiesDlg::accept() {
  // The inverse of the replacement made in the constructor.
  m_model.header = m_pHeader->text().replace(QStringLiteral(" | "), QStringLiteral("\n")).toStdString();
  m_model.headerShown = m_pHeaderShown->isChecked();
  m_model.Group(1).type = m_pType->currentIndex() + 1;
  // A toggle flips whatever is there: called without this comparison, it would switch off the 3-D
  // view of a chart that is already 3-D and whose box is still checked. The same holds for the two
  // other toggles below.
  if (m_p3D->isChecked() != IsChart3D(&m_model)) ToggleChart3D(&m_model);
  if (m_pYZero->isChecked() != IsChartYOriginZero(&m_model)) ToggleChartYOriginZero(&m_model);
  m_model.legendShown = m_pLegendShown->isChecked();
  // A combo box without a selection reports -1, which must not index the array.
  m_model.legendAnchor = kAnchors[std::clamp(m_pLegendPlace->currentIndex(), 0, 3)];
  m_model.legendOrientation = m_pLegendOrientation->currentIndex() == 0 ? kLegendVertical : kLegendHorizontal;
  m_model.XAxis().title = m_pXTitle->text().toStdString();
  m_model.YAxis().title = m_pYTitle->text().toStdString();
  if (m_pValueLabels->isChecked() != IsChartTitleItemChecked(&m_model, 7016)) ToggleChartDataLabels(&m_model);
  // Comes last because it ends the dialog: result() has to be complete by the time the caller goes
  // on.
  QDialog::accept();
}
