#pragma once
// The pages of the current result window as the main frame answers them by
// pane kind (12 result variables, 13 models, 14 tables, 15 report): the
// result window's widget implements this, so the kinds follow whichever
// result window is current instead of the first one that was asked.
class QWidget;

class ResultPageHost {
 public:
  virtual ~ResultPageHost() = default;
  // The page of the kind, made when open is set and it is missing; null
  // when the window has no such page.
  virtual QWidget* ResultPage(int kind, bool open) = 0;
};
