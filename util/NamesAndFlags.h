#pragma once
// The normal form of a name as the language compares names, and counts over
// arrays of 0/1 selection flags.
#include <cstdint>
#include <string>
#include <vector>

// The text without white space at both ends, its ASCII letters upper-cased
// (other characters are left as they are).
std::string NormalizeName(std::string text);

// Sum of the byte values (the number of set flags); 0 for null or empty.
unsigned int CountSetFlags(const std::vector<std::uint8_t>* flags);

// Element count minus CountSetFlags; 0 for null.
unsigned int CountClearFlags(const std::vector<std::uint8_t>* flags);
