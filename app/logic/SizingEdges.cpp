/*
 * Finds which edge of a bar the mouse grabs, lets a rectangle follow the drag and turns the result
 * into stored sizes. A hit test or frame press yields the edge, EdgeTracker moves that one side,
 * and DockBarSizes::Apply takes over the dimension that the edge controls.
 */
#include "app/logic/SizingEdges.h"

#include <algorithm>

#include "app/logic/Profile.h"

namespace {
constexpr int kLeftBar = 10018;
constexpr int kOutputBar = 10020;
}  // namespace

SizingEdge HitSizingEdge(int barId, int x, int y, int width, int height) {
  // The order decides the corners: near the bottom right the right edge wins. At width 300, x =
  // 291 leaves 9 and hits.
  if (width - x < 10) return SizingEdge::Right;
  if (height - y < 20) return SizingEdge::Bottom;
  if (barId == kOutputBar && y < 5 && x >= 6) return SizingEdge::Top;
  return SizingEdge::None;
}

void EdgeTracker::MoveTo(int screenX, int screenY) {
  // The move is tried on a copy, so a refused one leaves m_rect as it was. With left at 100, a
  // right edge at 120 is refused and 121 is taken.
  EdgeRect next = m_rect;
  switch (m_edge) {
    case SizingEdge::Right:
      next.right = screenX;
      if (next.width() > kMinWidth) m_rect = next;
      break;
    case SizingEdge::Left:
      next.left = screenX;
      if (next.width() > kMinWidth) m_rect = next;
      break;
    case SizingEdge::Bottom:
      next.bottom = screenY;
      if (next.height() > kMinBottomHeight) m_rect = next;
      break;
    case SizingEdge::Top:
      next.top = screenY;
      if (next.height() > kMinTopHeight) m_rect = next;
      break;
    case SizingEdge::None:
      break;
  }
}

void DockBarSizes::Load(Profile& profile, int barId) {
  const std::string section = std::to_string(barId);
  // The minimum is applied after the read, so a stored 5 loads as 20.
  width = std::max(profile.GetProfileInt(section, "WidthLeft", kDefault), kMinimum);
  height = std::max(profile.GetProfileInt(section, "WidthRight", kDefault), kMinimum);
}

void DockBarSizes::Save(Profile& profile, int barId) const {
  const std::string section = std::to_string(barId);
  profile.WriteProfileInt(section, "WidthLeft", width);
  profile.WriteProfileInt(section, "WidthRight", height);
}

void DockBarSizes::Apply(SizingEdge edge, const EdgeRect& dragged) {
  // SizingEdge::None matches neither test, so a corner press changes no size.
  if (edge == SizingEdge::Left || edge == SizingEdge::Right) width = dragged.width();
  if (edge == SizingEdge::Top || edge == SizingEdge::Bottom) height = dragged.height();
}

FloatingEdgePress PressOnFloatingFrame(FrameHit hit, int barId) {
  FloatingEdgePress press;
  if (hit == FrameHit::Caption || hit == FrameHit::Other) return press;
  if (barId != kLeftBar && barId != kOutputBar) return press;
  press.barTracks = true;
  switch (hit) {
    case FrameHit::Right: press.edge = SizingEdge::Right; break;
    case FrameHit::Top: press.edge = SizingEdge::Top; break;
    case FrameHit::Left: press.edge = SizingEdge::Left; break;
    case FrameHit::Bottom: press.edge = SizingEdge::Bottom; break;
    default: break;  // corners: tracking without an edge
  }
  return press;
}
