/*
 * Splits a series at its gaps into runs and thins each run while walking the points once.
 * ReduceSeriesRuns opens a run at the first set point after a gap and, with more than four points
 * per pixel, hands the points to a ColumnReducer that appends to that run. The reducer holds back
 * its open column, so it must be flushed before it is dropped.
 */
#include "windows/logic/SeriesReduction.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Columns hold the points of one pixel; the reduction keeps four each.
class ColumnReducer {
 public:
  ColumnReducer(double xmin, double xmax, double pixels, std::vector<ReducedPoint>& out)
      : m_xmin(xmin), m_scale(pixels > 0 && xmax > xmin ? pixels / (xmax - xmin) : 0), m_out(out) {}

  void Add(double x, double y) {
    // Range 0..100 on 50 pixels gives scale 0.5, so x = 3 falls in column 1. Scale 0 puts every
    // point in column 0.
    const long long column = m_scale > 0 ? static_cast<long long>(std::floor((x - m_xmin) * m_scale)) : 0;
    if (m_count > 0 && column != m_column) Flush();
    if (m_count == 0) {
      m_column = column;
      m_first = m_low = m_high = m_last = ReducedPoint{x, y};
    } else {
      if (y < m_low.y) m_low = ReducedPoint{x, y};
      if (y > m_high.y) m_high = ReducedPoint{x, y};
      m_last = ReducedPoint{x, y};
    }
    ++m_count;
  }

  void Flush() {
    if (m_count == 0) return;
    m_out.push_back(m_first);
    if (m_count > 1) {
      // Low and high in the order they came.
      if (m_low.x <= m_high.x) {
        Push(m_low);
        Push(m_high);
      } else {
        Push(m_high);
        Push(m_low);
      }
      Push(m_last);
    }
    m_count = 0;
  }

 private:
  // Flush has written m_first before, so back() exists. A column rising 1, 2, 3 yields two points:
  // low repeats first and last repeats high.
  void Push(const ReducedPoint& p) {
    const ReducedPoint& back = m_out.back();
    if (back.x != p.x || back.y != p.y) m_out.push_back(p);
  }

  double m_xmin;
  double m_scale;
  std::vector<ReducedPoint>& m_out;
  long long m_column = 0;
  long long m_count = 0;
  ReducedPoint m_first, m_low, m_high, m_last;
};

}  // namespace

std::vector<std::vector<ReducedPoint>> ReduceSeriesRuns(const ChartSeries& series, double xmin, double xmax,
                                                        double pixels) {
  std::vector<std::vector<ReducedPoint>> runs;
  const std::size_t n = series.y.size();
  // Few points per pixel: every point stays.
  const bool reduce = pixels > 0 && static_cast<double>(n) > 4 * pixels;
  // Points into runs, which grows only after a gap has dropped both this pointer and the reducer's
  // reference.
  std::vector<ReducedPoint>* run = nullptr;
  std::unique_ptr<ColumnReducer> reducer;
  for (std::size_t i = 0; i < n; ++i) {
    const double y = series.y[i];
    const double x = series.x.empty() ? static_cast<double>(i + 1) : series.x[i];
    if (IsUnsetPoint(y) || IsUnsetPoint(x) || !std::isfinite(y)) {
      if (reducer) reducer->Flush();
      reducer.reset();
      run = nullptr;
      continue;
    }
    if (!run) {
      runs.emplace_back();
      run = &runs.back();
      if (reduce) reducer = std::make_unique<ColumnReducer>(xmin, xmax, pixels, *run);
    }
    if (reducer)
      reducer->Add(x, y);
    else
      run->push_back(ReducedPoint{x, y});
  }
  if (reducer) reducer->Flush();
  return runs;
}
