#pragma once
// A window that shows an information tip about what is under the caret or
// the current item: program and result views, drawings, the variable list,
// the project tree and the grids implement it.
class InfoTipSource {
 public:
  virtual ~InfoTipSource() = default;
  // kind: 0 data, 1 graph, 2 definition.
  virtual void ShowInfoTip(int kind) = 0;
};
