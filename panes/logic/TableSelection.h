#pragma once
// The table selector's model without its controls: which axis each slot
// shows (the two item lists across and down, and up to two fixed
// dimensions), the item flags of each slot that follow their axis through
// swaps, the codes by which a table hands out a slice, the selection
// pattern and the layout of the pane's controls.
#include <array>
#include <string>
#include <vector>

class CVariable;
class C2DTable;

using SelectionFlags = std::vector<unsigned char>;

// What the selector sees of a table variable (kind 286, 287 or 288).
struct TableView {
  CVariable* variable = nullptr;
  int kind = 0;
  int fixedCount = 0;  // F: axes - 2
  std::vector<std::string> axisNames;
  // The items of each axis as one-line display texts, and as the table
  // holds them (fields ended by line feeds, field 0 the item's name).
  std::vector<std::vector<std::string>> items;
  std::vector<std::vector<std::string>> itemTexts;
};
// The view of a table variable; kind 0 for a variable that is not a table.
TableView ViewOfTable(CVariable* variable);
// The axis of a name, as the table finds it (first match without regard
// to case; 2-D: the first name 0, any other 1; 3-D and 4-D: 0 when none).
int AxisOfName(const TableView& table, const std::string& name);

struct SlotChange {
  int slot = -1;       // i
  int otherSlot = -1;  // j: the slot that showed the axis before, -1 none
  int oldAxis = -1;    // what slot i showed before
};

class TableSlots {
 public:
  // A new table: every slot empty, every selection empty.
  void Reset(int slotCount);
  int slotCount() const { return m_nSlots; }
  int Axis(int slot) const { return slot >= 0 && slot < 4 ? m_axes[slot] : -1; }
  // Puts an axis into a slot; the slot that showed it before takes the
  // slot's old axis, and the two slots exchange their selections.
  SlotChange Choose(int slot, int axis);
  SelectionFlags& Flags(int slot) { return m_flags[slot]; }
  const SelectionFlags& Flags(int slot) const { return m_flags[slot]; }
  void ClearSelections();

 private:
  int m_nSlots = 0;
  std::array<int, 4> m_axes{-1, -1, -1, -1};
  std::array<SelectionFlags, 4> m_flags;
};

// The child code of a 3-D (fixed item i) or 4-D (fixed items i, j) slice
// with the slots' axes a0..a3.
int ChildCode3D(int a0, int a1, int a2, int i);
int ChildCode4D(int a0, int a1, int a2, int a3, int i, int j);

// One character per item, "1" selected; all "1" when none is selected.
std::string ListSelectionPattern(const SelectionFlags& flags, int itemCount);
int CountSet(const SelectionFlags& flags);
// The flags, or every item when none is set.
SelectionFlags FlagsOrAll(const SelectionFlags& flags, int itemCount);

// Where the selector's controls go (window W x H, ratio r, F).
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};
struct SelectorLayout {
  Rect slider, tableCombo, showButton, leftBox, rightBox, leftAxis, rightAxis, leftList, rightList, fixedBox;
  std::array<Rect, 2> fixedAxis, fixedItems;
  int dropHeight = 0;
};
SelectorLayout LayoutSelector(int width, int height, int ratio, int fixedCount);

// A stored ratio outside 5..95 reads as 50.
int StoredRatio(int value);
// The slider position kept within what the width allows (unchanged when
// the window is narrower than 33).
int BoundedRatio(int position, int width);
