#pragma once
// The plain text of the page an HTML window shows (its body's text), for
// the text export and the grabber. Waits for the page's answer for at most
// a moment; false when the widget is no HTML view or has no page body.
#include <QString>

class QWidget;

bool HtmlWindowText(QWidget* widget, QString& text);
