#pragma once
// A scratch folder per test, programs run as cbrun runs them with their
// printed output and message lines kept, and houses filled by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("cb_datafile_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Process().Reset();
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    Process().Reset();
  }


 public:
  // A new matrix of one column with the values and the period.
  static std::unique_ptr<Matrix> Series(const std::vector<double>& values, TimePeriod period,
                                        const std::string& name) {
    auto m = std::make_unique<Matrix>(static_cast<std::int32_t>(values.size()), 1);
    for (std::size_t i = 0; i < values.size(); ++i) m->data()[i] = values[i];
    m->labels()->m_TimePeriod = period;
    m->labels()->m_ColumnTexts = {name + "\n"};
    return m;
  }
  static CVariable* AddMatrix(CSymbolHouse& house, const std::string& name, std::unique_ptr<Matrix> m) {
    CVariable* v = house.CreateVariable(name, tok::MATRIX_NAME);
    v->StoreValue(VariableValue(m.release()));
    return v;
  }
  static CVariable* AddScalar(CSymbolHouse& house, const std::string& name, double value) {
    CVariable* v = house.CreateVariable(name, tok::SCALAR_NAME);
    v->SetScalar(value);
    return v;
  }

 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  // Runs the program as a file of the scratch folder; true when it neither
  // failed to compile nor ended in a run error. printed_ and messages_ keep
  // what it wrote.
  bool Run(const std::string& program, int sameName = kSameNameReplace) {
    const std::string path = Path("program.txt");
    WriteBytes(path, program);
    std::ostringstream out, err;
    HeadlessHost::Answers answers;
    answers.sameName = sameName;
    HeadlessHost host(answers, out, err);
    ScopedHost installed(host);
    const int status = RunProgramFile(path, RunOptions{});
    printed_ = out.str();
    messages_ = err.str();
    return status == 0;
  }

  std::filesystem::path folder_;
  std::string printed_;
  std::string messages_;
};
