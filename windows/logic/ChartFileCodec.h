#pragma once
// The chart file (".oc2"): one chart model, byte for byte, as the chart
// windows save and load it, as print and copy hand it on, and as texts
// keep their embedded charts.
//
// Layout (little-endian): the 8 bytes "CBCHART2", a 32-bit version, then
// the model's fields in a fixed order; texts are a 32-bit byte count and
// UTF-8 bytes, lists a 32-bit count and their items. The reader checks
// every count against the bytes left and refuses a damaged file whole.
#include <string>
#include <string_view>

#include "windows/logic/ChartModel.h"

// The bytes of a model.
std::string EncodeChartModel(const ChartModel& model);
// Reads bytes into model; false (model untouched, error set) when they are
// not a whole chart of a known version.
bool DecodeChartModel(std::string_view bytes, ChartModel& model, std::string& error);

// The file forms: the save replaces the file atomically.
bool SaveChartFile(const std::string& path, const ChartModel& model, std::string& error);
bool LoadChartFile(const std::string& path, ChartModel& model, std::string& error);
