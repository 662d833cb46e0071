/*
 * Holds one regression equation from its input data to the choice of estimator and the lookup of
 * its results. Constructors empty the object, bring the data into m_pY (dependent) and m_pX
 * (regressors), and call Estimate, which checks the data and dispatches on the method token. The
 * joined matrix m_pYX has the dependent in column 0 and the regressors after it; it is either held
 * from the start or made from m_pY and m_pX when first read. Data must be in place before
 * Estimate, which clears earlier results but keeps the inputs. SelectMatrix and SelectScalar then
 * give out results by number.
 */
#include "estim/RegressEquation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/StringArrayFields.h"
#include "estim/CovarianceCorrelation.h"
#include "estim/EquationMatrices.h"
#include "host/StringTable.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/TimePointText.h"
#include "matrix/Variable.h"

namespace {

constexpr int kActualValueText = 6220;  // "实际值"
// Lines of a data column's text that the dependent vector and the
// regressor columns keep (the name and seven attribute lines).
constexpr int kKeptColumnLines = 8;

// Copies count values and tells whether every one is finite. The copy goes
// a block at a time and each block is tested while it is still in the
// cache, so the check costs no pass of its own over the data.
bool CopyAllFinite(const double* from, int count, double* to) {
  constexpr int kBlock = 2048;
  bool finite = true;
  // A count of 5000 goes in blocks of 2048, 2048 and 904. After a block with a value that is not
  // finite the testing stops, but the copying goes on to the end, so the target is complete either
  // way.
  for (int t = 0; t < count; t += kBlock) {
    const int block = std::min(kBlock, count - t);
    std::copy(from + t, from + t + block, to + t);
    if (finite) finite = AllFinite(to + t, block);
  }
  return finite;
}

}  // namespace

const bool kRegressEquationHooks = [] {
  RegisterVariableValueHooks(tok::REGRESS_EQ_NAME, VariableValueHooks{&DestroyRegressEquation, nullptr});
  return true;
}();

// The variable holds its value as an untyped pointer, so what is stored under REGRESS_EQ_NAME must
// be a CRegressEquation pointer for this cast to be valid.
void DestroyRegressEquation(void* equation) { delete static_cast<CRegressEquation*>(equation); }

CRegressEquation::CRegressEquation() { Reset(); }

CRegressEquation::CRegressEquation(bool inner, ProgramNode* node, CVariable* variable,
                                   const std::vector<ProgramNode*>* maTerms, const CWordArray* arLags,
                                   std::string equationText, const Matrix* data, std::int32_t methodToken,
                                   CEnvironment* env, const Matrix* instruments, const Matrix* weights,
                                   const Matrix* restrictLeft, const Matrix* restrictRight, CDeriv* deriv) {
  Reset();
  // The caller's matrix is copied because PrepareData multiplies the data by the weights in place.
  // The overload that takes a MatrixPtr hands its matrix over and saves that copy.
  Build(inner, node, variable, arLags, std::move(equationText), CopyOf(data), methodToken, env, instruments,
        weights, restrictLeft, restrictRight, deriv);
}

CRegressEquation::CRegressEquation(bool inner, ProgramNode* node, CVariable* variable,
                                   const std::vector<ProgramNode*>* maTerms, const CWordArray* arLags,
                                   std::string equationText, MatrixPtr data, std::int32_t methodToken,
                                   CEnvironment* env, const Matrix* instruments, const Matrix* weights,
                                   const Matrix* restrictLeft, const Matrix* restrictRight, CDeriv* deriv) {
  Reset();
  Build(inner, node, variable, arLags, std::move(equationText), std::move(data), methodToken, env, instruments,
        weights, restrictLeft, restrictRight, deriv);
}

void CRegressEquation::Build(bool inner, ProgramNode* node, CVariable* variable, const CWordArray* arLags,
                             std::string equationText, MatrixPtr data, std::int32_t methodToken,
                             CEnvironment* env, const Matrix* instruments, const Matrix* weights,
                             const Matrix* restrictLeft, const Matrix* restrictRight, CDeriv* deriv) {
  m_nMethod = methodToken;
  m_pEnv = env;
  if (methodToken == method::LSQ || methodToken == method::ML) {
    // LSQ and ML estimate a model expression (EstimateLSQ, EstimateML), not data.
    RaiseError("no this construction method");
    return;
  }
  // An equation by GEN, or one without data, stays unestimated: it keeps its method and
  // environment and no message is raised.
  if (methodToken == method::GEN || !data) return;
  // PrepareData may replace this copy by one with a constant column, so the caller's instruments
  // stay as they were. Estimate takes a further copy into m_pZ.
  MatrixPtr instrumentCopy = CopyOf(instruments);
  PrepareData(std::move(data), weights, instrumentCopy);
  // PrepareData returns nothing; an absent m_pYX is its sign of failure, with the error already
  // raised.
  if (!m_pYX) return;
  Estimate(inner, node, variable, arLags, std::move(equationText), methodToken,
           weights != nullptr && instruments != nullptr, env, instrumentCopy.get(), restrictLeft,
           restrictRight, deriv);
}

CRegressEquation::CRegressEquation(ProgramNode* node, CVariable* variable, std::string equationText, MatrixPtr y,
                                   MatrixPtr x, const Matrix& dataLabels, RegressorRefill refill, bool dataFinite,
                                   CEnvironment* env, const Matrix* restrictLeft, const Matrix* restrictRight) {
  Reset();
  m_nMethod = method::OLS;
  m_pEnv = env;
  if (!y || !x) return;
  m_period = PeriodOf(dataLabels);
  m_nObs = y->rows();
  m_nRegressors = x->cols();
  // The labels describe the joined layout, so they need one column more than x: column 0 names the
  // dependent and column j + 1 names regressor j. A mismatch leaves the equation unestimated
  // without a message.
  if (x->rows() != m_nObs || dataLabels.cols() != m_nRegressors + 1) return;
  m_pY = std::move(y);
  m_pX = std::move(x);
  m_pDataLabels = CopyOf(&dataLabels);
  SetPeriod(*m_pY, m_period);
  CopyColumnText(dataLabels, 0, *m_pY, 0, kKeptColumnLines);
  SetPeriod(*m_pX, m_period);
  for (int j = 0; j < m_nRegressors; ++j) CopyColumnText(dataLabels, j + 1, *m_pX, j, kKeptColumnLines);
  // When the caller vouches for finite data, CheckEstimable doesn't read m_pYX and the joined
  // matrix need not be made for it. With false, the check reads m_pYX and so makes it.
  m_bPreparedDataFinite = dataFinite;
  // The recipe has to be set before Estimate runs, since the check there may already ask for the
  // joined data.
  AwaitJoinedData();
  m_refillRegressors = std::move(refill);
  Estimate(false, node, variable, nullptr, std::move(equationText), method::OLS, false, env, nullptr, restrictLeft,
           restrictRight, nullptr);
  // The refill callback is held just for the duration of the estimate.
  m_refillRegressors = nullptr;
}

void CRegressEquation::AwaitJoinedData() {
  if (!m_pY || !m_pX || !m_pDataLabels || !m_pDataLabels->labels()) {
    m_pYX.reset();
    return;
  }
  // The recipe captures this and reads the members when it runs, not now. m_pY and m_pX must
  // therefore still have m_nObs rows at that time; otherwise it returns null, and the joined data
  // stays absent because a recipe runs once.
  m_pYX.SetRecipe([this]() -> MatrixPtr {
    if (!m_pY || !m_pX || !m_pDataLabels || m_pX->rows() != m_nObs || m_pY->rows() != m_nObs) return nullptr;
    auto yx = std::make_unique<Matrix>(m_nObs, m_pX->cols() + 1, kUnsetElements);
    if (yx->rows() != m_nObs) return nullptr;  // the memory error was raised (and returned)
    // Elements are stored column by column, so Y and X can be copied as two runs. With 3
    // observations and 2 regressors, Y fills elements 0 to 2 and X fills 3 to 8.
    std::copy(m_pY->data(), m_pY->data() + m_nObs, yx->data());
    std::copy(m_pX->data(), m_pX->data() + m_pX->element_count(), yx->data() + m_nObs);
    yx->SetLabels(new MatrixLabels(MatrixLabels::CopyForMatrix(*m_pDataLabels->labels())), true);
    return yx;
  });
}

const Matrix* CRegressEquation::DataLabels() const {
  // IsMade is asked instead of the pointer itself, because a null test on m_pYX would build the
  // whole joined matrix just to read its labels.
  if (m_pYX.IsMade()) return m_pYX.get();
  return m_pDataLabels.get();
}

CRegressEquation::CRegressEquation(bool inner, ProgramNode* node, CVariable* variable, const CWordArray* arLags,
                                   std::string equationText, const Matrix& y, const Matrix& x,
                                   std::int32_t methodToken, CEnvironment* env, const Matrix* instruments,
                                   const Matrix* restrictLeft, const Matrix* restrictRight, CDeriv* deriv) {
  Reset();
  if (methodToken == method::LSQ || methodToken == method::ML) {
    RaiseError("no this construction method");
    return;
  }
  const TimePeriod py = PeriodOf(y), px = PeriodOf(x);
  if (py.IsDifferent(px)) {
    RaiseError("Dependent time %s is not equal to regressor %s.", py.Format().c_str(), px.Format().c_str());
    return;
  }
  if (y.rows() != x.rows()) {
    Matrix::check_compatible(y, x);
    return;
  }
  m_period = px;
  m_nObs = x.rows();
  m_nRegressors = x.cols();
  m_pY = CopyOf(&y);
  m_pX = CopyOf(&x);
  m_pYX = std::make_unique<Matrix>(m_nObs, m_nRegressors + 1, kUnsetElements);
  std::copy(y.data(), y.data() + m_nObs, m_pYX->data());
  std::copy(x.data(), x.data() + x.element_count(), m_pYX->data() + m_nObs);
  SetPeriod(*m_pYX, m_period);
  CopyColumnText(y, 0, *m_pYX, 0, kKeptColumnLines);
  for (int j = 0; j < m_nRegressors; ++j) CopyColumnText(x, j, *m_pYX, j + 1, kKeptColumnLines);
  // The finite flag is still false from Reset, so for an equation that is not inner the check
  // reads the joined data. The instruments go in as given; no constant column is appended on this
  // path.
  Estimate(inner, node, variable, arLags, std::move(equationText), methodToken, false, env, instruments,
           restrictLeft, restrictRight, deriv);
}

CRegressEquation::~CRegressEquation() { FreeMatrices(); }

// release() gives the pointers up without freeing them, so Reset suits a newly constructed object
// whose pointers are null. To drop matrices the equation really holds, use ClearResults or
// FreeMatrices.
void CRegressEquation::Reset() {
  m_bPreparedDataFinite = false;
  m_pZ.release();
  m_pWeights.release();
  m_nARTerms = 0;
  m_nMaxARLag = 0;
  for (MatrixPtr* p : {&m_pStdErr, &m_pTStat, &m_pRho, &m_pRhoStdErr, &m_pRhoT, &m_pB, &m_pE, &m_pX, &m_pY,
                       &m_pYFit, &m_pXtXInv, &m_pV, &m_pYYAR1, &m_pYFitAR1,
                       &m_pEAR1, &m_pRestrictLeft, &m_pRestrictRight, &m_pDataLabels})
    p->release();
  m_pYX.release();
  m_pYY.release();
  m_pContrib.release();
  m_pCovCorr.release();
  m_bAR = 0;
  m_bMA = 0;
  m_nIterations = 0;
  m_pStage2.release();
  m_pDeriv.release();
}

// Frees what an estimate produces, together with the instruments and restrictions that Estimate
// copies in again. X, Y, the joined data, its labels and the weights stay, because Estimate calls
// this after they are prepared. Matrices passed to Estimate must not be the equation's own m_pZ or
// restriction members, which are freed here before they would be copied.
void CRegressEquation::ClearResults() {
  m_nARTerms = 0;
  m_nMaxARLag = 0;
  m_pNode = nullptr;
  m_pCovCorr.reset();
  for (MatrixPtr* p : {&m_pB, &m_pStdErr, &m_pTStat, &m_pRho, &m_pRhoStdErr, &m_pRhoT, &m_pE, &m_pYFit, &m_pV,
                       &m_pXtXInv, &m_pYYAR1, &m_pYFitAR1, &m_pEAR1, &m_pZ,
                       &m_pRestrictLeft, &m_pRestrictRight})
    p->reset();
  m_pYY.reset();
  m_pContrib.reset();
  m_bAR = 0;
  m_bMA = 0;
  m_nIterations = 0;
  m_pStage2.reset();
}

void CRegressEquation::FreeMatrices() {
  for (MatrixPtr* p : {&m_pB, &m_pE, &m_pStdErr, &m_pTStat, &m_pX, &m_pY, &m_pYFit, &m_pV, &m_pXtXInv,
                       &m_pYYAR1, &m_pYFitAR1, &m_pEAR1, &m_pWeights, &m_pRestrictLeft,
                       &m_pRestrictRight, &m_pZ, &m_pRho, &m_pRhoT, &m_pRhoStdErr, &m_pDataLabels})
    p->reset();
  m_pYX.reset();
  m_pYY.reset();
  m_pContrib.reset();
  m_pCovCorr.reset();
  m_pStage2.reset();
}

// Appends a column of ones to the copy of the instruments unless one of
// their columns already is the constant.
static void AddInstrumentConstant(MatrixPtr& z) {
  if (!z || HasConstantInstrument(*z)) return;
  auto grown = std::make_unique<Matrix>(z->rows(), z->cols() + 1, kUnsetElements);
  // The old columns form the start of the larger matrix and the new column is its tail. For 10
  // rows and 2 instruments, elements 20 to 29 become 1.
  std::copy(z->data(), z->data() + z->element_count(), grown->data());
  std::fill(grown->data() + z->element_count(), grown->data() + grown->element_count(), 1.0);
  grown->SetLabels(new MatrixLabels(MatrixLabels::CopyForMatrix(*z->labels())), true);
  z = std::move(grown);
}

void CRegressEquation::PrepareData(MatrixPtr data, const Matrix* weights, MatrixPtr& instruments) {
  m_pYX = std::move(data);
  if (weights) {
    if (weights->cols() > 1) {
      RaiseError("Weighted matrix must be a single-column matrix, curr=%d", weights->cols());
      m_pYX.reset();
      return;
    }
    if (weights->rows() != m_pYX->rows()) {
      RaiseError("Two groups of elements to operate on have different sizes");
      m_pYX.reset();
      return;
    }
    m_pWeights = CopyOf(weights);
    double sum = 0;
    for (int t = 0; t < weights->rows(); ++t) sum += weights->data()[t];
    // The weights are scaled to a mean of 1, so they sum to the number of rows. Weights 1, 1, 2
    // sum to 4, the scale is 3 / 4, and they become 0.75, 0.75, 1.5.
    const double scale = weights->rows() / sum;
    double* w = m_pWeights->data();
    for (int t = 0; t < weights->rows(); ++t) w[t] *= scale;
    // Each column is multiplied, the dependent and a constant included. A row's residual is thus
    // multiplied by its weight w, and its square counts w * w times in the sum of squares.
    for (int c = 0; c < m_pYX->cols(); ++c) {
      double* column = m_pYX->data() + static_cast<std::ptrdiff_t>(c) * m_pYX->rows();
      for (int t = 0; t < m_pYX->rows(); ++t) column[t] *= w[t];
    }
  }
  // The constant is added unweighted. Estimate multiplies the instruments by the scaled weights
  // later, this column with them.
  AddInstrumentConstant(instruments);
  m_period = PeriodOf(*m_pYX);
  m_nObs = m_pYX->rows();
  m_nRegressors = m_pYX->cols() - 1;
  m_pY = std::make_unique<Matrix>(m_nObs, 1, kUnsetElements);
  if (m_pY->rows() != m_nObs) {  // the memory error was raised (and returned)
    m_pYX.reset();
    return;
  }
  // Y and X together are every value of the joined data: their copies
  // tell whether the check for values that are not numbers can pass at once.
  bool finite = CopyAllFinite(m_pYX->data(), m_nObs, m_pY->data());
  SetPeriod(*m_pY, m_period);
  CopyColumnText(*m_pYX, 0, *m_pY, 0, kKeptColumnLines);
  // Data with a dependent column alone leaves m_pX null. Estimate accepts that only when there are
  // AR lags to estimate.
  if (m_nRegressors >= 1) {
    m_pX = std::make_unique<Matrix>(m_nObs, m_nRegressors, kUnsetElements);
    if (m_pX->rows() != m_nObs) {
      m_pYX.reset();
      return;
    }
    // The copy stands on the left of && on purpose: with the operands swapped, a bad value in Y
    // would skip the call and leave m_pX unfilled.
    finite = CopyAllFinite(m_pYX->data() + m_nObs, m_pYX->element_count() - m_nObs, m_pX->data()) && finite;
    SetPeriod(*m_pX, m_period);
    for (int j = 0; j < m_nRegressors; ++j) CopyColumnText(*m_pYX, j + 1, *m_pX, j, kKeptColumnLines);
  }
  m_bPreparedDataFinite = finite;
}

void CRegressEquation::Estimate(bool inner, ProgramNode* node, CVariable* variable, const CWordArray* arLags,
                                std::string equationText, std::int32_t methodToken, bool weightInstruments,
                                CEnvironment* env, const Matrix* instruments, const Matrix* restrictLeft,
                                const Matrix* restrictRight, CDeriv* deriv) {
  // Clearing comes first because it also resets the node, the AR counts, the instruments and the
  // restrictions, which are set from the arguments below.
  ClearResults();
  m_bInner = inner ? 1 : 0;
  m_pNode = node;
  m_pVariable = variable;
  if (arLags) {
    m_arARLags = *arLags;
    m_nARTerms = static_cast<std::int32_t>(m_arARLags.size());
    m_bAR = m_nARTerms >= 1 ? 1 : 0;
    // The count of lags and the largest lag differ when lags are skipped: lags 1 and 4 give 2
    // terms and a largest lag of 4. CheckEstimable needs both.
    m_nMaxARLag = m_arARLags.empty() ? 0 : *std::max_element(m_arARLags.begin(), m_arARLags.end());
  }
  if (m_nRegressors <= 0 && m_arARLags.empty()) {
    RaiseError("No explantory variables");
    return;
  }
  if (instruments) {
    m_pZ = CopyOf(instruments);
    if (weightInstruments && m_pWeights) {
      if (m_pZ->rows() != m_pWeights->rows()) {
        RaiseError("Two groups of elements to operate on have different sizes");
        return;
      }
      for (int c = 0; c < m_pZ->cols(); ++c) {
        double* column = m_pZ->data() + static_cast<std::ptrdiff_t>(c) * m_pZ->rows();
        for (int t = 0; t < m_pZ->rows(); ++t) column[t] *= m_pWeights->data()[t];
      }
    }
  }
  m_pRestrictLeft = CopyOf(restrictLeft);
  m_pRestrictRight = CopyOf(restrictRight);
  m_pEnv = env;
  (void)deriv;  // the linear estimators use no derivative engine
  // A year of -1 stands for data without a period; the observations are then numbered from 1 to
  // m_nObs, and the matrices at hand get the same period.
  if (m_period.startYear == -1 || m_period.endYear == -1) {
    m_period = TimePeriod(1, 1, m_nObs, 1, 1);
    if (m_pY) SetPeriod(*m_pY, m_period);
    if (m_pX) SetPeriod(*m_pX, m_period);
    // Joined data that still waits on its recipe is not made for this. It will copy the labels of
    // m_pDataLabels, which is updated in the next line.
    if (m_pYX.IsMade()) SetPeriod(*m_pYX, m_period);
    if (m_pDataLabels) SetPeriod(*m_pDataLabels, m_period);
  }
  m_strEquation = std::move(equationText);
  m_nMethod = methodToken;
  if (m_pY) {
    // The suffix goes on the name in m_pY alone. The joined data keeps the plain name, which is
    // the one CheckEstimable puts in its message.
    SetColumnName(*m_pY, 0, ColumnName(*m_pY, 0) + "(" + LoadResourceString(kActualValueText) + ")");
    SetPeriod(*m_pY, m_period);
  }
  // Inner equations skip the check, so whoever builds one answers for finite values and enough
  // observations.
  if (!m_bInner && !CheckEstimable()) return;
  switch (methodToken) {
    case method::OLS:
      // Restrictions count only when both sides are given; with just one of them the plain
      // estimate runs.
      if (m_pRestrictLeft && m_pRestrictRight)
        EstimateRestricted();
      else
        EstimateOLS();
      break;
    case method::AR1: EstimateMLAR1(); break;
    case method::AR1CORC: EstimateCochraneOrcutt(true); break;
    case method::AR1CORC2: EstimateCochraneOrcutt(false); break;
    case method::TSLS:
      if (m_bAR)
        EstimateTSLSWithAR();
      else
        EstimateTSLS();
      break;
    default: {
      // INST, AR1HILU, GLS and the keyword-less 328 have no estimator: an
      // equation without coefficients would report nothing, so say so.
      const std::string name = MethodName(methodToken);
      if (name.empty())
        RaiseError("The regression method %d has no estimator", methodToken);
      else
        RaiseError("The regression method %s has no estimator", name.c_str());
      break;
    }
  }
}

bool CRegressEquation::CheckEstimable() {
  // Every value of Y and the regressors must be a number: a Log of a
  // negative value, say, would otherwise end in a singular-matrix message
  // that names neither the column nor the point. Data found finite as they
  // were prepared are not read again (that finding serves this check once).
  const bool knownFinite = m_bPreparedDataFinite;
  m_bPreparedDataFinite = false;
  // The order of the two tests matters: m_pYX in a condition makes the joined matrix if it is
  // pending, so data known to be finite must end the test first.
  if (!knownFinite && m_pYX) {
    const int rows = m_pYX->rows();
    for (int c = 0; c < m_pYX->cols(); ++c) {
      const double* column = m_pYX->data() + static_cast<std::ptrdiff_t>(c) * rows;
      // The quick test passes over good columns; the search value by value runs just in the first
      // bad column, to find the row for the message. The row t counts from 0 while the time point
      // is given as t + 1.
      if (AllFinite(column, rows)) continue;
      for (int t = 0; t < rows; ++t) {
        if (std::isfinite(column[t])) continue;
        const std::string value = std::isnan(column[t]) ? "NAN" : column[t] > 0 ? "INF" : "-INF";
        RaiseError("%s %s holds an invalid value (%s) at [%s]", c == 0 ? "Dependent variable" : "Regressor",
                   ColumnName(*m_pYX, c).c_str(), value.c_str(), FormatTimePoint(m_period, t + 1).c_str());
        return false;
      }
    }
  }
  // Observations against coefficients: the residual variance divides by
  // their difference, so it must leave at least one degree of freedom.
  const int observations = m_nObs - m_nMaxARLag;
  const int restrictions = m_pRestrictLeft && m_pRestrictRight ? m_pRestrictLeft->rows() : 0;
  // The largest lag costs observations at the start, while each lag adds a coefficient and each
  // restriction row takes one away. With 20 observations, 3 regressors, lags 1 and 4 and no
  // restriction, 16 observations stand against 5 coefficients.
  const int coefficients = m_nRegressors + m_nARTerms - restrictions;
  if (observations < coefficients) {
    RaiseError("Too few observations: %d observations for %d coefficients", observations, coefficients);
    return false;
  }
  if (observations == coefficients) {
    RaiseError("No degrees of freedom left: %d observations for %d coefficients", observations, coefficients);
    return false;
  }
  return true;
}

std::string CRegressEquation::MethodName(std::int32_t methodToken) {
  switch (methodToken) {
    case method::OLS: return "OLS";
    case method::LSQ: return "LSQ";
    case method::INST: return "INST";
    case method::ML: return "ML";
    case method::AR1: return "AR1";
    case method::AR1CORC: return "AR1CORC";
    case method::AR1CORC2: return "AR1CORC2";
    case method::AR1HILU: return "AR1HILU";
    case method::TSLS: return "TSLS";
    case method::GLS: return "GLS";
    // The empty name tells Estimate to report the token's number instead.
    default: return std::string();
  }
}

std::string CRegressEquation::GetMethodName() const { return MethodName(m_nMethod); }

// The equation keeps ownership of the matrix returned. Null means an unknown selector or a result
// this equation doesn't have. Selector 11 can cost a full copy of the data, since it makes the
// joined matrix if that is still pending.
Matrix* CRegressEquation::SelectMatrix(std::int32_t selector) const {
  switch (selector) {
    case 1: return m_pB.get();
    case 2: return m_pCovCorr ? m_pCovCorr->correlation.get() : nullptr;
    case 3: return m_pCovCorr ? m_pCovCorr->covariance.get() : nullptr;
    case 4: return m_pE.get();
    case 5: return m_pEAR1.get();
    case 6: return m_pV.get();
    case 7: return m_pX.get();
    case 8: return m_pY.get();
    case 9: return m_pYFit.get();
    case 10: return m_pYFitAR1.get();
    case 11: return m_pYX.get();
    case 12: return m_pYY.get();
    case 13: return m_pYYAR1.get();
    case 14: return m_pZ.get();
    case 15: return m_pRho.get();
    case 16: return m_pRhoT.get();
    default: return nullptr;
  }
}

// The numbering goes on from SelectMatrix, which ends at 16. An unknown selector gives 0.0, which
// a caller can't tell from a result that is zero.
double CRegressEquation::SelectScalar(std::int32_t selector) const {
  switch (selector) {
    case 17: return m_dDW;
    case 18: return m_dESS;
    case 19: return m_nRegressors;
    case 20: return m_nObs;
    case 21: return m_dR2;
    case 22: return m_dR2Adj;
    case 23: return m_dRSS;
    case 24: return m_dS2;
    case 25: return m_dTSS;
    default: return 0.0;
  }
}
