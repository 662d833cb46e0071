// GROUPROW and GROUPCOL: rows or columns summed into numbered groups.
#include <algorithm>
#include <memory>

#include "util/StringArrayFields.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

// Adds the lines of the matrix together by group and puts the sums in its place, one line for each
// group number. An entry of the group value holds the group number first and then the 1-based
// numbers of its members. Sums and joined names are built in locals, and the item list, data area
// and matrix change only at the end, so the early returns leave the table as it was. The result is
// 1 on failure too, so a caller cannot tell the cases apart by it.
int C2DTable::GroupItems(CVariable* groupVariable, int columns) {
  if (!m_pMatrix) {
    RaiseError("%s has no value", m_strName.c_str());
    return 1;
  }
  const GroupValue* groups = groupVariable ? groupVariable->GetValueAs<GroupValue>() : nullptr;
  const int n = groups ? static_cast<int>(groups->m_aEntries.size()) : 0;
  const Matrix& old = *m_pMatrix;
  // Lines are the grouped axis (rows, or columns), places the other one.
  const std::int32_t oldLines = columns ? old.cols() : old.rows();
  const std::int32_t places = columns ? old.rows() : old.cols();
  // Elements are stored column by column: a grouped column lies in one piece from line * rows,
  // while a grouped row is read in steps of rows. Both indexes count from 0.
  auto oldAt = [&](std::int32_t line, std::int32_t place) {
    return columns ? old.data()[static_cast<std::ptrdiff_t>(line) * old.rows() + place]
                   : old.data()[static_cast<std::ptrdiff_t>(place) * old.rows() + line];
  };
  if (!CheckMatrixSize(n, places)) return 1;
  // Sums by group line, grown as group numbers need.
  std::vector<std::vector<double>> sums(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(places), 0.0));
  CStringArray names;
  const CStringArray& items = m_aItems[columns ? 0 : 1];
  for (const GroupEntry* group : groups->m_aEntries) {
    if (!group || group->empty()) continue;
    const int g = (*group)[0];
    for (std::size_t k = 1; k < group->size(); ++k) {
      const int m = (*group)[k];
      if (g < 1 || m < 1 || m > oldLines) {
        // The matrix library's view reports the bad number.
        Matrix& probe = const_cast<Matrix&>(old);
        // When both numbers are bad, the member is the one reported.
        const std::int32_t bad = m < 1 || m > oldLines ? m : g;
        if (columns)
          MatrixColumnView(probe, probe.col_lower_bound() + bad - 1);
        else
          MatrixRowView(probe, probe.row_lower_bound() + bad - 1);
        return 1;
      }
      if (static_cast<int>(sums.size()) < g)
        sums.resize(static_cast<std::size_t>(g), std::vector<double>(static_cast<std::size_t>(places), 0.0));
      for (std::int32_t p = 0; p < places; ++p) sums[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(p)] += oldAt(m - 1, p);
      const std::string s = GetArrayStringOneLine(names, g - 1);
      const std::string t = GetArrayStringOneLine(items, m - 1);
      SetArrayField(names, g - 1, 0, s.empty() ? t : s + ", " + t);
    }
  }
  const std::int32_t lines = static_cast<std::int32_t>(sums.size());
  auto result = std::make_unique<Matrix>(columns ? places : lines, columns ? lines : places);
  for (std::int32_t l = 0; l < lines; ++l)
    for (std::int32_t p = 0; p < places; ++p) {
      const double v = sums[static_cast<std::size_t>(l)][static_cast<std::size_t>(p)];
      if (columns)
        result->data()[static_cast<std::ptrdiff_t>(l) * places + p] = v;
      else
        result->data()[static_cast<std::ptrdiff_t>(p) * lines + l] = v;
    }
  // Trailing groups without members have no name yet, so the list is padded with empty names up to
  // the number of lines.
  names.resize(static_cast<std::size_t>(std::max<std::int32_t>(lines, static_cast<std::int32_t>(names.size()))));
  if (columns) {
    m_iFirstDataCol = 2;
    m_iLastDataCol = lines + 1;
    m_aItems[0] = names;
  } else {
    m_iFirstDataRow = 2;
    m_iLastDataRow = lines + 1;
    m_aItems[1] = names;
  }
  DropTransposedTwin();
  // The reference old points at the matrix replaced here, so nothing may read through it from now
  // on.
  ReplaceMatrix(result.release(), false);
  return 1;
}
