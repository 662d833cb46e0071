#pragma once
// The variable-generation page of a result window: at its top the data
// window dialog, which turns a selection of the table selector (columns,
// rows, sheets and books of a multi-dimensional table) into variable names
// built from the item names with appended texts, lets the selector build
// one one-column matrix per name, and registers them as variables of the
// page's own house; below it the list of those variables, and beside them
// a grid and a chart that show the selection.
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "panes/PaneSeams.h"
#include "windows/logic/data/VariableNames.h"

class CGraphForm;
class CLeftTableDlg;
class CLeftListCtrl;
class CSheetForm;
class CSymbolHouse;
class CVariable;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;

class CDataWindowDlg : public QWidget {
  Q_OBJECT
 public:
  explicit CDataWindowDlg(QWidget* parent = nullptr);
  ~CDataWindowDlg() override;

  // The selector that handed its selection over (null until it does, and
  // once it is gone).
  QPointer<CLeftTableDlg> m_pTableDlg;
  CVariable* m_pTableVariable = nullptr;
  // Receives the registered variables (owned).
  std::unique_ptr<CSymbolHouse> m_pHouse;
  GenerationSelection m_selection;

  // A hand-over of the selector: the axes, their items and selections.
  void TakeSelection(CLeftTableDlg* selector, const std::vector<VariableGenerationPage::Axis>& axes);
  // The counts and the names from the members.
  void UpdateSelectionCounts();
  void RefreshNames();
  std::vector<std::string> Names() const;

  // Buttons 3 "预查...", 4 "显示数据" and 5 "登录"; false when no selector
  // is linked ("Data Window has been closed!").
  bool OnPreview();
  bool OnShowData();
  // The number of variables registered (-1 without a selector).
  int OnRegister();

  QLineEdit* edit(int id) const;
  QListWidget* nameList() const { return m_listNames; }
  QPushButton* button(int id) const;
  // Called after variables were registered (the page lists them anew).
  std::function<void()> registered;
  // Called before variables are registered (the page's list lets go of
  // those that may be replaced).
  std::function<void()> registering;

 private:
  void TakeFields();
  void PutFields();

  QListWidget* m_listNames = nullptr;
  std::array<QLineEdit*, 5> m_pAppend{};
  std::array<QLineEdit*, 4> m_pSeparator{};
  std::array<QLineEdit*, 5> m_pAxisText{};
  std::array<QPushButton*, 3> m_pButtons{};
};

class CVariableGenerationPage : public QWidget, public VariableGenerationPage {
  Q_OBJECT
 public:
  explicit CVariableGenerationPage(QWidget* parent = nullptr);
  ~CVariableGenerationPage() override;

  CDataWindowDlg* dialog() const { return m_pDialog; }
  CLeftListCtrl* list() const { return m_pList; }
  // The page's caption, "变量生成".
  static QString Caption();

  // --- VariableGenerationPage
  void TakeSelection(CLeftTableDlg* selector, int currentList, const std::vector<Axis>& axes) override;
  std::vector<std::string> VariableNames() const override;
  QWidget* Grid() override;
  QWidget* Chart() override;
  void SelectorGone() override;

 protected:
  // The first showing gives each column half the width.
  void showEvent(QShowEvent* event) override;

 private:
  void ListVariables();
  QSplitter* m_pSplitter = nullptr;
  bool m_bPlaced = false;

  CDataWindowDlg* m_pDialog = nullptr;
  CLeftListCtrl* m_pList = nullptr;
  CSheetForm* m_pSheetForm = nullptr;
  CGraphForm* m_pGraphForm = nullptr;
};
