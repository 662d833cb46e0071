/*
 * Builds the chart menus as plain lists of command numbers and texts, with a zero number and no
 * text between groups. ChartItemCommands is the shared middle part: EmbeddedChartMenu adds data
 * and edit commands after it, and ChartContextMenu puts it between the copy command and the row or
 * column choice. The lists are built anew on each call, except for the legend places, which are
 * kept and copied.
 */
#include "windows/chart/ChartMenus.h"

namespace {

const std::vector<CommandMenuItem>& LegendPlaces() {
  static const std::vector<CommandMenuItem> items = {
      {7005, "右(&R)"}, {7006, "下(&B)"}, {7007, "左(&L)"}, {7008, "上(&T)"},
      {0, nullptr},     {7009, "竖排(&V)"}, {7010, "横排(&H)"},
  };
  return items;
}

std::vector<CommandMenuItem> RegressionOutputs() {
  std::vector<CommandMenuItem> items;
  // Each number needs its case in RegressionOutputText, or the item gets an empty text.
  for (int id = 32980; id <= 32988; ++id) items.push_back({id, RegressionOutputText(id)});
  return items;
}

std::vector<CommandMenuItem> PrintItems() {
  return {{57607, "打印(&P)..."}, {57609, "打印预览(&V)"}, {5057, "页面设置(&U)..."}, {0, nullptr},
          {10091, "上下平排图表(&O)"}, {10092, "左右竖排图表(&S)"}};
}

}  // namespace

// Returns literals, so the pointers held by menu items stay valid; an unknown number gives an
// empty text, not null.
const char* RegressionOutputText(int command) {
  switch (command) {
    case 32980: return "Y的推定值和原序列";
    case 32981: return "误差";
    case 32982: return "X的贡献";
    case 32983: return "Y的原序列";
    case 32984: return "X的原序列";
    case 32985: return "回归系数的方差";
    case 32986: return "Y的推定值";
    case 32987: return "变量间的协方差";
    case 32988: return "变量间的相关系数";
    default: return "";
  }
}

std::vector<CommandMenuItem> ChartItemCommands() {
  return {
      {7000, "折线图(&L)"},
      {7001, "柱形图(&B)"},
      {7002, "饼图(&P)"},
      {7003, "堆积柱形图(&S)"},
      {7004, "面积(&A)"},
      {0, nullptr},
      {6998, "3维(&3)"},
      {6999, "Y轴起点=0(&0)"},
      {0, nullptr},
      {7011, "标题(&T)"},
      {7012, "X轴标题(&X)"},
      {7013, "Y轴标题(&Y)"},
      {7014, "图例(&G)"},
      {7015, "旋转X轴标签(&L)"},
      {7016, "数据标签(&D)"},
      {"图例位置(&W)", LegendPlaces()},
  };
}

std::vector<CommandMenuItem> EmbeddedChartMenu() {
  std::vector<CommandMenuItem> items = ChartItemCommands();
  // The loop keeps the temporary list alive, and each item is a copy of its own, so it can be
  // moved.
  for (CommandMenuItem item : std::vector<CommandMenuItem>{{0, nullptr},
                                                          {33040, "更新数据(&U)"},
                                                          {20016, "属性设定(&T)..."},
                                                          {0, nullptr},
                                                          {57635, "剪切(&T)"},
                                                          {57634, "复制(&C)"},
                                                          {57637, "粘贴(&P)"}})
    items.push_back(std::move(item));
  return items;
}

std::vector<CommandMenuItem> ChartContextMenu(int submenu) {
  std::vector<CommandMenuItem> items;
  // Submenu 1 puts the nine regression outputs first.
  if (submenu == 1) {
    items = RegressionOutputs();
    items.push_back({0, nullptr});
  }
  items.push_back({57634, "复制(&C)"});
  items.push_back({0, nullptr});
  for (const CommandMenuItem& item : ChartItemCommands()) items.push_back(item);
  items.push_back({0, nullptr});
  items.push_back({10053, "按列作图(&C)"});
  items.push_back({10054, "按行作图(&R)"});
  // Submenu 2 goes without the print commands; any other value has them.
  if (submenu != 2) {
    items.push_back({0, nullptr});
    for (const CommandMenuItem& item : PrintItems()) items.push_back(item);
  }
  items.push_back({0, nullptr});
  items.push_back({7017, "属性(&O)..."});
  return items;
}
