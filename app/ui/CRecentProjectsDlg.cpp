/*
 * Offers the recent and sample projects in one list and hands back the path of the one picked. The
 * constructor builds the widgets, merges both sources through ListRecentProjects and fills the
 * list and m_arrPaths side by side. From then on a list row is the index into m_arrPaths, both for
 * the prompt text and for the result that accept() stores, so the two must keep the same order and
 * length.
 */
#include "app/ui/CRecentProjectsDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/logic/Profile.h"
#include "app/logic/RecentFileList.h"
#include "app/logic/RecentProjectEntries.h"

CRecentProjectsDlg::CRecentProjectsDlg(const CRecentFileList& recentProjects, Profile& profile,
                                       QWidget* parent)
    : QDialog(parent) {
  setObjectName("CRecentProjectsDlg");
  setWindowTitle(QString::fromUtf8("最近使用过的工程文件"));
  m_pList = new QListWidget(this);
  m_pList->setObjectName("list1133");
  // Two columns side by side, filled top to bottom.
  m_pList->setFlow(QListView::TopToBottom);
  m_pList->setWrapping(true);
  m_pList->setResizeMode(QListView::Adjust);
  m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_pPrompt = new QLabel(QString::fromUtf8("请选择项目文件..."), this);
  m_pPrompt->setObjectName("static1153");
  m_pPrompt->setWordWrap(true);
  m_pPrompt->setMinimumHeight(2 * m_pPrompt->fontMetrics().height());
  auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
  m_pOk = new QPushButton("OK", this);
  m_pOk->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  buttons->addWidget(m_pOk);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pList, 1);
  layout->addWidget(m_pPrompt);
  layout->addLayout(buttons);
  resize(395, 270);

  std::vector<std::string> recent;
  for (int i = 0; i < recentProjects.GetSize(); ++i) recent.push_back(recentProjects[i]);
  // The sample list is needed only while the entries are gathered; ReadList has to fill it from
  // the profile before its size is read.
  CRecentFileList samples(0, "Recent Sample File List", "File%d", 20, 30);
  samples.ReadList(profile);
  std::vector<std::string> sampleEntries;
  for (int i = 0; i < samples.GetSize(); ++i) sampleEntries.push_back(samples[i]);
  for (const RecentProjectEntry& entry : ListRecentProjects(recent, sampleEntries)) {
    m_pList->addItem(QString::fromStdString(entry.text));
    m_arrPaths << QString::fromStdString(entry.path);
  }
  // The first recent project is offered; the prompt stays until the user
  // changes the selection.
  if (!recentProjects[0].empty()) m_pList->setCurrentRow(0);
  // Connected after setCurrentRow, because that call would otherwise fire the slot and replace the
  // prompt with the first path.
  connect(m_pList, &QListWidget::itemSelectionChanged, this, &CRecentProjectsDlg::OnSelectionChanged);
  connect(m_pList, &QListWidget::itemDoubleClicked, this, &CRecentProjectsDlg::accept);
}

void CRecentProjectsDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Each cell takes half the list's width less 5 pixels, which makes two columns: a list 375 wide
  // gives 187 - 5 = 182. The floor of 40 keeps the cell usable in a very narrow list.
  m_pList->setGridSize(QSize(std::max(40, m_pList->width() / 2 - 5), m_pList->fontMetrics().height() + 4));
}

void CRecentProjectsDlg::OnSelectionChanged() {
  const QList<QListWidgetItem*> selected = m_pList->selectedItems();
  m_pOk->setEnabled(!selected.isEmpty());
  // With nothing selected OK is disabled and the prompt keeps the last path shown.
  if (selected.isEmpty()) return;
  const int row = m_pList->row(selected.first());
  if (row >= 0 && row < m_arrPaths.size()) m_pPrompt->setText(m_arrPaths[row]);
}

// Reached from OK and from a double click. Without a selection the dialog still closes as accepted
// and m_strChosenPath keeps its former value.
void CRecentProjectsDlg::accept() {
  const QList<QListWidgetItem*> selected = m_pList->selectedItems();
  if (!selected.isEmpty()) {
    const int row = m_pList->row(selected.first());
    if (row >= 0 && row < m_arrPaths.size()) m_strChosenPath = m_arrPaths[row];
  }
  QDialog::accept();
}
