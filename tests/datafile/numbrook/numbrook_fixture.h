#pragma once
// Data sets of Numbrook built byte by byte from the record
// layout (texts at 0, 20, 40, 96; period words at 166-173; the frequency
// byte at 175; floats from 180), and a recording host for what the readers
// tell the user.
#include <cstring>
#include <string>
#include <vector>

#include "../data_file_fixture.h"
#include "host/RecordingHost.h"

namespace numbrook_test {

inline std::string Word(int value) {
  const auto w = static_cast<std::uint16_t>(value);
  return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}

inline std::string Float(float value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

inline void Put(std::string& record, std::size_t offset, const std::string& bytes) {
  record.replace(offset, bytes.size(), bytes);
}

struct RecordFields {
  std::string name;
  std::string text20;
  std::string text40;
  std::string text96;
  int startYear = 1990;
  int startSub = 1;
  int endYear = 1990;
  int endSub = 1;
  int frequency = 1;
  std::vector<float> values;
};

// One 1180-byte record.
inline std::string Record(const RecordFields& f) {
  std::string record(1180, '\0');
  Put(record, 0, f.name);
  Put(record, 20, f.text20);
  Put(record, 40, f.text40);
  Put(record, 96, f.text96);
  Put(record, 136, std::string(30, ' '));
  Put(record, 166, Word(f.startYear) + Word(f.startSub) + Word(f.endYear) + Word(f.endSub));
  record[174] = ' ';
  record[175] = static_cast<char>(f.frequency);
  Put(record, 176, "   ");
  for (std::size_t i = 0; i < f.values.size() && i < 250; ++i) Put(record, 180 + 4 * i, Float(f.values[i]));
  return record;
}

// One 488-byte record of the multi layout.
inline std::string MultiRecord(const std::vector<float>& values) {
  std::string record(488, '\0');
  for (std::size_t i = 0; i < values.size() && i < 120; ++i) Put(record, 8 + 4 * i, Float(values[i]));
  return record;
}

inline float FloatAt(const std::string& bytes, std::size_t offset) {
  float value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

inline int WordAt(const std::string& bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes[offset]) | (static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// The text of field f of the first column text of a variable's matrix.
inline std::string Line(CVariable* variable, int f) {
  if (!variable || !variable->GetMatrix()) return "<none>";
  const std::string& text = variable->GetMatrix()->labels()->m_ColumnTexts.at(0);
  std::size_t start = 0;
  for (int i = 0; i < f; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

inline std::vector<double> Values(CVariable* variable) {
  std::vector<double> values;
  if (variable && variable->GetMatrix())
    values.assign(variable->GetMatrix()->data(),
                  variable->GetMatrix()->data() + variable->GetMatrix()->element_count());
  return values;
}

// A data-file test whose host records what the readers and writers tell
// the user.
class RecordingDataFileTest : public DataFileTest {
 protected:
  RecordingHost host_;
  ScopedHost installed_{host_};
};

// True when any recorded call contains the text.
inline bool Recorded(const RecordingHost& host, const std::string& text) {
  for (const std::string& call : host.calls)
    if (call.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace numbrook_test
