#pragma once
// The edge dragging of the two resizable dock bars (the left browser bar
// 10018 and the output bar 10020): which edge the mouse is over, how the
// drag rectangle follows it, and the size the bar takes when the button is
// released. Kept free of the window system so the rules can be tested.
#include <string>

class Profile;

enum class SizingEdge { None, Right, Top, Left, Bottom };

struct EdgeRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// The edge under the mouse at x, y of a docked bar of the given size: the
// right edge within 10 pixels, else the bottom edge within 20, else for the
// output bar the top 5 pixels (from x = 6 on).
SizingEdge HitSizingEdge(int barId, int x, int y, int width, int height);

// The drag of one edge, from the press to the release (or Esc).
class EdgeTracker {
 public:
  // Smallest sizes the drag rectangle keeps while it follows the mouse.
  static constexpr int kMinWidth = 20;
  static constexpr int kMinBottomHeight = 20;
  static constexpr int kMinTopHeight = 40;

  EdgeTracker(SizingEdge edge, EdgeRect start) : m_edge(edge), m_rect(start) {}

  // The moving edge goes to the mouse (screen coordinates) while the
  // rectangle stays larger than the minimum; otherwise it keeps its last
  // shape.
  void MoveTo(int screenX, int screenY);
  const EdgeRect& rect() const { return m_rect; }
  SizingEdge edge() const { return m_edge; }

 private:
  SizingEdge m_edge;
  EdgeRect m_rect;
};

// The width and height a bar keeps in the profile: section = the bar id,
// "WidthLeft" the width and "WidthRight" the height, 300 when missing and
// at least 20.
struct DockBarSizes {
  static constexpr int kDefault = 300;
  static constexpr int kMinimum = 20;
  int width = kDefault;
  int height = kDefault;

  void Load(Profile& profile, int barId);
  void Save(Profile& profile, int barId) const;
  // The size after a drag: the width for a left or right edge, the height
  // for a top or bottom edge.
  void Apply(SizingEdge edge, const EdgeRect& dragged);
};

// What a press on an edge of a floating bar's frame does: bars 10018 and
// 10020 track the edge themselves (corners start the tracking without an
// edge); other bars are resized by the frame.
struct FloatingEdgePress {
  bool barTracks = false;
  SizingEdge edge = SizingEdge::None;
};
enum class FrameHit { Caption, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Other };
FloatingEdgePress PressOnFloatingFrame(FrameHit hit, int barId);
