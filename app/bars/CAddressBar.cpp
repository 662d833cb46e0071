/*
 * An editable list of addresses beside a small busy sign. Pressing Enter or picking an entry calls
 * the navigate hook, which takes no address; CurrentAddress supplies the text. StartAnimation runs
 * the sign until SetUrl stops it and puts the address reached at the head of the list.
 */
#include "app/bars/CAddressBar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "app/bars/CToolBarComboBox.h"

namespace {
// The frames of the busy animation; the first is shown while it stands.
const char* const kFrames[] = {"\xe2\x97\x8b", "\xe2\x97\x94", "\xe2\x97\x91", "\xe2\x97\x95"};
}  // namespace

CAddressBar::CAddressBar(const QString& title, QWidget* parent,
                         const std::vector<std::string>& history)
    : QToolBar(title, parent) {
  const QFontMetrics metrics(font());
  m_pAddressBox = new CToolBarComboBox(this);
  m_pAddressBox->setObjectName(QString("addressBox%1").arg(kAddressBoxId));
  m_pAddressBox->setMinimumWidth(140 * metrics.averageCharWidth() - 20);
  m_pAddressBox->setToolTip(QString::fromUtf8("网址"));
  // Each entry goes in at the top, so the last one of history ends up first: a, b is listed as b,
  // a.
  for (const std::string& entry : history) m_pAddressBox->insertItem(0, QString::fromStdString(entry));
  if (m_pAddressBox->count() > 0) m_pAddressBox->setCurrentIndex(0);

  m_pAnimation = new QLabel(QString::fromUtf8(kFrames[0]), this);
  m_pAnimation->setObjectName(QString("animation%1").arg(kAnimationId));
  m_pAnimation->setFixedWidth(32);
  m_pAnimation->setAlignment(Qt::AlignCenter);
  m_pAnimationTimer = new QTimer(this);
  m_pAnimationTimer->setInterval(150);
  connect(m_pAnimationTimer, &QTimer::timeout, this, [this] {
    // The 4 must match the number of entries in kFrames; at 150 ms each, a full turn takes 600 ms.
    m_nFrame = (m_nFrame + 1) % 4;
    m_pAnimation->setText(QString::fromUtf8(kFrames[m_nFrame]));
  });

  // Slots 4 and 5 of the bar: after back, forward, stop and a separator,
  // which the main frame adds before them.
  connect(m_pAddressBox, &CToolBarComboBox::enterPressed, this, [this] {
    if (navigate) navigate();
  });
  // activated comes only from the user's choice, so the setCurrentIndex call in SetUrl does not
  // navigate again.
  connect(m_pAddressBox, qOverload<int>(&QComboBox::activated), this, [this](int) {
    if (navigate) navigate();
  });
}

void CAddressBar::StartAnimation() { m_pAnimationTimer->start(); }
bool CAddressBar::isAnimating() const { return m_pAnimationTimer->isActive(); }

QString CAddressBar::CurrentAddress() const {
  const QString typed = m_pAddressBox->currentText();
  const int index = m_pAddressBox->findText(typed, Qt::MatchExactly);
  return index >= 0 ? m_pAddressBox->itemText(index) : typed;
}

bool CAddressBar::SetUrl(const QString& address) {
  // The sign is reset before the address is tested, so an empty or blank page ends the animation
  // too, though it is not listed.
  m_pAnimationTimer->stop();
  m_nFrame = 0;
  m_pAnimation->setText(QString::fromUtf8(kFrames[0]));
  if (address.isEmpty() || address == "about:blank") return false;
  const int existing = m_pAddressBox->findText(address, Qt::MatchExactly);
  // Removing the old entry first keeps an address from being listed twice: a, b, c with b reached
  // becomes b, a, c.
  if (existing >= 0) m_pAddressBox->removeItem(existing);
  m_pAddressBox->insertItem(0, address);
  m_pAddressBox->setCurrentIndex(0);
  return true;
}
