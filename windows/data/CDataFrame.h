#pragma once
// The data-file window: a grid form (grid 99001) and a chart form (chart
// 99002) whose grid and chart are partners, side by side or one above the
// other (the option m_bDataFrameUpDown at creation, then the commands
// 10091 and 10092). A workbook's sheets are chosen in a tab bar under the
// grid. The window activated last is the current data-file window: pane
// kinds 5, 6 and 7 name it, its grid and its chart.
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTarget.h"
#include "app/shell/DataWindowPanes.h"
#include "windows/forms/GraphFormFrame.h"
#include "windows/logic/SheetCells.h"

class CDataDoc;
class CGraphForm;
class CSheetForm;
class QMdiSubWindow;
class QSplitter;
class QTabBar;
struct WorkbookBook;

class CDataFrame : public QWidget,
                   public GraphFormFrame,
                   public DocumentView,
                   public DataPaneHost,
                   public CommandTarget {
  Q_OBJECT
 public:
  static constexpr int kGridId = 99001;
  static constexpr int kChartId = 99002;

  explicit CDataFrame(std::unique_ptr<CDataDoc> doc, QWidget* parent = nullptr);
  ~CDataFrame() override;

  CDataDoc* GetDocument() const { return m_pDoc.get(); }
  Document* viewDocument() const override;

  // --- GraphFormFrame
  GraphFrameKind FrameKind() const override;
  bool IsFrameUpDown() const override { return m_bTopBottom != 0; }
  CRightSheet* FrameSheet() const override { return m_pSheet; }
  CRightGraph* FrameGraph() const override { return m_pGraph; }
  QSplitter* FormSplitter() const override { return m_pSplitter; }
  void OnArrangeTopBottom() override;
  void OnArrangeLeftRight() override;
  void SetActiveForm(CSSGraphForm* form) override;

  // --- DataPaneHost: 6 the grid, 7 the chart
  QWidget* DataPane(int kind) override;

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  CSheetForm* sheetForm() const { return m_pSheetForm; }
  CGraphForm* graphForm() const { return m_pGraphForm; }
  // The form that was active last (the grid form at first).
  CSSGraphForm* activeForm() const { return m_pActiveForm; }

  int m_bTopBottom = 0;
  CRightSheet* m_pSheet = nullptr;  // the grid form's
  CRightGraph* m_pGraph = nullptr;  // the chart form's

  // --- a workbook shown as it stands
  void ShowWorkbook(std::unique_ptr<WorkbookBook> book, const QString& path);
  const WorkbookBook* Workbook() const { return m_pBook.get(); }
  QString WorkbookPath() const { return m_strBookPath; }
  int CurrentWorkbookSheet() const;
  void ShowWorkbookSheet(int sheet);
  QTabBar* sheetTabs() const { return m_pSheetTabs; }
  // The blocks selected in a sheet of the workbook: the grid's for the
  // sheet it shows, else those it had when another sheet was chosen.
  std::vector<CellBlock> SheetSelection(int sheet) const;

  // This window becomes the current data-file window.
  void MakeCurrent();
  void OnUpdateFrameTitle();
  QMdiSubWindow* SubWindow() const;

  // While a fill or a save runs, a close waits for its end.
  class FillGuard {
   public:
    explicit FillGuard(CDataFrame* frame);
    ~FillGuard();
    FillGuard(const FillGuard&) = delete;
    FillGuard& operator=(const FillGuard&) = delete;

   private:
    QPointer<CDataFrame> m_pFrame;
  };
  bool IsFilling() const { return m_nFilling > 0; }
  bool closePending() const { return m_bClosePending; }

  static QList<CDataFrame*> AllFrames();
  // The data-file window activated last, null when none.
  static CDataFrame* Current();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rearrange(bool topBottom);
  void FindOtherDataFrame();

  std::unique_ptr<CDataDoc> m_pDoc;
  QSplitter* m_pSplitter = nullptr;
  CSheetForm* m_pSheetForm = nullptr;
  CGraphForm* m_pGraphForm = nullptr;
  CSSGraphForm* m_pActiveForm = nullptr;
  QTabBar* m_pSheetTabs = nullptr;
  std::unique_ptr<WorkbookBook> m_pBook;
  std::map<int, std::vector<CellBlock>> m_sheetSelections;
  int m_nShownSheet = -1;
  QString m_strBookPath;
  int m_nFilling = 0;
  bool m_bClosePending = false;
  bool m_bWatchingSubWindow = false;
};
