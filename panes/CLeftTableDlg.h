#pragma once
// The table selector: the multi-dimensional tables of the project (or of
// a result) in a combo; the items of the two axes laid across and down in
// two item lists; one row per further (fixed) dimension with its axis and
// item; "show data" and a slider that shares the width between the two
// columns. Item commands change the table's items (TableItemCalc); the
// data display shows the chosen slices in the grid and the chart.
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/commands/CommandTarget.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/PaneMenu.h"
#include "panes/logic/TableSelection.h"

class C2DTable;
class CTableItemList;
class CVariable;
class Matrix;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSlider;
class VariableGenerationPage;

class CLeftTableDlg : public QWidget, public CommandTarget, public TabPageActivation {
  Q_OBJECT
 public:
  static constexpr int kLeftPaneSelectorId = 196;
  static constexpr int kResultPageSelectorId = 197;

  explicit CLeftTableDlg(int windowId, QWidget* parent = nullptr);
  ~CLeftTableDlg() override;

  // --- the tables
  void AddTable(CVariable* table);
  void RemoveTable(const QString& name);
  void DeleteComboEntry(const QString& text);
  void ResetControls(bool emptyTableCombo);
  // Empties the name map and drops the generation page (project closed).
  void ForgetTables();
  int SaveAllTables(const QString& path);
  QStringList TableNames() const;
  // The table an entry of the combo names, or null.
  CVariable* TableNamed(const QString& name) const { return m_names.value(name); }
  void SelectTable(const QString& name);
  CVariable* CurrentTable() const { return m_view.variable; }
  const TableView& view() const { return m_view; }

  // --- reactions of the controls (called by their signals, and by tests)
  void OnSelectTable();
  void OnAxisChanged(int slot);
  void OnItemComboChanged(int fixed);
  void OnRatioReleased();
  void LayoutControls();
  void OnTabShown() override;

  // --- slots and selections
  const TableSlots& tableSlots() const { return m_slots; }
  void SetSlotFlags(int slot, const SelectionFlags& flags);
  std::string GetSelectionPattern() const;

  // --- item commands
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;
  std::vector<PaneMenuItem> MenuItems() const;
  void ShowContextMenu(int list, const QPoint& globalPos);
  int RenameItem(const QString& text, int item);

  // --- data display
  void OnShowData();
  void OnShowDataInMainSheet();
  void OnGenerateVariables();
  // 1 when shown, 0 when nothing was.
  int ShowTableData(int option);

  // The grid and chart of a result page that holds the selector.
  QPointer<QWidget> m_pTargetGrid, m_pTargetChart;
  // Column variables of the last display for the generation page.
  std::vector<std::unique_ptr<Matrix>> m_createdMatrices;

  // Kept between the calculation commands.
  int m_nOperator = 0;
  int m_nCalcKind = 0;
  double m_dNumber = 0;
  bool m_bEditing = false;
  int m_nCurrentList = 0;
  int m_nRatio = 50;
  std::array<int, 2> m_bPageBreak{1, 1};
  std::array<int, 2> m_bSeparator{1, 1};

  // Dialog answers; tests answer through the hooks instead of a person.
  struct ItemChoice {
    int fixed = 0;
    std::vector<std::string> items;
    SelectionFlags flags;
    bool pageBreak = true, separator = true;
  };
  static std::function<bool(ItemChoice& choice)> itemChooserHook;
  struct CalculationChoice {
    int op = 0, kind = 0, itemB = -1;
    double number = 0;
    bool numberEnabled = true;
  };
  static std::function<bool(CalculationChoice& choice, bool operatorDialog)> calculationHook;

  QComboBox* tableCombo() const { return m_pTables; }
  QComboBox* axisCombo(int slot) const { return m_pAxes[static_cast<std::size_t>(slot)]; }
  QComboBox* itemCombo(int fixed) const { return m_pItems[static_cast<std::size_t>(fixed)]; }
  CTableItemList* itemList(int index) const { return m_pLists[static_cast<std::size_t>(index)]; }
  QSlider* slider() const { return m_pSlider; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillAxisCombos();
  void PutAxisIntoSlot(int slot, int axis);
  void RefillList(int list, const SelectionFlags* flags);
  int ListAxis() const;
  void FocusList();
  void MoveSelectedItems(bool up);
  void OnDeleteItems();
  void OnCopyOrInsertItems(bool blank);
  void OnCalculate();
  void OnOperatorCommand(int id);
  void ReportOutcome(int outcome);
  bool Confirm(int captionId, const QString& statements);
  int ShowSlice(C2DTable& slice, int option, bool single, QWidget* grid, QWidget* chart);
  void GetTargets(int option, QWidget*& grid, QWidget*& chart);
  std::vector<std::string> ListItemTexts(int list) const;

  int m_nWindowId;
  TableView m_view;
  TableSlots m_slots;
  QHash<QString, CVariable*> m_names;
  QSlider* m_pSlider;
  QComboBox* m_pTables;
  QPushButton* m_pShow;
  std::array<QGroupBox*, 3> m_pBoxes{};
  std::array<QComboBox*, 4> m_pAxes{};
  std::array<QComboBox*, 2> m_pItems{};
  std::array<CTableItemList*, 2> m_pLists{};
  VariableGenerationPage* m_pGeneration = nullptr;
  QPointer<QWidget> m_pGenerationWidget;
  bool m_bFillingAxes = false;
};
