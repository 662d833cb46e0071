#pragma once
// One of the table selector's two item lists: the items of the axis in
// its slot, one row each. Its selection is kept in the selector's flags
// for the slot; keys and mouse actions become selector commands, and an
// in-place rename ends in the selector's RenameItem.
#include <QTreeWidget>

#include "panes/logic/TableSelection.h"

class CLeftTableDlg;

class CTableItemList : public QTreeWidget {
  Q_OBJECT
 public:
  CTableItemList(int index, CLeftTableDlg* owner, QWidget* parent);

  int index() const { return m_nIndex; }
  // Refills the list; items whose flag is set are selected.
  void FillItems(const std::vector<std::string>& items, const SelectionFlags* flags);
  void SelectFromFlags(const SelectionFlags& flags);
  std::string GetSelectionPattern() const;
  bool IsItemSelected(int item) const;
  QString ItemText(int item) const;
  // Starts the in-place rename of the one selected item (beep otherwise).
  bool BeginRename();
  bool isEditing() const { return m_bEditing; }
  bool isFilling() const { return m_bFilling; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnSelectionChanged();
  void OnItemEdited(QTreeWidgetItem* item, int column);

  int m_nIndex;
  CLeftTableDlg* m_pOwner;
  bool m_bEditing = false;
  bool m_bFilling = true;  // until the first fill
  QString m_strEditOld;
  int m_nEditItem = -1;
};
