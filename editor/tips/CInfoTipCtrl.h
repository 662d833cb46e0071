#pragma once
// The window of an information tip. The text tip shows the tip texts of a
// variable in a monospace font (the tables align by characters), the
// chart tip a small chart of it; both carry the bar with Prev, Next, Graph
// and Show. The text tip hands over to the chart tip when charts are
// chosen and the variable can be charted; in definition mode a click on a
// line jumps to that definition.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CRightGraph;
class CTipNavigateDlg;
class CVariable;

class CInfoTipCtrl : public QWidget {
  Q_OBJECT
 public:
  // chart: the chart tip (it carries a chart window, control id 11001).
  explicit CInfoTipCtrl(bool chart, QWidget* parent = nullptr);
  ~CInfoTipCtrl() override;

  bool IsChartTip() const { return m_bChart; }
  CRightGraph* chart() const { return m_pChart; }
  CTipNavigateDlg* bar() const { return m_pBar; }

  // Shows the text at a global point (kept on the screen). withBar: the
  // bar goes below the text (data tips of tables), pages: Prev and Next
  // are enabled.
  void ShowTipText(const QString& text, const QPoint& globalPos, bool withBar, bool pages);
  // Shows the chart (filled by the caller) sized as the placeholder text
  // asks; regression: Prev and Next cycle its charts.
  void ShowTipChart(const QString& placeholder, const QPoint& globalPos, bool regression);
  void Pop();

  QString text() const { return m_strText; }
  bool m_bShown = false;
  // The pressed-button marker of the bar (1 Prev, 2 Next, 0 none).
  int m_nBarMode = 0;
  // The pointer position when the tip was shown (the bar puts it back).
  QPoint m_ptCursor;
  bool m_bMorePages = false;
  // The tip's colours: the data text's background and the chart's.
  void SetColors(std::uint32_t textBackground, std::uint32_t chartBackground);
  // Where the tipped variable lives, which the line above the bar tells by
  // its colour: 0 no house, 1 project data, 2 a program's own data, 3 a
  // result, 4 any other.
  int m_nHouseKind = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize TextSize(const QString& text) const;
  void PlaceAt(const QPoint& globalPos, const QSize& size);
  void LayoutChildren();

  bool m_bChart;
  bool m_bBarShown = false;
  CRightGraph* m_pChart = nullptr;
  CTipNavigateDlg* m_pBar = nullptr;
  QString m_strText;
  QStringList m_lines;
  QPointer<QWidget> m_pFocusWindow;
  QColor m_textBackground;
};
