#pragma once
// The choice of a project file at start-up (dialog 233): the recent
// projects and the sample projects (profile section "Recent Sample File
// List") in a two-column list (1133); the static below it (1153) shows the
// selected entry's full path. OK gives the chosen path.
#include <QDialog>
#include <QStringList>
#include <vector>

class CRecentFileList;
class Profile;
class QLabel;
class QListWidget;
class QPushButton;

class CRecentProjectsDlg : public QDialog {
  Q_OBJECT
 public:
  CRecentProjectsDlg(const CRecentFileList& recentProjects, Profile& profile, QWidget* parent = nullptr);

  // Set by OK from the selected entry; the caller clears it before exec().
  QString m_strChosenPath;
  // The full path of each list entry, in list order.
  QStringList m_arrPaths;

  QListWidget* list() const { return m_pList; }
  QLabel* prompt() const { return m_pPrompt; }
  QPushButton* okButton() const { return m_pOk; }
  void accept() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnSelectionChanged();

  QListWidget* m_pList = nullptr;
  QLabel* m_pPrompt = nullptr;
  QPushButton* m_pOk = nullptr;
};
