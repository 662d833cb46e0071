#pragma once
// The start-up offer of recently used project files (dialog 233): a list
// (1133) of the recent projects; OK opens the chosen one.
#include <QDialog>
#include <QStringList>

class QListWidget;

class CRecentProjectsDlg : public QDialog {
  Q_OBJECT
 public:
  CRecentProjectsDlg(const QStringList& projects, QWidget* parent);

  // The chosen path, empty when none is chosen.
  QString chosenPath() const;
  QListWidget* list() const { return m_pList; }

 private:
  QListWidget* m_pList = nullptr;
};
