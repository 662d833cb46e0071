#pragma once
// The mini-information frame: a small top-level window with a status bar
// and a splitter holding a sheet and a chart, which shows a variable or a
// block of copied cells without opening a window of the project.
#include <QWidget>
#include <string>
#include <vector>

struct CopiedCells;
class CVariable;
class QSplitter;
class QStatusBar;
class QTableWidget;

// The chart side: the columns of the sheet as lines over their rows.
class CMiniChart : public QWidget {
  Q_OBJECT
 public:
  explicit CMiniChart(QWidget* parent = nullptr);
  void SetSeries(std::vector<std::vector<double>> columns, std::vector<QString> names);
  int seriesCount() const { return static_cast<int>(m_columns.size()); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::vector<double>> m_columns;
  std::vector<QString> m_names;
};

class CInfoFrame : public QWidget {
  Q_OBJECT
 public:
  explicit CInfoFrame(QWidget* parent = nullptr);

  // Shows a variable with a value (scalar or matrix); false for other kinds.
  bool ShowVariable(const CVariable& variable);
  bool ShowCells(const CopiedCells& cells);
  // Kind 3 shows the sheet, 4 the sheet and the chart, 5 the sheet with the
  // definition line in the status bar.
  void SetKind(int kind, const QString& definitionLine = {});

  QTableWidget* sheet() const { return m_pSheet; }
  CMiniChart* chart() const { return m_pChart; }
  QStatusBar* status() const { return m_pStatus; }

 private:
  void FillChartFromSheet();

  QSplitter* m_pSplitter = nullptr;
  QTableWidget* m_pSheet = nullptr;
  CMiniChart* m_pChart = nullptr;
  QStatusBar* m_pStatus = nullptr;
};
