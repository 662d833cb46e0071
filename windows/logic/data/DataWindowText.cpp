/*
 * Turns a title such as "a;b" into "a.xls"; one without a cut character stays whole.
 */
#include "windows/logic/data/DataWindowText.h"

std::string ProposedWorkbookName(std::string_view title) {
  const std::size_t cut = title.find_first_of("#%;/\\");
  std::string name(title.substr(0, cut));
  return name + ".xls";
}
