#include "app/controls/CSubclassComboBox.h"

#include <QAbstractItemView>

#include "app/controls/CSelectionEdit.h"

CSubclassComboBox::CSubclassComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  m_pEdit = new CSelectionEdit(this);
  setLineEdit(m_pEdit);
  // Typed names are not added to the list: the list holds what the program
  // puts there.
  setInsertPolicy(QComboBox::NoInsert);
}

QAbstractItemView* CSubclassComboBox::listPart() const { return view(); }
