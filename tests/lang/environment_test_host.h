#pragma once
// A host that shows program views (document path, title and text, and
// whether a view is a regression view) and may have a chosen period.
#include <map>
#include <optional>
#include <string>

#include "host/IHost.h"
#include "matrix/TimePeriod.h"

class ProgramViewHost : public IHost {
 public:
  std::map<HostHandle, std::string> paths;
  std::map<HostHandle, std::string> titles;
  std::map<HostHandle, std::string> texts;
  HostHandle regressionView = 0;
  std::optional<TimePeriod> chosenPeriod;  // the main frame's time option
  CEnvironmentCore* resultEnvironment = nullptr;

  std::string ViewDocumentPath(HostHandle view) override { return Find(paths, view); }
  std::string ViewDocumentTitle(HostHandle view) override { return Find(titles, view); }
  bool ReadViewText(HostHandle view, std::string& text) override {
    if (!texts.count(view)) return false;
    text = texts[view];
    return true;
  }
  bool IsRegressionView(HostHandle view) override { return view != 0 && view == regressionView; }
  CEnvironmentCore* ResultWindowEnvironment() override { return resultEnvironment; }
  bool GetMainFramePeriod(TimePeriod& period) override {
    if (chosenPeriod) period = *chosenPeriod;
    return chosenPeriod.has_value();
  }

 private:
  static std::string Find(const std::map<HostHandle, std::string>& map, HostHandle view) {
    const auto found = map.find(view);
    return found == map.end() ? std::string() : found->second;
  }
};
