#include "app/controls/CTreePropertySheet.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/logic/Profile.h"
#include "app/controls/CPropertyPage.h"
#include "app/ui/Str.h"

namespace {
constexpr char kSelectedSection[] = "m_iSelected";
}

// The band above the pages: a gradient between two colours (both grey, so
// a flat grey), a raised frame, the title left and the subtitle right in
// white.
class CTreePropertySheet::CaptionBand : public QWidget {
 public:
  explicit CaptionBand(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kCaptionHeight);
    setObjectName("captionBand");
  }
  void SetTexts(const QString& title, const QString& subtitle) {
    m_title = title;
    m_subtitle = subtitle;
    update();
  }
  const QString& title() const { return m_title; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor first(128, 128, 128), second(128, 128, 128);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, first);
    gradient.setColorAt(1, second);
    painter.fillRect(rect(), gradient);
    // Raised frame: white top and left, dark grey bottom and right.
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.setPen(QColor(255, 255, 255));
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = kCaptionHeight - metrics.descent() - 4;
    painter.drawText(4, baseline, m_title);
    painter.drawText(width() - 4 - metrics.horizontalAdvance(m_subtitle), baseline, m_subtitle);
  }

 private:
  QString m_title;
  QString m_subtitle;
};

CTreePropertySheet::CTreePropertySheet(Profile& profile, int treeWidth, const QString& caption,
                                       QWidget* parent, int selectedPage)
    : QDialog(parent), m_profile(profile), m_nTreeWidth(treeWidth) {
  setWindowTitle(caption);
  m_iSelected = m_profile.GetProfileInt(kSelectedSection, kSelectedSection, selectedPage);

  m_pTree = new QTreeWidget(this);
  m_pTree->setObjectName(QString("tree%1").arg(kTreeControlId));
  m_pTree->setHeaderHidden(true);
  m_pTree->setFixedWidth(m_nTreeWidth);
  m_pTree->setRootIsDecorated(true);
  m_pTree->installEventFilter(this);
  m_pCaption = new CaptionBand(this);
  m_pStack = new QStackedWidget(this);
  m_pButtons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_pButtons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          [this] { ApplyPages(); });

  auto* pageColumn = new QVBoxLayout;
  pageColumn->setSpacing(0);
  pageColumn->addWidget(m_pCaption);
  pageColumn->addWidget(m_pStack, 1);
  auto* body = new QHBoxLayout;
  body->setSpacing(kMargin);
  body->addWidget(m_pTree);
  body->addLayout(pageColumn, 1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  outer->addLayout(body, 1);
  outer->addWidget(m_pButtons);

  connect(m_pTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelectionChanged(current); });
}

CTreePropertySheet::~CTreePropertySheet() {
  m_profile.WriteProfileInt(kSelectedSection, kSelectedSection, m_iSelected);
}

void CTreePropertySheet::AddTreePage(int levelFlags, QWidget* page, const QString& caption) {
  PageRecord record;
  record.levelFlags = levelFlags;
  record.page = page;
  record.title = caption;
  m_pages.push_back(record);
  // Pages are made together with the sheet.
  m_pStack->addWidget(page);
}

void CTreePropertySheet::AddTreePage(int levelFlags, QWidget* page, int captionStringId) {
  AddTreePage(levelFlags, page, Str(captionStringId));
}

void CTreePropertySheet::InitDialog() {
  if (m_bInitialised) return;
  m_bInitialised = true;
  QTreeWidgetItem* levelParent = nullptr;  // the item that opened the current level
  std::vector<QTreeWidgetItem*> openers;
  QTreeWidgetItem* selected = nullptr;
  for (std::size_t i = 0; i < m_pages.size(); ++i) {
    PageRecord& record = m_pages[i];
    if (record.title.isEmpty() && record.page) record.title = record.page->windowTitle();
    auto* item = levelParent ? new QTreeWidgetItem(levelParent) : new QTreeWidgetItem(m_pTree);
    item->setText(0, record.title);
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    switch (record.levelFlags & 3) {
      case kOpenLevel:
        openers.push_back(levelParent);
        levelParent = item;
        break;
      case kCloseLevel:
        levelParent = openers.empty() ? nullptr : openers.back();
        if (!openers.empty()) openers.pop_back();
        break;
      default:
        break;
    }
    if (static_cast<int>(i) == m_iSelected) selected = item;
  }
  for (QTreeWidgetItem* item : m_pTree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
    if (m_pages[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())].levelFlags & kExpanded)
      item->setExpanded(true);
  if (selected) {
    m_pTree->setCurrentItem(selected);
  } else if (!m_pages.empty()) {
    // A remembered page beyond the last: no item is selected, the first
    // page stays active.
    m_pStack->setCurrentIndex(0);
    m_pCaption->SetTexts(m_pages.front().title, m_pages.front().subtitle);
  }
}

int CTreePropertySheet::exec() {
  InitDialog();
  return QDialog::exec();
}

bool CTreePropertySheet::ApplyPages() {
  std::vector<QWidget*> pages;
  for (const PageRecord& record : m_pages) pages.push_back(record.page);
  const int refused = ApplyShownPages(pages);
  if (refused < 0) return true;
  for (QTreeWidgetItem* item : m_pTree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
    if (item->data(0, Qt::UserRole).toInt() == refused) m_pTree->setCurrentItem(item);
  return false;
}

void CTreePropertySheet::accept() {
  if (ApplyPages()) QDialog::accept();
}

int CTreePropertySheet::activePage() const { return m_pStack->currentIndex(); }

QWidget* CTreePropertySheet::page(int index) const {
  return index >= 0 && index < pageCount() ? m_pages[static_cast<std::size_t>(index)].page : nullptr;
}

QString CTreePropertySheet::activeTitle() const { return m_pCaption->title(); }

bool CTreePropertySheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pTree && event->type() == QEvent::KeyPress) m_bKeyboardChange = true;
  return QDialog::eventFilter(watched, event);
}

void CTreePropertySheet::OnSelectionChanged(QTreeWidgetItem* item) {
  if (!item) return;
  const int index = item->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= pageCount()) return;
  setUpdatesEnabled(false);
  m_pStack->setCurrentIndex(index);
  m_iSelected = index;
  setUpdatesEnabled(true);
  // A change by the keyboard keeps the focus in the tree.
  if (m_bKeyboardChange) m_pTree->setFocus();
  m_bKeyboardChange = false;
  const PageRecord& record = m_pages[static_cast<std::size_t>(index)];
  m_pCaption->SetTexts(record.title, record.subtitle);
}
