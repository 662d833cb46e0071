// The browser panes with much data: the project's variable list filling
// with 100,000 variables and sorting them by a text column and back by
// their order, and the project tree building 10,000 data files with three
// variables each. Each measures until the view shown on an offscreen
// window has painted once, so the model's burst announcement and the
// drawn rows' texts are counted. Brings its own main with an offscreen
// application object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/Workbench.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/ProjectTreeModel.h"

namespace {

// Variables owned here (not by the house's table), each a dated series.
std::vector<std::unique_ptr<CVariable>> MakeSeries(CSymbolHouse& house, int count) {
  std::vector<std::unique_ptr<CVariable>> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto v = std::make_unique<CVariable>();
    // Names out of order, so a sort by name moves rows.
    v->m_strName = "S" + std::to_string((i * 7919) % count);
    v->m_nKind = tok::MATRIX_NAME;
    v->m_pOwner = &house;
    auto* m = new Matrix(4, 1);
    m->labels()->m_TimePeriod = TimePeriod(2001, 1, 2004, 1, 1);
    m->labels()->m_ColumnTexts.push_back(v->m_strName + "\nseries " + std::to_string(i) + "\n");
    v->StoreValue(VariableValue(m));
    v->m_Source.m_strFileName = "data/file" + std::to_string(i / 10) + ".txt";
    out.push_back(std::move(v));
  }
  return out;
}

void Paint(QWidget& widget) {
  widget.repaint();
  QApplication::processEvents();
}

void ListFill(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CSymbolHouse house;
  auto variables = MakeSeries(house, count);
  for (auto _ : state) {
    CLeftListCtrl list(kListProject);
    list.resize(400, 600);
    list.show();
    for (auto& v : variables) list.InsertVariableItem(v.get());
    list.model().Settle();
    Paint(list);
    if (list.model().rowCount() != count) state.SkipWithError("rows missing");
    state.PauseTiming();
    list.ResetList();
    state.ResumeTiming();
  }
}
BENCHMARK(ListFill)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ListSort(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CSymbolHouse house;
  auto variables = MakeSeries(house, count);
  CLeftListCtrl list(kListProject);
  list.resize(400, 600);
  list.show();
  for (auto& v : variables) list.InsertVariableItem(v.get());
  list.model().Settle();
  Paint(list);
  // Column 0 sorts by name text; column 2 by the order numbers.
  const int column = static_cast<int>(state.range(1));
  bool ascending = false;
  for (auto _ : state) {
    ascending = !ascending;
    list.model().SortByColumn(column, ascending);
    Paint(list);
  }
  list.ResetList();
}
BENCHMARK(ListSort)->Args({100000, 0})->Args({100000, 2})->ArgNames({"rows", "column"})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void TreeBuild(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  CSymbolHouse house;
  auto variables = MakeSeries(house, files * 3);
  for (auto _ : state) {
    CLeftTreeCtrl tree;
    tree.resize(300, 600);
    tree.show();
    tree.InitProjectTree();
    for (int f = 0; f < files; ++f) {
      const TreeNodeId file =
          tree.InsertFileItem(QString("/work/project/data/file%1.txt").arg(f), kTreeDataFile);
      for (int k = 0; k < 3; ++k) tree.InsertVariableItem(file, variables[static_cast<std::size_t>(3 * f + k)].get());
    }
    tree.expand(tree.model().IndexOf(tree.tree().Category(kNodeDataCategory)));
    Paint(tree);
    if (tree.tree().ChildCount(tree.tree().Category(kNodeDataCategory)) != files) state.SkipWithError("files missing");
    state.PauseTiming();
    tree.InitProjectTree();
    state.ResumeTiming();
  }
}
BENCHMARK(TreeBuild)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  IWorkbench workbench;
  ScopedWorkbench scope(workbench);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  return 0;
}
