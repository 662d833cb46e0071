#pragma once
// The find boxes of the workbench (the find dialogs, the HTML window's and
// the format bar's box): an editable box that comes pre-filled, from the
// search history or the text at the cursor. Its text is selected whenever
// the box takes the focus other than by a click, and whenever it is filled
// in anew, so that typing replaces the old search text instead of being
// added to it; a click still places the cursor.
#include <QString>

class QComboBox;

// Makes box behave so (an event filter on its line edit; box editable).
void MakeFindTextBox(QComboBox* box);
// Puts text in the box's edit line, selected.
void FillFindTextBox(QComboBox* box, const QString& text);
