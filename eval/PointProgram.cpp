#include "eval/PointProgram.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <Eigen/Core>

#include "util/TextCase.h"
#include "eval/OnePointEvaluation.h"
#include "eval/TimeAccess.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/ParseTimeEvaluation.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Variable.h"

bool RowAtFirstStep(const TimePeriod& seriesPeriod, const TimePeriod& period, std::int64_t shift,
                    std::int64_t& row) {
  const std::int64_t f = period.frequency;
  if (f < 1 || period.startSub < 1 || period.startSub > f) return false;
  // Rows follow the points one for one only when the series counts in the
  // points' sub-periods.
  if (std::max(seriesPeriod.frequency, 1) != f) return false;
  const std::int64_t first = std::int64_t{period.startYear} * f + (period.startSub - 1) + shift;
  row = first - std::int64_t{seriesPeriod.startYear} * f - std::max(seriesPeriod.startSub, 1) + 1;
  return true;
}

bool PointProgram::Compile(CEnvironment& env, ProgramNode* expression, const TimePeriod& period) {
  // Inside model runs the evaluator picks variables, add factors and
  // failed-division lists by run mode and pass; only plain runs compile.
  const bool plain = env.m_bSimulationMode == 1 && !env.m_pCurrentModel && env.m_iRunMode >= 2 &&
                     !AddFactorTarget(env);
  return CompileExpression(env, plain ? expression : nullptr, period, false);
}

bool PointProgram::CompileForModel(CEnvironment& env, ProgramNode* expression, const TimePeriod& period) {
  // In the solve pass a read takes the series ModelReadVariable names; the
  // constant adjustment reads 0 before a series' start, an add factor or a
  // dated assignment read other series: those keep the evaluator.
  const ModelRecord* model = env.m_pCurrentModel;
  const bool solving = env.m_bSimulationMode == 1 && model && env.m_iRunMode == 3 &&
                       !model->m_bConstantAdjustmentPass && !AddFactorTarget(env) && !env.m_pTargetVariable;
  return CompileExpression(env, solving ? expression : nullptr, period, true);
}

bool PointProgram::CompileExpression(CEnvironment& env, ProgramNode* expression, const TimePeriod& period,
                                     bool model) {
  code_.clear();
  pushes_ = mostPushes_ = 0;
  blockValues_.clear();
  period_ = period;
  modelReads_ = model;
  if (!expression || !CompileNode(env, expression, 0, 0)) {
    code_.clear();
    return false;
  }
  return true;
}

bool PointProgram::ReadsAreCurrent() const {
  for (const Instruction& in : code_) {
    if (in.op != Op::Read) continue;
    const Matrix* now = in.variable->GetMatrix();
    if (now != in.matrix || now->data() != in.column || now->rows() != in.rows) return false;
  }
  return true;
}

bool PointProgram::CompileNode(CEnvironment& env, ProgramNode* node, std::int64_t shift, int depth) {
  if (!node || depth >= kMaxDepth) return false;
  if (node->type == ScalarExpr_Type) {
    const std::optional<double> number = LiteralScalarValue(node);
    if (!number) return false;
    Emit(Op::Number, *number);
    return true;
  }
  if (node->type != MatrixExpr_Type) return false;
  switch (node->subtype) {
    case Matrix_Name_Node: return CompileRead(env, node, shift);
    case Constant_Matrix_Node: Emit(Op::Number, 1.0); return true;
    case Matrix_Lag_Node: {
      // The lag number is read once; the evaluator truncates it the same way.
      const std::optional<double> k =
          node->child2.node() ? LiteralScalarValue(node->child2.node()) : std::optional<double>(0.0);
      if (!k || !(std::fabs(*k) < 1e9)) return false;
      return CompileNode(env, node->child1.node(), shift + static_cast<std::int32_t>(*k), depth + 1);
    }
    case Matrix_Negate_Node:
      if (!CompileNode(env, node->child1.node(), shift, depth + 1)) return false;
      Emit(Op::Negate);
      return true;
    case Matrix_Unary_Plus_Node:
    case Matrix_Paren_Node: return CompileNode(env, node->child1.node(), shift, depth + 1);
    default: return IsPointArithmeticSubtype(node->subtype) && CompileBinary(env, node, shift, depth);
  }
}

bool PointProgram::CompileBinary(CEnvironment& env, ProgramNode* node, std::int64_t shift, int depth) {
  enum { kAdd, kSubtract, kMultiply, kDivide, kPower } kind = kDivide;
  switch (node->subtype) {
    case Scalar_Plus_Matrix_Node:
    case Matrix_Plus_Scalar_Node:
    case Matrix_Plus_Matrix_Node: kind = kAdd; break;
    case Scalar_Minus_Matrix_Node:
    case Matrix_Minus_Scalar_Node:
    case Matrix_Minus_Matrix_Node: kind = kSubtract; break;
    case Scalar_Times_Matrix_Node:
    case Matrix_Times_Scalar_Node:
    case Matrix_Times_Matrix_Node: kind = kMultiply; break;
    case Matrix_Power_Node: kind = kPower; break;
    default: kind = kDivide; break;
  }
  ProgramNode* left = node->child1.node();
  ProgramNode* right = node->child2.node();
  const std::optional<double> leftNumber = left ? LiteralScalarValue(left) : std::nullopt;
  const std::optional<double> rightNumber = right ? LiteralScalarValue(right) : std::nullopt;
  if (rightNumber) {
    // Every point would divide by zero: the evaluator's rule applies to all.
    if (kind == kDivide && *rightNumber == 0.0) return false;
    if (!CompileNode(env, left, shift, depth + 1)) return false;
    static constexpr Op kWithNumber[] = {Op::AddNumber, Op::SubtractNumber, Op::MultiplyNumber,
                                         Op::DivideByNumber, Op::PowerNumber};
    Emit(kWithNumber[kind], *rightNumber);
    return true;
  }
  if (leftNumber) {
    if (!CompileNode(env, right, shift, depth + 1)) return false;
    // Sums and products are the same in either order.
    static constexpr Op kNumberWith[] = {Op::AddNumber, Op::NumberMinus, Op::MultiplyNumber,
                                         Op::NumberDividedBy, Op::NumberPower};
    Emit(kNumberWith[kind], *leftNumber);
    return true;
  }
  if (!CompileNode(env, left, shift, depth + 1)) return false;
  if (++pushes_ > kMaxDepth) return false;
  mostPushes_ = std::max(mostPushes_, pushes_);
  Emit(Op::Push);
  if (!CompileNode(env, right, shift, depth + 1)) return false;
  static constexpr Op kStacked[] = {Op::Add, Op::Subtract, Op::Multiply, Op::Divide, Op::Power};
  Emit(kStacked[kind]);
  --pushes_;
  return true;
}

// A series read resolved as the evaluator resolves it outside model runs:
// the name as the environment finds it, or the series a running dated
// assignment writes when the names agree.
bool PointProgram::CompileRead(CEnvironment& env, ProgramNode* node, std::int64_t shift) {
  CVariable* variable = node->child1.variable();
  if (!variable) return false;
  CVariable* chosen = modelReads_ ? ModelReadVariable(env, *env.m_pCurrentModel, variable, shift == 0)
                                  : FindSymbol(env, variable->GetName());
  if (!chosen) chosen = variable;
  Matrix* series = chosen->GetMatrix();
  if (env.m_pTargetVariable && env.m_pTargetVariable != chosen &&
      EqualIgnoringCase(env.m_pTargetVariable->GetName(), chosen->GetName())) {
    chosen = env.m_pTargetVariable;
    series = chosen->GetMatrix();
  }
  // Missing data and undated points raise their errors the ordinary way.
  if (!series || !series->labels() || !series->IsValid() || series->rows() < 1 || series->cols() < 1)
    return false;
  std::int64_t row = 0;
  if (!RowAtFirstStep(IndexingPeriod(env, *series), period_, shift, row)) return false;
  code_.push_back({Op::Read, 0.0, series->data(), row, series->rows(), chosen, series});
  return true;
}

// Inlined into the loops that call it, which keeps the accumulator in a
// register from one point to the next.
[[gnu::always_inline]] inline PointProgram::Result PointProgram::EvaluateAt(std::int64_t step) const {
  double stack[kMaxDepth];
  int top = -1;
  double acc = 0.0;
  for (const Instruction& in : code_) {
    switch (in.op) {
      case Op::Number: acc = in.number; break;
      case Op::Read: {
        const std::int64_t row = in.row + step;
        if (row < 0 || row >= in.rows) return {0.0, false};  // the evaluator reports it
        acc = in.column[row];
        break;
      }
      case Op::Push: stack[++top] = acc; break;
      case Op::Negate: acc = -acc; break;
      case Op::Add: acc = stack[top--] + acc; break;
      case Op::Subtract: acc = stack[top--] - acc; break;
      case Op::Multiply: acc = stack[top--] * acc; break;
      case Op::Divide:
        if (acc == 0.0) return {0.0, false};  // the zero-division rule applies
        acc = stack[top--] / acc;
        break;
      case Op::Power: acc = std::pow(stack[top--], acc); break;
      case Op::AddNumber: acc += in.number; break;
      case Op::SubtractNumber: acc -= in.number; break;
      case Op::MultiplyNumber: acc *= in.number; break;
      case Op::DivideByNumber: acc /= in.number; break;
      case Op::PowerNumber: acc = std::pow(acc, in.number); break;
      case Op::NumberMinus: acc = in.number - acc; break;
      case Op::NumberDividedBy:
        if (acc == 0.0) return {0.0, false};
        acc = in.number / acc;
        break;
      case Op::NumberPower: acc = std::pow(in.number, acc); break;
    }
  }
  return {acc, true};
}

PointProgram::Result PointProgram::Evaluate(std::int64_t step) const { return EvaluateAt(step); }

std::int64_t PointProgram::RunInto(std::int64_t step, std::int64_t end, double* column, std::int64_t row,
                                   std::int64_t rows) {
  const bool blocks = BlocksAreSafe(column, row);
  while (step < end) {
    // A block that cannot be done whole is done point by point.
    const std::int64_t blockEnd = blocks ? std::min(end, step + kBlock) : end;
    if (blocks && row + step >= 0 && row + blockEnd <= rows &&
        EvaluateBlock(step, blockEnd - step, column + row + step)) {
      step = blockEnd;
      continue;
    }
    for (; step < blockEnd; ++step) {
      const std::int64_t at = row + step;
      if (at < 0 || at >= rows) return step;
      const Result result = EvaluateAt(step);
      if (!result.ok) return step;
      column[at] = result.value;
    }
  }
  return step;
}

bool PointProgram::BlocksAreSafe(const double* column, std::int64_t row) const {
  for (const Instruction& in : code_) {
    if (in.op != Op::Read || in.column != column) continue;
    // Step s reads the point step s + back wrote.
    const std::int64_t back = in.row - row;
    if (back < 0 && back > -kBlock) return false;
  }
  return true;
}

bool PointProgram::EvaluateBlock(std::int64_t step, std::int64_t count, double* out) {
  // Each stack level has a buffer of the block's values; the value in hand
  // is a pointer (into a level's buffer or straight into a series), so
  // reads and pushes copy nothing and each operator is one pass over the
  // block.
  using Values = Eigen::Map<const Eigen::ArrayXd>;
  using Buffer = Eigen::Map<Eigen::ArrayXd>;
  const Eigen::Index n = static_cast<Eigen::Index>(count);
  blockValues_.resize(static_cast<std::size_t>(mostPushes_ + 1) * kBlock);
  const double* saved[kMaxDepth + 1];
  int level = 0;
  const double* value = nullptr;  // the value in hand
  auto buffer = [&] { return blockValues_.data() + static_cast<std::size_t>(level) * kBlock; };
  auto anyZero = [&] { return std::find(value, value + count, 0.0) != value + count; };
  // Writes f(the value in hand) into this level's buffer, which then is in hand.
  auto put = [&](auto&& f) {
    double* into = buffer();
    Buffer(into, n) = f(Values(value, n));
    value = into;
  };
  // Writes the saved value op the value in hand into the level below.
  auto combine = [&](auto&& f) {
    --level;
    double* into = buffer();
    Buffer(into, n) = f(Values(saved[level], n), Values(value, n));
    value = into;
  };
  for (const Instruction& in : code_) {
    const double number = in.number;
    switch (in.op) {
      case Op::Number: {
        double* into = buffer();
        Buffer(into, n).setConstant(number);
        value = into;
        break;
      }
      case Op::Read: {
        const std::int64_t first = in.row + step;
        if (first < 0 || first + count > in.rows) return false;
        value = in.column + first;
        break;
      }
      case Op::Push: saved[level++] = value; break;
      case Op::Negate: put([](const Values& v) { return -v; }); break;
      case Op::Add: combine([](const Values& a, const Values& v) { return a + v; }); break;
      case Op::Subtract: combine([](const Values& a, const Values& v) { return a - v; }); break;
      case Op::Multiply: combine([](const Values& a, const Values& v) { return a * v; }); break;
      case Op::Divide:
        if (anyZero()) return false;
        combine([](const Values& a, const Values& v) { return a / v; });
        break;
      case Op::Power: {
        // std::pow lane by lane, as the point-by-point evaluation computes it.
        --level;
        double* into = buffer();
        for (std::int64_t j = 0; j < count; ++j) into[j] = std::pow(saved[level][j], value[j]);
        value = into;
        break;
      }
      case Op::AddNumber: put([number](const Values& v) { return v + number; }); break;
      case Op::SubtractNumber: put([number](const Values& v) { return v - number; }); break;
      case Op::MultiplyNumber: put([number](const Values& v) { return v * number; }); break;
      case Op::DivideByNumber: put([number](const Values& v) { return v / number; }); break;
      case Op::PowerNumber: {
        double* into = buffer();
        for (std::int64_t j = 0; j < count; ++j) into[j] = std::pow(value[j], number);
        value = into;
        break;
      }
      case Op::NumberMinus: put([number](const Values& v) { return number - v; }); break;
      case Op::NumberDividedBy:
        if (anyZero()) return false;
        put([number](const Values& v) { return number / v; });
        break;
      case Op::NumberPower: {
        double* into = buffer();
        for (std::int64_t j = 0; j < count; ++j) into[j] = std::pow(number, value[j]);
        value = into;
        break;
      }
    }
  }
  std::copy(value, value + count, out);
  return true;
}
