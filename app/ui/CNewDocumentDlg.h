#pragma once
// The New dialog: a tree of the kinds of document that can be made (the
// project at the root, data, program, result, drawing and web page below),
// with a picture and a description of the selected kind. A double click
// acts as OK.
#include <QDialog>
#include <vector>

class CDocManager;
class CDocTemplate;
class CPictureButton;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CNewDocumentDlg : public QDialog {
  Q_OBJECT
 public:
  CNewDocumentDlg(CDocManager& manager, QWidget* parent = nullptr);

  // The template of the chosen kind after OK; null when none was chosen.
  CDocTemplate* chosenTemplate() const { return m_pChosen; }
  QTreeWidget* tree() const { return m_pTree; }
  QString description() const;

  void accept() override;

 private:
  void OnSelectionChanged();
  CDocTemplate* TemplateOf(QTreeWidgetItem* item) const;

  CDocManager& m_manager;
  QTreeWidget* m_pTree = nullptr;
  CPictureButton* m_pPicture = nullptr;
  QLabel* m_pDescription = nullptr;
  CDocTemplate* m_pChosen = nullptr;
};
