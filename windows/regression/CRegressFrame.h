#pragma once
// The regression window: a 2 x 2 split of the chart of the dependent
// variable (fitted and actual) over the chart of the residuals on the left,
// and the regression form over the report text on the right. Each result
// it shows is copied into the window's own equation, fills the grid and
// the two charts and is appended to the report text, which is the
// window's document (a ".reg" file).
//
// The charts use the window's own copy of the chart options: nothing the
// window does changes the options the other charts share.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTarget.h"
#include "app/logic/OptionRecords.h"
#include "estim/RegressEquation.h"
#include "host/HostTypes.h"
#include "panes/PaneSeams.h"
#include "windows/forms/GraphFormFrame.h"

class CGraphForm;
class CRegressDoc;
class CRegressForm;
class CRegressView;
class CRightGraph;
class CRightSheet;
class QMdiSubWindow;
class QSplitter;

class CRegressFrame : public QWidget,
                      public DocumentView,
                      public GraphFormFrame,
                      public RegressionFormAccess,
                      public CommandTarget {
  Q_OBJECT
 public:
  explicit CRegressFrame(std::unique_ptr<CRegressDoc> doc, QWidget* parent = nullptr);
  ~CRegressFrame() override;

  CRegressDoc* GetDocument() const { return m_pDoc.get(); }
  CRegressView* GetView() const { return m_pView; }
  CRegressForm* Form() const { return m_pForm; }
  Document* viewDocument() const override;
  HostHandle Handle() const { return reinterpret_cast<HostHandle>(static_cast<const QObject*>(this)); }

  CRightSheet* m_pGrid = nullptr;
  CRightGraph* m_pChartY = nullptr;
  CRightGraph* m_pChartE = nullptr;
  // The equation shown: a deep copy of the last result.
  CRegressEquation m_equation;
  int m_nResultCount = 0;

  // Shows an estimated equation: grid, charts, the appended report text
  // and the statement in the form.
  void ShowResult(const CRegressEquation& equation);

  // This window becomes the workbench's current regression window.
  void MakeCurrent();
  void OnUpdateFrameTitle();
  QMdiSubWindow* SubWindow() const;
  static QList<CRegressFrame*> AllFrames();
  static CRegressFrame* FromHandle(HostHandle handle);
  static CRegressFrame* Current();

  // --- GraphFormFrame
  GraphFrameKind FrameKind() const override { return GraphFrameKind::kRegress; }
  CRightSheet* FrameSheet() const override { return m_pGrid; }
  CRightGraph* FrameGraph() const override { return m_pChartY; }

  // --- RegressionFormAccess
  QString SecondBoxText() const override;
  void SetEquationText(const QString& text) override;
  void AppendToEquation(const QString& name) override;
  bool FormIsActive() const override;
  void ShowEquationRecord(CVariable* equation) override;

  // --- CommandTarget
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowInGrid();
  void ShowInCharts();
  void FindOtherRegressFrame();
  void SizePanes();

  std::unique_ptr<CRegressDoc> m_pDoc;
  CRegressView* m_pView = nullptr;
  CRegressForm* m_pForm = nullptr;
  CGraphForm* m_pChartYForm = nullptr;
  CGraphForm* m_pChartEForm = nullptr;
  QSplitter* m_pSplitter = nullptr;
  QSplitter* m_pLeft = nullptr;
  QSplitter* m_pRight = nullptr;
  GraphOptions m_chartOptions;
  bool m_bWatchingSubWindow = false;
  bool m_bCloseAfterExecute = false;
  bool m_bSized = false;
  bool m_bFormActive = true;
};
