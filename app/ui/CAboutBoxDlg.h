#pragma once
// The about box: the program's name and version, and three buttons that
// open the maker's home pages (Japanese, English, Chinese) in the browser.
// The addresses are settings (profile section "About", entries "PageJa",
// "PageEn", "PageZh"); a button without an address is disabled, and only
// http and https addresses are opened.
#include <QDialog>
#include <QString>
#include <array>

class QPushButton;

class CAboutBoxDlg : public QDialog {
  Q_OBJECT
 public:
  CAboutBoxDlg(const QString& version, const std::array<QString, 3>& pages, QWidget* parent);
  QString version() const { return m_strVersion; }
  QPushButton* pageButton(int i) const { return m_pageButtons[static_cast<std::size_t>(i)]; }

  // True when the address may be opened (an http or https address).
  static bool IsWebPageAddress(const QString& address);

 private:
  QString m_strVersion;
  std::array<QPushButton*, 3> m_pageButtons{};
};
