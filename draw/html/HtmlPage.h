#pragma once
// The web page of the HTML view. Pages run with local file access off, so
// that no page's scripts read the user's files; the engine then refuses a
// link from a local page to another local page as well. A link clicked in
// a local page that leads to a local page is opened by the view itself,
// as the user's own navigation, which is what opening a local page is for.
// Remote pages stay cut off from local files: their links to local
// addresses are left to the engine, which refuses them.
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

// Whether a link clicked on the page at from may be opened as the user's
// navigation to: both local files.
bool LocalPageMayOpen(const QUrl& from, const QUrl& to);

class HtmlPage : public QWebEnginePage {
 public:
  // open: the view's navigation to a local address.
  HtmlPage(std::function<void(const QUrl&)> open, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

 private:
  std::function<void(const QUrl&)> m_open;
};
