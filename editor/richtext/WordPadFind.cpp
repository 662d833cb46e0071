// Find, replace and replace all of the rich-text view, with the system's
// messages at the end of a search.
#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "editor/richtext/CWordPadView.h"

namespace {

QTextDocument::FindFlags Flags(bool matchCase, bool wholeWord) {
  QTextDocument::FindFlags flags;
  if (matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (wholeWord) flags |= QTextDocument::FindWholeWords;
  return flags;
}

// Whether the selection is exactly the find text (characters compared, the
// case too when asked).
bool SameAsSelected(const QTextCursor& cursor, const QString& find, bool matchCase) {
  // Qt returns paragraph breaks in selectedText() as U+2029, so a selection that spans paragraphs
  // does not equal a find text containing a newline.
  const QString selected = cursor.selectedText();
  if (selected.size() != find.size()) return false;
  return selected.compare(find, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

}  // namespace

// Stores the search in the view, where the repeat command finds it, and also in the workbench's
// history and options.
void CWordPadView::RememberFind(const QString& text, bool matchCase, bool wholeWord) {
  m_strFind = text;
  m_bMatchCase = matchCase;
  m_bWholeWord = wholeWord;
  Workbench().AddTextHistory(0, text);
  Workbench().SetFindOptions(matchCase, wholeWord);
}

// Keeps the values in this view only. In OnReplaceSel the FindText call that may follow passes the
// find text on to the workbench.
void CWordPadView::RememberReplace(const QString& find, const QString& replace, bool matchCase, bool wholeWord) {
  m_strFind = find;
  m_strReplace = replace;
  m_bMatchCase = matchCase;
  m_bWholeWord = wholeWord;
}

bool CWordPadView::FindText(const QString& text, bool matchCase, bool wholeWord) {
  if (text.isEmpty()) return false;
  // Searches run towards the end of the text.
  RememberFind(text, matchCase, wholeWord);
  QTextCursor from = textCursor();
  // Starting behind the selection makes a repeated search move on instead of finding the current
  // match again. There is no wrap to the start: past the last match the result is false.
  from.setPosition(from.selectionEnd());
  const QTextCursor found = document()->find(text, from, Flags(matchCase, wholeWord));
  if (found.isNull()) return false;
  setTextCursor(found);
  ensureCursorVisible();
  return true;
}

bool CWordPadView::OnReplaceSel(const QString& find, bool next, bool matchCase, bool wholeWord,
                                const QString& replace) {
  m_nReplaceCount = -1;
  RememberReplace(find, replace, matchCase, wholeWord);
  QTextCursor cursor = textCursor();
  // Replaces only when the selection already equals the find text; otherwise the call just goes on
  // to the search. Using it repeatedly therefore selects a match first and replaces it the next
  // time.
  if (cursor.hasSelection() && SameAsSelected(cursor, find, matchCase)) {
    StopGroupTyping();
    cursor.insertText(replace);
    // textCursor() returned a copy, so the view needs it back. It now stands behind the inserted
    // text, and the next search starts there.
    setTextCursor(cursor);
    emit textEdited();
  }
  if (!next) return true;
  if (FindText(find, matchCase, wholeWord)) return true;
  OnTextNotFound(find);
  return false;
}

int CWordPadView::OnReplaceAll(const QString& find, const QString& replace, bool matchCase, bool wholeWord) {
  if (find.isEmpty()) return 0;
  RememberReplace(find, replace, matchCase, wholeWord);
  WaitCursor wait;
  const QTextCursor selection = textCursor();
  int a = selection.selectionStart();
  int b = selection.selectionEnd();
  m_nReplaceCount = 0;
  // A selection across lines is the scope; anything else means the whole
  // text, searched from its start so that "the whole file" is true.
  const bool wholeText = LineFromChar(a) == LineFromChar(b);
  const QTextDocument::FindFlags flags = Flags(matchCase, wholeWord);
  QTextCursor at(document());
  at.setPosition(wholeText ? 0 : a);
  QTextCursor match = document()->find(find, at, flags);
  // Nothing to replace within the scope: this is settled before the edit block opens, and the old
  // selection is restored. The count is 0 at this point, so the message reports zero replacements.
  if (match.isNull() || (!wholeText && match.selectionEnd() > b)) {
    SetSel(selection.anchor(), selection.position());
    if (!m_bQuietReplace) OnTextNotFound(find);
    m_nReplaceCount = -1;
    return 0;
  }
  HideSelection(true);
  // The change in length for each replacement; negative when the new text is shorter.
  const int d = static_cast<int>(replace.size()) - static_cast<int>(find.size());
  QTextCursor edit(document());
  edit.beginEditBlock();
  while (!match.isNull()) {
    const int s = match.selectionStart(), e = match.selectionEnd();
    if (!wholeText && s >= b) break;
    if (wholeText || (a <= s && e <= b)) {
      match.insertText(replace);
      // Positions shift with every replacement. Putting 3 characters for 2 in the range [10, 20)
      // moves b to 21 after the first match. In a whole-text run, a moves only for matches before
      // it, so the caret stays at the same place in the text.
      if (wholeText && s < a) a += d;
      b += d;
      ++m_nReplaceCount;
    }
    // The match cursor stands behind the inserted text, so the replacement is not searched again;
    // replacing "a" by "aa" comes to an end.
    match = document()->find(find, match, flags);
  }
  edit.endEditBlock();
  const int count = m_nReplaceCount;
  if (wholeText) {
    SetSel(a, a);
    // OnTextNotFound reads m_nReplaceCount for its message, so the member may go back to -1 only
    // after this call.
    if (!m_bQuietReplace) OnTextNotFound(find);
  } else {
    SetSel(a, b);
    if (!m_bQuietReplace) OnTextNotFoundInSelection(find, count);
  }
  HideSelection(false);
  m_nReplaceCount = -1;
  if (count > 0) emit textEdited();
  return count;
}

// A count of -1 means a plain search and leaves out the replace line; 0 and above come from
// OnReplaceAll and are shown.
void CWordPadView::OnTextNotFound(const QString& find) {
  QApplication::beep();
  QString text = Str(5223) + "\n\n" + find;
  if (m_nReplaceCount >= 0) text += QString("\n(Replaced Number= %1)").arg(m_nReplaceCount);
  ShowMessageBox(text, kIconInformation, this);
}

void CWordPadView::OnTextNotFoundInSelection(const QString& find, int count) {
  QApplication::beep();
  ShowMessageBox(Str(5283) + "\n\n" + find + QString("\n(Replaced Number= %1)").arg(count), kIconInformation,
                 this);
}

// Returns false only after the user has seen the not-found message. The count is set to -1 before
// it, so the message reads as that of a plain search.
bool CWordPadView::FindNextText(const QString& text) {
  m_strFind = text;
  Workbench().FindOptions(m_bMatchCase, m_bWholeWord);
  if (FindText(m_strFind, m_bMatchCase, m_bWholeWord)) return true;
  m_nReplaceCount = -1;
  OnTextNotFound(m_strFind);
  return false;
}
