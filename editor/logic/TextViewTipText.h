#pragma once
// The shape of a variable's tip text when the tip is asked for over a
// text view (a program or result window, the output edit): a long scalar
// text is broken before its parentheses so that its parts stand on lines
// of their own, and a text longer than the tip holds is cut with a mark
// that says so.
#include <string>

enum class TipSubject {
  kScalar,  // a scalar: its long text is broken before "("
  kTable,   // a 3D or 4D table: its pages are cut without the mark
  kOther,
};

// The longest text a tip shows.
constexpr std::size_t kTextViewTipLimit = 4940;

// The text as the tip shows it.
std::string ShapeTextViewTip(const std::string& text, TipSubject subject);
