#pragma once
// The left list of a result page: the run's variables, the variables of its
// models (with their model, case and role), or the items its report printed (name, first report row, kind). A table model over the
// entries; texts are made when the view asks for them.
//
// A listed variable records its place (CVariable::m_iListItem, the list's
// handle in m_hListWindow); clearing the list gives that back, so a list is
// cleared while its variables are alive (before their environment goes).
#include <QAbstractTableModel>
#include <QTreeView>
#include <string>
#include <vector>

class CVariable;
class ModelRecord;

struct ResultListEntry {
  CVariable* variable = nullptr;  // null for a report item
  std::string name;               // a report item's name
  int row = 0;                    // a report item's first row
  int kind = 0;                   // a report item's kind
  std::string model, caseName;    // model page
  int role = 0;                   // model page: 2 endogenous, 1 exogenous
  const ModelRecord* owner = nullptr;
};

class ResultListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum class Mode { kVariables, kModels, kReport };
  explicit ResultListModel(Mode mode, QObject* parent = nullptr);

  Mode mode() const { return m_mode; }
  const std::vector<ResultListEntry>& entries() const { return m_entries; }
  void Append(ResultListEntry entry);
  void Clear();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  Mode m_mode;
  std::vector<ResultListEntry> m_entries;
};

class CResultList : public QTreeView {
  Q_OBJECT
 public:
  CResultList(ResultListModel::Mode mode, int controlId, QWidget* parent = nullptr);

  int ControlId() const { return m_nControlId; }
  ResultListModel* listModel() const { return m_pModel; }
  int GetItemCount() const { return static_cast<int>(m_pModel->entries().size()); }

  // A variable of the run (or of a model, with its model, case and role).
  void InsertVariableItem(CVariable* variable);
  void InsertModelVariableItem(CVariable* variable, const ModelRecord& model, int role);
  // A printed item of the report.
  void InsertNamedItem(const std::string& name, int row, int kind);
  // Empties the list; listed variables forget their place.
  void DeleteAllItems();

  // The listed variables (all, or the selected ones in list order).
  std::vector<CVariable*> Variables() const;
  std::vector<CVariable*> SelectedVariables() const;
  // Listed matrices: the dated ones (timeSeries) or the others; of a model
  // when one is given (then dated or not).
  std::vector<CVariable*> CollectMatrixVariables(bool timeSeries, const ModelRecord* model = nullptr) const;
  // Listed variables of a kind (-1 every one).
  std::vector<CVariable*> CollectTableVariables(int kind) const;
  const std::vector<ResultListEntry>& Entries() const { return m_pModel->entries(); }

 signals:
  // The selection changed (the page shows it on its right part).
  void selectionShown();

 protected:
  // Resting on a listed variable shows its summary in the status bar and,
  // after the tip delay, its information tip (not while a program runs).
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  CVariable* VariableAt(int row) const;
  int m_nLastTipRow = -1;
  ResultListModel* m_pModel;
  int m_nControlId;
};
