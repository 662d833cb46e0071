/*
 * Holds the table selector's state and arithmetic without touching controls. ViewOfTable copies
 * the axis names and item texts out of a table variable, and TableSlots records which axis each
 * slot shows together with that slot's item flags. Choosing an axis already shown elsewhere
 * exchanges the two slots, flags included. The remaining functions turn axes, fixed items and
 * flags into slice codes and selection patterns, and compute control positions from the window
 * size and the split ratio.
 */
#include "panes/logic/TableSelection.h"

#include <algorithm>

#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "util/StringArrayFields.h"

namespace {

template <class Table>
void FillView(TableView& view, const Table& table, int axes) {
  for (int a = 0; a < axes; ++a) {
    // Names, one-line items and raw items are appended once per axis, so the same index a reaches
    // all three lists.
    view.axisNames.push_back(table.m_strAxisNames[static_cast<std::size_t>(a)]);
    const CStringArray& items = table.m_aItems[static_cast<std::size_t>(a)];
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (int i = 0; i < static_cast<int>(items.size()); ++i) texts.push_back(GetArrayStringOneLine(items, i));
    view.items.push_back(std::move(texts));
    view.itemTexts.emplace_back(items.begin(), items.end());
  }
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

TableView ViewOfTable(CVariable* variable) {
  TableView view;
  if (!variable || !variable->HasValue()) return view;
  switch (variable->m_nKind) {
    case tok::C2DTABLE_NAME:
      FillView(view, *variable->GetValueAs<C2DTable>(), 2);
      view.fixedCount = 0;
      break;
    case tok::C3DTABLE_NAME:
      FillView(view, *variable->GetValueAs<C3DTable>(), 3);
      view.fixedCount = 1;
      break;
    case tok::C4DTABLE_NAME:
      FillView(view, *variable->GetValueAs<C4DTable>(), 4);
      view.fixedCount = 2;
      break;
    default:
      return view;
  }
  // Set only after a known kind was found, so a view of anything else keeps a null variable and
  // kind 0.
  view.variable = variable;
  view.kind = variable->m_nKind;
  return view;
}

int AxisOfName(const TableView& table, const std::string& name) {
  const int axes = static_cast<int>(table.axisNames.size());
  if (table.kind == tok::C2DTABLE_NAME) return axes > 0 && SameNoCase(table.axisNames[0], name) ? 0 : 1;
  for (int a = 0; a < axes; ++a)
    if (SameNoCase(table.axisNames[static_cast<std::size_t>(a)], name)) return a;
  return 0;
}

void TableSlots::Reset(int slotCount) {
  // Limited to 4 because the axis and flag arrays have four places.
  m_nSlots = std::clamp(slotCount, 0, 4);
  m_axes = {-1, -1, -1, -1};
  ClearSelections();
}

void TableSlots::ClearSelections() {
  for (SelectionFlags& flags : m_flags) flags.clear();
}

// With axes 0,1,2 in the slots, Choose(0, 2) gives 2,1,0 and reports slot 0, otherSlot 2, oldAxis
// 0. A bad slot or an axis already in place returns slot -1, which tells the caller that nothing
// changed.
SlotChange TableSlots::Choose(int slot, int axis) {
  SlotChange change;
  if (slot < 0 || slot >= m_nSlots || m_axes[slot] == axis) return change;
  change.slot = slot;
  change.oldAxis = m_axes[slot];
  for (int j = 0; j < m_nSlots; ++j)
    if (j != slot && m_axes[j] == axis) {
      change.otherSlot = j;
      break;
    }
  m_axes[slot] = axis;
  if (change.otherSlot >= 0 && change.oldAxis >= 0) {
    m_axes[change.otherSlot] = change.oldAxis;
    // The selections follow their axes.
    std::swap(m_flags[slot], m_flags[change.otherSlot]);
  } else if (change.otherSlot >= 0) {
    // The other slot loses its axis and keeps nothing of it.
    m_axes[change.otherSlot] = -1;
    std::swap(m_flags[slot], m_flags[change.otherSlot]);
  }
  return change;
}

// Each axis takes one decimal digit and the fixed item starts at the thousands: axes 0,2,1 with
// item 5 give 5120.
int ChildCode3D(int a0, int a1, int a2, int i) { return a0 + 10 * a1 + 100 * a2 + 1000 * i; }

int ChildCode4D(int a0, int a1, int a2, int a3, int i, int j) {
  // Axes 0,1,2,3 with i = 4 and j = 2 give 20043210. i has three digits to itself, so it must stay
  // below 1000 or it runs into j.
  return a0 + 10 * a1 + 100 * a2 + 1000 * a3 + 10000 * i + 10000000 * j;
}

int CountSet(const SelectionFlags& flags) {
  return static_cast<int>(std::count_if(flags.begin(), flags.end(), [](unsigned char f) { return f != 0; }));
}

std::string ListSelectionPattern(const SelectionFlags& flags, int itemCount) {
  std::string pattern(static_cast<std::size_t>(std::max(0, itemCount)), '1');
  if (CountSet(flags) == 0) return pattern;
  for (int i = 0; i < itemCount; ++i)
    pattern[static_cast<std::size_t>(i)] = i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)] ? '1' : '0';
  return pattern;
}

SelectionFlags FlagsOrAll(const SelectionFlags& flags, int itemCount) {
  if (CountSet(flags) > 0) return flags;
  return SelectionFlags(static_cast<std::size_t>(std::max(0, itemCount)), 1);
}

// W = 234, H = 400, r = 50 and F = 1 give columns of 100 each, h = 246 and D = 260. The lists then
// end at 339, their boxes at 344, and the fixed box runs from 350 to 396.
SelectorLayout LayoutSelector(int W, int H, int r, int F) {
  SelectorLayout l;
  const int D = (2 * (H - 10)) / 3;
  const int w1 = r * (W - 34) / 100;
  const int w2 = W - 34 - w1;
  const int h = H - 10 - 24 * (F + 5);
  l.dropHeight = D;
  l.slider = {0, 0, W - 2, 18};
  l.tableCombo = {8, 24, w1, D};
  l.showButton = {w1 + 24, 24, w2, 20};
  l.leftBox = {4, 54, w1 + 8, h + 44};
  l.rightBox = {w1 + 20, 54, w2 + 8, h + 44};
  l.leftAxis = {8, 72, w1, D};
  l.rightAxis = {w1 + 24, 72, w2, D};
  l.leftList = {8, 98, w1, h - 5};
  l.rightList = {w1 + 24, 98, w2, h - 5};
  l.fixedBox = {4, h + 104, W - 10, 24 * F + 22};
  // Both rows are placed whatever F is; F only changes h and the height of the fixed box.
  for (int k = 0; k < 2; ++k) {
    l.fixedAxis[static_cast<std::size_t>(k)] = {8, h + 122 + 24 * k, w1, D};
    l.fixedItems[static_cast<std::size_t>(k)] = {w1 + 24, h + 122 + 24 * k, w2, D};
  }
  return l;
}

int StoredRatio(int value) { return value < 5 || value > 95 ? 50 : value; }

int BoundedRatio(int position, int W) {
  // Also keeps the divisor W - 32 above zero.
  if (W < 33) return position;
  const int low = 2000 / (W - 32);
  const int high = ((5 * W - 260) * 20) / (W - 32);
  // W = 232 allows 10 to 90. At W = 60 low is 71 and high only 28; clamp needs low <= high, so the
  // upper bound is raised and the result is 71.
  return std::clamp(position, low, std::max(low, high));
}
