#pragma once
// The chart's own property pages: header, chart type, 3-D view, Y origin,
// legend (shown, place, orientation), axis titles, value labels, the
// background and the series colours. It edits a copy of the chart model;
// the caller takes result() after OK.
#include <QDialog>
#include <vector>

#include "windows/logic/ChartModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CChartPropertiesDlg : public QDialog {
  Q_OBJECT
 public:
  CChartPropertiesDlg(const ChartModel& model, QWidget* parent = nullptr);

  const ChartModel& result() const { return m_model; }
  void accept() override;

 private:
  void PickColor(int row);
  void PickBackground();

  ChartModel m_model;
  QLineEdit* m_pHeader;
  QCheckBox* m_pHeaderShown;
  QComboBox* m_pType;
  QCheckBox* m_p3D;
  QCheckBox* m_pYZero;
  QCheckBox* m_pLegendShown;
  QComboBox* m_pLegendPlace;
  QComboBox* m_pLegendOrientation;
  QLineEdit* m_pXTitle;
  QLineEdit* m_pYTitle;
  QCheckBox* m_pValueLabels;
  QPushButton* m_pBackground;
  QTableWidget* m_pSeries;
};
