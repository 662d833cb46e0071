/*
 * Builds a fixed column of widgets once, in the constructor, with nothing to refresh afterwards.
 * Each page address goes through IsWebPageAddress, and the answer only enables or disables its
 * button. The click handler does not test the address again, so the disabled state is what keeps
 * other addresses from being opened by a click.
 */
#include "app/ui/CAboutBoxDlg.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/Str.h"

bool CAboutBoxDlg::IsWebPageAddress(const QString& address) {
  QUrl url(address, QUrl::StrictMode);
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

CAboutBoxDlg::CAboutBoxDlg(const QString& version, const std::array<QString, 3>& pages,
                           QWidget* parent)
    : QDialog(parent), m_strVersion(version) {
  setObjectName("CAboutBoxDlg");
  setWindowTitle(QString::fromUtf8("关于Corbelline"));
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(QIcon::fromTheme("applications-science").pixmap(48, 48));
  layout->addWidget(picture);
  layout->addWidget(new QLabel("Corbelline ", this));
  auto* versionEdit = new QLineEdit(version, this);
  versionEdit->setObjectName("version1082");
  versionEdit->setReadOnly(true);
  layout->addWidget(versionEdit);
  QString caption = Str(61005);
  if (!caption.isEmpty()) {
    auto* line = new QLineEdit(caption, this);
    line->setReadOnly(true);
    layout->addWidget(line);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const QString& address = pages[i];
    auto* button = new QPushButton(address.isEmpty() ? QString("-") : address, this);
    button->setEnabled(IsWebPageAddress(address));
    // The lambda holds its own copy of the address: pages is a reference to the caller's array,
    // which may be gone when the button is clicked.
    connect(button, &QPushButton::clicked, this,
            [address] { QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)); });
    m_pageButtons[i] = button;
    layout->addWidget(button);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
