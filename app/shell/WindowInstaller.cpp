/*
 * Static WindowInstaller objects add themselves to a list during start-up, and InstallAll later
 * runs that list by order.
 */
#include "app/shell/WindowInstaller.h"

#include <algorithm>
#include <vector>

namespace {

struct Entry {
  const char* name;
  int order;
  WindowInstaller::Install install;
};

std::vector<Entry>& Installers() {
  static std::vector<Entry> installers;
  return installers;
}

}  // namespace

WindowInstaller::WindowInstaller(const char* name, int order, Install install) {
  Installers().push_back({name, order, std::move(install)});
}

void WindowInstaller::InstallAll(IWorkbench& workbench, CDocManager& documents) {
  std::vector<Entry> installers = Installers();
  // Stable sorting keeps registration order among equals: orders 2, 1, 2 run as 1, first 2, second
  // 2.
  std::stable_sort(installers.begin(), installers.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (const Entry& entry : installers) entry.install(workbench, documents);
}
