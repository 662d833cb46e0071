#pragma once
// The application profile: named sections of integer, text and binary
// entries. The workbench keeps it in a settings file of the user; tests use
// the in-memory profile. Binary records are read only when the stored size
// matches the record's size exactly, so a record of another build or a
// damaged entry falls back to the defaults.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class Profile {
 public:
  virtual ~Profile() = default;

  virtual int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) = 0;
  virtual void WriteProfileInt(std::string_view section, std::string_view entry, int value) = 0;
  virtual std::string GetProfileString(std::string_view section, std::string_view entry,
                                       std::string_view defaultValue = {}) = 0;
  virtual void WriteProfileString(std::string_view section, std::string_view entry,
                                  std::string_view value) = 0;
  // False when the entry does not exist (bytes is then left empty).
  virtual bool GetProfileBinary(std::string_view section, std::string_view entry,
                                std::vector<std::uint8_t>& bytes) = 0;
  virtual void WriteProfileBinary(std::string_view section, std::string_view entry,
                                  const void* data, std::size_t size) = 0;
  virtual void RemoveEntry(std::string_view section, std::string_view entry) = 0;
  virtual bool HasEntry(std::string_view section, std::string_view entry) = 0;
  // Writes pending changes to the backing store.
  virtual void Flush() {}
};

// Reads a fixed-size record; false (record untouched) when the entry is
// missing or its size differs from the record's.
template <class Record>
bool ReadProfileRecord(Profile& profile, std::string_view section, std::string_view entry,
                       Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  std::vector<std::uint8_t> bytes;
  if (!profile.GetProfileBinary(section, entry, bytes) || bytes.size() != sizeof(Record))
    return false;
  std::memcpy(&record, bytes.data(), sizeof(Record));
  return true;
}

template <class Record>
void WriteProfileRecord(Profile& profile, std::string_view section, std::string_view entry,
                        const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  profile.WriteProfileBinary(section, entry, &record, sizeof(Record));
}

// A profile kept in memory: what tests give the application instead of the
// user's settings. Every entry keeps the form it was written in.
class MemoryProfile : public Profile {
 public:
  int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) override;
  void WriteProfileInt(std::string_view section, std::string_view entry, int value) override;
  std::string GetProfileString(std::string_view section, std::string_view entry,
                               std::string_view defaultValue = {}) override;
  void WriteProfileString(std::string_view section, std::string_view entry,
                          std::string_view value) override;
  bool GetProfileBinary(std::string_view section, std::string_view entry,
                        std::vector<std::uint8_t>& bytes) override;
  void WriteProfileBinary(std::string_view section, std::string_view entry, const void* data,
                          std::size_t size) override;
  void RemoveEntry(std::string_view section, std::string_view entry) override;
  bool HasEntry(std::string_view section, std::string_view entry) override;

  // Number of entries of a section (tests look at what was written).
  int EntryCount(std::string_view section) const;

 private:
  struct Value {
    enum Kind { kInt, kString, kBinary } kind = kInt;
    int number = 0;
    std::string text;   // string or binary bytes
  };
  using Key = std::pair<std::string, std::string>;
  static Key MakeKey(std::string_view section, std::string_view entry);
  std::map<Key, Value> entries_;
};
