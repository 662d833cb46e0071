// The regression report: the fitted equation as program text with its std,
// t and Prob comment lines and summary, the classic statistics table, the
// charts and the correlation block.
#include "estim/RegressionReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <cstring>

#include "util/FormatText.h"
#include "util/StringArrayFields.h"
#include "estim/CovarianceCorrelation.h"
#include "estim/EquationMatrices.h"
#include "estim/NonlinearSteps.h"
#include "estim/Probabilities.h"
#include "estim/RegressEquation.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "eval/Deriv.h"
#include "eval/Distributions.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "lang/ProgramNode.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Variable.h"

namespace {

constexpr int kFittedChartTitle = 62044;    // "被解释变量图"
constexpr int kResidualChartTitle = 62045;  // "误差图"
constexpr int kContribChartTitle = 62046;   // "解释变量贡献图"
constexpr int kLabelWidth = 23;
// Words of the chart options block the report sets for its charts.
constexpr int kAxisTitleWord = 4, kLegendWord = 7, kWidthFactorWord = 22, kHeightFactorWord = 23;

std::string Format(const char* format, double x) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, x);
  return buffer;
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. Truncating -0.3 leaves a negative
// zero, which adding 0.0 turns into a plain one, so the text reads 0 and not -0.
std::string RoundedWhole(double x) {
  double whole = std::trunc(x);
  if (std::abs(x - whole) >= 0.5) whole += x < 0 ? -1 : 1;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole + 0.0);
  return buffer;
}

// The style is a format that produces a format: with 6 digits "%%.%dG" becomes "%.6G", which then
// prints x. A digits option below 1 means a whole number in either style, and the cap of 20 keeps
// both the built format and the printed text within their buffers.
std::string NumberWithDigits(double x, const char* style) {
  x += 0.0;  // a zero is written 0 whatever its sign
  const int digits = Process().options.floatDigits;
  if (digits < 1) return RoundedWhole(x);
  char format[16];
  std::snprintf(format, sizeof format, style, std::min(digits, 20));
  return Format(format, x);
}

// Characters of a UTF-8 text (the alignment counts characters, not bytes).
std::size_t TextWidth(const std::string& text) {
  std::size_t count = 0;
  // Continuation bytes of UTF-8 have the form 10xxxxxx and are skipped, so a Chinese character of
  // three bytes counts once.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// Works in characters, as TextWidth does, and never shortens: a text already wide enough stays as
// it is.
void PadTo(std::string& text, std::size_t width) {
  const std::size_t have = TextWidth(text);
  if (have < width) text.append(width - have, ' ');
}

// A negative count gives an empty text, which lets callers pass a difference such as L - 8
// unchecked.
std::string Blanks(long n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }

std::string Rule(char c) { return std::string(80, c); }

std::string WithoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Only the first occurrence changes, and a text without it stays as it is. For an equation this
// hits the sign after the dependent name, provided the name itself has no equals sign.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

std::string WithoutLineBreaks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }), text.end());
  return text;
}

std::string Today(const char* format) {
  char buffer[64];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(buffer, sizeof buffer, format, &local);
  return buffer;
}

// The exact two-sided p-value of a coefficient's t statistic with the
// residual degrees of freedom N - K - p. A likelihood of one value (a
// scalar ML expression) leaves no degrees of freedom: its statistics are
// taken as standard normal, as the asymptotics of the estimator have them.
double PValue(double t, double df) {
  // NaN has to leave here: std::max(0.0, NaN) returns 0.0, so a NaN reaching the last line would
  // be reported as a probability of zero instead of n/a.
  if (std::isnan(t)) return t;
  if (df < 1) return 2.0 * NormalUpperTail(std::abs(t));
  return std::max(0.0, TwoSidedStudentP(t, df));
}

// The chart options are 32-bit integer words, some of which hold the bits of a float. Copying the
// bytes reads the same bits without converting the number; FloatAsWord is the way back.
float WordAsFloat(std::int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}
std::int32_t FloatAsWord(float f) {
  std::int32_t word;
  std::memcpy(&word, &f, sizeof word);
  return word;
}

}  // namespace

// The G style drops trailing zeros and turns to an exponent for large or small values: with 6
// digits 0.5 stays 0.5 and 1234567 becomes 1.23457E+06.
std::string FormatNumberText(double x) { return NumberWithDigits(x, "%%.%dG"); }

std::string StatisticText(double x) { return std::isfinite(x) ? FormatNumberText(x) : std::string("n/a"); }

// Each line starts with its own break and comment marks, because WriteReport appends the note to
// the summary and puts the marks only before the summary's first line.
std::string CRegressEquation::UncomputedStatisticsNote() const {
  std::string note;
  if (!std::isfinite(m_dR2))
    note += "\n//R2 cannot be computed: the dependent variable does not vary over the period";
  if (!std::isfinite(m_dDW)) note += "\n//DW cannot be computed: every residual is zero";
  return note;
}
namespace {
// Counts the Param(n) nodes of a statement's tree by index.
void CountParamIndexUses(CEnvironment& env, ProgramNode* node, std::map<std::int32_t, int>& uses, int depth = 0) {
  // The depth bound ends the descent on a very deep tree; a null slot ends it at once, so the loop
  // below passes its slots untested.
  if (!node || depth > 10000) return;
  if (node->type == ScalarExpr_Type && node->subtype == Param_Index_Node) {
    // The index is evaluated, not read as text, so Param(1) and Param(2-1) count as the same
    // parameter. The walk does not go on into the index expression.
    if (ProgramNode* index = node->child1.node()) ++uses[static_cast<std::int32_t>(RunNode(env, index).value)];
    return;
  }
  for (const NodeSlot* slot : {&node->child1, &node->child2, &node->child3, &node->value})
    CountParamIndexUses(env, slot->node(), uses, depth + 1);
}
}  // namespace

// Returns an empty text unless the equation is LSQ or ML and still has its engine, node and
// environment, so a copy without an engine adds nothing to its summary.
std::string CRegressEquation::SharedParameterNote() const {
  const bool model = m_nMethod == method::LSQ || m_nMethod == method::ML;
  // The statement's own equation, as written (its instrument list aside):
  // terms the AR and MA expansion adds are not the user's.
  if (!model || !m_pDeriv || !m_pNode || !m_pEnv || !m_pNode->child1.node()) return {};
  // The map is ordered, so the lines come out by ascending index whatever the order in the
  // equation.
  std::map<std::int32_t, int> uses;
  CountParamIndexUses(*m_pEnv, m_pNode->child1.node(), uses);
  std::string note;
  for (const auto& [index, count] : uses)
    if (count > 1)
      note += FormatText("\n//Param(%d) is written %d times in the equation: they are one parameter, one estimate",
                         static_cast<int>(index), count);
  return note;
}

// The # flag keeps trailing zeros, so with 4 digits a probability of 0.05 reads 0.05000.
std::string FormatProbabilityText(double p) { return NumberWithDigits(p, "%%#.%dG"); }

// Fills the text fields first, in an order the later parts rely on: names and table rows, then the
// fitted equation with its aligned lines, then the statistics, the summary and the autoregressive
// terms. Printing comes last and only with a view and an environment, so a call without a view
// still leaves every text ready. Names and rows are appended to their arrays, not replaced, which
// is why the positions where this call's entries begin are worked out.
void CRegressEquation::WriteReport(std::uintptr_t outputView) {
  const OlsOptions& options = Process().options.olsOptions;
  const int K = m_nRegressors, p = m_nARTerms;
  const int nPer = m_period.GetPointCount();
  // A restricted estimate's statistics count its free coefficients.
  const int free = FreeCoefficients();
  // With 50 observations, 3 regressors, 1 restriction and 1 autoregressive term, free is 2 and df
  // is 50 - 2 - 1 = 47.
  const double df = double(nPer) - free - p;
  const bool model = m_nMethod == method::LSQ || m_nMethod == method::ML;
  // The names of the data, from their labels (the data themselves may wait).
  const Matrix* data = DataLabels();
  const std::string dependent = model ? GetDependentText() : (data ? ColumnName(*data, 0) : std::string());

  // Header of the classic table.
  if (options.m_bOlsClassicTable) {
    const std::string name = m_pVariable ? m_pVariable->GetName() : std::string("Untitled");
    m_strHeader = FormatText(
        "%s\nEquation Name: %s\nDependent Variable: %s\nMethod: %s\nDate: %s   Time: %s\n"
        "Actual Sample Period: %s\nSample Size (Number of Observations): %d\n%s\n"
        "Variable                  Coefficient    Std. Error   t-Statistic        p-value\n%s\n",
        Rule('=').c_str(), name.c_str(), dependent.c_str(), GetMethodName().c_str(), Today("%B %d, %Y").c_str(),
        Today("%H:%M:%S").c_str(), m_period.Format().c_str(), nPer, Rule('=').c_str(), Rule('-').c_str());
    // The optional lines are gathered here and then placed before the Date line. Weights take
    // precedence: a weighted equation shows its weighting series and no restriction.
    std::string inserted;
    if (m_nIterations >= 1) inserted += FormatText("Convergence Iterations: %d\n", m_nIterations);
    if (m_pZ && m_pNode && m_pEnv)
      inserted += "Instrument List: " + m_pEnv->GetNodeSourceText(m_pNode->value.node()) + "\n";
    if (m_pWeights) {
      inserted += "Weighting Series: " + ColumnName(*m_pWeights, 0) + "\n";
    } else if (m_pRestrictLeft && m_pRestrictRight && m_pNode && m_pEnv && m_pNode->child2.node() &&
               m_pNode->child3.node()) {
      inserted += "Restriction Equation: " +
                  WithoutLineBreaks(m_pEnv->GetNodeSourceText(m_pNode->child2.node()) + " *b = " +
                                    m_pEnv->GetNodeSourceText(m_pNode->child3.node())) +
                  "\n";
    }
    ReplaceFirst(m_strHeader, "Date:", inserted + "Date:");
  }

  // Terms and table labels.
  int constantIndex = 0;
  // Rows of an earlier report may stand before this index; the coefficient columns and the printed
  // table use only the rows from here on.
  const std::size_t firstRow = m_arTableRows.size();
  // A copy of the equation (a regression window's) has no engine: it keeps
  // the names of the first report.
  const CStringArray earlierNames = m_arCoefNames;
  for (int i = 1; i <= K && model; ++i) {
    const std::string name = m_pDeriv ? m_pDeriv->GetParameterName(i - 1)
                             : static_cast<std::size_t>(i) <= earlierNames.size() ? earlierNames[i - 1]
                                                                                  : std::string();
    m_arCoefNames.push_back(name);
    const std::size_t width = TextWidth(name);
    // A name of 10 characters gets 13 blanks, and one of 22 or 23 still gets two, so it never
    // touches the number. A longer name stands on a line of its own, with the numbers on the next
    // behind 23 blanks.
    m_arTableRows.push_back(width <= kLabelWidth ? name + Blanks(std::max<long>(2, kLabelWidth - long(width)))
                                                 : name + "\r" + Blanks(kLabelWidth));
  }
  // Column 0 of the data is the dependent variable, so regressor i has its name and code in column
  // i. The constant's position found here decides later which term is written without a name and
  // which column the correlations leave out.
  for (int i = 1; i <= K && !model; ++i) {
    std::string name = data ? ColumnName(*data, i) : std::string();
    const auto& codes = data && data->labels() ? data->labels()->m_ColumnCodes : CWordArray{};
    const std::uint16_t code = GetWordAtOrDefault(codes, i);
    // The parentheses make the coefficient multiply the whole text: a label x+y becomes 2 * (x+y)
    // in the fitted equation, where 2 * x+y would be another formula.
    if (code == 0 || code == 1 || code == 6) name = "(" + name + ")";
    if (IsConstantName(name)) {
      m_arCoefNames.push_back(name);
      constantIndex = i;
    } else {
      // The stored name carries its multiplication sign, so writing the coefficient and then the
      // name gives program text such as 0.5 * x. The table row below takes the bare name.
      m_arCoefNames.push_back("* " + name);
    }
    if (options.m_bOlsClassicTable) {
      const std::size_t width = TextWidth(name);
      m_arTableRows.push_back(width <= kLabelWidth ? name + Blanks(std::max<long>(2, kLabelWidth - long(width)))
                                                   : name + "\r" + Blanks(kLabelWidth));
    }
  }

  // The fitted equation and the aligned comment lines.
  m_strFittedEquation = dependent + " = ";
  PadTo(m_strFittedEquation, 7);
  // The comment lines get two slashes in front when printed. For "sales = " L is 8: slashes and
  // label take 7 columns, the parenthesis the eighth, and the number starts in column 9, right
  // under the first coefficient.
  const long L = static_cast<long>(TextWidth(m_strFittedEquation));
  m_strTLine = "t    " + Blanks(L - 8);
  m_strProbLine = "Prob " + Blanks(L - 8);
  m_strStdLine = "std  " + Blanks(L - 8);
  // This call's names are the last K of the array; with 3 names from an earlier report and K = 3
  // the base is 3.
  const std::size_t namesBase = m_arCoefNames.size() - static_cast<std::size_t>(K);
  for (int i = 1; i <= K; ++i) {
    const double b = m_pB ? m_pB->data()[i - 1] : 0.0;
    const double s = m_pStdErr ? m_pStdErr->data()[i - 1] : 0.0;
    const double t = m_pTStat ? m_pTStat->data()[i - 1] : 0.0;
    if (model) {
      // A model has no linear form to write, so the first pass replaces the dependent side by a
      // comment line that lists the parameters. The last one gets no semicolon because printing
      // adds it.
      if (i == 1) m_strFittedEquation = "//Param ";
      m_strFittedEquation += m_arCoefNames[namesBase + i - 1] + "=" + FormatNumberText(b) + (i < K ? ";" : "");
    } else {
      // A negative coefficient brings its own sign, so only the others need a plus, and the first
      // term needs none.
      if (i >= 2 && b >= 0) m_strFittedEquation += "+";
      m_strFittedEquation += FormatNumberText(b);
      m_strFittedEquation += i == constantIndex ? " " : " " + m_arCoefNames[namesBase + i - 1] + " ";
    }
    const double prob = PValue(t, df);
    m_strStdLine += "(" + FormatNumberText(s) + ")";
    m_strTLine += "(" + (std::isnan(t) ? std::string("n/a") : FormatNumberText(t)) + ")";
    m_strProbLine += "(" + (std::isnan(prob) ? std::string("n/a") : FormatProbabilityText(prob)) + ")";
    // Row firstRow + i - 1 exists because the label loops above pushed one row per coefficient
    // under this same option, or regardless of it for a model.
    if (options.m_bOlsClassicTable)
      m_arTableRows[firstRow + i - 1] +=
          FormatText("%14.7G%14.7G", b + 0.0, s + 0.0) +
          (std::isnan(t) ? FormatText("%14s%15s", "n/a", "n/a") : FormatText("%14.7G%15.7f", t + 0.0, prob));
    // All four lines are padded to one more than the longest of them, so each term starts at the
    // same position in every line and at least one blank separates it from the last.
    const std::size_t width =
        1 + std::max({TextWidth(m_strFittedEquation), TextWidth(m_strTLine), TextWidth(m_strStdLine),
                      TextWidth(m_strProbLine)});
    for (std::string* line : {&m_strFittedEquation, &m_strTLine, &m_strStdLine, &m_strProbLine}) PadTo(*line, width);
  }

  // Prefixes of the estimated forms: the limit note, and for LSQ the model
  // with its estimates written in.
  if (model) {
    // Both prefixes go in front, so the text reads estimated model, limit note, parameter line.
    // They are added after the alignment loop because their line breaks would spoil its widths.
    if (m_nIterations >= EffectiveMaxIterations(options))
      m_strFittedEquation = "!!Maximum Iterations Encountered\r\n" + m_strFittedEquation;
    const std::string estimated = m_nMethod == method::LSQ ? GetEstimatedEquationText() : std::string();
    if (!estimated.empty()) m_strFittedEquation = estimated + "\r\n" + m_strFittedEquation;
  }

  // Statistics block.
  if (options.m_bOlsClassicTable && m_nMethod == method::ML) {
    m_strStatistics = FormatText("Log Likelihood          %13.7G\n", m_dLogL);
  } else if (options.m_bOlsClassicTable) {
    // A statistic that cannot be computed (R-squared of a dependent variable
    // that does not vary, the Durbin-Watson statistic of residuals that are
    // all zero) reads "n/a", not a NAN or an infinity.
    auto cell = [](double x) {
      // Both forms are 13 wide, so n/a keeps the columns in place; adding 0.0 removes the sign of
      // a negative zero.
      return std::isfinite(x) ? FormatText("%13.7G", x + 0.0) : FormatText("%13s", "n/a");
    };
    // The F degrees of freedom leave out one coefficient: 50 observations, 3 free coefficients and
    // 1 autoregressive term give [3, 46]. With a single observation the standard deviation divides
    // by zero, and the cell reads n/a.
    m_strStatistics = FormatText(
        "R-Squared               %s     Mean of Dependent Var    %s\n"
        "Adjusted R-Squared      %s     S.D. of Dependent Var    %s\n"
        "Std Error of Regression %s     Akaike Info Criterion    %s\n"
        "Sum Squared Residue     %s     Schwarz Criterion        %s\n"
        "Log Likelihood          %s     F-Statistic [%2d,%4d]    %s\n"
        "Durbin-Watson Statistic %s     Table F[%2d,%4d] <95%%    %s\n",
        cell(m_dR2).c_str(), cell(m_dMeanY).c_str(), cell(m_dR2Adj).c_str(),
        cell(std::sqrt(m_dTSS / (nPer - 1))).c_str(), cell(std::sqrt(m_dS2)).c_str(), cell(m_dAIC).c_str(),
        cell(m_dRSS).c_str(), cell(m_dSC).c_str(), cell(m_dLogL).c_str(), free + p - 1, nPer - free - p,
        cell(m_dF).c_str(), cell(m_dDW).c_str(), free + p - 1, nPer - free - p, cell(m_dFTable).c_str());
  }

  // Summary, restriction test and autoregressive terms.
  const std::string arSource = m_strFittedEquation;
  if (!m_pRho && m_nMethod == method::ML) {
    m_strSummary = FormatText("%s %s Log Likelihood=%s ", GetMethodName().c_str(), m_period.Format().c_str(),
                          FormatNumberText(m_dLogL).c_str());
    m_strSummary += SharedParameterNote();
  } else if (!m_pRho) {
    m_strSummary = FormatText("%s %s R2=%s R2-Adjusted=%s S.E=%s DW=%s", GetMethodName().c_str(),
                          m_period.Format().c_str(), StatisticText(m_dR2).c_str(),
                          StatisticText(m_dR2Adj).c_str(), StatisticText(std::sqrt(m_dS2)).c_str(),
                          StatisticText(m_dDW).c_str());
    m_strSummary += UncomputedStatisticsNote();
    m_strSummary += SharedParameterNote();
    if (m_pRestrictLeft && m_pRestrictRight) {
      // Each row of the left matrix is one restriction. The second number counts all K
      // coefficients, not just the free ones: 50 observations, K = 4 and two rows give F[2, 46].
      const int q = m_pRestrictLeft->rows();
      m_strSummary += FormatText("\n//Testing of restriction, F[%d, %d]=%f", q, nPer - K, m_dF);
      if (options.m_bOlsClassicTable) m_strStatistics += FormatText("Restriction F[%d, %d] Test    %f\n", q, nPer - K, m_dF);
    }
  } else {
    std::string a = m_strFittedEquation;
    if (K >= 1)
      ReplaceFirst(a, "=", "-(");
    else
      ReplaceFirst(a, "=", "");
    // Only the length of this rewritten equation is used: it sets the blanks after each AR entry
    // in the std, t and Prob lines.
    const std::size_t pad = WithoutBlanks(a).size() + 10;
    for (int j = 0; j < p; ++j) {
      const double rho = m_pRho->data()[j];
      const double s = m_pRhoStdErr ? m_pRhoStdErr->data()[j] : 0.0;
      const double t = m_pRhoT ? m_pRhoT->data()[j] : 0.0;
      // Without a recorded lag for this term the lag is taken as 1.
      const int lag = j < static_cast<int>(m_arARLags.size()) ? m_arARLags[j] : 1;
      m_strFittedEquation += (rho >= 0 && K > 0) ? " +" : " ";
      m_strFittedEquation += FormatNumberText(rho) + " * AR(" + std::to_string(lag) + ")";
      m_strStdLine += "(" + Format("%7G", s) + ")" + std::string(pad, ' ');
      m_strTLine += "(" + Format("%7G", t) + ")" + std::string(pad, ' ');
      const double prob = PValue(t, df);
      m_strProbLine += "(" + Format("%7f", prob) + ")" + std::string(pad, ' ');
      // These rows follow the K coefficient rows. For a lag of one digit, AR(1) and 18 blanks make
      // the same 23 characters as a padded name.
      if (options.m_bOlsClassicTable)
        m_arTableRows.push_back(FormatText("AR(%d)%s%14.7G%14.7G%14.7G%15.7f", lag, Blanks(18).c_str(), rho, s, t, prob));
    }
    m_strSummary = FormatText("%s %s R2=%s R2-Adjusted=%s SE=%s DW=%s Iterated=%d", GetMethodName().c_str(),
                          m_period.Format().c_str(), StatisticText(m_dR2).c_str(),
                          StatisticText(m_dR2Adj).c_str(), StatisticText(std::sqrt(m_dS2)).c_str(),
                          StatisticText(m_dDW).c_str(), m_nIterations);
    m_strSummary += UncomputedStatisticsNote();
  }

  // Correlation data, without the constant's column, made when the report
  // prints them or someone reads them.
  if (m_pYX.IsMadeOrPending()) {
    // The dependent variable counts as the first column, so a constant that is regressor 2 is
    // column 3; 0 excludes nothing.
    const int excluded = constantIndex > 0 ? constantIndex + 1 : 0;
    // The recipe reads m_pYX only when it runs, so joined data that still wait are not made here.
    // It captures this, so the equation must live, at the same address, until the record is made
    // or dropped.
    m_pCovCorr.SetRecipe([this, excluded] { return std::make_unique<CovarianceCorrelation>(*m_pYX, excluded); });
  }

  // The autoregressive definition line.
  if (p != 0) {
    // Turns the equation into its residual. With two or more regressors y=2+0.5*x becomes
    // y-(2+0.5*x); with one, y=0.5*x becomes y-0.5*x and y=-0.5*x becomes y+0.5*x; with none only
    // y remains.
    std::string source = WithoutBlanks(arSource);
    if (K == 0) {
      ReplaceFirst(source, "=", "");
    } else if (K == 1) {
      if (source.find("=-") != std::string::npos)
        ReplaceFirst(source, "=-", "+");
      else
        ReplaceFirst(source, "=", "-");
    } else {
      ReplaceFirst(source, "=", "-(");
      source += ")";
    }
    m_strFittedEquation = "//AR=" + source + ";\r\n" + m_strFittedEquation;
  }

  if (!outputView || !m_pEnv) return;
  CEnvironment& env = *m_pEnv;
  // The fitted equation goes out as a statement with its semicolon, while the lines after it are
  // comments, so the output remains program text.
  if (options.m_bOlsBasicStats) OutputText(env, m_strFittedEquation + ";\n");
  if (options.m_bOlsStdError) OutputText(env, "//" + m_strStdLine + "\n");
  if (options.m_bOlsTValue) OutputText(env, "//" + m_strTLine + "\n");
  if (options.m_bOlsProbability) OutputText(env, "//" + m_strProbLine + "\n");
  if (options.m_bOlsBasicStats) OutputText(env, "//" + m_strSummary + "\n");
  if (!env.m_bSilent) {
    OutputOptions& chart = env.m_aOutputOptions;
    // chart refers to the environment's own options, so they are copied here and put back after
    // the last chart; otherwise the report's settings would carry over to later charts.
    const OutputOptions saved = chart;
    chart[kAxisTitleWord] = 0;
    chart[kLegendWord] = 1;
    const HostHandle view = static_cast<HostHandle>(outputView);
    // The option is tested before the matrix, so a chart nobody asked for does not cause its
    // matrix to be made.
    if (options.m_bOlsFittedChart && m_pYY)
      Host().InsertMatrixChart(view, *m_pYY, chart, LoadResourceString(kFittedChartTitle), false);
    if (options.m_bOlsResidualChart && m_pE)
      Host().InsertMatrixChart(view, *m_pE, chart, LoadResourceString(kResidualChartTitle), true);
    if (options.m_bOlsContribChart && m_pContrib) {
      // The contribution chart is drawn at twice the width and one and a half times the height. It
      // comes last, so the two charts before it keep the saved size.
      chart[kWidthFactorWord] = FloatAsWord(WordAsFloat(saved[kWidthFactorWord]) * 2.0f);
      chart[kHeightFactorWord] = FloatAsWord(WordAsFloat(saved[kHeightFactorWord]) * 1.5f);
      Host().InsertMatrixChart(view, *m_pContrib, chart, LoadResourceString(kContribChartTitle), true);
    }
    chart = saved;
  }
  if (options.m_bOlsFittedChart || options.m_bOlsResidualChart || options.m_bOlsContribChart) OutputText(env, "\n");
  if (options.m_bOlsCorrelation && m_pCovCorr) m_pCovCorr->Print(env);
  if (options.m_bOlsClassicTable) {
    // The table is wrapped in a block comment, which keeps it from being read as program text, and
    // takes its rows from firstRow so that an earlier report's rows are not repeated.
    std::string table = "/*\n" + m_strHeader;
    for (std::size_t r = firstRow; r < m_arTableRows.size(); ++r) table += m_arTableRows[r] + "\n";
    table += Rule('-') + FormatText("\n%s%s\n", m_strStatistics.c_str(), Rule('=').c_str()) + "*/\n";
    OutputText(env, table);
  }
}
