/*
 * Links the ids of the chart menu to fields of a chart model. Each question about a check mark
 * reads the same field that its command writes, so the two sides must agree on ids and values.
 * Type commands touch group 1 alone. The toggles work from the model's present state and keep none
 * of their own, so a change made elsewhere shows at the next question.
 */
#include "windows/logic/ChartCommands.h"

#include <cstring>

namespace {

constexpr std::uint32_t kMaskFace = 0x20000000u;
constexpr std::uint32_t kMaskCharSet = 0x08000000u;
constexpr std::uint32_t kMaskSize = 0x80000000u;

// 0 means that the id is no anchor command. Both callers test for it, so no anchor constant may
// itself be 0.
int LegendAnchorOf(int id) {
  switch (id) {
    case 7005: return kLegendRight;
    case 7006: return kLegendBottom;
    case 7007: return kLegendLeft;
    case 7008: return kLegendTop;
    default: return 0;
  }
}

}  // namespace

bool IsChartTypeChecked(const ChartModel* chart, int id) { return chart && chart->Group(1).type == id - 6999; }

// The range check keeps the type within 1 to 5: id 7002 stores 3, and an id outside 7000 to 7004
// leaves the chart as it is.
void SetChartType(ChartModel* chart, int id) {
  if (!chart || id < 7000 || id > 7004) return;
  chart->Group(1).type = id - 6999;
}

bool IsLegendPositionChecked(const ChartModel* chart, int id) {
  if (!chart) return false;
  if (id == 7009) return chart->legendOrientation == kLegendVertical;
  if (id == 7010) return chart->legendOrientation == kLegendHorizontal;
  // Without the test for 0, an unknown id would count as checked on a chart whose anchor is 0.
  return LegendAnchorOf(id) != 0 && chart->legendAnchor == LegendAnchorOf(id);
}

void SetLegendPosition(ChartModel* chart, int id) {
  if (!chart) return;
  if (id == 7009) {
    chart->legendOrientation = kLegendVertical;
  } else if (id == 7010) {
    chart->legendOrientation = kLegendHorizontal;
  } else if (LegendAnchorOf(id) != 0) {
    chart->legendAnchor = LegendAnchorOf(id);
  }
}

bool IsChart3D(const ChartModel* chart) { return chart && chart->view3D.IsOn(); }

// Switching off replaces the whole view, so other angles are lost and switching on again gives 15,
// 20, 20.
void ToggleChart3D(ChartModel* chart) {
  if (!chart) return;
  chart->view3D = chart->view3D.IsOn() ? ChartView3D{} : ChartView3D{15, 20, 20};
}

bool IsChartYOriginZero(const ChartModel* chart) { return chart && chart->YAxis().originAtZero != 0; }

void ToggleChartYOriginZero(ChartModel* chart) {
  if (!chart) return;
  chart->YAxis().originAtZero = chart->YAxis().originAtZero != 0 ? 0 : 1;
}

bool IsChartTitleItemChecked(const ChartModel* chart, int id) {
  if (!chart) return false;
  switch (id) {
    case 7011: return chart->headerShown;
    case 7012: return !chart->XAxis().title.empty();
    case 7013: return !chart->YAxis().title.empty();
    case 7014: return chart->legendShown;
    case 7015: return chart->XAxis().labelRotation == 2;
    case 7016: return !chart->chartLabels.empty() && chart->chartLabels.front().shown;
    default: return false;
  }
}

void ToggleChartHeader(ChartModel* chart) {
  if (chart) chart->headerShown = !chart->headerShown;
}

// Switching off discards the title, so the caller has to supply the text again. With an empty text
// the title stays empty and its item unchecked.
void ToggleChartXAxisTitle(ChartModel* chart, const std::string& text) {
  if (!chart) return;
  std::string& title = chart->XAxis().title;
  title = title.empty() ? text : std::string();
}

void ToggleChartYAxisTitle(ChartModel* chart, const std::string& text) {
  if (!chart) return;
  std::string& title = chart->YAxis().title;
  title = title.empty() ? text : std::string();
}

void ToggleChartLegend(ChartModel* chart) {
  if (chart) chart->legendShown = !chart->legendShown;
}

void ToggleChartXLabelRotation(ChartModel* chart) {
  if (!chart) return;
  int& rotation = chart->XAxis().labelRotation;
  // 2 means turned; every other value counts as not turned and becomes 2.
  rotation = rotation == 2 ? 1 : 2;
}

void ToggleChartDataLabels(ChartModel* chart) {
  if (!chart) return;
  // Read once before the loop, because the loop changes the first label that the answer depends
  // on. Without labels nothing changes and the item stays unchecked.
  const bool shown = !IsChartTitleItemChecked(chart, 7016);
  for (ChartLabel& label : chart->chartLabels) label.shown = shown;
}

std::string GetChartHeaderText(const ChartModel* chart) { return chart ? chart->header : std::string(); }

void SetChartColor(ChartModel* chart, ChartColor color) {
  if (chart) chart->background = color;
}

void SetChartFont(ChartModel* chart, const CharFormatRecord& format) {
  if (!chart) return;
  ChartFont* fonts[] = {&chart->headerFont, &chart->XAxis().font, &chart->YAxis().font, &chart->legendFont,
                        &chart->Y2Axis().font};
  // Either bit replaces both face and character set in all five fonts.
  if (format.dwMask & (kMaskFace | kMaskCharSet)) {
    // A name that fills the whole array has no terminator, so the length is bounded by the array.
    const std::string face(format.szFaceName, strnlen(format.szFaceName, sizeof format.szFaceName));
    for (ChartFont* f : fonts) {
      f->face = face;
      f->charSet = format.bCharSet;
    }
  }
  // The height is in twentieths of a point: 240 gives 12, and a remainder is dropped.
  if (format.dwMask & kMaskSize)
    for (ChartFont* f : fonts) f->points = format.yHeight / 20;
}
