/*
 * Lays a matrix out as plain text: header lines, then one line per shown row with its label and
 * values. RowLabelLines and ColumnLines build flat lists of lines, the latter one block per
 * column, and both take header depth, shown rows and gaps from the same helpers, because
 * FormatMatrixTipText pairs them by line index. That function then measures widths, joins the
 * cells of each line and picks a page of the aligned layout. The two other formatters return the
 * lists joined as they are, without paging.
 */
#include "editor/logic/MatrixTipTable.h"

#include <algorithm>
#include <vector>

#include "host/StringTable.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/TimePointText.h"
#include "util/GrowthFigures.h"
#include "util/StringArrayFields.h"
#include "windows/logic/DisplayNumberText.h"

namespace {

constexpr int kMaxRows = 1000;
constexpr int kMaxShownColumns = 6;
constexpr int kMaxWidth = 20;
constexpr int kMaxCell = 30;
constexpr int kPageLines = 26;
constexpr int kFillerWidth = 48;
constexpr int kRoleTitle = 61521;
constexpr int kEndogenous = 61522;
constexpr int kExogenous = 61523;

using Lines = std::vector<std::string>;

// row and col count from 1 and the values lie column by column: element (2, 3) of a matrix with 10
// rows is at 2 * 10 + 1 = 21. The 64-bit product keeps a large matrix from overflowing the index.
inline double Element(const Matrix& m, int row, int col) {
  return m.data()[static_cast<std::int64_t>(col - 1) * m.rows() + (row - 1)];
}

bool IsDated(const Matrix& m) { return m.labels() && m.labels()->m_TimePeriod.frequency >= 1; }

// A dated matrix asks for at least three levels but gets no more than there are titles, since
// RowLabelLines indexes the titles by level. One level remains even without titles.
int HeaderLevels(const Matrix& m, const TipSettings& settings) {
  const int titles = static_cast<int>(settings.attributeTitles.size());
  const int wanted = IsDated(m) ? std::max(settings.levelIndex, 2) + 1 : 1;
  return std::max(std::min(wanted, titles), 1);
}

// Row groups of the aligned layout: a year of sub-periods, else five rows.
int GroupSize(const Matrix& m) {
  const int f = m.labels() ? m.labels()->m_TimePeriod.frequency : 0;
  return f > 1 ? f : 5;
}

// Appends the shown rows' lines with an empty line after every k-th but
// the last.
template <class RowText>
void AppendRows(Lines& out, int count, bool aligned, int k, RowText rowText) {
  // The gaps are lines of the block and count in its length: 10 rows in groups of 5 get one after
  // row 5 and none after row 10.
  for (int i = 1; i <= count; ++i) {
    out.push_back(rowText(i));
    if (aligned && i % k == 0 && i != count) out.emplace_back();
  }
}

// headerCount leaves out the empty line that the aligned layout puts after the header, so that
// line is laid out with the rows. A line added here needs its counterpart in each block of
// ColumnLines, or labels and values shift against each other.
Lines RowLabelLines(const Matrix& m, int modelRole, int& headerCount, bool aligned, const TipSettings& settings) {
  Lines out;
  const int L = HeaderLevels(m, settings);
  headerCount = L;
  const MatrixLabels* labels = m.labels();
  if (IsDated(m)) {
    out.emplace_back("    ");
    for (int i = 1; i < L; ++i) out.push_back(settings.attributeTitles[static_cast<std::size_t>(i)]);
    if (modelRole != 0) {
      out.push_back(LoadResourceString(kRoleTitle));
      ++headerCount;
    }
    if (aligned) out.emplace_back();
    const ShownRows shown = ComputeShownRows(m, settings);
    AppendRows(out, shown.count, aligned, GroupSize(m), [&](int i) { return FormatTimePoint(shown.period, i); });
  } else {
    out.push_back(m.GetName());
    if (aligned) out.emplace_back();
    AppendRows(out, m.rows(), aligned, GroupSize(m), [&](int i) {
      std::string name = labels ? GetArrayStringOneLine(labels->m_RowNames, i - 1) : std::string();
      return name.empty() ? std::to_string(i) : name;
    });
  }
  return out;
}

int ShownColumnCount(const Matrix& m, bool aligned, bool sixColumns) {
  return (aligned || sixColumns) ? std::min(m.cols(), kMaxShownColumns) : m.cols();
}

Lines ColumnLines(const Matrix& m, int modelRole, bool aligned, bool sixColumns, const TipSettings& settings) {
  Lines out;
  const MatrixLabels* labels = m.labels();
  const CStringArray empty;
  const CStringArray& texts = labels ? labels->m_ColumnTexts : empty;
  const int shownColumns = ShownColumnCount(m, aligned, sixColumns);
  const int L = HeaderLevels(m, settings);
  const bool dated = IsDated(m);
  const ShownRows shown = ComputeShownRows(m, settings);
  const int frequency = dated ? labels->m_TimePeriod.frequency : 0;
  const bool growth = dated && settings.growOption != 0;
  // An odd growth option compares with the row before, an even one with the row `frequency` rows
  // back, such as 4 for quarterly data.
  const int lag = settings.growOption % 2 == 1 ? 1 : frequency;
  const std::string caption = growth ? GetGrowthRateCaption(settings.growOption, frequency) : std::string();
  for (int c = 1; c <= shownColumns; ++c) {
    if (dated) {
      for (int i = 0; i < L; ++i) out.push_back(GetArrayField(texts, c - 1, i));
      if (modelRole != 0) out.push_back(LoadResourceString(modelRole == 2 ? kEndogenous : kExogenous));
    } else {
      // With fewer texts than shown columns, every column takes the first text.
      const int source = static_cast<int>(texts.size()) < shownColumns ? 0 : c - 1;
      out.push_back(GetArrayField(texts, source, 0));
    }
    if (aligned) out.emplace_back();
    const int rows = dated ? shown.count : m.rows();
    const int first = dated ? shown.firstRow : 1;
    AppendRows(out, rows, aligned, GroupSize(m), [&](int i) {
      const int row = first + i - 1;
      const double value = Element(m, row, c);
      std::string text = FormatSignificantDigits(value, settings.floatNum);
      if (!growth) return text;
      // The earlier value comes from the whole matrix, not just the shown rows: with lag 4 and
      // first shown row 9, row 5 still yields a growth figure.
      const double earlier = (lag >= 1 && row - lag >= 1) ? Element(m, row - lag, c) : 0.0;
      if (lag >= 1 && row - lag >= 1 && earlier != 0) {
        const double g = ComputeGrowthRate(settings.growOption, earlier, value, lag, frequency);
        const std::string figure = FormatSignificantDigits(g, settings.floatNum);
        // A negative figure gets one blank less after the bracket, as its minus sign takes that
        // place.
        return text + (g < 0 ? " (" : " ( ") + figure + ")";
      }
      if (i == 1) return text + " (" + caption + std::string(std::max(settings.floatNum - 4, 0), ' ') + ")";
      return text + " (" + std::string(std::max(settings.floatNum + 2, 0), ' ') + ")";
    });
  }
  return out;
}

std::string JoinLines(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// Counts UTF-8 characters by skipping continuation bytes, so a two-byte letter counts one and pads
// like an ASCII letter.
int Length(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Callers may pass a negative count: a 30-character cell in a column capped at 20 asks for 20 - 30
// + 1 = -9 blanks. Unclamped, that would convert to a huge size.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

}  // namespace

ShownRows ComputeShownRows(const Matrix& m, const TipSettings& settings) {
  ShownRows shown;
  shown.count = m.rows();
  if (!IsDated(m)) return shown;
  const TimePeriod& T = m.labels()->m_TimePeriod;
  TimePeriod R = T;
  if (settings.commonPeriodOn) {
    TimePeriod W = settings.commonPeriod;
    if (W.frequency != T.frequency) {
      // Sub-periods are capped, not converted: month 11 becomes quarter 4, while month 3 stays 3.
      if (W.startSub > T.frequency) W.startSub = T.frequency;
      if (W.endSub > T.frequency) W.endSub = T.frequency;
    }
    const long long f = std::max(T.frequency, 1);
    // s is the matrix row at which the common period starts: for quarterly data from 2000/2 and a
    // start of 2001/1 it is 4 - 2 + 1 + 1 = 4.
    const long long s = (static_cast<long long>(W.startYear) - T.startYear) * f - std::max(T.startSub, 1) +
                        W.startSub + 1;
    // e0 is 1 when both periods end together and falls by one for each sub-period the common one
    // ends earlier; e turns it into a row. Ending two earlier in 10 rows gives e0 = -1 and e = 8.
    const long long e0 =
        (static_cast<long long>(W.endYear) - T.endYear) * f - std::max(T.endSub, 1) + W.endSub + 1;
    const long long e = e0 + m.rows() - 1;
    const bool startInside = s > 1 && s <= m.rows();
    const bool endInside = e0 < 1 && e >= 1;
    // A common period that covers the matrix or misses it altogether changes nothing; otherwise
    // only an end that falls inside is moved.
    if ((startInside || endInside) && e >= s) {
      if (startInside) {
        R.startYear = W.startYear;
        R.startSub = W.startSub;
      }
      if (endInside) {
        R.endYear = W.endYear;
        R.endSub = W.endSub;
      }
    }
  }
  const long long fR = std::max(R.frequency, 1);
  const long long count = (static_cast<long long>(R.endYear) - R.startYear) * fR - R.startSub + R.endSub + 1;
  const long long first = (static_cast<long long>(R.startYear) - T.startYear) * std::max(T.frequency, 1) -
                          std::max(T.startSub, 1) + R.startSub + 1;
  if (first < 1 || count < 0 || first + count - 1 > m.rows()) return shown;  // all rows
  shown.firstRow = static_cast<int>(first);
  shown.count = static_cast<int>(count);
  shown.period = R;
  if (shown.period.startSub < 1) shown.period.startSub = 1;
  return shown;
}

std::string FormatMatrixRowLabels(const Matrix& m, int modelRole, int& headerCount, bool aligned,
                                  const TipSettings& settings) {
  return JoinLines(RowLabelLines(m, modelRole, headerCount, aligned, settings));
}

std::string FormatMatrixColumns(const Matrix& m, int modelRole, bool aligned, bool sixColumns,
                                const TipSettings& settings) {
  return JoinLines(ColumnLines(m, modelRole, aligned, sixColumns, settings));
}

MatrixTipTable FormatMatrixTipText(const Matrix* m, int modelRole, bool aligned, bool sixColumns,
                                   const TipSettings& settings) {
  MatrixTipTable table;
  if (!m || !m->IsValid() || m->rows() > kMaxRows) return table;
  int H = 0;
  Lines labels = RowLabelLines(*m, modelRole, H, aligned, settings);
  Lines blocks = ColumnLines(*m, modelRole, aligned, sixColumns, settings);
  // Each line keeps one trailing blank where its carriage return was.
  for (std::string& line : labels) line += ' ';
  for (std::string& line : blocks) line += ' ';
  const int N = static_cast<int>(labels.size());
  if (N == 0) return table;
  // Each column block has as many lines as the label list, so the division gives the column count
  // and cell() can step by N.
  int C = static_cast<int>(blocks.size()) / N;
  bool mark = false;
  if (aligned && C > kMaxShownColumns) {
    C = kMaxShownColumns;
    mark = true;
  }
  if (C < m->cols()) mark = true;
  auto cell = [&](int line, int block) -> const std::string& { return blocks[static_cast<std::size_t>(line + block * N)]; };

  std::vector<int> width(static_cast<std::size_t>(std::max(N, C)), 0);
  for (int i = 0; i < N; ++i) {
    // width[0] serves both the labels and the first value column, so a long label widens both.
    width[0] = std::min(std::max(width[0], Length(labels[static_cast<std::size_t>(i)])), kMaxWidth);
    for (int j = 0; j < C; ++j)
      width[static_cast<std::size_t>(j)] =
          std::min(std::max(width[static_cast<std::size_t>(j)], Length(cell(i, j))), kMaxWidth);
  }
  auto placed = [&](const std::string& text, int j) {
    const std::string cut = CutToCharacters(text, kMaxCell);
    if (!aligned) return "\t" + cut;
    // Right-aligns the text in width + 1 characters: 5 characters in a width of 8 get 4 blanks
    // before them.
    return Blanks(width[static_cast<std::size_t>(j)] - Length(cut) + 1) + cut;
  };
  auto labelCell = [&](const std::string& text) {
    const std::string cut = CutToCharacters(text, kMaxCell);
    return aligned ? cut + Blanks(width[0] - Length(cut) + 1) : cut;
  };
  const std::string more = mark ? " ..." : "";

  std::string out;
  int lineCount = 0;
  auto emit = [&](const std::string& line) {
    out += line;
    out += "\r\n";
    ++lineCount;
  };
  for (int i = 0; i < H && i < N; ++i) {
    std::string first = labelCell(labels[static_cast<std::size_t>(i)]);
    std::string second;
    bool split = false;
    for (int j = 0; j < C; ++j) {
      std::string text = cell(i, j);
      std::string after;
      const std::size_t at = text.find('@');
      if (!text.empty() && at != std::string::npos) {
        after = text.substr(at + 1);
        text = text.substr(0, at);
        // The first at-sign in a line starts the second line with blanks up to the current column;
        // from then on each column adds its part, even an empty one, to keep the columns in step.
        if (!split) second = aligned ? Blanks(Length(first)) : std::string();
        split = true;
      }
      first += placed(text, j);
      // The text behind an at-sign goes to a line of its own, under its
      // column.
      if (split) second += placed(after, j);
    }
    emit(first + more);
    // Every cell carries a trailing blank, so a text ending in its at-sign leaves only blanks here
    // and gets no second line.
    if (split && second.find_first_not_of(" \t") != std::string::npos) emit(second);
  }

  const int P = N == 27 ? 27 : kPageLines;
  const int perPage = std::max(P - H, 1);
  const int pages = (N - H) / perPage;
  int index = settings.rowPage;
  // 999 is brought down to the highest page index; other numbers above it, and negative ones, go
  // back to page 0.
  if (index > pages) index = index == 999 ? pages : 0;
  if (index < 0) index = 0;
  int first = H, end = N;
  // Without alignment, or with at most 20 lines, all lines are put out whatever the page.
  if (aligned && N > 20) {
    first = index * perPage + H;
    end = std::min(N, first + perPage);
  }
  if (first > N) {
    index = 0;
    first = H;
    end = std::min(N, P);
  }
  const std::string ellipsis = "       ...   ....   ...   ...   ";
  if (aligned && first > H) emit(ellipsis);
  for (int i = first; i < end; ++i) {
    std::string line = labelCell(labels[static_cast<std::size_t>(i)]);
    for (int j = 0; j < C; ++j) line += placed(cell(i, j), j);
    emit(line + more);
  }
  if (aligned) {
    if (end < N) emit(ellipsis);
    // The first page gets two filler lines; a later one is filled until its line count reaches P +
    // 3, so 18 lines with P = 26 get 11 more.
    const int n = first == H ? 3 : P + 3 - lineCount + 1;
    for (int k = 1; k < n; ++k) out += "\r\n" + Blanks(kFillerWidth);
  }
  table.text = std::move(out);
  // Tells that the table exceeds one page, not that another page follows this one; it stays true
  // on the last.
  table.morePages = N > P;
  table.page = index;
  return table;
}
