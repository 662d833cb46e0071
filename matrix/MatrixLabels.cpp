/*
 * Starts from a default record and assigns five fields, so the links to nodes and models stay
 * behind.
 */
#include "matrix/MatrixLabels.h"

MatrixLabels MatrixLabels::CopyForMatrix(const MatrixLabels& source) {
  MatrixLabels copy;
  copy.m_ColumnTexts = source.m_ColumnTexts;
  copy.m_RowNames = source.m_RowNames;
  copy.m_TimePeriod = source.m_TimePeriod;
  copy.m_LastWrittenPeriod = source.m_LastWrittenPeriod;
  copy.m_ColumnCodes = source.m_ColumnCodes;
  return copy;
}
