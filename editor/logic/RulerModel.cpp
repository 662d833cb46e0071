/*
 * Keeps the ruler's indents and tab stops in twips and moves them with the mouse.
 * SetFromParaFormat loads a paragraph format and FillParaFormat writes one back. In between,
 * BeginDrag picks a mark and fixes its bounds, DragTo snaps the pointer's position and lets Track
 * clamp and store it, and EndDrag lets the mark go. All positions count from the left, the right
 * indent too, and a tab stop of 0 is a free slot.
 */
#include "editor/logic/RulerModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Sizes of the marks' pictures (pixels) and their tops in ruler rows.
constexpr int kIndentWidth = 9;
constexpr int kBoxHeight = 6, kBoxTop = 17;
constexpr int kTriangleHeight = 8, kTriangleTop = 9;
constexpr int kFirstLineTop = -1;
constexpr int kTabSize = 6, kTabTop = 8;

}  // namespace

RulerScale RulerScaleOfUnit(int unit) {
  switch (unit) {
    case 0: return {1440, 180, 720, 1440, 90};  // inches: eighths, halves, inches
    // A centimetre is about 566.9 twips; 568 divides evenly into 284, 142 and 71.
    case 1: return {568, 142, 284, 568, 71};    // centimetres: quarters and halves
    case 2: return {20, 120, 360, 720, 20};     // points: 6, 18 and 36 points
    case 3: return {240, 240, 720, 1440, 60};   // picas: 1, 3 and 6 picas
    default: return {};
  }
}

int RulerMulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  // Adding half the denominator to the magnitude rounds halves away from zero: 5 * 1 / 2 gives 3,
  // and -5 * 1 / 2 gives -3. The 64-bit product keeps large factors from overflowing.
  const std::int64_t half = std::abs(static_cast<std::int64_t>(denominator)) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = (std::abs(product) + half) / std::abs(static_cast<std::int64_t>(denominator));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

void RulerModel::SetFromParaFormat(const ParaFormatRecord& pf) {
  // The offset counts from the first line: a start of 720 with an offset of -360 puts the first
  // line at 720 and the left indent at 360. Without the start bit both keep their old values.
  if (pf.dwMask & ParaFormatRecord::kStartIndent) m_firstLine = pf.dxStartIndent;
  if ((pf.dwMask & ParaFormatRecord::kStartIndent) && (pf.dwMask & ParaFormatRecord::kOffset))
    m_leftIndent = pf.dxStartIndent + pf.dxOffset;
  else if (pf.dwMask & ParaFormatRecord::kStartIndent)
    m_leftIndent = pf.dxStartIndent;
  if (pf.dwMask & ParaFormatRecord::kRightIndent) m_rightIndent = TextWidth() - pf.dxRightIndent;
  else m_rightIndent = TextWidth();
  m_tabs.fill(0);
  if (pf.dwMask & ParaFormatRecord::kTabStops) {
    // The loop reads rgxTabs up to kTabCount, so that constant must not exceed kMaxTabStops.
    // Negative stops become 0, a free slot.
    const int count = std::clamp<int>(pf.cTabCount, 0, kTabCount);
    for (int i = 0; i < count; ++i) m_tabs[static_cast<std::size_t>(i)] = std::max(0, pf.rgxTabs[static_cast<std::size_t>(i)]);
  }
}

// Free slots move to the front, and a stop may change its slot, so a tab mark number taken before
// the sort may name another stop afterwards.
void RulerModel::SortTabs() { std::sort(m_tabs.begin(), m_tabs.end()); }

void RulerModel::FillParaFormat(ParaFormatRecord& pf) {
  pf.dwMask = ParaFormatRecord::kStartIndent | ParaFormatRecord::kRightIndent | ParaFormatRecord::kOffset |
              ParaFormatRecord::kTabStops;
  pf.dxStartIndent = m_firstLine;
  pf.dxOffset = m_leftIndent - m_firstLine;
  pf.dxRightIndent = TextWidth() - m_rightIndent;
  SortTabs();
  pf.cTabCount = 0;
  pf.rgxTabs.fill(0);
  int last = 0;
  for (int position : m_tabs) {
    // Sorting has put equal stops side by side, so comparing with the last one written is enough:
    // 0, 720, 720, 1440 gives 720 and 1440.
    if (position == 0 || position == last) continue;
    pf.rgxTabs[static_cast<std::size_t>(pf.cTabCount++)] = position;
    last = position;
  }
}

int RulerModel::position(int mark) const {
  switch (mark) {
    case kLeftIndentBox:
    case kLeftIndentTriangle: return m_leftIndent;
    case kFirstLineIndent: return m_firstLine;
    case kRightIndent: return m_rightIndent;
    default:
      return mark >= kFirstTab && mark < kFirstTab + kTabCount ? m_tabs[static_cast<std::size_t>(mark - kFirstTab)] : 0;
  }
}

int RulerModel::minimum(int mark) const {
  switch (mark) {
    case kLeftIndentBox:
    case kLeftIndentTriangle: return m_leftMin;
    case kFirstLineIndent: return m_firstMin;
    case kRightIndent: return m_rightMin;
    default: return m_tabMin;
  }
}

int RulerModel::maximum(int mark) const {
  switch (mark) {
    case kLeftIndentBox:
    case kLeftIndentTriangle: return m_leftMax;
    case kFirstLineIndent: return m_firstMax;
    case kRightIndent: return m_rightMax;
    default: return m_tabMax;
  }
}

RulerModel::Box RulerModel::MarkBox(int mark) const {
  const int x = ToPixels(position(mark));
  switch (mark) {
    // Indent marks are centred on their position, 4 pixels to either side, whereas a tab stop's
    // box starts at it.
    case kLeftIndentBox: return {x - kIndentWidth / 2, kBoxTop, kIndentWidth, kBoxHeight};
    case kLeftIndentTriangle: return {x - kIndentWidth / 2, kTriangleTop, kIndentWidth, kTriangleHeight};
    case kFirstLineIndent: return {x - kIndentWidth / 2, kFirstLineTop, kIndentWidth, kTriangleHeight};
    case kRightIndent: return {x - kIndentWidth / 2, kTriangleTop, kIndentWidth, kTriangleHeight};
    default:
      if (position(mark) == 0) return {};  // a free tab stop is neither drawn nor hit
      return {x, kTabTop, kTabSize, kTabSize};
  }
}

int RulerModel::BeginDrag(int px, int py) {
  // Marks are tried in the order of their numbers and the first hit wins where boxes overlap.
  m_dragged = kNoMark;
  for (int mark = kLeftIndentBox; mark < kFirstTab + kTabCount && m_dragged == kNoMark; ++mark)
    if (MarkBox(mark).contains(px, py)) m_dragged = mark;
  if (m_dragged == kNoMark) {
    // Empty ruler space: a new tab stop, when one is free.
    for (int i = 0; i < kTabCount && m_dragged == kNoMark; ++i)
      if (m_tabs[static_cast<std::size_t>(i)] == 0) m_dragged = kFirstTab + i;
  }
  if (m_dragged == kNoMark) return kNoMark;
  // Track clamps against these bounds, so they must be set before the first DragTo. That call
  // already moves the mark to the snapped pointer position, and it gives a new tab stop its place.
  SetMarginBounds();
  DragTo(px, true);
  return m_dragged;
}

void RulerModel::SetMarginBounds() {
  // The bounds hold for the whole drag: the left indents cannot pass the right one, nor the right
  // indent the larger of the left two.
  m_leftMin = m_firstMin = 0;
  m_leftMax = m_firstMax = m_rightIndent;
  m_rightMin = std::max(m_leftIndent, m_firstLine);
  m_rightMax = PageRight();
  m_tabMin = 0;
  m_tabMax = PageRight();
}

int RulerModel::Snap(int twips) const {
  if (scale.minimumMove <= 0) return twips;
  // Adding half a step before cutting rounds to the nearest multiple: with a step of 90, 130
  // becomes 90 and 140 becomes 180.
  const int t = twips + scale.minimumMove / 2;
  return t - t % scale.minimumMove;
}

void RulerModel::DragTo(int px, bool inside) {
  if (m_dragged == kNoMark) return;
  Track(Snap(ToTwips(px)), inside);
}

void RulerModel::Track(int t, bool inside) {
  switch (m_dragged) {
    case kLeftIndentBox: {
      // The first line moves by the same distance, so both stay within
      // their bounds.
      const int low = m_leftIndent - std::min(m_leftIndent - m_leftMin, m_firstLine - m_firstMin);
      // With the left indent at 720, the first line at 360 and minimums of 0, `low` is 360;
      // dragging to 100 therefore stops at 360, with the first line at 0.
      const int high = m_leftIndent + std::min(m_leftMax - m_leftIndent, m_firstMax - m_firstLine);
      const int moved = std::clamp(t, std::min(low, high), std::max(low, high));
      // The first line moves first, since the distance needs the old left indent.
      m_firstLine += moved - m_leftIndent;
      m_leftIndent = moved;
      return;
    }
    // std::clamp requires a lower bound no greater than the upper one; std::max ensures that when
    // the indents have crossed.
    case kLeftIndentTriangle: m_leftIndent = std::clamp(t, m_leftMin, std::max(m_leftMin, m_leftMax)); return;
    case kFirstLineIndent: m_firstLine = std::clamp(t, m_firstMin, std::max(m_firstMin, m_firstMax)); return;
    case kRightIndent: m_rightIndent = std::clamp(t, m_rightMin, std::max(m_rightMin, m_rightMax)); return;
    default: {
      // A tab stop dragged off the strip goes to 0: it is removed.
      const int wanted = inside ? t : 0;
      // The lower bound of tab stops is 0, so the 0 that frees a slot passes the clamp.
      m_tabs[static_cast<std::size_t>(m_dragged - kFirstTab)] = std::clamp(wanted, m_tabMin, std::max(m_tabMin, m_tabMax));
      return;
    }
  }
}

bool RulerModel::EndDrag() {
  // Returns whether a mark was held, so a call without a drag gives false.
  const bool dragged = m_dragged != kNoMark;
  m_dragged = kNoMark;
  return dragged;
}
