#include "editor/logic/TextViewTipText.h"

namespace {

constexpr std::size_t kBreakColumn = 50;

}  // namespace

std::string ShapeTextViewTip(const std::string& text, TipSubject subject) {
  std::string shaped;
  if (subject == TipSubject::kScalar && text.size() > kBreakColumn) {
    // Each break comes before the first "(" at or after the 50th character
    // of what is left.
    std::string rest = text;
    for (std::size_t breaks = text.size() / kBreakColumn + 1; breaks > 0; --breaks) {
      const std::size_t at = rest.find('(', kBreakColumn);
      if (at == std::string::npos) break;
      shaped += rest.substr(0, at);
      shaped += '\n';
      rest.erase(0, at);
    }
    shaped += rest;
  } else {
    shaped = text;
  }
  if (shaped.size() <= kTextViewTipLimit) return shaped;
  // Cut at a character's start, not inside a UTF-8 sequence.
  std::size_t cut = kTextViewTipLimit;
  while (cut > 0 && (static_cast<unsigned char>(shaped[cut]) & 0xC0) == 0x80) --cut;
  shaped.resize(cut);
  if (subject != TipSubject::kTable) shaped += "\n... ... ...";
  return shaped;
}
