/*
 * Stores profile entries in one map keyed by section and entry name. Each access goes through
 * MakeKey or an equivalent upper-case form, so lookups ignore case. A write replaces the whole
 * value together with its kind, and the read functions decide by that kind whether to convert,
 * return the default or fail.
 */
#include "app/logic/Profile.h"

#include <cctype>

#include <charconv>

#include "util/NamesAndFlags.h"

MemoryProfile::Key MemoryProfile::MakeKey(std::string_view section, std::string_view entry) {
  // Sections and entries of the profile compare without regard to case.
  // They are not trimmed: the text history lists name their entries by
  // one control character each (tab, line feed, ... among them).
  auto upper = [](std::string_view text) {
    std::string key(text);
    // toupper is defined only for unsigned char values and EOF, so a negative char has to be
    // converted first.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
  };
  return {upper(section), upper(entry)};
}

int MemoryProfile::GetProfileInt(std::string_view section, std::string_view entry,
                                 int defaultValue) {
  auto it = entries_.find(MakeKey(section, entry));
  if (it == entries_.end()) return defaultValue;
  if (it->second.kind == Value::kInt) return it->second.number;
  if (it->second.kind == Value::kString) {
    int value = 0;
    const std::string& t = it->second.text;
    // Leading digits are enough: "12abc" gives 12. Text that does not start with a number, or one
    // too large for int, gives 0 and not the default, which is left for missing and binary
    // entries.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() ? value : 0;
  }
  return defaultValue;
}

void MemoryProfile::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
  Value v;
  v.kind = Value::kInt;
  v.number = value;
  entries_[MakeKey(section, entry)] = v;
}

std::string MemoryProfile::GetProfileString(std::string_view section, std::string_view entry,
                                            std::string_view defaultValue) {
  auto it = entries_.find(MakeKey(section, entry));
  if (it == entries_.end()) return std::string(defaultValue);
  if (it->second.kind == Value::kInt) return std::to_string(it->second.number);
  // A binary entry comes back as its raw bytes.
  return it->second.text;
}

void MemoryProfile::WriteProfileString(std::string_view section, std::string_view entry,
                                       std::string_view value) {
  Value v;
  v.kind = Value::kString;
  v.text = std::string(value);
  entries_[MakeKey(section, entry)] = v;
}

bool MemoryProfile::GetProfileBinary(std::string_view section, std::string_view entry,
                                     std::vector<std::uint8_t>& bytes) {
  // Clearing first ensures that the caller holds no old bytes when the function returns false.
  bytes.clear();
  auto it = entries_.find(MakeKey(section, entry));
  // Text is not accepted as binary, even when its length would fit a record.
  if (it == entries_.end() || it->second.kind != Value::kBinary) return false;
  bytes.assign(it->second.text.begin(), it->second.text.end());
  return true;
}

void MemoryProfile::WriteProfileBinary(std::string_view section, std::string_view entry,
                                       const void* data, std::size_t size) {
  Value v;
  v.kind = Value::kBinary;
  // The explicit size keeps zero bytes inside the record, which a plain C string copy would stop
  // at.
  v.text.assign(static_cast<const char*>(data), size);
  entries_[MakeKey(section, entry)] = v;
}

void MemoryProfile::RemoveEntry(std::string_view section, std::string_view entry) {
  entries_.erase(MakeKey(section, entry));
}

bool MemoryProfile::HasEntry(std::string_view section, std::string_view entry) {
  // An entry that holds an empty text still exists, so this tells it apart from a missing one,
  // which GetProfileString with an empty default cannot.
  return entries_.count(MakeKey(section, entry)) != 0;
}

int MemoryProfile::EntryCount(std::string_view section) const {
  std::string upper = NormalizeName(std::string(section));
  int count = 0;
  for (const auto& [key, value] : entries_)
    if (key.first == upper) ++count;
  return count;
}
