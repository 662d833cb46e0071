#pragma once
// The information tips of the workbench, as the program and result views,
// the panes, the graph forms and the drawings use them. A window that
// finds a variable under the mouse calls Hover (the tip shows after the
// tip delay, in the mode the user chose with F7, F8 or F9: data text,
// chart or definition); ShowNow shows it at once (the F7 to F9 keys);
// ShowText shows a text of the window's own (definition lines, the chart's
// point readout). The tip windows are made on first use, one text tip and
// one chart tip for the whole program.
//
// Windows resolve plain names only before they call: hovering never
// evaluates an expression.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "editor/logic/TipSettings.h"

class CInfoTipCtrl;
class CVariable;
class QWidget;

class InfoTips : public QObject {
  Q_OBJECT
 public:
  static InfoTips& Instance();

  // Finds the variable again when the tip is redrawn (a page step, the
  // Graph button); the default looks its name up in the data.
  using Resolver = std::function<CVariable*()>;

  void Hover(QWidget* owner, CVariable* variable, const QPoint& globalPos, Resolver resolve = {});
  void ShowNow(QWidget* owner, CVariable* variable, const QPoint& globalPos, Resolver resolve = {});
  void ShowText(QWidget* owner, const QString& text, const QPoint& globalPos);
  // Hides both tips and forgets a pending one.
  void Hide();
  bool IsShowing() const;
  // The pointer is within a shown tip widened by 20 pixels left and right,
  // 30 above and 50 below.
  bool IsCursorNearTipWindow() const;

  // The settings the tip texts read now (options, switches, pages).
  TipSettings Settings() const;
  // The variable of the tip shown last, when it still resolves.
  CVariable* TipVariable() const;
  const QString& LastTipName() const { return m_strLastTipName; }
  // Whether the last request produced a tip (the views beep when not).
  bool TipProduced() const { return m_bTipProduced; }

  // --- the tip bar
  // Prev (-1) and Next (+1): the row page, or a regression's chart.
  void StepPage(int delta);
  // Switches between the text tip and the chart tip for the same variable.
  void SwitchTextAndChart();
  // Closes the tip and shows the variable in its window.
  void ShowTippedVariable();

  // Pages the tips read: the row page of tables (999 the last) and the
  // chart of a regression equation (0 to 2); the variable list cycles it.
  int m_nTipPage = 0;
  int m_nTipPage2 = 0;
  // Seconds between the mouse coming to rest and the tip.
  int m_nTipDelaySeconds = 2;

  CInfoTipCtrl* TextTip();
  CInfoTipCtrl* ChartTip();

  // Shows the variable in the data windows (matrices and scalars in the
  // sheet and chart, tables in the sheet); tests replace it.
  std::function<void(CVariable*)> showVariable;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  InfoTips();
  void ShowPending();
  void ShowVariableTip(CVariable* variable, const QPoint& globalPos);
  void WatchInput(bool on);

  QPointer<CInfoTipCtrl> m_pTextTip;
  QPointer<CInfoTipCtrl> m_pChartTip;
  QTimer m_delay;
  QPointer<QWidget> m_pOwner;
  Resolver m_resolve;
  std::string m_strVariableName;
  QPoint m_ptPending;
  QString m_strLastTipName;
  bool m_bTipProduced = false;
  bool m_bWatching = false;
};
