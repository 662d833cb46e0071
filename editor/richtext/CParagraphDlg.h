#pragma once
// "Paragraph": alignment and the three indents of the selected paragraphs.
// Takes a paragraph format and gives it back with a mask of what to
// apply; lengths in the user's unit, an empty field changing nothing.
#include "app/controls/ContextHelp.h"
#include "editor/logic/RichFormats.h"

class QComboBox;
class QLabel;
class QLineEdit;

class CParagraphDlg : public CContextHelpDialog {
  Q_OBJECT
 public:
  // lineNumbers: the view keeps 288 twips at the left of every paragraph
  // for its line numbers (not shown as indent).
  CParagraphDlg(const ParaFormatRecord& format, bool lineNumbers, QWidget* parent = nullptr);
  const HelpIdPair* GetHelpIDs() const override;

  ParaFormatRecord m_pf;
  int m_nWordWrap = 1;         // 0: no wrapping, the alignment cannot be chosen
  bool m_bLineNumbers;
  int m_nAlignment = -1;       // -1 none, 0 left, 1 right, 2 centre
  int m_nFirst = kNoLength, m_nLeft = kNoLength, m_nRight = kNoLength;

  int exec() override;
  void accept() override;
  QLineEdit* edit(int id) const;
  QComboBox* alignment() const { return m_pAlignment; }

 private:
  QComboBox* m_pAlignment;
  QLabel* m_pAlignmentLabel;
};
