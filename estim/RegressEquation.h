#pragma once
// One estimated regression equation: the data it was estimated on, the
// method, the coefficients and everything derived from them (fitted values,
// residuals, coefficient covariance, fit statistics) and the report texts.
//
// Every matrix is owned by the equation; a null pointer means the result
// does not exist (yet). The contributions, the actual and fitted values side
// by side and the data's covariances, as large as the data or as costly as
// a pass of pairs over it, are made when first read (OnDemand), from the
// data, coefficients, fitted values and residuals the estimate leaves; so
// are the joined data of a plain OLS statement, which joins its series
// straight into Y and X. The statement builds an equation from its prepared
// data and the constructor estimates it at once; the estimators build inner
// equations (auxiliary regressions) that live only while one estimate runs,
// except the second stage of two-stage least squares, kept in m_pStage2.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "estim/CovarianceCorrelation.h"
#include "estim/OnDemand.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/TimePeriod.h"

class CEnvironment;
class CDeriv;
class CVariable;
struct ProgramNode;

// Method tokens of the regression statement.
namespace method {
inline constexpr std::int32_t OLS = 320;
inline constexpr std::int32_t LSQ = 321;
inline constexpr std::int32_t INST = 322;
inline constexpr std::int32_t ML = 323;
inline constexpr std::int32_t AR1 = 324;
inline constexpr std::int32_t AR1CORC = 325;
inline constexpr std::int32_t AR1CORC2 = 326;
inline constexpr std::int32_t AR1HILU = 327;
inline constexpr std::int32_t GEN = 328;
inline constexpr std::int32_t TSLS = 329;
inline constexpr std::int32_t GLS = 330;
}  // namespace method

// Selectors of the result parts (the language constants CBR_B .. CBR_TSS).
inline constexpr std::int32_t kFirstMatrixSelector = 1;   // CBR_B
inline constexpr std::int32_t kLastMatrixSelector = 16;   // CBR_T_OF_RHO
inline constexpr std::int32_t kFirstScalarSelector = 17;  // CBR_DW
inline constexpr std::int32_t kLastScalarSelector = 25;   // CBR_TSS

using MatrixPtr = std::unique_ptr<Matrix>;
// Writes the regressors of the data again into a matrix of their shape.
using RegressorRefill = std::function<void(Matrix&)>;

class CRegressEquation {
 public:
  // An empty equation: no data, no results, undated period.
  CRegressEquation();
  // The main constructor: prepares the joined data (dependent column first)
  // with weights, instruments and restrictions and estimates the equation.
  // The caller keeps its matrices; a constant column may be appended to the
  // instruments' copy only. The derivative engine passes to the equation.
  CRegressEquation(bool inner, ProgramNode* node, CVariable* variable,
                   const std::vector<ProgramNode*>* maTerms,
                   const CWordArray* arLags, std::string equationText, const Matrix* data,
                   std::int32_t methodToken, CEnvironment* env, const Matrix* instruments,
                   const Matrix* weights, const Matrix* restrictLeft, const Matrix* restrictRight,
                   CDeriv* deriv);
  // The same with data handed over instead of copied (the statement's joined
  // data, which it no longer needs).
  CRegressEquation(bool inner, ProgramNode* node, CVariable* variable,
                   const std::vector<ProgramNode*>* maTerms, const CWordArray* arLags,
                   std::string equationText, MatrixPtr data, std::int32_t methodToken,
                   CEnvironment* env, const Matrix* instruments, const Matrix* weights,
                   const Matrix* restrictLeft, const Matrix* restrictRight, CDeriv* deriv);
  // OLS from the dependent series and the regressors of the statement's
  // data as two matrices, handed over: the joined data exist as their
  // labels only (dataLabels: one row with the joined data's period, column
  // texts and codes) and are made from Y and X when first read; dataFinite
  // says the caller found every value of Y and X a number. The QR is
  // made in X's storage and refill writes X again after it (it reads the
  // statement's series, so it is used during the estimate only).
  CRegressEquation(ProgramNode* node, CVariable* variable, std::string equationText, MatrixPtr y, MatrixPtr x,
                   const Matrix& dataLabels, RegressorRefill refill, bool dataFinite, CEnvironment* env,
                   const Matrix* restrictLeft, const Matrix* restrictRight);
  // From a dependent vector and a regressor matrix of the same period.
  CRegressEquation(bool inner, ProgramNode* node, CVariable* variable, const CWordArray* arLags,
                   std::string equationText, const Matrix& y, const Matrix& x,
                   std::int32_t methodToken, CEnvironment* env, const Matrix* instruments,
                   const Matrix* restrictLeft, const Matrix* restrictRight, CDeriv* deriv);
  virtual ~CRegressEquation();
  CRegressEquation(const CRegressEquation&) = delete;
  CRegressEquation& operator=(const CRegressEquation&) = delete;

  // ---- lifecycle
  void Reset();          // nulls every owned pointer without freeing (constructors only)
  void ClearResults();   // frees the results before an estimate; keeps Y, X, YX, weights, engine
  // Raises what keeps the data from an estimate (a value that is not a
  // number, too few observations, no degrees of freedom); true when none.
  bool CheckEstimable();
  void FreeMatrices();   // frees every owned matrix, the covariance record and the second stage
  // Deep copy of another equation's data, results and report texts (not its
  // engine, node, iteration count, weights, instruments or restrictions).
  void CopyFrom(const CRegressEquation& source);

  // ---- estimation
  void Estimate(bool inner, ProgramNode* node, CVariable* variable, const CWordArray* arLags,
                std::string equationText, std::int32_t methodToken, bool weightInstruments,
                CEnvironment* env, const Matrix* instruments, const Matrix* restrictLeft,
                const Matrix* restrictRight, CDeriv* deriv);
  void EstimateOLS();
  void EstimateRestricted();
  void EstimateTSLS();
  void EstimateTSLSWithAR();
  void EstimateARErrors(std::int32_t methodToken, const Matrix* restrictLeft,
                        const Matrix* restrictRight, bool iterate, const Matrix* instruments);
  void EstimateCochraneOrcutt(bool iterate);
  void EstimateMLAR1();

  // ---- non-linear least squares and maximum likelihood
  // The model (or likelihood) expression is evaluated through the
  // environment with the parameters of the engine, which passes to the
  // equation. maTerms are the MA products of the model (the residual
  // filter's terms); period, when given, limits the likelihood's sum.
  void EstimateLSQ(ProgramNode* node, CVariable* variable, const std::vector<ProgramNode*>& maTerms,
                   std::string equationText, const Matrix& y, CEnvironment* env, const Matrix* instruments,
                   const Matrix* weights, ProgramNode* model, std::unique_ptr<CDeriv> deriv);
  void EstimateML(ProgramNode* node, CVariable* variable, std::string equationText, CEnvironment* env,
                  const TimePeriod* period, ProgramNode* likelihood, std::unique_ptr<CDeriv> deriv);
  // Replaces the residuals by their MA-filtered form over p (shorter by the
  // largest MA lag) and writes the environment's innovation vector.
  void FilterMAResiduals(MatrixPtr& e, const std::vector<ProgramNode*>& maTerms, const TimePeriod& p);
  double GetParamNodeValue(const ProgramNode* node) const;
  // Re-runs the defining statements of the variables the expression refers
  // to, deepest first, so that they follow new parameter values.
  static void RefreshDefinitions(ProgramNode* node, CEnvironment& env);
  // The model as written with the estimates in place of its parameters.
  std::string GetEstimatedEquationText() const;
  // The lines that say which statistics of the summary could not be
  // computed and why (empty when all could).
  std::string UncomputedStatisticsNote() const;
  // The lines that say which Param(n) of a non-linear equation is written
  // in more than one term: the index names the parameter, so such terms
  // share one estimate (empty when none).
  std::string SharedParameterNote() const;
  // The dependent side as written (the likelihood for ML).
  std::string GetDependentText() const;

  // ---- statistics
  // Fitted values, residuals and the fit statistics over m_period; the
  // contributions wait to be read.
  void ComputeStatistics();
  // The contributions over p: Y, each regressor times its coefficient, and
  // the residuals (null without coefficients, data or residuals).
  MatrixPtr MakeContributions(const TimePeriod& p) const;
  // The statistics of the residuals m_pE against m_pY (R2, S2, DW, the
  // information criteria, F), and the coefficient statistics from
  // m_pXtXInv when there is one.
  void ComputeResidualStatistics();
  // The coefficients the data determine: the regressors less the ones the
  // restrictions fix.
  int FreeCoefficients() const { return m_nRegressors - m_nRestrictions; }
  void ComputeCoefficientStatistics(std::int32_t k, const Matrix& inverseMoments, double s2);
  // Fitted values with autoregressive errors over period p.
  MatrixPtr FitWithARTerms(const Matrix& y, const Matrix* x, const Matrix* b, const Matrix& rho,
                           const TimePeriod& p) const;

  // ---- names and parts
  std::string GetMethodName() const;
  static std::string MethodName(std::int32_t methodToken);
  // The matrix of a selector 1..16 (null when that result does not exist).
  Matrix* SelectMatrix(std::int32_t selector) const;
  // The number of a selector 17..25.
  double SelectScalar(std::int32_t selector) const;

  // ---- the report (RegressionReport.cpp)
  // Fills the report texts, the coefficient names and the covariance
  // record, and writes the report into the output view when one is given.
  void WriteReport(std::uintptr_t outputView);

  // ---- fields
  std::unique_ptr<CDeriv, void (*)(CDeriv*)> m_pDeriv{nullptr, nullptr};
  CEnvironment* m_pEnv = nullptr;
  OnDemand<CovarianceCorrelation> m_pCovCorr;
  ProgramNode* m_pNode = nullptr;
  ProgramNode* m_pModel = nullptr;  // LSQ model or ML likelihood expression as estimated
  CVariable* m_pVariable = nullptr;
  std::int32_t m_nMethod = 0;
  std::int32_t m_nObs = 0;
  std::int32_t m_nRegressors = 0;
  // Independent restrictions the estimate meets: each fixes one of the
  // m_nRegressors coefficients, so the fit statistics count the others.
  std::int32_t m_nRestrictions = 0;
  std::int32_t m_nIterations = 0;
  CWordArray m_arARLags;
  CWordArray m_arMALags;
  std::int32_t m_bAR = 0;
  std::int32_t m_bMA = 0;
  std::int32_t m_nMaxARLag = 0;
  std::int32_t m_nARTerms = 0;
  std::int32_t m_nMaxMALag = 0;
  std::int32_t m_nMATerms = 0;
  MatrixPtr m_pRho, m_pRhoT, m_pRhoStdErr;
  std::string m_strEquation;  // the equation as written in the statement
  MatrixPtr m_pY, m_pX, m_pV, m_pYYAR1, m_pXtXInv;
  // The data, Y and the regressors side by side: the statement's joined data,
  // or made from Y, X and the data's labels when first read.
  OnDemand<Matrix> m_pYX;
  OnDemand<Matrix> m_pYY;  // Y and the fitted values over the period
  OnDemand<Matrix> m_pContrib;
  MatrixPtr m_pRestrictLeft, m_pRestrictRight, m_pZ, m_pWeights;
  MatrixPtr m_pB, m_pStdErr, m_pTStat, m_pYFit, m_pYFitAR1, m_pE, m_pEAR1;
  CStringArray m_arCoefNames;
  TimePeriod m_period{-1, 1, -1, 1, 0};
  std::unique_ptr<CRegressEquation> m_pStage2;
  double m_dTSS = 0, m_dESS = 0, m_dRSS = 0, m_dR2 = 0, m_dR2Adj = 0, m_dDW = 0, m_dS2 = 0;
  double m_dAIC = 0, m_dSC = 0, m_dLogL = 0, m_dF = 0, m_dFTable = 0, m_dMeanY = 0;
  // Report texts: the fitted equation, the std, t and Prob lines, the
  // summary, the table header, the table rows and the statistics block.
  std::string m_strFittedEquation, m_strStdLine, m_strTLine, m_strProbLine, m_strSummary;
  CStringArray m_arTableRows;
  std::string m_strHeader, m_strStatistics;
  std::int32_t m_bInner = 0;

 private:
  void Build(bool inner, ProgramNode* node, CVariable* variable, const CWordArray* arLags,
             std::string equationText, MatrixPtr data, std::int32_t methodToken, CEnvironment* env,
             const Matrix* instruments, const Matrix* weights, const Matrix* restrictLeft,
             const Matrix* restrictRight, CDeriv* deriv);
  void PrepareData(MatrixPtr data, const Matrix* weights, MatrixPtr& instruments);
  // The joined data's labels on one row, while the data themselves wait to
  // be made from Y and X (null when the equation holds the joined data).
  MatrixPtr m_pDataLabels;
  // Writes X again after a QR made in its storage (only while the estimate
  // of a statement that joined its data straight into Y and X runs).
  RegressorRefill m_refillRegressors;
  // The joined data become the ones of the present Y, X and data labels,
  // made when first read.
  void AwaitJoinedData();
  // The labels of the joined data: the data's own or, while they wait, the
  // row that keeps them (null without either).
  const Matrix* DataLabels() const;
  // Whether every value of the data was found finite as they were prepared
  // (PrepareData copying Y and X out of the joined data, or the statement
  // joining its series into Y and X); the next CheckEstimable takes it (and
  // clears it) instead of reading the data again.
  bool m_bPreparedDataFinite = false;
  // The contributions become the ones of the present coefficients, data,
  // residuals and period, made when first read (none without them).
  void AwaitContributions();
  // Y and the fitted values side by side become the ones of the present Y,
  // fitted values and period, made when first read (none without them).
  void AwaitActualAndFitted();

  // What a non-linear estimate starts from: the convergence tolerance and
  // iteration limit of the regression options, the environment it runs
  // in and the derivative engine, which the equation holds from then on.
  struct NonlinearStart {
    double tolerance = 0;
    int maxIterations = 0;
    CEnvironment& env;
    CDeriv& engine;
  };
  // The start LSQ and ML share: the results cleared, the method and the
  // statement's node, variable, model and text recorded, the engine taken
  // over.
  NonlinearStart BeginNonlinearEstimate(std::int32_t methodToken, ProgramNode* node, CVariable* variable,
                                        ProgramNode* model, std::string equationText, CEnvironment* env,
                                        std::unique_ptr<CDeriv> deriv);
  // The estimates: the engine's parameter values as a column.
  void StoreEstimates(CDeriv& engine);
};

// Deletes an equation held by a variable of kind REGRESS_EQ_NAME.
void DestroyRegressEquation(void* equation);
