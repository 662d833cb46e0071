#pragma once
// Writes a program file and opens it in the workbench, as a user's File >
// Open would; returns its program view with the focus, or null.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "app/application/CCorbellineApp.h"
#include "editor/program/CMathView.h"
#include "editor/richtext/CWordPadDoc.h"

inline CMathView* OpenProgramFile(CCorbellineApp& app, const QString& path, const QByteArray& text) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  auto* doc = qobject_cast<CWordPadDoc*>(app.OpenDocumentFile(path));
  auto* view = doc ? dynamic_cast<CMathView*>(doc->GetFirstView()) : nullptr;
  if (view) view->setFocus();
  return view;
}
