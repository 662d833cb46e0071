// The commands of the rich-text view: editing, formats, dialogs, find,
// printing; and their menu states.
#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>

#include "app/shell/Workbench.h"
#include "app/ui/GuardedDialog.h"
#include "app/ui/WaitCursor.h"
#include "editor/richtext/CDateTimeDlg.h"
#include "editor/richtext/CFindReplaceDlg.h"
#include "editor/richtext/CParagraphDlg.h"
#include "editor/richtext/CTabStopsDlg.h"
#include "editor/richtext/CWordPadView.h"
#include "editor/richtext/ColorMenu.h"
#include "editor/richtext/RichFormatConversion.h"
#include "editor/richtext/RtfTextDocument.h"
#include "app/ui/DialogOwner.h"

namespace {

// Added by OnFormatParagraph to the start indent it applies while line numbers are on.
constexpr int kLineNumberIndent = 288;

// Ids that handleCommand and updateCommand switch on. A new command needs a case in both: the
// first carries it out, the second supplies its menu state.
enum : int {
  kParagraph = 5044,
  kTabs = 5045,
  kNumberedLines = 5046,
  kDateTime = 5047,
  kPageSetup = 5057,
  kPrintSetup = 57606,
  kLineNumbers = 5070,
  kRuler = 5072,
  kCenter = 6001,
  kLeft = 6002,
  kRight = 6003,
  kBold = 6006,
  kColorButton = 6007,
  kItalic = 6008,
  kUnderline = 6009,
  kSuperscript = 6031,
  kSubscript = 6032,
  kPageBreak = 6033,
  kFind = 1166,
  kCopy = 57634,
  kCut = 57635,
  kReplace = 57636,
  kPaste = 57637,
  kRepeat = 57638,
  kSelectAll = 57642,
  kUndo = 57643,
  kRedo = 57644,
  kPrint = 57607,
  kPrintDirect = 57608,
  kPrintPreview = 57609,
  kFont = 57696,
};

}  // namespace

// Shows the font dialog with the selection's font and applies the result as one format change. A
// family or size whose mask bit is clear is shown from the document's default font instead.
void CWordPadView::OnFormatFont() {
  const CharFormatRecord current = GetSelectionCharFormat();
  QFont font = document()->defaultFont();
  if (current.dwMask & cfm::kFace) font.setFamily(QString::fromUtf8(current.szFaceName));
  // yHeight counts twentieths of a point: 240 is 12 points. The result goes back by the same
  // factor, so 10.5 points become 210.
  if ((current.dwMask & cfm::kSize) && current.yHeight > 0) font.setPointSizeF(current.yHeight / 20.0);
  font.setBold(current.dwEffects & cfe::kBold);
  font.setItalic(current.dwEffects & cfe::kItalic);
  font.setUnderline(current.dwEffects & cfe::kUnderline);
  font.setStrikeOut(current.dwEffects & cfe::kStrikeOut);
  bool ok = false;
  // Qt's own dialogs live on the stack: they belong to the main window, so
  // that this view going while one is up does not delete it a second time.
  QPointer<CWordPadView> self(this);
  const QFont chosen = QFontDialog::getFont(&ok, font, DialogOwner(this), QString::fromUtf8("字体"));
  // The dialog runs its own event loop, in which this view may be destroyed. self is then null,
  // and the test has to come before any member is touched.
  if (!ok || !self) return;
  CharFormatRecord change;
  // All six fields are marked as set, so accepting the dialog gives a mixed selection one uniform
  // font, including the fields the user did not change.
  change.dwMask = cfm::kFace | cfm::kSize | cfm::kBold | cfm::kItalic | cfm::kUnderline | cfm::kStrikeOut;
  SetFaceName(change.szFaceName, sizeof change.szFaceName, chosen.family().toUtf8().constData());
  change.yHeight = static_cast<int>(chosen.pointSizeF() * 20);
  change.bCharSet = 1;
  if (chosen.bold()) change.dwEffects |= cfe::kBold;
  if (chosen.italic()) change.dwEffects |= cfe::kItalic;
  if (chosen.underline()) change.dwEffects |= cfe::kUnderline;
  if (chosen.strikeOut()) change.dwEffects |= cfe::kStrikeOut;
  SetSelectionCharFormat(change);
}

void CWordPadView::OnFormatParagraph() {
  GuardedDialog<CParagraphDlg> dialog(GetParaFormatSelection(), m_bLineNumbers, this);
  dialog->m_nWordWrap = m_nWordWrap;
  if (dialog.Exec() != QDialog::Accepted) return;
  ParaFormatRecord pf = dialog->m_pf;
  // With line numbers on, the accepted indent moves right by the fixed offset: 0 becomes 288 and
  // 720 becomes 1008. The dialog is given the same flag, so changing the offset means checking the
  // dialog as well.
  if (m_bLineNumbers) pf.dxStartIndent += kLineNumberIndent;
  SetParaFormat(pf);
}

// Reads the selection's format into m_defParaFormat for the dialog, and reads it again after
// applying, so that the member reflects the tab stops now in the text. On cancel it keeps the
// first reading.
void CWordPadView::OnFormatTabs() {
  m_defParaFormat = GetParaFormatSelection();
  GuardedDialog<CTabStopsDlg> dialog(m_defParaFormat, this);
  if (dialog.Exec() != QDialog::Accepted) return;
  SetParaFormatAll(dialog->m_pf);
  m_defParaFormat = GetParaFormatSelection();
}

void CWordPadView::OnInsertDateTime() {
  GuardedDialog<CDateTimeDlg> dialog(this);
  // Accepting with nothing chosen does nothing, so a selection is not replaced by an empty string.
  if (dialog.Exec() == QDialog::Accepted && !dialog->m_strSel.isEmpty()) ReplaceSel(dialog->m_strSel, false);
}

// Numbered lines: on for every line (one list numbers them all), or off
// with the indents of the whole text back at 0.
static void ToggleNumberedLines(CWordPadView& view) {
  QTextDocument* doc = view.document();
  // The cursor and the first visible line are put back at the end, so the change to the whole text
  // does not move the user's place.
  const QTextCursor saved = view.textCursor();
  const int firstVisible = view.GetFirstVisibleLine();
  UpdatesLock lock(&view);
  ParaFormatRecord pf;
  pf.dwMask = ParaFormatRecord::kNumbering;
  // The paragraph at the cursor decides for the whole text. In a mixed text, starting from a list
  // paragraph turns all numbering off, and starting from a plain one numbers every line. A bullet
  // list counts as numbered here too.
  const bool numbered = view.textCursor().block().textList() != nullptr;
  if (numbered) {
    // The indent values are left as the record was constructed; setting their mask bits is what
    // makes them apply.
    pf.dwMask |= ParaFormatRecord::kStartIndent | ParaFormatRecord::kOffset;
    pf.wNumbering = ParaFormatRecord::kNoNumbering;
  } else {
    pf.wNumbering = ParaFormatRecord::kArabic;
  }
  QTextCursor edit(doc);
  // Groups the changes to all paragraphs into one undo step.
  edit.beginEditBlock();
  ApplyParaFormat(*doc, 0, view.GetTextLength(), pf);
  edit.endEditBlock();
  view.setTextCursor(saved);
  view.ScrollToFirstLine(firstVisible);
}

// Returns true when the id belongs to this view, even if the command changed nothing, and false
// for an id it does not know. The colour ids form a contiguous range and are tested before the
// switch.
bool CWordPadView::handleCommand(int id) {
  if (id >= kFirstColorId && id <= kAutomaticColorId) {
    SetSelectionColor(id);
    return true;
  }
  switch (id) {
    case kCopy: copy(); return true;
    case kCut: cut(); return true;
    case kPaste: paste(); return true;
    case kSelectAll: selectAll(); return true;
    case kUndo:
      undo();
      if (!CanUndo()) document()->setModified(false);
      return true;
    case kRedo: redo(); return true;
    case kFind:
      // Selected text takes precedence over the last search as the dialog's initial find text.
      CFindReplaceDlg::Show(this, false, textCursor().hasSelection() ? GetSelText() : m_strFind);
      return true;
    case kReplace:
      CFindReplaceDlg::Show(this, true, textCursor().hasSelection() ? GetSelText() : m_strFind);
      return true;
    case kRepeat:
      // Does nothing without an earlier search. FindText selects the next match itself, so only a
      // failure is left to handle; the count of -1 keeps the replace line out of the message.
      if (!m_strFind.isEmpty() && !FindText(m_strFind, m_bMatchCase, m_bWholeWord)) {
        m_nReplaceCount = -1;
        OnTextNotFound(m_strFind);
      }
      return true;
    case kParagraph: OnFormatParagraph(); return true;
    case kTabs: OnFormatTabs(); return true;
    case kNumberedLines: ToggleNumberedLines(*this); return true;
    case kDateTime: OnInsertDateTime(); return true;
    case kPageSetup:
    case kPrintSetup:  // the File menu's print setup is the view's page setup
      OnPageSetup();
      return true;
    case kLineNumbers: SetLineNumberMode(!m_bLineNumbers); return true;
    case kRuler: ShowRuler(!IsRulerShown()); return true;
    case kCenter:
    case kLeft:
    case kRight: {
      ParaFormatRecord pf;
      // Only the alignment is masked, so the indents, spacing and tabs of the paragraphs stay as
      // they are.
      pf.dwMask = ParaFormatRecord::kAlignment;
      pf.wAlignment = id == kCenter ? ParaFormatRecord::kCenter
                      : id == kLeft ? ParaFormatRecord::kLeft
                                    : ParaFormatRecord::kRight;
      SetParaFormat(pf);
      return true;
    }
    case kBold:
    case kItalic:
    case kUnderline: {
      const std::uint32_t bit = id == kBold ? cfe::kBold : id == kItalic ? cfe::kItalic : cfe::kUnderline;
      const CharFormatRecord current = GetSelectionCharFormat();
      CharFormatRecord change;
      change.dwMask = bit;  // the mask and effect bits are the same for these three
      // The effect counts as on only if the mask says the whole selection agrees. A half-bold
      // selection has the bit clear, so the first use makes all of it bold and the second removes
      // it.
      const bool on = (current.dwMask & bit) && (current.dwEffects & bit);
      change.dwEffects = on ? 0 : bit;
      SetSelectionCharFormat(change);
      return true;
    }
    case kColorButton: {
      // The menu opens below the text cursor unless the command has a visible tool button; the
      // first such button then takes over, so the menu hangs below it.
      QPoint at = viewport()->mapToGlobal(cursorRect().bottomLeft());
      if (QAction* act = Workbench().Action(kColorButton))
        for (QObject* object : act->associatedObjects())
          if (auto* button = qobject_cast<QToolButton*>(object); button && button->isVisible()) {
            at = button->mapToGlobal(button->rect().bottomLeft());
            break;
          }
      const int chosen = CColorPopupMenu::Track(true, this, at);
      // The menu can return a command instead of a colour. The view is asked first and the
      // workbench only if the view returns false; 0 means nothing was chosen.
      if (chosen == kStartFormattingId)
        handleCommand(kStartFormattingId) || Workbench().SendCommand(kStartFormattingId);
      else if (chosen)
        SetSelectionColor(chosen);
      return true;
    }
    case kSuperscript: ToggleSelectionEffect(cfe::kSuperscript); return true;
    case kSubscript: ToggleSelectionEffect(cfe::kSubscript); return true;
    case kPageBreak: InsertPageBreak(); return true;
    case kPrint: OnFilePrint(true); return true;
    case kPrintDirect: OnFilePrint(false); return true;
    case kPrintPreview: OnFilePrintPreview(); return true;
    case kFont: OnFormatFont(); return true;
    default: return false;
  }
}

// Fills in the state for ids this view handles and returns false for the others. Commands that
// only read the text, such as copy, find and print, do not depend on the read-only state, while
// those that change it do.
bool CWordPadView::updateCommand(int id, CommandState& state) {
  if (id >= kFirstColorId && id <= kAutomaticColorId) {
    state.enabled = !isReadOnly();
    return true;
  }
  const bool editable = !isReadOnly();
  switch (id) {
    case kCopy: state.enabled = textCursor().hasSelection(); return true;
    case kCut: state.enabled = editable && textCursor().hasSelection(); return true;
    case kPaste: {
      // The clipboard may offer no data at all, so the pointer is tested before the view is asked
      // whether it can insert the contents.
      const QMimeData* data = QApplication::clipboard()->mimeData();
      state.enabled = editable && data && canInsertFromMimeData(data);
      return true;
    }
    case kUndo: state.enabled = editable && CanUndo(); return true;
    case kRedo: state.enabled = editable && CanRedo(); return true;
    case kRepeat: state.enabled = !m_strFind.isEmpty(); return true;
    case kSelectAll:
    case kFind:
    case kPrint:
    case kPrintDirect:
    case kPrintPreview:
    case kPageSetup:
    case kPrintSetup:
      state.enabled = true;
      return true;
    case kLineNumbers:
      state.checkable = true;
      state.checked = m_bLineNumbers;
      state.enabled = editable;
      return true;
    // Leaves enabled as the caller passed it in.
    case kRuler:
      state.checkable = true;
      state.checked = IsRulerShown();
      return true;
    case kNumberedLines:
      state.checkable = true;
      // Uses the same test as ToggleNumberedLines, so a check mark means the command will turn
      // numbering off.
      state.checked = textCursor().block().textList() != nullptr;
      state.enabled = editable;
      return true;
    case kCenter:
    case kLeft:
    case kRight: {
      const ParaFormatRecord pf = GetParaFormatSelection();
      const int wanted = id == kCenter ? ParaFormatRecord::kCenter
                         : id == kLeft ? ParaFormatRecord::kLeft
                                       : ParaFormatRecord::kRight;
      state.checkable = true;
      // Paragraphs of different alignment leave the mask bit clear, and then none of the three
      // commands is checked.
      state.checked = (pf.dwMask & ParaFormatRecord::kAlignment) && pf.wAlignment == wanted;
      state.enabled = editable;
      return true;
    }
    case kBold:
    case kItalic:
    case kUnderline: {
      const std::uint32_t bit = id == kBold ? cfe::kBold : id == kItalic ? cfe::kItalic : cfe::kUnderline;
      const CharFormatRecord current = GetSelectionCharFormat();
      state.checkable = true;
      // Must stay the same rule as in handleCommand, so that the state shown is the one a click
      // reverses. A mixed selection shows as unchecked.
      state.checked = (current.dwMask & bit) && (current.dwEffects & bit);
      state.enabled = editable;
      return true;
    }
    case kReplace:
    case kParagraph:
    case kTabs:
    case kDateTime:
    case kColorButton:
    case kSuperscript:
    case kSubscript:
    case kPageBreak:
    case kFont:
      state.enabled = editable;
      return true;
    default:
      return false;
  }
}
