#pragma once
// A data set of Numbrook for the workbench's tests: one yearly record of
// 1180 bytes, 1990 to 1991, with the values 1.5 and 2.5 (a data file
// "Wrkdat" of such records, with its index "Dataind", is a data set).
#include <QByteArray>

inline QByteArray NumbrookYearlyRecord() {
  QByteArray record(1180, '\0');
  record.replace(136, 30, QByteArray(30, ' '));
  const unsigned char period[] = {0xC6, 0x07, 1, 0, 0xC7, 0x07, 1, 0, ' ', 1, ' ', ' ', ' ', 0};
  record.replace(166, sizeof period, reinterpret_cast<const char*>(period), sizeof period);
  const unsigned char values[] = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x20, 0x40};  // 1.5f, 2.5f
  record.replace(180, sizeof values, reinterpret_cast<const char*>(values), sizeof values);
  return record;
}
