#pragma once
// The variable browser: a small window beside the panes with the names
// the user viewed lately (newest first, kept with the project), a box for
// one expression with its evaluate button, and a name box per data set
// (project, result, model) of which the priority data's is shown. Names
// typed or chosen are shown in the data sheet and its chart; what the
// sheet shows comes back as recent names. Command 10219 shows and hides it.
#include <QWidget>

#include "app/commands/CommandTarget.h"

class CLeftListCtrl;
class CSymbolHouse;
class QComboBox;
class QLineEdit;
class QToolButton;

class CSymbFrame : public QWidget, public CommandTarget {
  Q_OBJECT
 public:
  static constexpr int kShowProject = 10070;  // 10071 result, 10072 model data
  static constexpr int kToggle = 10219;

  explicit CSymbFrame(QWidget* parent = nullptr);
  ~CSymbFrame() override;

  // The browser of the workbench, or null before it is made.
  static CSymbFrame* Instance();

  CLeftListCtrl* list() const { return m_pList; }
  QLineEdit* expressionBox() const { return m_pExpression; }
  QComboBox* nameBox(int kind) const;
  QToolButton* showButton() const { return m_pShow; }
  QToolButton* evaluateButton() const { return m_pEvaluate; }

  // Trims the entries to the option's number and copies them into the
  // project; the entries come back from the project when it opens.
  void StoreRecentNames();
  void LoadRecentNames();

  // Shows the priority data's names (command 10070 + kind): the name box's
  // text when the box or the show button has the focus, else the chosen
  // recent entries.
  bool ShowData(int command);
  // The same with the source of the names given: the name box (its Enter
  // and the show button, which take no focus here) or the recent entries.
  bool ShowDataFrom(int command, bool fromNameBox);
  // Shows the names of a data set in the sheet and the chart; false (with
  // a message) when nothing was shown.
  bool ShowNamedData(int kind, CSymbolHouse* house, const QString& names, bool fromNameBox);
  // Evaluates the expression of a text and shows its value; false when it
  // did not compile or run (the messages are in the output window).
  bool EvaluateExpression(const QString& text);
  // The house of a data set (0 project, 1 result, 2 model data), or null
  // when there is none.
  static CSymbolHouse* DataHouse(int kind);
  // Whether a data set exists and holds a variable.
  bool HasData(int kind) const;
  // The names of a house that a name box lists.
  static QStringList BoxNames(CSymbolHouse* house);

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();
  void StoreGeometry();
  void ApplyPriority(int kind);
  void FillNames(int kind);
  void OnEntryChosen(const QString& text);
  void OnRecentMenu(int id);
  void ShowNameBoxText(const QString& text);

  CLeftListCtrl* m_pList = nullptr;
  QLineEdit* m_pExpression = nullptr;
  QComboBox* m_pNames[3] = {nullptr, nullptr, nullptr};
  QToolButton* m_pShow = nullptr;
  QToolButton* m_pEvaluate = nullptr;
  // The project house and its count when the project box was filled.
  const CSymbolHouse* m_pFilledHouse[3] = {nullptr, nullptr, nullptr};
  std::size_t m_nFilledCount[3] = {0, 0, 0};
  bool m_bStoring = false;
};
