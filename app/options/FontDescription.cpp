/*
 * Builds a one-line font description, with an extra word for bold fonts.
 */
#include "app/options/FontDescription.h"

#include "app/ui/Str.h"

QString FontDescriptionText(const QString& face, int sizePoints, bool bold) {
  QString text = QString("%1, %2, ").arg(face).arg(sizePoints);
  return bold ? text + Str(10202) + ", ..." : text + "...";
}
