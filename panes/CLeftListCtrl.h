#pragma once
// The variable list: one control class for every list of the browser
// panes, its mode given by its control id (the project's variables, a
// result's variables, model and report pages, the program editor's name
// completion, the variable browser's recent names). Texts come from the
// variable whenever a row is drawn; the commands show, copy, drag, save,
// rename and delete what is selected; hovering describes the row under
// the mouse and shows its information tip after the delay.
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/bars/BarViewInterfaces.h"
#include "app/commands/CommandTarget.h"
#include "app/shell/DataDisplayPane.h"
#include "app/shell/NameAtCursor.h"
#include "panes/PaneMenu.h"
#include "panes/VariableListModel.h"
#include "panes/logic/ListCollect.h"
#include "panes/logic/ListFind.h"

class CVariable;
class ModelRecord;
class QPlainTextEdit;

class CLeftListCtrl : public QTableView, public CommandTarget, public RecentNamesList, public ShowDataTarget,
                      public NameAtCursorSource {
  Q_OBJECT
 public:
  // Go to definition: the selected name.
  QString nameAtCursor(QString*) const override { return GetSelectedName(); }
  CLeftListCtrl(int mode, QWidget* parent = nullptr);
  ~CLeftListCtrl() override;

  // The project's variable list (pane kind 2), or null.
  static CLeftListCtrl* ProjectList();
  // The variable browser's recent-names list, or null.
  static CLeftListCtrl* RecentList();

  int mode() const { return m_pModel->mode(); }
  VariableListModel& model() const { return *m_pModel; }

  // --- rows
  void ResetList();
  void ResetColumns();
  // Appends a variable's row; outside the name-completion list the
  // variable records its list number and this list as its list window.
  int InsertVariableItem(CVariable* variable);
  // Empties the list; the listed variables forget their place (so a list
  // is emptied while its variables are alive).
  void DeleteAllItems();
  // The rows of the list (variables or texts).
  int GetItemCount() const;
  // The report list's rows: name, first report row and kind of each.
  std::vector<ReportRow> ReportRows() const;
  void InsertNamedItem(const QString& name, int number, int kind);
  bool RemoveVariableItem(const CVariable* variable);
  void AddAttributeColumn(const QString& title, int index);
  void ToggleCheck(int row);
  void ClearCurrentVariable();
  void DeselectAll();
  // Deletes the selected rows (not the variables); 0 when none was selected.
  int DeleteSelectedItems();
  bool HasSelectedData() const;
  QString GetSelectedName() const;
  QString GetCheckedName() const;
  std::vector<int> SelectedRows() const;
  std::vector<CVariable*> SelectedVariables() const;
  std::vector<CVariable*> AllVariables() const;
  const ListPicks& picks() const { return m_picks; }
  bool CollectSelectedVariables(bool withScalars, bool withEquations);
  void SelectItemByNumber(int number);

  // --- commands
  bool ShowSelectedInSheet(bool commonPeriod, const std::string* format, QWidget* grid);
  bool ShowSelectedInGraph(CVariable* variable, bool commonPeriod, QWidget* chart);
  void ShowRegressionEquation(CVariable* equation, QWidget* grid);
  void OpenSelectedItem();
  // A 3-D or 4-D table is browsed on the tables tab of the list's tab control.
  void ShowInTablesTab(const CVariable& table);
  void SaveVariables(bool all);
  // The copy text: names joined, or each variable's data text; a null
  // text when there is nothing to copy.
  QString BuildClipboardText(bool namesOnly);
  QString BuildRegressionText();
  void OnDelete();
  void OnRename();
  bool handleCommand(int id) override;
  // The format bar's name box: the project list hands its names or its
  // expression to the variable browser.
  bool ShowDataText(const QString& text, bool expression, int priority) override;
  bool updateCommand(int id, CommandState& state) override;
  // The context menu's rows for the current selection.
  std::vector<PaneMenuItem> MenuItems();
  void ShowContextMenu(const QPoint& viewportPos);
  // The recent-names list's menu goes to its browser frame.
  std::function<void(int id)> recentMenuCommand;
  // Whether a data set (0 project, 1 result, 2 model) has variables to show.
  std::function<bool(int kind)> recentDataAvailable;
  // The report list hands the number of a focused row to its grid.
  std::function<void(int number)> reportRowChosen;

  // The save dialog's answers; tests answer through the hook.
  struct SaveChoice {
    QString path;
    int type = 11;    // 10 binary, 11 workbook, 12 text, 13 special format
    int option = 1;
    int sheet = 1;
  };
  static std::function<bool(SaveChoice& choice)> saveDialogHook;
  bool AskSaveFile(SaveChoice& choice);
  // The chart and grid of the result page that holds the list.
  void SetLinkedViews(QWidget* chart, QWidget* grid);

  // --- find
  CVariable* FindNext(const QString& text, const FindOptions& options);
  // The find dialog's next match: selected and shown, or a message.
  bool FindAndShow(const QString& text, bool matchCase, bool wholeWord);
  int FindAllItems(const QString& text, const FindOptions& options, QPlainTextEdit* output);

  // --- in-place rename and tips
  void BeginLabelEdit(int row);
  QString GetItemTipText(int row, CVariable** variable, bool summary);
  void ShowMiniInfo();

  // --- recent names (mode 62028)
  void PutHistoryEntryFirst(const QString& name, int number, const QString& item, const QString& data);
  void AddHistoryEntry(CVariable* variable, const QString& name, int number, const QString& item,
                       const QString& data);
  void AddHistoryEntry(CVariable& variable) override;
  void AddHistoryEntries(const std::vector<CVariable*>* variables);
  void SetPriorityData(int priority);
  QStringList RecentTexts() const;
  bool m_bHistoryLock = false;
  // Set by the browser frame that holds a recent-names list.
  std::function<void()> storeRecentNames;
  std::function<void(const QString& text)> showNameBoxText;
  std::function<void(const QString& text)> entryChosen;
  std::function<void()> showPriorityData;
  // The project list passes the names it shows on to the browser's list.
  std::function<void(CVariable* variable)> historyForwarder;

  // Whether the check mark is shown for a row (tests).
  int lastTipRow() const { return m_nLastTipRow; }
  bool m_bRegressionTipCycling = true;

 signals:
  void priorityChanged(int priority);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void OnHeaderClicked(int column);
  void ShowStatusCounts();
  void HoverAt(const QPoint& viewportPos, const QPoint& globalPos);
  void ShowHoverTip();
  void AutoDisplay(int row);
  void OnShowData(bool commonPeriod);
  void OnReportFormat(int id);
  void OnRegressionOutput(int id);
  void OnShowNoteList();
  void OnCovariance();
  void OnRegressChecked();
  void OnInsertCharts(int id);
  void CopyToClipboard(bool namesOnly);
  bool InsertChartOfItem(int row, QWidget* view, bool drawing);
  bool RenameRowVariable(CVariable* variable, const QString& text);

  VariableListModel* m_pModel;
  ListPicks m_picks;
  int m_nLastSaveType = 11;
  int m_nSaveOption = 1;
  int m_nRegressionCommand = 32980;
  bool m_bDragging = false;
  bool m_bMenuOpen = false;
  bool m_bSortAscending = false;
  int m_nLastTipRow = -1;
  CVariable* m_pLastClicked = nullptr;
  QPointer<QWidget> m_pLinkedChart, m_pLinkedGrid;
  QTimer m_tipTimer;
  QPoint m_tipPos;
};
