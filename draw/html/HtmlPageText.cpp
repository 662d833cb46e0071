/*
 * Reads the page text from the widget or an HTML view inside it.
 */
#include "draw/html/HtmlPageText.h"

#include "draw/html/CMfcieView.h"

bool HtmlWindowText(QWidget* widget, QString& text) {
  auto* view = qobject_cast<CMfcieView*>(widget);
  if (!view && widget) view = widget->findChild<CMfcieView*>();
  return view && view->PageTextNow(text);
}
