#pragma once
// The commands of the chart menu on a chart model, shared by chart windows
// and the charts embedded in texts and drawings: chart type, legend place,
// 3-D view, Y origin, header, axis titles, legend, label rotation and value
// labels. A null chart disables every item and makes every command do
// nothing.
#include <string>

#include "app/logic/OptionRecords.h"
#include "windows/logic/ChartModel.h"

// 7000-7004: line, bar, pie, stacked bar, area (type = id - 6999).
bool IsChartTypeChecked(const ChartModel* chart, int id);
void SetChartType(ChartModel* chart, int id);
// 7005-7008: legend right, bottom, left, top; 7009, 7010: vertical, horizontal.
bool IsLegendPositionChecked(const ChartModel* chart, int id);
void SetLegendPosition(ChartModel* chart, int id);
// 6998: the 3-D view.
bool IsChart3D(const ChartModel* chart);
void ToggleChart3D(ChartModel* chart);
// 6999: the Y axis from 0.
bool IsChartYOriginZero(const ChartModel* chart);
void ToggleChartYOriginZero(ChartModel* chart);
// 7011-7016: header, X title, Y title, legend, rotated X labels, value labels.
bool IsChartTitleItemChecked(const ChartModel* chart, int id);
void ToggleChartHeader(ChartModel* chart);
// The title becomes text when it is empty, else it is emptied.
void ToggleChartXAxisTitle(ChartModel* chart, const std::string& text);
void ToggleChartYAxisTitle(ChartModel* chart, const std::string& text);
void ToggleChartLegend(ChartModel* chart);
void ToggleChartXLabelRotation(ChartModel* chart);
// Every value label takes the opposite of label 1's shown flag.
void ToggleChartDataLabels(ChartModel* chart);

std::string GetChartHeaderText(const ChartModel* chart);
void SetChartColor(ChartModel* chart, ChartColor color);
// Face and character set (mask bits of a character format) go to the
// header, axis and legend fonts, the size in points too.
void SetChartFont(ChartModel* chart, const CharFormatRecord& format);
