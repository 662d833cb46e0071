#pragma once
// What the browser panes ask of windows that other window families build:
// the regression window's form (pane kind 17) and the drawing views. A
// family implements the interface on its window, or registers the call,
// and the panes' commands that need it are enabled only while it is there.
#include <QString>
#include <functional>
#include <string>
#include <vector>

class CVariable;
class Matrix;
class QWidget;

// The regression window's form.
class RegressionFormAccess {
 public:
  virtual ~RegressionFormAccess() = default;
  // The text of the form's second edit box (the estimation options).
  virtual QString SecondBoxText() const = 0;
  virtual void SetEquationText(const QString& text) = 0;
  // Appends a blank and a name to the equation box.
  virtual void AppendToEquation(const QString& name) = 0;
  // The form is the active view of its window.
  virtual bool FormIsActive() const = 0;
  // Shows a regression equation's record and makes the window active.
  virtual void ShowEquationRecord(CVariable* equation) = 0;
};

// Places a chart of a matrix into the active drawing view (frame: the
// active child frame, null to open a new drawing first); false when there
// is no drawing view. Null until the drawing family registers one.
using DrawingChartInserter = std::function<bool(QWidget* frame, const Matrix& matrix, const QString& title)>;
void SetDrawingChartInserter(DrawingChartInserter inserter);
const DrawingChartInserter& DrawingChartInserterCall();

// The variable-generation page of a result window (pane kind 16): the
// table selector hands it the chosen axes, items and flags, builds the
// column variables named from its name list and shows them in its grid
// and chart; the page takes the variables it enters out of the
// selector's created matrices.
class CLeftTableDlg;
class VariableGenerationPage {
 public:
  virtual ~VariableGenerationPage() = default;
  struct Axis {
    QString name;
    std::vector<std::string> items;
    std::vector<unsigned char> flags;
  };
  // Lists 0 and 1, then each fixed dimension.
  virtual void TakeSelection(CLeftTableDlg* selector, int currentList, const std::vector<Axis>& axes) = 0;
  virtual std::vector<std::string> VariableNames() const = 0;
  virtual QWidget* Grid() = 0;
  virtual QWidget* Chart() = 0;
  // The selector goes: the page must not use it any more.
  virtual void SelectorGone() = 0;
};
