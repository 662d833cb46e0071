#pragma once
// The data of a chart embedded in a text, as the text's file keeps it: the
// name that fills the chart (a variable or an expression) and the chart
// itself in the chart file's form.
#include <string>
#include <string_view>

#include "windows/logic/ChartModel.h"

std::string EncodeEmbeddedChart(const std::string& name, const ChartModel& model);
// False (outputs untouched, error set) for bytes that are not a whole chart.
bool DecodeEmbeddedChart(std::string_view bytes, std::string& name, ChartModel& model, std::string& error);
