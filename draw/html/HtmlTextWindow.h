#pragma once
// A new window with a text: a new program window when the program-file
// template can make one, else a plain-text window of the rich-text view.
// Returns the window's text view (null when none could be made).
#include <QString>

class QWidget;

QWidget* OpenTextInProgramWindow(const QString& text, const QString& title);
