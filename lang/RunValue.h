#pragma once
// The value every node runner returns, by value.
//
// Ownership:
//  - The matrix is either borrowed (a variable's matrix, a registered
//    temporary) or owned by the value itself. An owned matrix lives as long as
//    any copy of the value holds it; a receiver that keeps a matrix beyond the
//    value calls TakeMatrix, which moves an owned matrix out and deep-copies a
//    borrowed one.
//  - The new-matrix flag tells an evaluator that the matrix was made for this
//    result, so it may be changed in place instead of copied.
//  - The text is never owned: it points into the environment's texts (heap
//    texts, quoted strings) or into a variable, which outlive the value. A
//    receiver that keeps a text copies it into the environment.
//  - The item list, string list, data scope, variable and group entry words
//    are borrowed; their owners are named where they are declared.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/TimePeriod.h"

class CVariable;
struct DataScope;

struct RunValue {
  // The result of a scalar expression; the taken (1.0) or not-taken (0.0)
  // mark of IF and CASE nodes.
  double value = 0.0;
  // The time period that goes with the result; a time runner's result.
  TimePeriod timePeriod{-1, 1, -1, 1, 0};
  // The result of a string expression (see the ownership note above).
  const char* text = nullptr;
  // The source node of a series result.
  ProgramNode* sourceNode = nullptr;
  // The result node of a scalar derivative expression.
  ProgramNode* resultNode = nullptr;
  // The item list of a series or general node: expression nodes, or number
  // cells while an in-line array is built. Owned by the environment.
  std::vector<NodeSlot>* itemList = nullptr;
  // The string array of a string-array node (a variable's, a matrix's
  // labels', a table's, or one the environment keeps).
  std::vector<std::string>* stringList = nullptr;
  // The data scope of a general node.
  DataScope* dataScope = nullptr;
  // The set variable that a set node passes on.
  CVariable* variable = nullptr;
  // The group entry that a group line passes on.
  std::vector<std::uint16_t>* groupEntry = nullptr;
  // String-table id of the message that goes with a missing matrix result.
  std::int32_t messageId = 0;
  // The two-dimensional table variable when the result is a table turned
  // into a matrix.
  CVariable* sourceVariable = nullptr;
  // Working words of the evaluators.
  std::array<std::int32_t, 4> work{};

  // --- the matrix ---
  Matrix* GetMatrix() const { return matrix_; }
  // 1 when the matrix was made for this result.
  int IsNewMatrix() const { return newMatrix_; }
  // Whether this value (with its copies) owns the matrix.
  bool OwnsMatrix() const { return owned_ && owned_->matrix; }

  // A matrix that belongs to someone else (a variable); the flag is 0.
  void SetMatrix(Matrix* borrowed) {
    owned_.reset();
    matrix_ = borrowed;
    newMatrix_ = 0;
  }
  // A matrix made for this result and owned by it; the flag is 1.
  void SetNewMatrix(std::unique_ptr<Matrix> made) {
    matrix_ = made.get();
    owned_ = made ? std::make_shared<OwnedMatrix>(OwnedMatrix{std::move(made)}) : nullptr;
    newMatrix_ = matrix_ ? 1 : 0;
  }
  // A matrix made for this result but registered as a temporary of the
  // environment (which frees it); the flag is 1.
  void SetTempMatrix(Matrix* registered) {
    owned_.reset();
    matrix_ = registered;
    newMatrix_ = registered ? 1 : 0;
  }
  // A matrix the caller owns from now on: the owned matrix itself (this value
  // and its copies keep pointing at it but no longer free it), or a deep
  // copy of a borrowed one; null when there is no matrix.
  std::unique_ptr<Matrix> TakeMatrix() {
    if (OwnsMatrix()) {
      std::unique_ptr<Matrix> taken = std::move(owned_->matrix);
      owned_.reset();
      newMatrix_ = 0;
      return taken;
    }
    if (!matrix_) return nullptr;
    return std::make_unique<Matrix>(*matrix_);
  }
  void ClearMatrix() {
    owned_.reset();
    matrix_ = nullptr;
    newMatrix_ = 0;
  }

 private:
  struct OwnedMatrix {
    std::unique_ptr<Matrix> matrix;
  };
  Matrix* matrix_ = nullptr;
  int newMatrix_ = 0;
  std::shared_ptr<OwnedMatrix> owned_;
};
