// Golden programs: every tests/golden/NAME.txt is compiled and run headless
// as `cbrun NAME.txt` would run it; what it prints must equal NAME.out and
// its message-window lines NAME.err (a missing file stands for no text).
// An optional NAME.args holds the runner's options ("--zero-stop").
// Error lines name the program file by its full path; the golden folder's
// path is cut from them so the expected texts hold only the file's name.
//
// CB_UPDATE_GOLDEN=1 writes the texts a run gives into the .out and .err
// files instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"

namespace {

namespace fs = std::filesystem;

fs::path GoldenFolder() { return fs::path(CB_SOURCE_DIR) / "tests" / "golden"; }

std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(GoldenFolder(), error))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::string();
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::error_code error;
  if (text.empty()) {
    fs::remove(path, error);
    return;
  }
  std::ofstream(path, std::ios::binary) << text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

RunOptions OptionsOf(const std::string& name) {
  RunOptions options;
  std::istringstream words(ReadText(GoldenFolder() / (name + ".args")));
  for (std::string word; words >> word;)
    if (word == "--zero-stop") options.zeroStop = true;
  return options;
}

class GoldenProgram : public testing::TestWithParam<std::string> {};

TEST_P(GoldenProgram, PrintsAndReportsAsExpected) {
  const std::string name = GetParam();
  const fs::path program = GoldenFolder() / (name + ".txt");
  Process().Reset();
  std::ostringstream out, err;
  HeadlessHost host(out, err);
  ScopedHost installed(host);
  RunProgramFile(program.string(), OptionsOf(name));

  std::string messages = err.str();
  ReplaceAll(messages, fs::absolute(GoldenFolder()).lexically_normal().string() + "/", "");
  if (const char* update = std::getenv("CB_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    WriteText(GoldenFolder() / (name + ".out"), out.str());
    WriteText(GoldenFolder() / (name + ".err"), messages);
    return;
  }
  EXPECT_EQ(out.str(), ReadText(GoldenFolder() / (name + ".out"))) << "printed output of " << name;
  EXPECT_EQ(messages, ReadText(GoldenFolder() / (name + ".err"))) << "message lines of " << name;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string id = info.param;
  for (char& c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return id;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenProgram, testing::ValuesIn(GoldenNames()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenProgram);

}  // namespace
