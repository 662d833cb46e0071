#pragma once
// The clipboard form of a chart: the chart file's bytes under our own type,
// beside a picture of it for other programs.
inline constexpr const char* kChartMimeType = "application/x-corbelline-chart";
