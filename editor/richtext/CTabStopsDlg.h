#pragma once
// "Tabs": the list of tab stops of the text, set and cleared one by one
// (at most 32, ascending, each position once); OK returns the record with
// the tab stops alone in its mask.
#include <QVector>

#include "app/controls/ContextHelp.h"
#include "editor/logic/RichFormats.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CTabStopsDlg : public CContextHelpDialog {
  Q_OBJECT
 public:
  CTabStopsDlg(const ParaFormatRecord& format, QWidget* parent = nullptr);
  const HelpIdPair* GetHelpIDs() const override;

  ParaFormatRecord m_pf;
  QVector<int> m_tabs;         // twips, ascending

  int exec() override;
  void accept() override;
  // The buttons: Set (5102), Clear (5098), Clear all (5099).
  bool OnSet();
  void OnClear();
  void OnClearAll();
  QLineEdit* field() const { return m_pField; }
  QListWidget* list() const { return m_pList; }
  QPushButton* button(int id) const;

 private:
  void FillList();
  void UpdateButtons();
  void AfterButton();
  QLineEdit* m_pField;
  QListWidget* m_pList;
};
