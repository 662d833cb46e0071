/*
 * Reads a search text as plain, any-of or all-of terms by looking for the joining words.
 * ParseSearchTerms picks the form first and splits only when one kind of join occurs;
 * SplitHighlightTerms splits at both kinds without refusing a mix.
 */
#include "draw/logic/find/SearchTerms.h"

#include "util/TextCase.h"

namespace {

// Where a joining word (" or ", " and ") starts at or after from, in any
// letter case; npos when none.
std::size_t FindJoin(std::string_view text, std::string_view word, std::size_t from) {
  for (std::size_t i = from; i + word.size() <= text.size(); ++i)
    if (EqualIgnoringCase(text.substr(i, word.size()), word)) return i;
  return std::string_view::npos;
}

std::vector<std::string> SplitAt(std::string_view text, std::string_view word) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = FindJoin(text, word, start);
    std::string_view piece = text.substr(start, at == std::string_view::npos ? text.npos : at - start);
    if (!piece.empty()) pieces.emplace_back(piece);
    if (at == std::string_view::npos) break;
    // The search resumes after the whole join, blanks included, so joins cannot share a blank: "a
    // or or b" gives "a" and "or b".
    start = at + word.size();
  }
  return pieces;
}

}  // namespace

SearchTerms ParseSearchTerms(std::string_view text) {
  SearchTerms result;
  const bool any = FindJoin(text, " or ", 0) != std::string_view::npos;
  const bool all = FindJoin(text, " and ", 0) != std::string_view::npos;
  if (any && all) {
    // The terms stay empty here, so callers must look at the form before using them.
    result.form = TermForm::kMixed;
  } else if (any) {
    result.form = TermForm::kAny;
    result.terms = SplitAt(text, " or ");
  } else if (all) {
    result.form = TermForm::kAll;
    result.terms = SplitAt(text, " and ");
  } else {
    result.terms.emplace_back(text);
  }
  return result;
}

std::vector<std::string> SplitHighlightTerms(std::string_view text) {
  std::vector<std::string> pieces;
  // "a or b and c" gives "a", "b" and "c".
  for (const std::string& part : SplitAt(text, " or "))
    for (std::string& piece : SplitAt(part, " and ")) pieces.push_back(std::move(piece));
  return pieces;
}
