#pragma once
// Helpers of the matrix kernel tests: a host that keeps the texts of the
// message boxes, and runners that report what an operation raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"

class BoxTextHost : public IHost {
 public:
  std::vector<std::string> boxes;
  int MessageBox(std::string_view text, int style, int helpId) override {
    boxes.emplace_back(text);
    return 1;
  }
};

class MatrixKernelTest : public ::testing::Test {
 protected:
  MatrixKernelTest() { Process().Reset(); }
  ~MatrixKernelTest() override { Process().Reset(); }

  // Runs op, which must raise; the raised text ("" when none was raised).
  template <class Op>
  std::string Raised(Op&& op) {
    host_.boxes.clear();
    try {
      op();
    } catch (const CalcError&) {
      return host_.boxes.empty() ? std::string("<no box>") : host_.boxes.back();
    }
    return std::string();
  }

  // Makes a silent environment current outside a run: errors return.
  void GoSilent() {
    silent_.m_bSilent = 1;
    Process().currentEnvironment = &silent_;
    Process().runFlag = 0;
  }

  std::vector<std::string>& boxes() { return host_.boxes; }

 private:
  BoxTextHost host_;
  ScopedHost scoped_{host_};
  CEnvironmentCore silent_;
};

// A matrix of the given columns' values (each inner list one column).
inline void FillColumns(Matrix& m, const std::vector<std::vector<double>>& columns) {
  double* p = m.data();
  for (const auto& column : columns)
    for (double v : column) *p++ = v;
}

inline std::vector<double> Elements(const Matrix& m) {
  return std::vector<double>(m.data(), m.data() + m.element_count());
}
