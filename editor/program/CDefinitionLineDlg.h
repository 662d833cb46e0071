#pragma once
// "Definition Line": the definition lines of a name, the last first. In
// choose mode the dialog returns the index of the chosen line; in jump
// mode (m_nResult 1 on entry) it opens the chosen definition itself.
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

class CDefinitionLineDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CDefinitionLineDlg(QWidget* parent = nullptr);

  // 1 on entry: jump mode. After a choose-mode OK: the chosen row (-1 none).
  int m_nResult = 0;
  QStringList m_lines;

  int exec() override;
  void accept() override;

  QListWidget* List() const { return m_pList; }
  QLabel* FileText() const { return m_pFile; }

 private:
  void OnSelectionChange();
  QListWidget* m_pList = nullptr;
  QLabel* m_pFile = nullptr;
  bool m_bJumpMode = false;
};

// A read-only edit that shows the definitions of a name, three lines
// each; a double-click goes to the definition under the caret.
#include <QPlainTextEdit>

class CLineJumpEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CLineJumpEdit(QWidget* parent = nullptr);
  QString m_strName;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
