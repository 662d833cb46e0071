#pragma once
// The file error of a data-file writer (the writer's reason: the path and
// the system's word for it, "No space left on device"): a running program
// stops with it, else a message box shows it.
#include <string>

void ReportDataFileWriteFailure(const std::string& reason);
