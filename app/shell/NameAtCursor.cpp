/*
 * Finds the name to look up in the given widget: a NameAtCursorSource answers for itself,
 * otherwise the Qt edit types are tried in turn. A selection wins over the caret, and a null or
 * unknown widget gives an empty string.
 */
#include "app/shell/NameAtCursor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "util/DefinitionLine.h"

namespace {

// A caret position counted in characters (not UTF-16 units).
int CharCaret(const QString& text, int utf16Position) {
  // A surrogate pair is two units but one character: with one emoji before "ab", position 3
  // becomes caret 2.
  return static_cast<int>(text.left(utf16Position).toUcs4().size());
}

QString AroundCaret(const QString& text, int utf16Position) {
  return QString::fromStdString(
      NameAroundCaret(text.toStdString(), CharCaret(text, utf16Position)));
}

}  // namespace

QString GetNameAtCursor(QWidget* window, QString* locationLine) {
  if (!window) return QString();
  if (auto* source = dynamic_cast<NameAtCursorSource*>(window))
    return source->nameAtCursor(locationLine);
  if (auto* combo = qobject_cast<QComboBox*>(window)) {
    QLineEdit* edit = combo->lineEdit();
    if (!edit) return combo->currentText();
    if (edit->hasSelectedText()) return edit->selectedText();
    return edit->text();  // the whole text, untrimmed
  }
  if (auto* line = qobject_cast<QLineEdit*>(window)) {
    // The inner edit of an editable combo box defers to the combo, so its whole text is returned,
    // not just the name around the caret.
    if (qobject_cast<QComboBox*>(line->parentWidget())) return GetNameAtCursor(line->parentWidget(), locationLine);
    if (line->hasSelectedText()) return line->selectedText().trimmed();
    return AroundCaret(line->text(), line->cursorPosition());
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(window)) {
    QTextCursor cursor = plain->textCursor();
    if (cursor.hasSelection()) return cursor.selectedText().trimmed();
    QString block = cursor.block().text();
    // Text and caret both refer to the current block.
    return AroundCaret(block, cursor.positionInBlock());
  }
  if (auto* rich = qobject_cast<QTextEdit*>(window)) return rich->textCursor().selectedText().trimmed();
  return QString();
}
