#include "app/controls/CPropertyPage.h"

CPropertyPage::CPropertyPage(int templateId, const QString& caption, QWidget* parent)
    : QWidget(parent), m_nTemplateId(templateId), m_strCaption(caption) {
  setWindowTitle(caption);
  setObjectName(QString("page%1").arg(templateId));
}

void CPropertyPage::EnsureInitialised() {
  if (m_bInitialised) return;
  m_bInitialised = true;
  OnInitDialog();
}

void CPropertyPage::showEvent(QShowEvent* event) {
  EnsureInitialised();
  QWidget::showEvent(event);
}

int ApplyShownPages(const std::vector<QWidget*>& pages) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    auto* page = qobject_cast<CPropertyPage*>(pages[i]);
    if (page && page->isInitialised() && !page->OnApply()) return static_cast<int>(i);
  }
  return -1;
}
