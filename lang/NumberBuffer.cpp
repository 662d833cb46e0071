/*
 * Fills the environment's flat buffer of doubles row by row while a data block is parsed. Values
 * go through AppendBlockValues, which closes a row by itself once every target column has one;
 * AddTimeMark closes a row that is still short. The open row is tracked by m_iNumberBufferColumn,
 * the column last written, or -1 when no row is open, while the block node counts completed rows
 * only. Without a current environment, nothing is stored.
 */
#include "lang/NumberBuffer.h"

#include <new>

#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/ParseErrors.h"
#include "lang/ParserActions.h"
#include "matrix/RaiseError.h"

const std::vector<CVariable*>* BlockTargets(const ProgramNode* block) {
  return block ? static_cast<const VariableList*>(block->child1.record()) : nullptr;
}

int BlockRowCount(const ProgramNode* block) { return block ? block->child2.integer() : 0; }

void SetBlockRowCount(ProgramNode* block, int rows) {
  if (block) block->child2 = NodeSlot::Integer(rows);
}

namespace {
std::size_t TargetCount(const ProgramNode* block) {
  const VariableList* targets = BlockTargets(block);
  return targets ? targets->size() : 0;
}
}  // namespace

namespace {
// Returns the start of the buffer after making room for count values. Growth can move the storage,
// so pointers from earlier calls must not be kept. A count of 999 gives 1000 doubles and 1000
// gives 2000.
double* GrowBufferOf(CEnvironment& env, std::size_t count) {
  std::vector<double>& buffer = env.m_aNumberBuffer;
  if (buffer.size() >= count) return buffer.data();
  const std::size_t capacity = (count / 1000 + 1) * 1000;
  try {
    buffer.resize(capacity, 0.0);
  } catch (const std::bad_alloc&) {
    RaiseError("memory not enough");
    // A failed resize leaves the old contents and size as they were, so a non-null result doesn't
    // prove there is room; callers compare the size again before writing.
    return buffer.empty() ? nullptr : buffer.data();
  }
  return buffer.data();
}
}  // namespace

double* GrowNumberBuffer(std::size_t count) {
  CEnvironment* env = CurrentEnvironment();
  return env ? GrowBufferOf(*env, count) : nullptr;
}

ProgramNode* AddTimeMark(ProgramNode* block, double time) {
  CEnvironment* env = CurrentEnvironment();
  if (!env || !block) return block;
  if (time < 0) {
    yyerror("Time point must be > 0 (curr =%f)", time);
    return block;
  }
  // Zero is stored as -1, because a first mark of 0 means that none has been recorded yet.
  if (time == 0) time = -1;
  if (env->m_dFirstTimeMark == 0) env->m_dFirstTimeMark = time;
  if (env->m_dLastTimeMark != -1) env->m_dLastTimeMark = time;

  const std::size_t rows = static_cast<std::size_t>(BlockRowCount(block));
  const std::size_t columns = TargetCount(block);
  if (columns == 0) return block;
  double* buffer = GrowBufferOf(*env, (rows + 1) * columns);
  const int column = env->m_iNumberBufferColumn;
  if (column != -1) {
    // With 3 columns and only column 0 filled, 3 - 0 - 1 = 2 zeros are counted; after 4 complete
    // rows they go to indexes 13 and 14. A row that was just completed has column -1, so a mark
    // after it adds no empty row.
    env->m_nBlockRowZeros += static_cast<int>(columns) - column - 1;
    if (buffer && env->m_aNumberBuffer.size() >= (rows + 1) * columns)
      for (std::size_t i = rows * columns + static_cast<std::size_t>(column) + 1; i < (rows + 1) * columns; ++i)
        buffer[i] = 0.0;
    SetBlockRowCount(block, static_cast<int>(rows + 1));
    env->m_iNumberBufferColumn = -1;
  }
  return block;
}

ProgramNode* AppendBlockValue(ProgramNode* block, double value) {
  AppendBlockValues(block, &value, 1);
  return block;
}

void AppendBlockValues(ProgramNode* block, const double* values, std::size_t count) {
  CEnvironment* env = CurrentEnvironment();
  if (!env || !block) return;
  const std::size_t columns = TargetCount(block);
  if (columns == 0) return;
  for (std::size_t k = 0; k < count; ++k) {
    // Read again for each value, since the previous one may have completed a row. With 2 columns
    // and 1 complete row, the next two values land at indexes 2 and 3 and the row count becomes 2.
    const std::size_t rows = static_cast<std::size_t>(BlockRowCount(block));
    double* buffer = GrowBufferOf(*env, (rows + 1) * columns);
    if (!buffer || env->m_aNumberBuffer.size() < (rows + 1) * columns) return;
    const int column = env->m_iNumberBufferColumn + 1;
    env->m_iNumberBufferColumn = column;
    buffer[rows * columns + static_cast<std::size_t>(column)] = values[k];
    if (static_cast<std::size_t>(column) + 1 == columns) {
      env->m_iNumberBufferColumn = -1;
      SetBlockRowCount(block, static_cast<int>(rows + 1));
    }
  }
}
