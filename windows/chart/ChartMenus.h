#pragma once
// The chart's context menu (menu 183): the ordinary chart, a chart of a
// regression output, and the small chart of the information tip; and the
// chart items the rich-text views offer for a selected embedded chart.
#include <vector>

#include "windows/chart/CommandMenu.h"

std::vector<CommandMenuItem> ChartContextMenu(int submenu);
// Chart types, 3-D, Y from 0, titles, legend, labels and legend place.
std::vector<CommandMenuItem> ChartItemCommands();
// The context menu of a chart selected in rich text: its items, update
// data, properties and the edit commands.
std::vector<CommandMenuItem> EmbeddedChartMenu();
// The text of a regression output command (32980-32988).
const char* RegressionOutputText(int command);
