/*
 * Lets the user pick a menu colour for each of nine text classes and a free colour for two tips.
 * The list row indexes m_colors, a working copy that OnInitDialog fills, the colour menu changes
 * and OnApply writes back before it calls the hooks. Text classes hold menu ids, which MenuColor
 * turns into colours, while the tips hold the colours themselves.
 */
#include "app/options/CColorOptionPage.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "app/logic/AppOptionsStore.h"
#include "app/options/OptionPageTools.h"
#include "app/ui/Str.h"

namespace {

struct MenuColorEntry {
  const char* name;
  // Red is in the low byte, so 0x000080 is a dark red and 0x800000 a dark blue.
  ColorRef color;   // 0x00BBGGRR
};

// Ids 6010 to 6025 in order.
constexpr MenuColorEntry kMenuColors[16] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

}  // namespace

ColorRef CColorOptionPage::MenuColor(int id) {
  if (id >= 6010 && id <= 6025) return kMenuColors[id - 6010].color;
  // Every id outside the table ends here, not just 6026, and the palette is read anew at each
  // call.
  return FromQColor(QApplication::palette().color(QPalette::WindowText));
}

CColorOptionPage::CColorOptionPage(CAppOptions& options, QWidget* parent)
    : CPropertyPage(30935, Str(30935), parent), m_options(options) {
  auto* text = MakeGroup(this, "编辑器的文字颜色");
  m_pList = new QListWidget(text);
  m_pList->setObjectName("list1097");
  m_pSample = new QLabel("Sample", text);
  m_pSample->setObjectName("sample1093");
  m_pSample->setAlignment(Qt::AlignCenter);
  m_pSample->setAutoFillBackground(true);
  m_pSample->setFrameShape(QFrame::Box);
  QFont sampleFont = m_pSample->font();
  sampleFont.setPointSize(20);
  m_pSample->setFont(sampleFont);
  QPushButton* change = MakeButton(text, 5103, "更改颜色(&C)");
  auto* textLayout = new QGridLayout(text);
  textLayout->addWidget(m_pList, 0, 0, 2, 1);
  textLayout->addWidget(m_pSample, 0, 1);
  textLayout->addWidget(change, 1, 1);

  auto* tips = MakeGroup(this, "迷你数据和迷你图形的背景颜色");
  m_pDataTip = new CColorSample(tips, 1143);
  m_pChartTip = new CColorSample(tips, 1144);
  QPushButton* dataButton = MakeButton(tips, 1145, "迷你数据的背景");
  QPushButton* chartButton = MakeButton(tips, 1146, "迷你图形的背景");
  auto* tipsLayout = new QGridLayout(tips);
  tipsLayout->addWidget(m_pDataTip, 0, 0);
  tipsLayout->addWidget(dataButton, 0, 1);
  tipsLayout->addWidget(m_pChartTip, 0, 2);
  tipsLayout->addWidget(chartButton, 0, 3);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text, 1);
  layout->addWidget(tips);

  connect(m_pList, &QListWidget::currentRowChanged, this, [this] { ShowSample(); });
  connect(change, &QPushButton::clicked, this, [this] {
    QMenu* menu = BuildColorMenu();
    // exec returns null when the menu is dismissed, and then the class keeps its colour. The id
    // travels in the action's data.
    if (QAction* chosen = menu->exec(QCursor::pos())) OnColorCommand(chosen->data().toInt());
    // The page is the menu's parent, so without this each click would leave another menu alive
    // until the page is destroyed.
    delete menu;
  });
  ConnectColorButton(this, dataButton, m_pDataTip);
  ConnectColorButton(this, chartButton, m_pChartTip);
}

QMenu* CColorOptionPage::BuildColorMenu() {
  auto* menu = new QMenu(this);
  // The loop runs one id past the table; 6026 takes its name from the literal and its swatch from
  // the palette branch of MenuColor.
  for (int id = 6010; id <= 6026; ++id) {
    QPixmap swatch(16, 12);
    swatch.fill(ToQColor(MenuColor(id)));
    const QString name = id <= 6025 ? kMenuColors[id - 6010].name : "Automatic";
    QAction* action = menu->addAction(QIcon(swatch), name);
    action->setData(id);
  }
  return menu;
}

void CColorOptionPage::OnInitDialog() {
  // Nine names give rows 0 to 8, and their order has to match that of m_categoryColors, since the
  // row is the index.
  for (int id = 63034; id <= 63042; ++id) m_pList->addItem(Str(id));
  // The copy comes before the row is selected, because selecting a row runs ShowSample, which
  // reads m_colors.
  m_colors = m_options.m_categoryColors;
  m_pList->setCurrentRow(0);
  ShowSample();
  m_pDataTip->SetColor(m_options.m_tipGraph.color108);
  m_pChartTip->SetColor(m_options.m_tipGraph.color112);
}

void CColorOptionPage::ShowSample() {
  const int row = m_pList->currentRow();
  // currentRow is -1 while nothing is selected.
  if (row < 0 || row > 8) return;
  QPalette palette = m_pSample->palette();
  palette.setColor(QPalette::WindowText, ToQColor(MenuColor(m_colors[static_cast<std::size_t>(row)])));
  palette.setColor(QPalette::Window, Qt::white);
  m_pSample->setPalette(palette);
}

void CColorOptionPage::OnColorCommand(int id) {
  const int row = m_pList->currentRow();
  if (row < 0 || row > 8 || id < 6010 || id > 6026) return;
  // The id is stored, not its colour, so "Automatic" goes on following the palette.
  m_colors[static_cast<std::size_t>(row)] = id;
  ShowSample();
}

bool CColorOptionPage::OnApply() {
  m_options.m_categoryColors = m_colors;
  // The colours are stored before the hook runs, as it receives no arguments. The test is needed
  // because calling an empty std::function throws.
  if (recolourActiveView) recolourActiveView();
  m_options.m_tipGraph.color108 = m_pDataTip->color();
  m_options.m_tipGraph.color112 = m_pChartTip->color();
  if (setTipBackgrounds) setTipBackgrounds(m_pDataTip->color(), m_pChartTip->color());
  return true;
}
