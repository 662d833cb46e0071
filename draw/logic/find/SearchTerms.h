#pragma once
// How a search text is read: one plain text, several terms of which any
// one is enough (joined by " or "), or several terms that must all occur
// (joined by " and "). The joining words count in any letter case, each
// with exactly one blank on either side; a text that uses both is refused.
#include <string>
#include <string_view>
#include <vector>

enum class TermForm {
  kPlain,  // the whole text is searched as it stands
  kAny,    // " or ": the first term that occurs is reported
  kAll,    // " and ": every term must occur
  kMixed,  // both joining words: refused
};

struct SearchTerms {
  TermForm form = TermForm::kPlain;
  // The terms in the order written, empty ones left out; for a plain text
  // the text itself (also when it is empty).
  std::vector<std::string> terms;
};

SearchTerms ParseSearchTerms(std::string_view text);

// The terms of a text split at both joining words, as the HTML view marks
// them: every non-empty piece in order.
std::vector<std::string> SplitHighlightTerms(std::string_view text);

// The system's refusals of a mixed text, and of joined terms with replace on.
inline constexpr const char* kMixedTermsMessage = "Can search or/and at the same time";
inline constexpr const char* kJoinedTermsReplaceMessage = "Can search or/and and replace at the same time";
