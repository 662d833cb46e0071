#pragma once
// Help: topic texts of the form "<folder>\cb.chm::/htm/page.htm#anchor>Window"
// are served from local help pages, <folder>/help/htm/page.htm, opened in
// the desktop's browser. There is no compiled help on this platform.
#include <QString>

struct HelpTopic {
  QString page;     // "htm/all.htm"
  QString anchor;   // "" or the name after '#'
};

// The page and anchor of a topic text; an empty page when it names none.
HelpTopic ParseHelpTopic(const QString& topic);

// The local page file of a topic, checked to lie inside the help folder;
// empty when it does not exist.
QString HelpPagePath(const QString& helpFolder, const HelpTopic& topic);

// Opens the topic; false (nothing opened) when help is not installed.
bool CallHtmlHelp(const QString& helpFolder, const QString& topic);
