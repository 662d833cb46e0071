// The cross-reference of program definitions: which statements define a
// name, in which file and line, how parses are cached and renewed, the tip
// text and the jump to the n-th definition.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/CrossReference.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

// Program windows and the jump to a definition, as the workbench offers them.
class WindowsHost : public RecordingHost {
 public:
  struct Window {
    std::string path, title, text;
    bool changed = false;
  };
  std::map<HostHandle, Window> windows;
  std::map<std::string, int> fileReads;
  std::map<HostHandle, int> viewReads;
  std::vector<std::pair<std::string, int>> opened;
  std::vector<std::vector<std::string>> chosen;
  int locationsPushed = 0;

  std::vector<HostHandle> ProgramViews() override {
    std::vector<HostHandle> views;
    for (auto& [view, window] : windows) views.push_back(view);
    return views;
  }
  bool TakeParseAgainMark(HostHandle view) override {
    bool changed = windows[view].changed;
    windows[view].changed = false;
    return changed;
  }
  std::string ViewDocumentPath(HostHandle view) override { return windows[view].path; }
  std::string ViewDocumentTitle(HostHandle view) override { return windows[view].title; }
  bool ReadViewText(HostHandle view, std::string& text) override {
    ++viewReads[view];
    text = windows[view].text;
    return true;
  }
  bool ReadProgramText(std::string_view path, std::string& text) override {
    ++fileReads[std::string(path)];
    return IViewHost::ReadProgramText(path, text);
  }
  bool OpenFileAtPosition(std::string_view path, int position) override {
    opened.emplace_back(std::string(path), position);
    return true;
  }
  void PushCurrentLocation() override { ++locationsPushed; }
  void ChooseDefinitionLine(const std::vector<std::string>& lines) override { chosen.push_back(lines); }
};

class CrossReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    SetCurrentEnvironment(nullptr);
    folder_ = std::filesystem::temp_directory_path() / ("xref_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    SetCurrentEnvironment(nullptr);
    std::filesystem::remove_all(folder_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::vector<std::string> Lines(std::string_view name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(xref_.CollectDefinitionLines(name, files_, nullptr, lines));
    return lines;
  }

  WindowsHost host_;
  ScopedHost scoped_{host_};
  std::filesystem::path folder_;
  CCrossReference xref_;
  std::vector<std::string> files_;
};

TEST_F(CrossReferenceTest, FindsDefinitionsInFilesAndWindows) {
  files_.push_back(Write("model.txt", "a = 1;\nx = a + 2;\n"));
  files_.push_back(Write("other.txt", "y = 3;\n\nx = y * 2;\n"));
  host_.windows[7] = {"", "Untitled1", "z = 5;\nx = z;\n"};

  const std::vector<std::string> lines = Lines("  x ");
  ASSERT_EQ(lines.size(), 3u);
  auto has = [&](const std::string& part) {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  // Names of no declared type are marked as guessed definitions.
  EXPECT_TRUE(has("x = a + 2;(?)          ----> File= model.txt ; Path= " + files_[0] + " ; Line=2 ; Pos=7"));
  EXPECT_TRUE(has("----> File= other.txt ; Path= " + files_[1] + " ; Line=3 ;"));
  // An unsaved window is found under its title.
  EXPECT_TRUE(has("File= Untitled1 ; Path= Untitled1 ; Line=2"));
  EXPECT_TRUE(Lines("nothing").empty());

  std::vector<std::string> none;
  EXPECT_FALSE(xref_.CollectDefinitionLines("   ", files_, nullptr, none));
  EXPECT_TRUE(none.empty());
}

TEST_F(CrossReferenceTest, ParsesAreCachedAndRenewed) {
  files_.push_back(Write("model.txt", "x = 1;\n"));
  host_.windows[3] = {files_[0], "model.txt", "x = 1;\nx = 2;\n"};

  EXPECT_EQ(Lines("x").size(), 2u);  // the window's text, not the file's
  EXPECT_EQ(host_.fileReads[files_[0]], 0);

  host_.windows[3].text = "w = 0;\n";  // edited, but not yet marked
  EXPECT_EQ(Lines("x").size(), 2u);
  host_.windows[3].changed = true;
  EXPECT_EQ(Lines("x").size(), 0u);

  // Closing the window drops its parse; the saved file is read next time, once.
  host_.windows.clear();
  xref_.ForgetParsedFile(files_[0]);
  EXPECT_EQ(Lines("x").size(), 1u);
  EXPECT_EQ(Lines("x").size(), 1u);
  EXPECT_EQ(host_.fileReads[files_[0]], 1);

  xref_.ForgetParsedFiles();
  EXPECT_EQ(xref_.ParseCount(), 0u);
}

// A text of the line limit is left out (its parse would take seconds and
// hundreds of MB), and not read again until its window changed; one line
// shorter is parsed.
TEST_F(CrossReferenceTest, TextsOfTheLineLimitAreLeftOut) {
  std::string longText;
  for (std::size_t i = 1; i < CCrossReference::kParseLineLimit; ++i) longText += "x = 1;\n";
  files_.push_back(Write("long.txt", longText + "fromFile = 1;"));
  host_.windows[4] = {"", "Untitled4", longText + "big = 2;"};
  host_.windows[5] = {"", "Untitled5", "small = 3;\n"};
  EXPECT_TRUE(Lines("big").empty());
  EXPECT_TRUE(Lines("fromFile").empty());
  EXPECT_EQ(Lines("small").size(), 1u);
  EXPECT_EQ(host_.viewReads[4], 1);
  EXPECT_EQ(host_.fileReads[files_[0]], 1);
  EXPECT_EQ(xref_.ParseCount(), 1u);

  // One line shorter, the window is parsed once it says it changed.
  host_.windows[4].text = longText.substr(0, longText.size() - 7) + "big = 2;";
  host_.windows[4].changed = true;
  EXPECT_EQ(Lines("big").size(), 1u);
  EXPECT_EQ(host_.viewReads[4], 2);
}

// A parse points at the project's variables it names; once the project
// drops or replaces one, the parses are made again rather than read through
// a variable that is gone (the sanitizer build reads freed memory without).
TEST_F(CrossReferenceTest, ParsesAreMadeAgainWhenTheProjectsNamesChange) {
  CSymbolHouse project;
  auto declare = [&] {
    CVariable* d = project.DeclareVariable("d", tok::MATRIX_NAME);
    d->StoreValue(VariableValue(static_cast<const void*>(new Matrix(2, 1))));
    return d;
  };
  CVariable* d = declare();
  files_.push_back(Write("model.txt", "d = d * 2;\nx = d + 1;\n"));
  EXPECT_EQ(xref_.DefinedNames(files_, &project), (std::set<std::string>{"D", "X"}));
  EXPECT_EQ(xref_.DefinedNames(files_, &project), (std::set<std::string>{"D", "X"}));
  EXPECT_EQ(host_.fileReads[files_[0]], 1);

  project.DeleteVariableWithPanes(d);
  declare();
  EXPECT_EQ(xref_.DefinedNames(files_, &project), (std::set<std::string>{"D", "X"}));
  EXPECT_EQ(host_.fileReads[files_[0]], 2);
  std::vector<std::string> lines;
  EXPECT_TRUE(xref_.CollectDefinitionLines("d", files_, &project, lines));
  EXPECT_EQ(lines.size(), 1u);
}

// While a run is paused at a stop point a parse finds names among the
// run's variables; those go when the run ends, and the parses that point
// at them are made again.
TEST_F(CrossReferenceTest, ParsesAreMadeAgainWhenThePausedRunEnds) {
  CSymbolHouse project;
  std::unique_ptr<CEnvironment> run = CEnvironment::CEnvironmentSilent(&project, "r = 1;", 0, 0);
  ASSERT_NE(run, nullptr);
  run->m_pHouse->DeclareVariable("r", tok::MATRIX_NAME);
  Process().stoppedEnvironment = run.get();
  files_.push_back(Write("paused.txt", "x = r + 1;\n"));
  EXPECT_EQ(xref_.DefinedNames(files_, &project), (std::set<std::string>{"X"}));
  EXPECT_EQ(host_.fileReads[files_[0]], 1);

  // The run ends: its variables are gone.
  Process().stoppedEnvironment = nullptr;
  run.reset();
  EXPECT_EQ(xref_.DefinedNames(files_, &project), (std::set<std::string>{"X"}));
  EXPECT_EQ(host_.fileReads[files_[0]], 2);
  std::vector<std::string> lines;
  EXPECT_TRUE(xref_.CollectDefinitionLines("x", files_, &project, lines));
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(CrossReferenceTest, ATextThatDoesNotParseKeepsWhatCameBefore) {
  files_.push_back(Write("broken.txt", "x = 1;\ny = = ;\n"));
  files_.push_back(Write("missing.txt", ""));
  std::filesystem::remove(files_[1]);
  EXPECT_EQ(Lines("x").size(), 1u);
}

TEST(DefinitionTip, ShowsDefinitionsFromTheLast) {
  const std::string longText(230, 'b');
  const std::vector<std::string> lines = {
      "x = a+b;          ----> File= Model.txt ; Path= /p/Model.txt ; Line=12 ; Pos=30",
      "x = " + longText + ";          ----> File= M2.txt ; Path= /p/M2.txt ; Line=3 ; Pos=0",
      "no marks here",
  };
  const std::string tip = DefinitionTipText(lines);
  const std::string cut = "x = " + longText.substr(0, 196) + " ...";
  EXPECT_EQ(tip, cut + "\r\n---> File= M2.txt ; Line=3 ;\r\n\r\n" + "x = a+b;\r\n---> File= Model.txt ; Line=12 ;");
}

TEST(DefinitionJump, CountsFromTheLastDefinition) {
  WindowsHost host;
  ScopedHost scoped(host);
  const std::vector<std::string> lines = {
      "a;          ----> File= f ; Path= /p/one.txt ; Line=1 ; Pos=4",
      "a;          ----> File= f ; Path= /p/two.txt ; Line=2 ; Pos=9",
  };
  EXPECT_FALSE(JumpToDefinitionLine({}, 0));
  EXPECT_TRUE(JumpToDefinitionLine(lines, 0));
  EXPECT_TRUE(JumpToDefinitionLine(lines, 1));
  EXPECT_TRUE(JumpToDefinitionLine(lines, 2));  // past the first: nothing
  ASSERT_EQ(host.opened.size(), 2u);
  EXPECT_EQ(host.opened[0], (std::pair<std::string, int>{"/p/two.txt", 9}));
  EXPECT_EQ(host.opened[1], (std::pair<std::string, int>{"/p/one.txt", 4}));
  EXPECT_EQ(host.locationsPushed, 2);

  EXPECT_FALSE(GoToDefinitionLine({}));
  EXPECT_TRUE(GoToDefinitionLine(lines));
  EXPECT_EQ(host.chosen.size(), 1u);  // several: the user chooses
  EXPECT_TRUE(GoToDefinitionLine({lines[0]}));
  EXPECT_EQ(host.opened.back().first, "/p/one.txt");
}

}  // namespace
