/*
 * Fixes the stored form of the program's options and the repairs made while loading them. Some
 * tests save a CAppOptions into a MemoryProfile and inspect the raw blocks or load them into a
 * second object; others plant entries by hand and check what LoadOptions makes of them.
 * LoadOptions gets the screen's width and height and the measurement system as arguments, so the
 * expected results rest on the values passed here. Tests share no profile, and so can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/Profile.h"

namespace {

// The bytes are copied out rather than read through a cast pointer, because a byte buffer need not
// be aligned for T, such as a double. Nothing checks bounds: offset plus sizeof(T) must lie inside
// the vector, and T must be trivially copyable.
template <class T>
T At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The size checks on the returned blocks use ASSERT, not EXPECT, since a short block must end the
// test before At reads past its end.
std::vector<std::uint8_t> Stored(MemoryProfile& profile, const char* section, const char* key) {
  std::vector<std::uint8_t> bytes;
  profile.GetProfileBinary(section, key, bytes);
  return bytes;
}

// Loading from an empty profile yields the defaults, and saving them gives blocks whose sizes and
// offsets are then checked by number. The offsets are part of the stored format: a field that is
// added, moved or padded differently shows up here, where a test that only saved and reloaded
// would still pass.
TEST(OptionRecords, DefaultsAreStoredWithTheirByteLayouts) {
  MemoryProfile profile;
  CAppOptions options;
  options.LoadOptions(profile, 1920, 1080, false);
  options.SaveOptions(profile);

  auto model = Stored(profile, "Options", "OptionModel");
  ASSERT_EQ(model.size(), 48u);
  EXPECT_EQ(At<std::int32_t>(model, 0), 3);
  EXPECT_EQ(At<double>(model, 8), 0.0001);
  EXPECT_EQ(At<std::int32_t>(model, 16), 100);
  EXPECT_EQ(At<std::int32_t>(model, 20), 2000);
  EXPECT_EQ(At<std::int32_t>(model, 44), 1);

  auto ols = Stored(profile, "Option", "OlsOption");
  ASSERT_EQ(ols.size(), 64u);
  EXPECT_EQ(At<std::int32_t>(ols, 28), 1);
  EXPECT_EQ(At<double>(ols, 48), 0.001);
  EXPECT_EQ(At<std::int32_t>(ols, 56), 100);

  auto draw = Stored(profile, "Option", "DrawOption");
  ASSERT_EQ(draw.size(), 96u);
  EXPECT_EQ(At<std::uint32_t>(draw, 16), 0xC0C0C0u);
  // EXPECT_STREQ reads up to the first zero byte, so the face name has to be stored with its
  // terminator, starting at byte 20.
  EXPECT_STREQ(reinterpret_cast<const char*>(draw.data() + 20), "宋体");
  EXPECT_EQ(At<std::int32_t>(draw, 60), 10);
  EXPECT_EQ(draw[64], 134);
  EXPECT_EQ(At<float>(draw, 92), 1.0f);

  auto sheet = Stored(profile, "Option", "SheetOption");
  ASSERT_EQ(sheet.size(), 80u);
  EXPECT_EQ(At<std::int32_t>(sheet, 52), 10);
  EXPECT_EQ(sheet[76], 134);

  auto font = Stored(profile, "FontOption", "FontOption");
  ASSERT_EQ(font.size(), 56u);
  EXPECT_EQ(At<std::int32_t>(font, 0), 1);
  EXPECT_EQ(font[48], 134);
  EXPECT_EQ(At<std::int32_t>(font, 52), 10);

  // Both graph entries are read at the same offsets, but their defaults differ: at 108 the tip
  // graph has 0xE1FFFF and the general one 0.
  auto general = Stored(profile, "GraphOption", "GeneralGraph");
  auto tip = Stored(profile, "GraphOption", "TipGraph");
  ASSERT_EQ(general.size(), 116u);
  EXPECT_EQ(At<std::int32_t>(general, 4), 32);
  EXPECT_EQ(At<float>(general, 88), 2.0f);
  EXPECT_EQ(At<float>(tip, 92), 1.0f);
  EXPECT_EQ(At<std::uint32_t>(tip, 108), 0xE1FFFFu);
  EXPECT_EQ(At<std::uint32_t>(general, 108), 0u);

  auto math = Stored(profile, "RichViewOption", "MathView");
  auto result = Stored(profile, "RichViewOption", "ResultView");
  ASSERT_EQ(math.size(), 152u);
  EXPECT_EQ(At<std::int32_t>(result, 0), 1);
  EXPECT_EQ(At<std::int32_t>(result, 4), 20);
  EXPECT_EQ(At<std::uint32_t>(math, 24), 60u);       // the character format's size
  EXPECT_EQ(At<std::int32_t>(math, 24 + 12), 200);   // 10 points
  // The character format starts at byte 24 and is 60 bytes long, so the next part starts at 24 +
  // 60 = 84. The face name lies 26 bytes into that part, at byte 110.
  EXPECT_STREQ(reinterpret_cast<const char*>(math.data() + 84 + 26), "Arial");
  EXPECT_EQ(At<std::uint32_t>(math, 148), 0xFFFF80u);
  EXPECT_EQ(At<std::uint32_t>(result, 148), 0xFFFFFFu);

  auto colors = Stored(profile, "Option", "Color");
  // Read as 32-bit values, 36 bytes make nine entries, and offset 24 is the seventh.
  ASSERT_EQ(colors.size(), 36u);
  EXPECT_EQ(At<std::int32_t>(colors, 0), 6022);
  EXPECT_EQ(At<std::int32_t>(colors, 24), 6019);

  auto margin = Stored(profile, "Options", "SheetMargin");
  ASSERT_EQ(margin.size(), 16u);
  EXPECT_EQ(At<std::int32_t>(margin, 0), 1800);
}

// Values are chosen away from the defaults where it matters: an OLS limit of 7 against 100, a
// tolerance of 0.5 against 0.0001. An option that is not written or not read back would return as
// its default and fail.
TEST(OptionRecords, EveryOptionSurvivesASaveAndALoad) {
  MemoryProfile profile;
  CAppOptions saved;
  saved.m_bLoadZeroMatrix = 0;
  saved.m_iGrowRate = 4;
  saved.m_nFloatNum = 9;
  saved.m_nCalcSpeed = 1;
  // The data tip has to be off here, because loading keeps one tip kind and prefers data. With
  // both on, m_bTipGraph would come back as 0.
  saved.m_bTipData = 0;
  saved.m_bTipGraph = 1;
  saved.m_bCase = 1;
  saved.m_iFindWhere = 2;
  // The rectangle lies wholly within the 1920 by 1080 screen passed to LoadOptions, otherwise
  // loading could discard it.
  saved.m_rectFrame = {10, 20, 810, 620};
  saved.m_modelOptions.Tolerance = 0.5;
  saved.m_olsOptions.m_iOlsMaxIter = 7;
  saved.m_tipGraph.fontSize = 14;
  saved.m_categoryColors[3] = 6015;
  saved.m_docOptions[1].m_nWordWrap = 0;
  saved.SaveOptions(profile);

  CAppOptions loaded;
  loaded.LoadOptions(profile, 1920, 1080, false);
  EXPECT_EQ(loaded.m_bLoadZeroMatrix, 0);
  EXPECT_EQ(loaded.m_iGrowRate, 4);
  EXPECT_EQ(loaded.m_nFloatNum, 9);
  EXPECT_EQ(loaded.m_nCalcSpeed, 1);
  EXPECT_EQ(loaded.m_bTipGraph, 1);
  EXPECT_EQ(loaded.m_bCase, 1);
  EXPECT_EQ(loaded.m_iFindWhere, 2);
  EXPECT_EQ(loaded.m_rectFrame, (OptionRect{{10, 20, 810, 620}}));
  EXPECT_EQ(loaded.m_modelOptions.Tolerance, 0.5);
  EXPECT_EQ(loaded.m_olsOptions.m_iOlsMaxIter, 7);
  EXPECT_EQ(loaded.m_tipGraph.fontSize, 14);
  EXPECT_EQ(loaded.m_categoryColors[3], 6015);
  EXPECT_EQ(loaded.m_docOptions[1].m_nWordWrap, 0);
  EXPECT_FALSE(loaded.m_bGraphOptionsDefaulted);
}

// The bad values are written straight into the profile, so the repairs can only come from
// LoadOptions. Values too high and too low are both replaced: a SimulationType of 7 and a
// LackOfDataAction of -1 each become 2.
TEST(OptionRecords, LoadingMendsValuesOutOfRange) {
  MemoryProfile profile;
  ModelSettings model;
  model.SimulationType = 7;
  model.LackOfDataAction = -1;
  model.Tolerance = -1;
  model.IterationLimit = 0;
  model.Word5 = 0;
  WriteProfileRecord(profile, "Options", "OptionModel", model);
  OlsOptions ols;
  ols.m_dOlsTolerance = 0;
  ols.m_iOlsMaxIter = -3;
  WriteProfileRecord(profile, "Option", "OlsOption", ols);
  GraphOptions graph = DefaultGraphOptions(134, false);
  graph.heightFactor = 0;
  graph.fontSize = 30;
  WriteProfileRecord(profile, "GraphOption", "TipGraph", graph);
  // Ten bytes stand where the draw options need 96, so the block cannot be taken as a record.
  std::uint8_t shortRecord[10] = {1, 2, 3};
  profile.WriteProfileBinary("Option", "DrawOption", shortRecord, sizeof shortRecord);

  CAppOptions options;
  options.LoadOptions(profile, 1920, 1080, false);
  EXPECT_EQ(options.m_modelOptions.SimulationType, 2);
  EXPECT_EQ(options.m_modelOptions.LackOfDataAction, 2);
  EXPECT_EQ(options.m_modelOptions.Tolerance, 0.0001);
  EXPECT_EQ(options.m_modelOptions.IterationLimit, 100);
  EXPECT_EQ(options.m_modelOptions.Word5, 1965);
  EXPECT_EQ(options.m_modelOptions.Word6, 2000);
  EXPECT_EQ(options.m_olsOptions.m_dOlsTolerance, 0.001);
  EXPECT_EQ(options.m_olsOptions.m_iOlsMaxIter, 100);
  EXPECT_EQ(options.m_tipGraph.fontSize, 10);  // reset to the defaults
  // The flag tells the caller that stored graph options were replaced. In the save and load test
  // above, a tip font size of 14 passes unchanged and the flag stays false.
  EXPECT_TRUE(options.m_bGraphOptionsDefaulted);
  EXPECT_EQ(options.m_drawOptions.fontSize, 10);  // a block of the wrong size is ignored
}

// The three flags are separate entries, so a profile can hold any combination. Data wins over
// graph, and graph over define: 1, 1, 1 loads as 1, 0, 0, and 0, 1, 1 as 0, 1, 0.
TEST(OptionRecords, AtMostOneTipKindStaysOn) {
  struct Case {
    int data, graph, define;
    int wantData, wantGraph, wantDefine;
  };
  for (const Case& c : {Case{1, 1, 0, 1, 0, 0}, Case{0, 0, 1, 0, 0, 1}, Case{0, 1, 1, 0, 1, 0},
                        Case{1, 1, 1, 1, 0, 0}}) {
    MemoryProfile profile;
    profile.WriteProfileInt("Options", "m_bTipData", c.data);
    profile.WriteProfileInt("Options", "m_bTipGraph", c.graph);
    profile.WriteProfileInt("Options", "m_bTipDefine", c.define);
    CAppOptions options;
    options.LoadOptions(profile, 1920, 1080, false);
    EXPECT_EQ(options.m_bTipData, c.wantData);
    EXPECT_EQ(options.m_bTipGraph, c.wantGraph);
    EXPECT_EQ(options.m_bTipDefine, c.wantDefine);
  }
}

TEST(OptionRecords, AFrameRectangleMostlyOffTheScreenIsForgotten) {
  struct Case {
    OptionRect stored;
    bool kept;
  };
  // On a screen 1920 wide, a left edge at 1915 leaves 5 pixels in view and the rectangle is
  // dropped, while 1905 leaves 15 and it is kept. A right edge at 5 or a top edge at 1075 also
  // leaves 5. The cases place the limit between 5 and 15 without fixing it exactly.
  for (const Case& c : {Case{{{100, 100, 900, 700}}, true}, Case{{{1915, 100, 2500, 700}}, false},
                        Case{{{1905, 100, 2500, 700}}, true}, Case{{{-800, 0, 5, 500}}, false},
                        Case{{{100, 1075, 900, 1500}}, false}}) {
    MemoryProfile profile;
    WriteProfileRecord(profile, "Options", "FrameRect", c.stored);
    CAppOptions options;
    options.LoadOptions(profile, 1920, 1080, false);
    const OptionRect empty{{0, 0, 0, 0}};
    EXPECT_EQ(options.m_rectFrame, c.kept ? c.stored : empty);
  }
}

// Both objects load from the same empty profile, so only the last argument can make the units
// differ.
TEST(OptionRecords, UnitsDefaultByTheLocalesMeasurementSystem) {
  MemoryProfile profile;
  CAppOptions inches, metric;
  inches.LoadOptions(profile, 1920, 1080, true);
  metric.LoadOptions(profile, 1920, 1080, false);
  EXPECT_EQ(inches.m_nUnits, 0);
  EXPECT_EQ(metric.m_nUnits, 1);
}

}  // namespace
