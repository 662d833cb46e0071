#pragma once
// The small bar of an information tip: Prev and Next page through a long
// table (or cycle the charts of a regression equation), Graph switches
// between the text tip and the chart tip, Show opens the variable in its
// window.
#include <QWidget>

class CInfoTipCtrl;
class QPushButton;

class CTipNavigateDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPrev = 1419;
  static constexpr int kNext = 1420;
  static constexpr int kGraph = 5302;
  static constexpr int kShow = 5303;

  explicit CTipNavigateDlg(CInfoTipCtrl* tip);

  QPushButton* button(int id) const;
  CInfoTipCtrl* m_pTip;

 private:
  void OnPrev();
  void OnNext();
  void OnGraph();
  void OnShow();
  void Step(int delta, int marker, QPushButton* pressed);

  QPushButton* m_pPrev;
  QPushButton* m_pNext;
  QPushButton* m_pGraph;
  QPushButton* m_pShow;
};
