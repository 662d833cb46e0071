#pragma once
// The rows of a variable list as a Qt table model: in the variable modes a
// pointer per row (the list never owns the variable) whose texts are
// computed whenever a cell is drawn; in the report and recent-names modes
// a stored text per row. Rows arriving in a burst (a data file of 100,000
// variables) are announced to the view once, and rows that go leave a gap
// that is closed in one step, so filling and emptying stay linear.
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

#include "panes/logic/VariableListTexts.h"

class CVariable;

class VariableListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit VariableListModel(int mode, QObject* parent = nullptr);

  int mode() const { return m_nMode; }
  bool HoldsVariables() const { return m_nMode != kListReport && m_nMode != kListRecent; }

  // --- columns
  void ResetColumns(int windowWidth);
  void AddAttributeColumn(const QString& title, int index);
  int ColumnWidth(int column) const;
  // The texts read the digits option and the project's attribute count.
  std::function<ListTextSettings()> settings;

  // --- variable rows
  // Appends a row; the variable's list number becomes the row + 1.
  int AppendVariable(CVariable* variable);
  // Takes the variable's row away; false when it has none.
  bool RemoveVariable(const CVariable* variable);
  int RowOf(const CVariable* variable);
  CVariable* VariableAt(int row) const;
  const std::vector<CVariable*>& Variables() const { return m_rows; }

  // --- text rows (report: "name=number=kind"; recent names: the entry)
  void AppendText(const QString& text);
  void InsertTextAt(int row, const QString& text);
  QString TextAt(int row) const;
  void RemoveRowAt(int row);
  int TextRowCount() const { return static_cast<int>(m_texts.size()); }

  void Clear();
  // Announces rows that arrived and closes gaps now (commands call it
  // before they read the rows; the event loop calls it after a burst).
  void Settle();

  // --- the check mark: at most one matrix row is checked
  CVariable* Current() const { return m_pCurrent; }
  void SetCurrent(CVariable* variable);
  bool IsCheckable(const CVariable* variable) const;

  // --- sorting (the texts of the mode, or the order column)
  void SortByColumn(int column, bool ascending);

  // --- recent names: their images follow the priority data
  void SetPriorityData(int priority);
  int PriorityData() const { return m_nPriority; }
  void SetHeaderText(int column, const QString& text);

  // Renames a row's variable (in-place edit); false when refused.
  std::function<bool(CVariable* variable, const QString& text)> renameVariable;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QString CellText(int row, int column) const;

 signals:
  // A click on a row's check box asks for the check mark to move.
  void checkToggled(int row);

 private:
  void ScheduleSettle();
  void Flush();
  void Compact();
  void RebuildIndex();

  int m_nMode;
  std::vector<ListColumn> m_columns;
  std::vector<CVariable*> m_rows;
  std::vector<QString> m_texts;
  int m_nShown = 0;          // rows the view knows of
  int m_nHoles = 0;          // rows that went, not yet closed
  bool m_bSettleQueued = false;
  QHash<const CVariable*, int> m_index;
  bool m_bIndexValid = true;
  CVariable* m_pCurrent = nullptr;
  int m_nPriority = 0;
};
