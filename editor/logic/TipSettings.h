#pragma once
// What the information tip texts read of the application: the tip modes,
// the number of digits, the common time period, the growth notation, the
// column-text level, the pages the tip bar steps through and the project's
// attribute titles. The caller fills it from the options at each request.
#include <string>
#include <vector>

#include "matrix/TimePeriod.h"

struct TipSettings {
  bool tipsOn = true;       // the application's tips-on switch
  bool tipData = true;      // F7: data
  bool tipGraph = false;    // F8: chart
  bool tipDefine = false;   // F9: definitions
  int floatNum = 6;         // significant digits (0: whole numbers)
  int levelIndex = 0;       // column-text level of the data format bar
  int growOption = 0;       // growth notation, 0 off
  bool commonPeriodOn = false;
  TimePeriod commonPeriod;
  // The row page of data tips (999: the last page) and the chart choice of
  // regression equations (0 to 2).
  int rowPage = 0;
  int regressionChart = 0;
  // Width and height factors of the tip chart options.
  float chartWidthFactor = 1.0f;
  float chartHeightFactor = 1.0f;
  // The attribute titles of the project's data ("变量名", "注释", ...).
  std::vector<std::string> attributeTitles;

  bool AnyMode() const { return tipData || tipGraph || tipDefine; }
};
