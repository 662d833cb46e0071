#pragma once
// What the format bar asks of the view it serves: the character format of
// the selection and applying one, and the bar's focus and return
// notifications. The rich-text view implements it; the drawing view and
// the grid-and-chart form implement it too. The bar finds its target as
// the active child window's view (or the view a frame names).
#include "app/logic/CharFormatBits.h"
#include "app/logic/OptionRecords.h"

class FormatBarTarget {
 public:
  virtual ~FormatBarTarget() = default;

  // Notification codes of the bar (the target's own choice what to do).
  static constexpr int kReturn = -4;       // Enter, a list closed, a choice made: back to the view
  static constexpr int kEscape = -6;       // Escape (sent to the view as a return)
  static constexpr int kFocusGained = -7;  // a combo of the bar got the focus
  static constexpr int kFocusLost = -8;

  // The format of the selection: dwMask holds the bits (CharFormatBits.h cfm::)
  // of what the whole selection shares.
  virtual CharFormatRecord formatBarGetFormat() = 0;
  // Applies the fields whose mask bits are set to the selection.
  virtual void formatBarSetFormat(const CharFormatRecord& format) = 0;
  virtual void formatBarNotify(int code) {}
  // Whether the view can take a face or a size at all (a plain text shown
  // without formats cannot): the bar greys its face and size boxes.
  virtual bool formatBarTakesFormats() const { return true; }
};
