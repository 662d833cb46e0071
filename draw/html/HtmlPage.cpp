#include "draw/html/HtmlPage.h"

#include <QTimer>

bool LocalPageMayOpen(const QUrl& from, const QUrl& to) { return from.isLocalFile() && to.isLocalFile(); }

HtmlPage::HtmlPage(std::function<void(const QUrl&)> open, QObject* parent)
    : QWebEnginePage(parent), m_open(std::move(open)) {}

bool HtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (isMainFrame && type == NavigationTypeLinkClicked && m_open && LocalPageMayOpen(this->url(), url)) {
    // Opened after the engine's call has returned, as a load of the view's.
    QTimer::singleShot(0, this, [this, url] { m_open(url); });
    return false;
  }
  return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
