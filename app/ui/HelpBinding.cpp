/*
 * Turns a topic text into a page and an anchor, resolves the page to an existing file under the
 * help folder, and hands that file to the desktop. An empty string stands for failure between the
 * steps.
 */
#include "app/ui/HelpBinding.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// For "cb.chm::/htm/all.htm#sum>Main", the window is cut first so that it cannot end up in the
// anchor "sum"; the page becomes "htm/all.htm".
HelpTopic ParseHelpTopic(const QString& topic) {
  HelpTopic result;
  int marker = topic.indexOf("::");
  if (marker < 0) return result;
  QString rest = topic.mid(marker + 2);
  int window = rest.indexOf('>');
  if (window >= 0) rest = rest.left(window);
  int hash = rest.indexOf('#');
  if (hash >= 0) {
    result.anchor = rest.mid(hash + 1);
    rest = rest.left(hash);
  }
  while (rest.startsWith('/')) rest.remove(0, 1);
  result.page = rest;
  return result;
}

QString HelpPagePath(const QString& helpFolder, const HelpTopic& topic) {
  if (topic.page.isEmpty()) return QString();
  QDir folder(helpFolder);
  QString path = QDir::cleanPath(folder.absoluteFilePath(topic.page));
  // A topic never reaches outside the help folder ("../" in a page name).
  QString root = QDir::cleanPath(folder.absolutePath()) + '/';
  if (!path.startsWith(root) || !QFileInfo(path).isFile()) return QString();
  return path;
}

bool CallHtmlHelp(const QString& helpFolder, const QString& topic) {
  HelpTopic parsed = ParseHelpTopic(topic);
  QString path = HelpPagePath(helpFolder, parsed);
  if (path.isEmpty()) return false;
  QUrl url = QUrl::fromLocalFile(path);
  // The anchor is set apart because fromLocalFile takes a '#' as part of the file name.
  if (!parsed.anchor.isEmpty()) url.setFragment(parsed.anchor);
  return QDesktopServices::openUrl(url);
}
