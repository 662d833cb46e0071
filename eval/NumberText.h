#pragma once
// The text of printed numbers and of matrices written into the output view.
#include <string>

class Matrix;

// The widest precision a double can use: more digits only print noise.
inline constexpr int kMaxPrintedDigits = 17;

// A number as PRINT writes it, without the separator. With digits of 1 or
// more: that many significant digits (at most kMaxPrintedDigits), trailing
// zeros kept, the exponent form where the general format chooses it
// (2 -> "2.00000" with 6 digits). With fewer: the value rounded half away
// from zero to a whole number (2.5 -> "3", -2.5 -> "-3"). A negative zero
// (or a value that rounds to zero) is written as zero, without a sign.
std::string NumberText(double value, int digits);

// The digits PRINT uses: the given ones, or the application's default
// (Process().options.floatDigits) for -1.
int PrintDigits(int digits);

// A number truncated toward zero into an int; values beyond the int range
// stop at its ends and NaN gives 0 (no undefined conversion).
int TruncateTowardZero(double value);

// A matrix as the output view's text table: each label and each value
// followed by a tab, every line without its trailing white space and ended
// by a line feed. A dated matrix lists the header lines of its column texts
// and one row per time point; any other matrix one line of column names and
// one row per named or numbered row. digits -1 asks for the default digits.
// A matrix without a valid header gives the empty text.
std::string MatrixText(const Matrix& matrix, int digits);
