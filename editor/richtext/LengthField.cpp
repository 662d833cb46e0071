/*
 * Moves lengths between twips and the text of edit fields, using the unit chosen in the options.
 * Reading and range checking are separate steps: a caller reads first, then checks the result, and
 * either step reports its own failure and returns the user to the field.
 */
#include "editor/richtext/LengthField.h"

#include <QLineEdit>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/LengthUnits.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"

namespace {

// The option is forced into the range 0 to 3, so a stored 7 acts as 3 and a negative value as 0.
int CurrentUnit() { return std::clamp(Workbench().Options().m_nUnits, 0, 3); }

void Refuse(QLineEdit* field, const QString& message, int icon) {
  ShowMessageBox(message, icon, field ? field->window() : nullptr);
  if (field) {
    // Done after the message call, with the text selected so that typing replaces the rejected
    // entry.
    field->setFocus();
    field->selectAll();
  }
}

}  // namespace

QString LengthText(int twips, int decimals) {
  return QString::fromStdString(FormatLengthText(Workbench().Units(), CurrentUnit(), twips, decimals));
}

void ShowLengthTwips(QLineEdit* field, int twips) {
  if (twips == kNoLength) return;
  field->setText(LengthText(twips));
}

bool ReadLengthTwips(QLineEdit* field, int& twips) {
  // The cut comes before the trim, so leading blanks count towards the 63 characters.
  const QString text = field->text().left(63).trimmed();
  if (text.isEmpty()) {
    twips = kNoLength;
    return true;
  }
  const LengthUnitTable& units = Workbench().Units();
  int read = 0;
  if (!ParseLengthText(units, CurrentUnit(), text.toStdString(), read)) {
    Refuse(field, Str(5232), kIconInformation);
    return false;
  }
  // What is stored is what the field shows with 2 decimals.
  ParseLengthText(units, CurrentUnit(), FormatLengthText(units, CurrentUnit(), read, 2), read);
  // Assigned only once parsing has succeeded; a refused entry leaves the caller's value as it was.
  twips = read;
  return true;
}

// Both limits are allowed values, and an empty field passes whatever the range.
bool CheckLengthRange(QLineEdit* field, int twips, int minimum, int maximum) {
  if (twips == kNoLength || (twips >= minimum && twips <= maximum)) return true;
  Refuse(field, Str(5237).replace("%1", LengthText(minimum)).replace("%2", LengthText(maximum)), kIconExclamation);
  return false;
}
