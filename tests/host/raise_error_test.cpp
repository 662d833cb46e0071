#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "host/StringTable.h"
#include "matrix/RaiseError.h"

namespace {

// Where the error routine is called from.
enum class Setting { NoEnvironment, Running, SilentIdle, WindowIdle, SilentRunning };

// Keeps the raw text of the last message box besides the record.
struct BoxCapture : RecordingHost {
  std::string lastBox;
  int boxes = 0;
  int MessageBox(std::string_view text, int style, int helpId) override {
    lastBox = std::string(text);
    ++boxes;
    return RecordingHost::MessageBox(text, style, helpId);
  }
};

struct RaiseFixture : ::testing::Test {
  BoxCapture host;
  ScopedHost installed{host};
  CEnvironmentCore environment;

  void SetUp() override { Process().Reset(); }
  void TearDown() override {
    Process().hooks = ProcessHooks{};
    Process().Reset();
  }

  void Enter(Setting setting) {
    ProcessState& process = Process();
    environment.m_bSilent = setting == Setting::SilentIdle || setting == Setting::SilentRunning;
    process.currentEnvironment = setting == Setting::NoEnvironment ? nullptr : &environment;
    process.runFlag = setting == Setting::Running || setting == Setting::SilentRunning;
  }

  std::string Buffer() const { return environment.m_szMessage.data(); }
};

// Runs raise and reports whether it threw CalcError (anything else fails).
template <class F>
bool Throws(F raise) {
  try {
    raise();
  } catch (const CalcError&) {
    return true;
  }
  return false;
}

TEST_F(RaiseFixture, EachSettingShowsStoresOrReturns) {
  struct Case {
    Setting setting;
    bool throws;
    bool box;
    bool buffer;
  };
  const Case cases[] = {
      {Setting::NoEnvironment, true, true, false},
      {Setting::WindowIdle, true, true, false},
      {Setting::Running, true, false, true},
      {Setting::SilentRunning, true, false, true},
      {Setting::SilentIdle, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.setting));
    host.calls.clear();
    environment.m_szMessage.fill('\0');
    Enter(c.setting);

    EXPECT_EQ(Throws([] { RaiseError("Matrix %s has %d rows", "A", 3); }), c.throws);

    const std::vector<std::string> expectedCalls =
        c.box ? std::vector<std::string>{"MessageBox(\"Matrix A has 3 rows\", 0, 0)"}
              : std::vector<std::string>{};
    EXPECT_EQ(host.calls, expectedCalls);
    EXPECT_EQ(Buffer(), c.buffer ? "Matrix A has 3 rows" : "");
  }
}

TEST_F(RaiseFixture, LockedWindowIsReleasedInEverySetting) {
  const Setting settings[] = {Setting::NoEnvironment, Setting::Running, Setting::SilentIdle};
  for (Setting setting : settings) {
    SCOPED_TRACE(static_cast<int>(setting));
    host.calls.clear();
    Enter(setting);
    Process().lockedWindow = 4711;

    Throws([] { RaiseError("x"); });

    EXPECT_EQ(Process().lockedWindow, 0u);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front(), "UnlockWindowUpdate(4711)");
  }
}

TEST_F(RaiseFixture, NoUnlockWhenNoWindowIsLocked) {
  Enter(Setting::SilentIdle);
  RaiseError("x");
  EXPECT_TRUE(host.CallsTo("UnlockWindowUpdate").empty());
}

TEST_F(RaiseFixture, OpenWorkbookIsClosedBeforeAnythingElse) {
  std::vector<std::string> order;
  Process().hooks.closeOpenWorkbook = [&] {
    order.push_back("close workbook, calls so far: " + std::to_string(host.calls.size()));
  };
  const Setting settings[] = {Setting::NoEnvironment, Setting::Running, Setting::SilentIdle};
  for (Setting setting : settings) {
    host.calls.clear();
    Enter(setting);
    Process().lockedWindow = 9;
    Throws([] { RaiseError("x"); });
  }
  EXPECT_EQ(order, std::vector<std::string>(3, "close workbook, calls so far: 0"));
}

TEST_F(RaiseFixture, ResourceErrorsRaiseTheTextAsItStands) {
  const std::string cancelled = LoadResourceString(5403);
  const std::string percent = LoadResourceString(63020);
  ASSERT_EQ(cancelled, "被取消了.");
  ASSERT_EQ(percent, "平均误差率(%%)");

  struct Case {
    const char* name;
    void (*raise)();
    std::string text;
  };
  const Case cases[] = {
      {"id alone", [] { RaiseResourceError(5403); }, cancelled},
      {"empty extra", [] { RaiseResourceErrorWithText(5403, ""); }, cancelled},
      {"extra abc", [] { RaiseResourceErrorWithText(5403, "abc"); }, cancelled + "\n\nabc"},
      {"percent in table text", [] { RaiseResourceError(63020); }, percent},
      {"percent in extra", [] { RaiseResourceErrorWithText(63020, "%s %d %n"); },
       percent + "\n\n%s %d %n"},
      {"plain text", [] { RaiseErrorText("100% %s"); }, "100% %s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Setting setting : {Setting::NoEnvironment, Setting::Running}) {
      host.lastBox.clear();
      host.boxes = 0;
      environment.m_szMessage.fill('\0');
      Enter(setting);
      EXPECT_TRUE(Throws(c.raise));
      if (setting == Setting::Running) {
        EXPECT_EQ(Buffer(), c.text);
        EXPECT_EQ(host.boxes, 0);
      } else {
        EXPECT_EQ(host.lastBox, c.text);
        EXPECT_EQ(host.boxes, 1);
      }
    }
  }
}

TEST_F(RaiseFixture, ResourceErrorReleasesTheLockedWindow) {
  Enter(Setting::SilentIdle);
  Process().lockedWindow = 12;
  RaiseResourceErrorWithText(5403, "abc");
  EXPECT_EQ(Process().lockedWindow, 0u);
  EXPECT_EQ(host.calls, std::vector<std::string>{"UnlockWindowUpdate(12)"});
}

TEST_F(RaiseFixture, LongTextsAreCutTo999CharactersOnCharacterBoundaries) {
  std::string wide;     // 1200 three-byte characters
  for (int i = 0; i < 1200; ++i) wide += "中";
  const std::string mixed = std::string(998, 'a') + "中文";  // the 999th character is 中

  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {"wide characters", wide, wide.substr(0, 999 * 3)},
      {"boundary inside a sequence", mixed, std::string(998, 'a') + "中"},
      {"short text", "short", "short"},
      {"exactly 999", std::string(999, 'b'), std::string(999, 'b')},
      {"1000 bytes", std::string(1000, 'c'), std::string(999, 'c')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Setting setting : {Setting::NoEnvironment, Setting::Running}) {
      host.lastBox.clear();
      environment.m_szMessage.fill('\0');
      Enter(setting);
      EXPECT_TRUE(Throws([&] { RaiseError("%s", c.text.c_str()); }));
      EXPECT_EQ(setting == Setting::Running ? Buffer() : host.lastBox, c.kept);
    }
  }
}

TEST_F(RaiseFixture, WithTheNullHostOutsideARunItStillThrows) {
  SetHost(nullptr);
  Enter(Setting::NoEnvironment);
  EXPECT_THROW(RaiseError("no windows"), CalcError);
  SetHost(&host);
}

}  // namespace
