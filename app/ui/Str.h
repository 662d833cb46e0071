#pragma once
// User-visible texts of the workbench: Str(id) over the shared string table,
// and cformat for the printf-style templates that the table holds.
#include <QString>
#include <cstdio>
#include <string>

#include "host/StringTable.h"

inline QString Str(int id) { return QString::fromStdString(LoadResourceString(id)); }

// Formats a printf-style template (numbers as the system prints them, for
// example "%#.6G") into a QString. Arguments are passed as for snprintf:
// const char* for texts (use qUtf8Printable), int, double.
template <class... Args>
QString cformat(const QString& pattern, Args... args) {
  const std::string format = pattern.toStdString();
  int size = std::snprintf(nullptr, 0, format.c_str(), args...);
  if (size <= 0) return QString();
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), args...);
  out.resize(static_cast<std::size_t>(size));
  return QString::fromStdString(out);
}
