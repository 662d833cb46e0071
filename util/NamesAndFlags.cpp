/*
 * Folds names to one comparable form and counts set and clear flags, the clear count being derived
 * from the set count.
 */
#include "util/NamesAndFlags.h"

#include "util/WhiteSpaceTrim.h"

std::string NormalizeName(std::string text) {
  std::string name = TrimWhiteSpace(text);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

unsigned int CountSetFlags(const std::vector<std::uint8_t>* flags) {
  if (flags == nullptr) return 0;
  unsigned int sum = 0;
  for (std::uint8_t flag : *flags) sum += flag;
  return sum;
}

unsigned int CountClearFlags(const std::vector<std::uint8_t>* flags) {
  if (flags == nullptr) return 0;
  // Relies on entries of 0 or 1: {1, 0, 0} gives 3 - 1 = 2.
  return static_cast<unsigned int>(flags->size()) - CountSetFlags(flags);
}
