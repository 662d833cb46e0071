#pragma once
// Programs on tables: matrices of the project data feed MAKE, and the
// tables the program makes are read back from the environment's house.
#include <string>
#include <vector>

#include "eval/MatrixExpress.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/Variable.h"
#include "print_run_fixture.h"

class TableProgramTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    // Declarations and MAKE parts are matrix expressions: the real evaluator.
    RegisterNodeRunner(RunnerId::MatrixExpress, &RunMatrixExpress);
    if (!project_.GetVariable("m")) ProjectMatrix("m", {{1, 2, 3, 4}, {5, 6, 7, 8}});
    if (!project_.GetVariable("m1")) ProjectMatrix("m1", {{1, 2}});
    if (!project_.GetVariable("m2")) ProjectMatrix("m2", {{3, 4}});
    if (!project_.GetVariable("m3")) ProjectMatrix("m3", {{5, 6}});
    if (!project_.GetVariable("m4")) ProjectMatrix("m4", {{7, 8}});
  }

  template <class T>
  T* OwnTable(const std::string& name) {
    CVariable* variable = env_->m_pHouse->GetVariable(name);
    return variable ? variable->GetValueAs<T>() : nullptr;
  }

  // The values of a sheet of the environment, column by column.
  std::vector<double> SheetValues(const std::string& name) {
    const C2DTable* sheet = OwnTable<C2DTable>(name);
    if (!sheet || !sheet->m_pMatrix) return {};
    const Matrix& m = *sheet->m_pMatrix;
    return std::vector<double>(m.data(), m.data() + m.element_count());
  }

  // The item names of one axis, first lines only.
  static std::vector<std::string> Names(const CStringArray& items) {
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) names.push_back(ItemName(items, i));
    return names;
  }

  // A sheet t: the first sheet of a book bk made from m (4 rows, 2 columns),
  // its items named c1, c2 and r1 .. r4.
  static constexpr const char* kSheetFromM =
      "TABLE3D bk; TABLE2D t; MAKE bk = m; LET t = bk[1]; "
      "LET ITEMNAME[0] OF t = {\"c1\", \"c2\"}; LET ITEMNAME[1] OF t = {\"r1\", \"r2\", \"r3\", \"r4\"}; ";
};
