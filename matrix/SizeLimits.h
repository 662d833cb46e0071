#pragma once
// Limits on sizes that come from program text and data files, checked
// before anything is allocated, and the error of an allocation that fails.
#include <cstdint>

struct TimePeriod;

// The error raised when memory for a value cannot be had.
inline constexpr char kMemoryNotEnough[] = "memory not enough.";

// The most elements one matrix may hold (800 MB of doubles): every
// allocation and resize of matrix elements checks it first ("Matrix too
// large: ...") and never asks for more.
inline constexpr std::int64_t kMaxMatrixElements = 100'000'000;

// The most points a period written in a program or a file may span; a
// period's series are allocated from its length.
inline constexpr std::int64_t kMaxPeriodPoints = 10'000'000;

// The most members one set may hold: numbered ranges (X1 TO X99999999) and
// sets built from sets are checked before they grow ("Set too large: ...").
inline constexpr std::int64_t kMaxSetMembers = 1'000'000;

// True when the period spans at most kMaxPeriodPoints; otherwise raises
// "Time period too long ..." and returns false.
bool CheckPeriodLength(const TimePeriod& period);
