#include "draw/logic/DrawTipText.h"

namespace {

constexpr int kScalarKind = 282;
constexpr int kStringKind = 271;
constexpr int kTable3DKind = 287;
constexpr int kTable4DKind = 286;
constexpr std::size_t kBreakColumn = 50;

// The longest prefix of at most limit bytes that does not split a UTF-8
// character.
std::size_t CharBoundary(const std::string& s, std::size_t limit) {
  if (limit >= s.size()) return s.size();
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

std::string FrameTipText(const std::string& text, int kind) {
  if (text.empty()) return {};
  std::string tip = text;
  if (kind == kScalarKind && text.size() > kBreakColumn) {
    // A line break before the first "(" at or after column 50, again and
    // again on the rest.
    std::string broken;
    std::string rest = text;
    const std::size_t rounds = text.size() / kBreakColumn + 1;
    for (std::size_t round = 0; round < rounds && !rest.empty(); ++round) {
      const std::size_t at = rest.size() > kBreakColumn ? rest.find('(', kBreakColumn) : std::string::npos;
      if (at == std::string::npos) {
        broken += rest;
        rest.clear();
        break;
      }
      broken += rest.substr(0, at) + "\r\n";
      rest = rest.substr(at);
    }
    tip = broken + rest;
  }
  const bool longer = tip.size() > kDrawTipLimit;
  tip.resize(CharBoundary(tip, kDrawTipLimit));
  if (kind != kTable3DKind && kind != kTable4DKind) {
    if (longer) tip += "\r\n... ... ...";
    if (tip.find("Press F1 for help") == std::string::npos && kind != kScalarKind && kind != kStringKind)
      tip += "\r\n" + std::string(48, ' ');
  }
  return tip;
}
