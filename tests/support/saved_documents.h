#pragma once
// Documents saved as the workbench saves them, for tests that open them
// again: a drawing and a result window whose run log holds a text.
#include <gtest/gtest.h>

#include <QString>

#include "app/application/CCorbellineApp.h"
#include "draw/objects/CDrawDoc.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultView.h"

inline void SaveDrawing(CCorbellineApp& app, const QString& path) {
  auto* drawing = qobject_cast<CDrawDoc*>(app.OpenNewDocument(kSlotDrawing));
  ASSERT_NE(drawing, nullptr);
  ASSERT_TRUE(drawing->DoSave(path));
}

inline void SaveResult(CCorbellineApp& app, const QString& path, const QString& log) {
  auto* result = qobject_cast<CResultDoc*>(app.OpenNewDocument(kSlotResult));
  ASSERT_NE(result, nullptr);
  result->ResultView()->insertPlainText(log);
  ASSERT_TRUE(result->DoSave(path));
}
