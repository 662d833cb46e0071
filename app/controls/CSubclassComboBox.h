#pragma once
// An editable combo box whose edit part is a CSelectionEdit: the name boxes
// of the variable browser and the combo boxes of the regression form.
#include <QComboBox>

class CSelectionEdit;
class QAbstractItemView;

class CSubclassComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CSubclassComboBox(QWidget* parent = nullptr);

  CSelectionEdit* editPart() const { return m_pEdit; }
  QAbstractItemView* listPart() const;

 private:
  CSelectionEdit* m_pEdit = nullptr;
};
