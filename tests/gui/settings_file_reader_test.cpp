// The headless runner reads the workbench's settings file without Qt: every
// kind of entry the workbench writes through QSettings comes back the same.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/IniFileProfile.h"
#include "app/ui/SettingsProfile.h"

namespace {

// The entries go out through SettingsProfile and come back through IniFileProfile, so the two
// classes must agree on the format of the file. A change to how one of them escapes text or bytes
// has to be matched in the other.
TEST(SettingsFileReader, ReadsWhatTheWorkbenchWrote) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("settings.ini");
  struct Text {
    const char* section;
    const char* entry;
    std::string value;
  };
  // These values hold what an ini format has to quote or escape: separators, quotes, backslashes,
  // line breaks, outer blanks, text outside ASCII, and a leading @, which QSettings itself uses to
  // mark typed values.
  const std::vector<Text> texts = {
      {"Recent File List", "File1", "/home/u/工程/模型 1.cbp"},
      {"Options", "Quoted", "a, b; c = \"d\" \\ e"},
      {"Options", "Lines", "first\nsecond\tthird\r"},
      {"Options", "At", "@ByteArray(not a record)"},
      {"Options", "Blanks", "  padded  "},
      {"Options", "Empty", ""},
      // The text history lists name their entries by control characters.
      {"MRUTextList0", "\t", "find me"},
  };
  // The pattern spreads the bytes over the whole range, e.g. index 8 gives 296 % 256 = 40. A zero,
  // a quote and a backslash are then put in by hand, since these are the bytes most easily lost in
  // a text file.
  std::vector<std::uint8_t> record(116);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 37 % 256);
  record[5] = 0;
  record[6] = '"';
  record[7] = '\\';
  {
    // Flushed and destroyed before the reader starts, so the reader sees the finished file.
    SettingsProfile written(path);
    written.WriteProfileInt("FloatNum", "FloatNum", 3);
    written.WriteProfileInt("Options", "Negative", -42);
    for (const Text& t : texts) written.WriteProfileString(t.section, t.entry, t.value);
    written.WriteProfileBinary("GraphOption", "GeneralGraph", record.data(), record.size());
    written.Flush();
  }
  IniFileProfile read;
  std::string error;
  ASSERT_TRUE(read.Load(path.toStdString(), error)) << error;
  // The fallbacks here differ from the stored values (6 against 3, 0 against -42), so an entry
  // that is not found fails the test.
  EXPECT_EQ(read.GetProfileInt("FloatNum", "FloatNum", 6), 3);
  EXPECT_EQ(read.GetProfileInt("Options", "Negative", 0), -42);
  for (const Text& t : texts)
    EXPECT_EQ(read.GetProfileString(t.section, t.entry, "(missing)"), t.value) << t.section << "/" << t.entry;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(read.GetProfileBinary("GraphOption", "GeneralGraph", bytes));
  EXPECT_EQ(bytes, record);
}

// Takes whole option records through the file: SaveOptions writes them with one profile class and
// LoadOptions reads them with the other. The tolerance is compared exactly, so the text form of a
// double must keep enough digits to give back the same 1e-7.
TEST(SettingsFileReader, OptionsOfTheFileReachTheOptionRecords) {
  QTemporaryDir folder;
  const QString path = folder.filePath("settings.ini");
  CAppOptions chosen;
  chosen.m_nFloatNum = 9;
  chosen.m_olsOptions.m_bOlsAutoConst = 0;
  chosen.m_modelOptions.Tolerance = 1e-7;
  {
    SettingsProfile written(path);
    chosen.SaveOptions(written);
    written.Flush();
  }
  IniFileProfile read;
  std::string error;
  ASSERT_TRUE(read.Load(path.toStdString(), error)) << error;
  CAppOptions loaded;
  loaded.LoadOptions(read, 1 << 20, 1 << 20, false);
  EXPECT_EQ(loaded.m_nFloatNum, 9);
  EXPECT_EQ(loaded.m_olsOptions.m_bOlsAutoConst, 0);
  EXPECT_EQ(loaded.m_modelOptions.Tolerance, 1e-7);
}

// Load reports success for a path that does not exist, and reads then give the caller's fallback,
// here 6. A first run without settings is therefore not an error.
TEST(SettingsFileReader, AMissingFileIsAnEmptyProfile) {
  IniFileProfile read;
  std::string error;
  EXPECT_TRUE(read.Load("/nonexistent/folder/settings.ini", error));
  EXPECT_EQ(read.GetProfileInt("FloatNum", "FloatNum", 6), 6);
}

}  // namespace
