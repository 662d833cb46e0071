/*
 * Runs the MAKE statements by recursion along the chain of parts: a chained part first runs the
 * part before it and goes on with the variable that part returns, while the first part looks the
 * target up by name. Only the first part can clear the old value, so what earlier parts added is
 * still there for the later ones. The two builders differ in ownership: a 3D table receives a copy
 * of each matrix, whereas a 4D table takes in the existing book and marks it with its new parent.
 */
#include "eval/TableMaking.h"

#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/ElementAssignment.h"
#include "eval/MatrixEvaluation.h"
#include "eval/TableExpressions.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/StatementRunner.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableBuild.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

// The target variable of a link: the previous link's result when chained,
// else the variable the target name stands for. The previous link is run
// here, not through the dispatcher, since the statement runner drops the
// results of chained links.
CVariable* ChainTarget(CEnvironment& env, ProgramNode* node, int chained,
                       CVariable* (*runLink)(CEnvironment&, ProgramNode*, int)) {
  if (!chained) return GetTableByNameNode(env, node->child1.variable());
  ProgramNode* previous = node->child1.node();
  if (!previous) return nullptr;
  // The previous part is itself chained when it is again a statement node; otherwise it is the
  // head, whose child1 holds a variable. With three parts, the third runs the second, which runs
  // the first with chained 0.
  return runLink(env, previous, previous->type == Statement_Type ? 1 : 0);
}

// The environment's own table variable of the kind, or null (after an
// error) when the name belongs to a variable of another kind.
CVariable* OwnTableVariable(CEnvironment& env, const CVariable* target, int kind) {
  CSymbolHouse* house = env.m_pHouse.get();
  if (!house || !target) return nullptr;
  CVariable* t = CopyTableVariable(house, target->GetName(), kind, 0);
  if (t && t->m_nKind != kind) {
    RaiseError("%s is not same type variable", t->GetName().c_str());
    return nullptr;
  }
  return t;
}

std::string TextOf(CEnvironment& env, ProgramNode* node) {
  if (!node) return std::string();
  const RunValue value = RunNode(env, node);
  return value.text ? value.text : "";
}

// A part that the statement runner reaches is treated as a link, hence the fixed 1: its child1 is
// read as a node.
RunValue RunMake3DLink(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  result.variable = RunMakeC3DTableStatement(env, node, 1);
  return result;
}

RunValue RunMake4DLink(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  result.variable = RunMakeC4DTableStatement(env, node, 1);
  return result;
}

}  // namespace

CVariable* RunMakeC3DTableStatement(CEnvironment& env, ProgramNode* node, int chained) {
  if (!node) return nullptr;
  CVariable* target = ChainTarget(env, node, chained, &RunMakeC3DTableStatement);
  CVariable* t = OwnTableVariable(env, target, tok::C3DTABLE_NAME);
  if (!t) return nullptr;
  // Clearing comes before the matrix expression runs, so an expression that reads this variable
  // finds it already empty.
  if (!chained && node->child3.integer() == 1 && t->HasValue()) t->FreeValue();

  const RunValue matrixValue = EvaluateMatrixExpression(env, node->child2.node());
  const Matrix* m = matrixValue.GetMatrix();
  std::string name = node->value ? TextOf(env, node->value.node()) : std::string();
  // A name clause shuts out the matrix name even when its text is empty; the first column text is
  // the last resort either way. For a matrix named A with column text B, no clause gives A and an
  // empty clause gives B.
  if (name.empty() && !node->value && m) name = m->name();
  if (name.empty() && m && m->labels() && !m->labels()->m_ColumnTexts.empty())
    name = GetArrayField(m->labels()->m_ColumnTexts, 0, 0);
  if (!m) return t;

  // The sheet keeps a copy of its own: the matrix may be a temporary of this
  // statement or a variable's matrix that later statements change.
  auto copy = std::make_unique<Matrix>(*m);
  Matrix* raw = copy.get();
  // On failure the unique_ptr still deletes the copy. After release the sheet found by pointer
  // owns it, or it is deleted by hand when no sheet holds it.
  if (!AddMatrixSheetToC3DTable(env.m_pHouse.get(), t, raw, name)) return t;
  copy.release();
  bool owned = false;
  if (auto* book = t->GetValueAs<C3DTable>()) {
    for (C2DTable* sheet : book->AllSheets()) {
      if (sheet && sheet->m_pMatrix == raw) {
        sheet->m_bMatrixShared = 0;
        owned = true;
        break;
      }
    }
  }
  if (!owned) delete raw;
  return t;
}

CVariable* RunMakeC4DTableStatement(CEnvironment& env, ProgramNode* node, int chained) {
  if (!node) return nullptr;
  CVariable* target = ChainTarget(env, node, chained, &RunMakeC4DTableStatement);
  CVariable* t = OwnTableVariable(env, target, tok::C4DTABLE_NAME);
  if (!t) return nullptr;
  if (!chained && node->child3.integer() == 1 && t->HasValue()) t->FreeValue();
  CSymbolHouse* house = env.m_pHouse.get();

  if (!t->HasValue()) {
    auto* group = new C4DTable(house);
    group->m_strName = target->GetName();
    group->m_pOwningHouse = house;
    group->m_pOwnVariable = t;
    SetTableVariableValue(t, group);
  }
  auto* group = t->GetValueAs<C4DTable>();

  CVariable* b = node->child2.variable();
  if (!b) return t;
  // An array name can stand for a book only when it comes down to exactly one element name; none
  // or several end in the error.
  if (b->m_nKind == tok::ARRAY_NAME || b->m_nKind == tok::ARRAY_C3DTABLE_NAME) {
    std::vector<std::string> names;
    GetSetElementNames(b, names);
    if (names.size() != 1) {
      RaiseError("%s must be looping...", b->GetName().c_str());
      return t;
    }
    CVariable* member = house->GetVariable(names.front());
    if (!member) {
      RaiseError("%s has not been created.", names.front().c_str());
      return t;
    }
    b = member;
  }
  auto* book = b->m_nKind == tok::C3DTABLE_NAME && b->HasValue() ? b->GetValueAs<C3DTable>() : nullptr;
  if (!book) {
    RaiseError("c3dtable %s has no data", b->GetName().c_str());
    return t;
  }
  // A book has at most one parent: the assignment after AddChild makes a later MAKE with the same
  // book stop here.
  if (book->m_pParentVariable) {
    RaiseError("Can not add c3dtable %s since it belongs to another c4dtable %s", b->GetName().c_str(),
               book->m_pParentVariable->GetName().c_str());
    return t;
  }
  if (book->m_pOwningHouse && !book->m_pOwningHouse->m_pParent) {
    RaiseError("Can not add c3dtable %s since it belongs to project data", b->GetName().c_str());
    return t;
  }
  if (node->value) book->SetName(TextOf(env, node->value.node()));
  group->AddChild(book);
  book->m_pParentVariable = t;
  return t;
}

static const bool kMake3DLinkRegistered = RegisterStatementRunner(Make_3D_Table_Part_Node, &RunMake3DLink);
static const bool kMake4DLinkRegistered = RegisterStatementRunner(Make_4D_Table_Part_Node, &RunMake4DLink);
