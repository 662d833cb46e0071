#pragma once
// Texts of the data-file window: the workbook name proposed for a save.
#include <string>
#include <string_view>

// The workbook a save proposes for a document title: the title cut before
// its first character out of "#%;/\", with ".xls" appended.
std::string ProposedWorkbookName(std::string_view title);
