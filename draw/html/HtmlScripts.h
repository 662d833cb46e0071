#pragma once
// The scripts the HTML view runs in the page, in a world of their own (the
// page's scripts cannot see or change them): marking a text, removing
// marks, finding the next occurrence and taking the body's text. Every
// argument goes in as JSON, so no text of the user's becomes script.
#include <QString>

// Flags of the page search, as the find options give them.
constexpr int kHtmlFindWholeWord = 2;
constexpr int kHtmlFindMatchCase = 4;

// Marks every occurrence with a span of the id and style; answers the
// number of marks, or -1 when the page has no body yet.
QString HighlightScript(const QString& text, int flags, const QString& style, const QString& id);
// Removes the marks of an id (their text stays).
QString ClearHighlightsScript(const QString& id);
// Selects the occurrence after the last one found and scrolls it into
// view; answers 0 when the text does not occur, 1 when found, 2 when found
// again from the top.
QString FindNextScript(const QString& text, int flags);
// The body's text, or null without a body.
QString BodyTextScript();
