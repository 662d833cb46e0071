#pragma once
// Edit fields that hold a length in twips, shown and typed in the user's
// unit (2 decimals). An empty field is the no-value length (kNoLength); a
// read length is stored as the field shows it.
#include <QString>

#include "editor/logic/RichFormats.h"

class QLineEdit;

// Shows twips; the no-value length leaves the field as it is.
void ShowLengthTwips(QLineEdit* field, int twips);
// Reads the field (at most 63 characters): false after the message "This
// is not a valid measurement." with the focus on the field.
bool ReadLengthTwips(QLineEdit* field, int& twips);
// A length other than the no-value length must lie in [minimum, maximum]:
// false after a message naming both, with the focus on the field.
bool CheckLengthRange(QLineEdit* field, int twips, int minimum, int maximum);
// The length text in the user's unit.
QString LengthText(int twips, int decimals = 2);
