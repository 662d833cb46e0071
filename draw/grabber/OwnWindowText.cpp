/*
 * Finds one of the program's own top-level widgets by native handle and gathers its text by a
 * depth-first walk of Qt's accessible objects. The walk shares one object counter and one running
 * size, and the joined lines are cut to the text limit at the end.
 */
#include "draw/grabber/OwnWindowText.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "draw/logic/WindowGrabText.h"

namespace {

constexpr int kMaxObjects = 20000;
constexpr int kMaxDepth = 64;

void Collect(QAccessibleInterface* object, int depth, int& visited, QStringList& lines, qsizetype& size) {
  if (!object || !object->isValid() || depth > kMaxDepth || ++visited > kMaxObjects) return;
  // An invisible object ends its branch here, so its children are not read either.
  if (size >= static_cast<qsizetype>(kGrabbedTextLimit) || object->state().invisible) return;
  QString piece;
  if (QAccessibleTextInterface* text = object->textInterface())
    piece = text->text(0, text->characterCount());
  if (piece.isEmpty() && object->childCount() == 0) piece = object->text(QAccessible::Name);
  if (!piece.isEmpty()) {
    lines << piece;
    // The extra one counts the line break that join puts between pieces.
    size += piece.size() + 1;
  }
  for (int i = 0; i < object->childCount(); ++i) Collect(object->child(i), depth + 1, visited, lines, size);
}

}  // namespace

QWidget* OwnTopLevelWindow(unsigned handle) {
  if (handle == 0) return nullptr;
  // internalWinId does not create a native window, so a widget that has none yet is passed over
  // and stays without one.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->internalWinId() && static_cast<unsigned>(top->internalWinId()) == handle) return top;
  return nullptr;
}

QString OwnWindowText(QWidget* window) {
  if (!window) return {};
  QStringList lines;
  int visited = 0;
  qsizetype size = 0;
  Collect(QAccessible::queryAccessibleInterface(window), 0, visited, lines, size);
  return QString::fromStdString(FirstCharacters(lines.join('\n').toStdString(), kGrabbedTextLimit));
}
