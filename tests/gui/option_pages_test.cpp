// The option pages: each edits its records, and what it stores goes to the
// profile with the records' byte layouts and comes back on the next load.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstring>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/Profile.h"
#include "matrix/ReportFormat.h"
#include "app/controls/CTreePropertySheet.h"
#include "app/options/CColorOptionPage.h"
#include "app/options/CDataTableOptionPage.h"
#include "app/options/CDrawOptionPage.h"
#include "app/options/CEditorOptionPage.h"
#include "app/options/CFontOptionPage.h"
#include "app/options/CGraphOptionPage.h"
#include "app/options/COutputOptionPage.h"
#include "app/options/CRegressOptionPage.h"
#include "app/options/CReportFormatPage.h"
#include "app/options/CSimuOptionPage.h"
#include "app/options/OptionPageTools.h"
#include "app/options/OptionsSheets.h"
#include "app/ui/MessageBox.h"
#include "host/ProcessState.h"

namespace {

// Copies with memcpy because a field's offset need not suit the alignment of T. A read past the
// end gives zero, so an expected 0 proves something only once the record's size has been asserted.
template <class T>
T At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The text ends at the first NUL or after size bytes, whichever comes first, so a name that fills
// its whole field is still read correctly. The offset and size must lie inside the record, because
// only the field's length is limited here.
std::string TextAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t size) {
  const char* start = reinterpret_cast<const char*>(bytes.data() + offset);
  return std::string(start, strnlen(start, size));
}

// Options as the application keeps them, with message boxes recorded and
// the font and colour dialogs answered by the test.
class OptionPageTest : public ::testing::Test {
 protected:
  // The profile is still empty here, so the tests start from the defaults that LoadOptions leaves.
  // The three hooks capture this fixture and stand in for dialogs that would otherwise wait for a
  // user.
  void SetUp() override {
    options.LoadOptions(profile, 1920, 1080, false);
    SetMessageBoxHook([this](const QString& text, int) {
      boxes << text;
      return 1;
    });
    SetFontChooserHook([this](FontChoice& choice, bool withStyle) {
      // Keeps which kind of font dialog the page asked for. Bold is handed over only for the
      // styled kind, so a page that asks without style keeps its own value.
      styledFont = withStyle;
      choice.face = fontAnswer.face;
      choice.sizePoints = fontAnswer.sizePoints;
      if (withStyle) choice.bold = fontAnswer.bold;
      return true;
    });
    SetColorChooserHook([this](ColorRef& color) {
      color = colorAnswer;
      return true;
    });
  }
  // The hooks hold a pointer to this fixture and would outlive it, so they are taken out before it
  // is destroyed.
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetFontChooserHook(nullptr);
    SetColorChooserHook(nullptr);
  }
  // Saves the options and gives the bytes of one record.
  std::vector<std::uint8_t> Saved(const char* section, const char* entry) {
    // Goes through SaveOptions, so the bytes show what OnApply put into the options and not what
    // the page's controls hold.
    options.SaveOptions(profile);
    std::vector<std::uint8_t> bytes;
    profile.GetProfileBinary(section, entry, bytes);
    return bytes;
  }
  // A full round trip: the options are written to the test's profile and read into a fresh object
  // with the same arguments as in SetUp. A field that is saved but not loaded shows up as a
  // default here.
  CAppOptions Reloaded() {
    options.SaveOptions(profile);
    CAppOptions again;
    again.LoadOptions(profile, 1920, 1080, false);
    return again;
  }
  // Looks a control up by its object name. The failure is a non-fatal one because the fatal form
  // cannot be used in a function that returns a value; it prints the name that was not found.
  template <class W>
  W* Find(QWidget* page, const char* name) {
    W* widget = page->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Click(QWidget* page, const char* name) { QTest::mouseClick(Find<QPushButton>(page, name), Qt::LeftButton); }

  MemoryProfile profile;
  CAppOptions options;
  QStringList boxes;
  // The answer to every font dialog until a test replaces it: Arial, 12 points, bold. The hook
  // does not pass on the last two values.
  FontChoice fontAnswer{"Arial", 12, true, false, 0};
  bool styledFont = false;
  // Read at the moment a colour button is clicked, so a test sets it before each click to tell the
  // buttons apart.
  ColorRef colorAnswer = 0x123456;
};

TEST_F(OptionPageTest, DataTablePageStoresTheSheetRecord) {
  CDataTableOptionPage page(options);
  page.show();
  Find<QLineEdit>(&page, "edit2013")->setText("3");
  Find<QCheckBox>(&page, "check2006")->setChecked(true);
  Find<QCheckBox>(&page, "check2007")->setChecked(true);
  Find<QCheckBox>(&page, "check2019")->setChecked(false);
  Find<QComboBox>(&page, "combo2012")->setEditText("Arial");
  Find<QComboBox>(&page, "combo5112")->setEditText("12");
  ASSERT_TRUE(page.OnApply());
  auto bytes = Saved("Option", "SheetOption");
  // The size is asserted first because the checks below address fields by their byte offset.
  ASSERT_EQ(bytes.size(), 80u);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 3);
  EXPECT_EQ(At<std::int32_t>(bytes, 8), 1);
  // The face name fills 40 bytes from offset 12, so the next field, the size, begins at 12 + 40 =
  // 52.
  EXPECT_EQ(TextAt(bytes, 12, 40), "Arial");
  EXPECT_EQ(At<std::int32_t>(bytes, 52), 12);
  EXPECT_EQ(At<std::int32_t>(bytes, 64), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 68), 0);
  EXPECT_EQ(At<std::int32_t>(bytes, 72), 1);
  EXPECT_EQ(bytes[76], 134);
  EXPECT_EQ(Reloaded().m_sheetOptions.fontSize, 12);
}

// Each row gives the stored growth value, the check box state and the size text, then the two
// values expected after OnApply. The check box only says whether the growth value is nonzero;
// ticking it does not make up a value, so 0 stays 0 in the first row.
TEST_F(OptionPageTest, DataTableSizeTextAndGrowthSwitch) {
  const struct {
    int growth;
    bool check;
    const char* size;
    int wantGrowth;
    int wantSize;
  } cases[] = {
      {0, true, "12", 0, 12},    // checking keeps the notation
      {3, false, "12", 0, 12},   // clearing sets 0
      {3, true, "x9", 3, 0},     // a size that does not begin with a number stores 0
      {3, true, "", 3, 10},      // an empty size keeps the stored one
  };
  for (const auto& c : cases) {
    // A new record for each row, so the 10 kept in the last row is the constructed default and not
    // the 0 stored by the row before.
    CAppOptions record;
    record.m_iGrowRate = c.growth;
    CDataTableOptionPage page(record);
    page.show();
    EXPECT_EQ(Find<QCheckBox>(&page, "check2004")->isChecked(), c.growth != 0);
    Find<QCheckBox>(&page, "check2004")->setChecked(c.check);
    Find<QComboBox>(&page, "combo5112")->setEditText(c.size);
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(record.m_iGrowRate, c.wantGrowth) << c.size;
    EXPECT_EQ(record.m_sheetOptions.fontSize, c.wantSize) << c.size;
  }
}

// The legend's place is stored as 1, 2, 16 or 32 but chosen from a list by index 0 to 3, so both
// directions of the mapping are checked. The rest of the test shows that m_nKind decides which
// graph record a page edits: 0 is the tip graph, 1 the general one.
TEST_F(OptionPageTest, GraphPageLegendPlacesAndRecords) {
  const struct {
    int stored;
    int selection;
  } places[] = {{1, 0}, {2, 1}, {16, 2}, {32, 3}};
  for (const auto& p : places) {
    EXPECT_EQ(CGraphOptionPage::LegendSelection(p.stored), p.selection);
    EXPECT_EQ(CGraphOptionPage::LegendPlace(p.selection), p.stored);
  }
  // Stored place 16 maps to index 2, so the list must open on its third entry.
  options.m_tipGraph.w4 = 16;
  CGraphOptionPage tip(options, 209);
  // The kind is set before show, so that the controls are read with the right record chosen.
  tip.m_nKind = 0;
  tip.show();
  QComboBox* legend = Find<QComboBox>(&tip, "combo2000");
  EXPECT_EQ(legend->currentText(), QString::fromUtf8("上"));
  legend->setCurrentIndex(3);  // 下
  Find<QComboBox>(&tip, "combo2003")->setCurrentIndex(1);  // bar
  Find<QCheckBox>(&tip, "check7016")->setChecked(true);
  Find<QLineEdit>(&tip, "edit1092")->setText("1.5");
  Find<QLineEdit>(&tip, "edit2018")->setText("2");
  Click(&tip, "button2020");
  // The graph page asks for a font with style, unlike the font page.
  EXPECT_TRUE(styledFont);
  ASSERT_TRUE(tip.OnApply());
  auto bytes = Saved("GraphOption", "TipGraph");
  ASSERT_EQ(bytes.size(), 116u);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 2);
  // Index 3 was chosen in the legend list, and LegendPlace turns it into 32 before it is stored.
  EXPECT_EQ(At<std::int32_t>(bytes, 4), 32);
  EXPECT_EQ(At<std::int32_t>(bytes, 32), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 40), 2);
  EXPECT_EQ(TextAt(bytes, 44, 40), "Arial");
  EXPECT_EQ(At<float>(bytes, 88), 1.5f);
  EXPECT_EQ(At<std::int32_t>(bytes, 96), 12);
  // The other records are untouched.
  EXPECT_EQ(options.m_generalGraph.w0, 1);
  EXPECT_EQ(Reloaded().m_tipGraph.w4, 32);

  CGraphOptionPage general(options, 210);
  general.m_nKind = 1;
  general.show();
  // For this kind both number fields are closed to input, yet the second still shows its stored
  // value.
  EXPECT_FALSE(Find<QLineEdit>(&general, "edit1092")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>(&general, "edit1093")->isEnabled());
  EXPECT_EQ(Find<QLineEdit>(&general, "edit1093")->text(), "2");
}

// A refusal must be all or nothing: one bad number keeps every other change on the page out of the
// record as well.
TEST_F(OptionPageTest, RefusedValuesKeepTheRecord) {
  CGraphOptionPage page(options, 214);
  page.m_nKind = 2;
  page.show();
  const GraphOptions before = options.m_resultGraph;
  const char* values[] = {"13", "-1", "two"};
  for (const char* value : values) {
    boxes.clear();
    Find<QLineEdit>(&page, "edit2018")->setText(value);
    // Changed together with the bad number, so the comparison below would notice a page that
    // stored its check boxes before validating the numbers.
    Find<QCheckBox>(&page, "check7011")->setChecked(false);
    EXPECT_FALSE(page.OnApply()) << value;
    EXPECT_EQ(boxes.size(), 1) << value;
    // Compares the whole record byte by byte, so a partial write to any field is caught.
    EXPECT_EQ(std::memcmp(&before, &options.m_resultGraph, sizeof before), 0) << value;
  }
  // The list is cleared in each round, so this is the message for the last value, "two", which is
  // not a number at all.
  EXPECT_EQ(boxes[0], "Please enter an integer.");
  // 13 is a valid integer just above the limit of 12, so it must bring the range message instead.
  Find<QLineEdit>(&page, "edit2018")->setText("13");
  boxes.clear();
  page.OnApply();
  EXPECT_EQ(boxes[0], "Please enter an integer between 0 and 12.");
}

// The two kinds of editor page share one class but not one record: kind 1 edits the program
// windows' record and kind 0 the result windows'. Changes made through one must leave the other
// alone.
TEST_F(OptionPageTest, EditorPagesEditTheirOwnRecord) {
  CEditorOptionPage program(options, 211);
  program.m_nKind = 1;
  program.show();
  QComboBox* delay = Find<QComboBox>(&program, "combo2015");
  // Entry 0 switches the delay off, and entry n after it stands for n times 0.5, so 10 entries
  // reach 5.0.
  ASSERT_EQ(delay->count(), 11);
  EXPECT_EQ(delay->itemText(0), QString::fromUtf8("无效"));
  EXPECT_EQ(delay->itemText(1), "0.5");
  EXPECT_EQ(delay->itemText(10), "5.0");
  EXPECT_EQ(delay->currentIndex(), 1);
  EXPECT_EQ(Find<QLineEdit>(&program, "edit1081")->text(), QString::fromUtf8("宋体, 10, Bold, ..."));
  EXPECT_EQ(Find<QLineEdit>(&program, "edit1085")->text(), "Arial, 10, ...");
  Find<QCheckBox>(&program, "check2007")->setChecked(true);
  Find<QLineEdit>(&program, "edit2005")->setText("25");
  delay->setCurrentIndex(4);
  Find<QCheckBox>(&program, "check2017")->setChecked(false);
  // This answer is not bold, so the word Bold must vanish from the label as well as from the
  // stored font.
  fontAnswer = {"Courier", 14, false, false, 0};
  Click(&program, "button5103");
  EXPECT_EQ(Find<QLineEdit>(&program, "edit1081")->text(), "Courier, 14, ...");
  colorAnswer = 0x00FF00;
  Click(&program, "button5106");
  ASSERT_TRUE(program.OnApply());
  auto bytes = Saved("RichViewOption", "MathView");
  ASSERT_EQ(bytes.size(), 152u);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 4), 25);
  // The delay is stored as its list index: entry 4, shown as 2.0, is written as 4.
  EXPECT_EQ(At<std::int32_t>(bytes, 8), 4);
  EXPECT_EQ(At<std::int32_t>(bytes, 16), 0);
  // The main font's block begins at 24; inside it the style bits are at 8, the height at 12 and
  // the face name at 26. A point is 20 twips, so 14 points are stored as 280.
  EXPECT_EQ(At<std::int32_t>(bytes, 24 + 12), 14 * 20);        // main font height in twips
  EXPECT_EQ(At<std::uint32_t>(bytes, 24 + 8) & 1u, 0u);          // no longer bold
  EXPECT_EQ(TextAt(bytes, 24 + 26, 32), "Courier");
  EXPECT_EQ(At<std::uint32_t>(bytes, 148), 0x00FF00u);
  // The result windows' record did not change.
  EXPECT_EQ(options.m_resultViewOptions.w4, 20);

  CAppOptions negative;
  // A stored delay below zero is no list index, so the page must fall back to entry 0 instead of
  // showing no selection.
  negative.m_resultViewOptions.w8 = -3;
  CEditorOptionPage result(negative, 212);
  result.m_nKind = 0;
  result.show();
  EXPECT_EQ(Find<QComboBox>(&result, "combo2015")->currentIndex(), 0);
  EXPECT_TRUE(Find<QCheckBox>(&result, "check2007")->isChecked());
  Find<QLineEdit>(&result, "edit2005")->setText("201");
  EXPECT_FALSE(result.OnApply());
}

// The line and fill buttons are given different colours, so a swap between their two fields at
// offsets 4 and 16 would be seen.
TEST_F(OptionPageTest, DrawPageStoresColoursFontAndFactors) {
  CDrawOptionPage page(options);
  page.show();
  EXPECT_EQ(Find<QLineEdit>(&page, "edit1081")->text(), QString::fromUtf8("宋体, 10, ..."));
  colorAnswer = 0x0000FF;
  Click(&page, "button5106");  // line colour
  colorAnswer = 0xABCDEF;
  Click(&page, "button5105");  // fill colour
  Click(&page, "button5103");
  EXPECT_EQ(Find<QLineEdit>(&page, "edit1081")->text(), "Arial, 12, Bold, ...");
  Find<QCheckBox>(&page, "check2014")->setChecked(false);
  Find<QLineEdit>(&page, "edit1093")->setText("0.5");
  ASSERT_TRUE(page.OnApply());
  auto bytes = Saved("Option", "DrawOption");
  ASSERT_EQ(bytes.size(), 96u);
  EXPECT_EQ(At<std::uint32_t>(bytes, 4), 0x0000FFu);
  EXPECT_EQ(At<std::uint32_t>(bytes, 16), 0xABCDEFu);
  EXPECT_EQ(TextAt(bytes, 20, 40), "Arial");
  EXPECT_EQ(At<std::int32_t>(bytes, 60), 12);
  EXPECT_EQ(At<std::int32_t>(bytes, 76), 0);
  // This factor was not edited and keeps 1.0, while its neighbour at 92 takes the new 0.5; both
  // are exact in a float, so plain equality holds.
  EXPECT_EQ(At<float>(bytes, 88), 1.0f);
  EXPECT_EQ(At<float>(bytes, 92), 0.5f);
  Find<QLineEdit>(&page, "edit1092")->setText("10.5");
  EXPECT_FALSE(page.OnApply());
}

// The list offers only the first five of the six titles. A stored level beyond the list is shown
// as its last entry, so 7 becomes index 4, and OnApply then stores that 4.
TEST_F(OptionPageTest, OutputPageLevelsAndSettings) {
  const QStringList titles = {"变量名", "注释", "单位", "资料来源", "等式", "文件"};
  options.m_iLevelIndex = 7;
  COutputOptionPage page(options, titles);
  page.show();
  QComboBox* level = Find<QComboBox>(&page, "combo2008");
  EXPECT_EQ(level->count(), 5);
  EXPECT_EQ(level->itemText(4), QString::fromUtf8("等式"));
  EXPECT_EQ(level->currentIndex(), 4);
  EXPECT_TRUE(Find<QRadioButton>(&page, "radio1129")->isChecked());
  Find<QRadioButton>(&page, "radio1128")->setChecked(true);
  Find<QLineEdit>(&page, "edit1090")->setText("9");
  Find<QLineEdit>(&page, "edit1091")->setText("20");
  Find<QCheckBox>(&page, "check2025")->setChecked(false);
  ASSERT_TRUE(page.OnApply());
  CAppOptions again = Reloaded();
  EXPECT_EQ(again.m_iLevelIndex, 4);
  EXPECT_EQ(again.m_bDerivToModel, 0);
  EXPECT_EQ(again.m_nFloatNum, 9);
  EXPECT_EQ(again.m_iRecentSymbNum, 20);
  EXPECT_EQ(again.m_bLoadZeroMatrix, 0);
  // The digit count is also readable as a plain integer under its own section. Reloaded has just
  // saved the options, so the value is in the profile by now.
  EXPECT_EQ(profile.GetProfileInt("FloatNum", "FloatNum", 0), 9);

  Find<QLineEdit>(&page, "edit1092")->setText("0");
  EXPECT_FALSE(page.OnApply());
  // The refused 0 does not reach the options, which keep their 50.
  EXPECT_EQ(options.m_iRecentRegressNum, 50);

  // Without titles the level is 0.
  CAppOptions none;
  // Starts from a nonzero level, so the 0 found afterwards must come from OnApply.
  none.m_iLevelIndex = 3;
  COutputOptionPage bare(none, {});
  bare.show();
  ASSERT_TRUE(bare.OnApply());
  EXPECT_EQ(none.m_iLevelIndex, 0);
}

TEST_F(OptionPageTest, RegressPageStoresTheOlsRecord) {
  CRegressOptionPage page(options);
  page.show();
  EXPECT_EQ(Find<QLineEdit>(&page, "edit1056")->text(), "0.001");
  const char* flips[] = {"check2027", "check2031", "check2048", "check1130"};
  // Toggling reverses whatever the page loaded, so the checks below see each default turned round:
  // one switch goes from 1 to 0, and the other three go from 0 to 1.
  for (const char* name : flips) Find<QCheckBox>(&page, name)->toggle();
  Find<QLineEdit>(&page, "edit1056")->setText("0.0005");
  Find<QLineEdit>(&page, "edit1057")->setText("500");
  ASSERT_TRUE(page.OnApply());
  auto bytes = Saved("Option", "OlsOption");
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 0);
  EXPECT_EQ(At<std::int32_t>(bytes, 8), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 32), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 40), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 28), 1);  // unchanged t values
  // Exact equality is right here because the text is stored without scaling and parses to the same
  // double as the literal.
  EXPECT_EQ(At<double>(bytes, 48), 0.0005);
  EXPECT_EQ(At<std::int32_t>(bytes, 56), 500);
  Find<QLineEdit>(&page, "edit1057")->setText("100001");
  EXPECT_FALSE(page.OnApply());
}

// The convergence field is shown in per cent but stored as a fraction, so a typed 5 is written as
// 0.05, and the 0.01 shown at first stands for 0.0001. The two radio groups are stored as numbers
// at offsets 0 and 4.
TEST_F(OptionPageTest, SimulationPageShowsPerCent) {
  CSimuOptionPage page(options);
  page.show();
  EXPECT_EQ(Find<QLineEdit>(&page, "edit1056")->text(), "0.01");
  EXPECT_TRUE(Find<QRadioButton>(&page, "radio1055")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(&page, "radio1076")->isChecked());
  Find<QLineEdit>(&page, "edit1056")->setText("5");
  Find<QRadioButton>(&page, "radio1053")->setChecked(true);
  Find<QRadioButton>(&page, "radio1078")->setChecked(true);
  Find<QCheckBox>(&page, "check1060")->setChecked(true);
  Find<QCheckBox>(&page, "check1062")->setChecked(false);
  ASSERT_TRUE(page.OnApply());
  auto bytes = Saved("Options", "OptionModel");
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 4), 2);
  // The scaling by 100 may round, so this comparison allows a few units in the last place.
  EXPECT_DOUBLE_EQ(At<double>(bytes, 8), 0.05);
  EXPECT_EQ(At<std::int32_t>(bytes, 28), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 40), 0);
  EXPECT_EQ(At<std::int32_t>(bytes, 20), 2000);  // not on the page
  // More than 100 per cent is refused.
  Find<QLineEdit>(&page, "edit1056")->setText("101");
  EXPECT_FALSE(page.OnApply());
}

TEST_F(OptionPageTest, ReportFormatsOneALine) {
  // The formats live in process-wide state that an earlier test may have filled. With the map
  // empty, the page offers its three built-in lines.
  Process().reportFormats.clear();
  CReportFormatPage page;
  page.show();
  EXPECT_EQ(page.edit()->toPlainText(),
            "1980,1990,1980^1990,1990/1980\n1980.1,1990.4, 1990.4/1980.1\n1980,1990/1980,1980^1990\n");
  // Spaces and tabs round a line are trimmed and blank lines dropped. Keys count the kept lines
  // only, so 2000/1990 on the third line gets key 1.
  page.edit()->setPlainText("  1990,2000  \n\n\t2000/1990 \n");
  ASSERT_TRUE(page.OnApply());
  const std::map<int, std::string> want = {{0, "1990,2000"}, {1, "2000/1990"}};
  EXPECT_EQ(Process().reportFormats, want);
  // Empty text is accepted, but it does not wipe the formats: the two stored before must remain.
  page.edit()->setPlainText("");
  ASSERT_TRUE(page.OnApply());
  EXPECT_EQ(Process().reportFormats, want);
}

// A colour class is stored as the menu id of its colour, not as the colour itself, while the two
// tip backgrounds are stored as colours in the tip graph's record.
TEST_F(OptionPageTest, ColourPageStoresMenuIdsAndTipBackgrounds) {
  CColorOptionPage page(options);
  page.show();
  QListWidget* list = Find<QListWidget>(&page, "list1097");
  ASSERT_EQ(list->count(), 9);
  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("关键词"));
  EXPECT_EQ(list->currentRow(), 0);
  // A colour command acts on the selected row, so the selection has to come first.
  list->setCurrentRow(4);
  page.OnColorCommand(6019);
  EXPECT_EQ(Find<QWidget>(&page, "sample1093")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  list->setCurrentRow(-1);
  page.OnColorCommand(6011);  // no class selected: nothing
  EXPECT_EQ(page.colors()[4], 6019);
  colorAnswer = 0x112233;
  Click(&page, "button1146");
  std::pair<ColorRef, ColorRef> tips{};
  // Set before OnApply, which hands over both backgrounds at once: the first still at its default,
  // the second just chosen.
  page.setTipBackgrounds = [&tips](ColorRef a, ColorRef b) { tips = {a, b}; };
  ASSERT_TRUE(page.OnApply());
  EXPECT_EQ(tips.first, 0xE1FFFFu);
  EXPECT_EQ(tips.second, 0x112233u);
  auto colors = Saved("Option", "Color");
  // Nine classes of four bytes each make 36, so row 4 is found at offset 16.
  ASSERT_EQ(colors.size(), 36u);
  EXPECT_EQ(At<std::int32_t>(colors, 0), 6022);
  EXPECT_EQ(At<std::int32_t>(colors, 16), 6019);
  auto tip = Saved("GraphOption", "TipGraph");
  EXPECT_EQ(At<std::uint32_t>(tip, 108), 0xE1FFFFu);
  EXPECT_EQ(At<std::uint32_t>(tip, 112), 0x112233u);
  const struct {
    int id;
    ColorRef color;
  } menu[] = {{6010, 0}, {6012, 0x008000}, {6017, 0x808080}, {6018, 0xC0C0C0}, {6022, 0xFF0000}, {6025, 0xFFFFFF}};
  for (const auto& m : menu) EXPECT_EQ(CColorOptionPage::MenuColor(m.id), m.color) << m.id;
}

// The hook must run only when the switch has changed since the last apply. It starts on, so
// applying off, on and on again gives one removal and one installation.
TEST_F(OptionPageTest, FontPageAndTheQuickTableHook) {
  CFontOptionPage page(options);
  int installs = 0, removals = 0;
  page.setQuickTableHook = [&](bool on) { (on ? installs : removals)++; };
  page.show();
  QCheckBox* useDefault = Find<QCheckBox>(&page, "check6998");
  EXPECT_TRUE(useDefault->isChecked());
  EXPECT_FALSE(Find<QPushButton>(&page, "button2020")->isEnabled());
  // click emits the clicked signal as a user's click would; setChecked would emit only toggled.
  useDefault->click();
  EXPECT_TRUE(Find<QPushButton>(&page, "button2020")->isEnabled());
  Click(&page, "button2020");
  // This page asks for a font without style, so the bold of the answer is not taken over.
  EXPECT_FALSE(styledFont);
  EXPECT_EQ(Find<QLineEdit>(&page, "edit2021")->text(), "Arial");
  QCheckBox* quick = Find<QCheckBox>(&page, "check1167");
  EXPECT_TRUE(quick->isChecked());
  quick->setChecked(false);
  ASSERT_TRUE(page.OnApply());
  quick->setChecked(true);
  ASSERT_TRUE(page.OnApply());
  ASSERT_TRUE(page.OnApply());  // unchanged: not installed again
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(installs, 1);
  auto bytes = Saved("FontOption", "FontOption");
  ASSERT_EQ(bytes.size(), 56u);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 0);
  EXPECT_EQ(At<std::int32_t>(bytes, 4), 1);
  EXPECT_EQ(TextAt(bytes, 8, 40), "Arial");
  EXPECT_EQ(At<std::int32_t>(bytes, 52), 12);
}

// A page given by the caller wins over the one remembered in the profile, and -1 asks for the
// remembered one.
TEST_F(OptionPageTest, TreeSheetPagesOrderAndOpeningPage) {
  OptionsSheetContext context;
  const char* captions[] = {"数据表格", "数据图形", "结果图形", "迷你图形", "程序文件", "结果文件", "描画图形",
                            "输出和输入", "回归分析", "模型和模拟", "报表式样", "颜色", "字体和其他"};
  // Remembers page 3, which neither sheet may open: the first is told its page, and the second
  // must find what the first left behind.
  profile.WriteProfileInt("m_iSelected", "m_iSelected", 3);
  {
    auto sheet = BuildOptionsTreeSheet(options, profile, kReportFormatPage, context);
    sheet->InitDialog();
    ASSERT_EQ(sheet->pageCount(), 13);
    for (int i = 0; i < 13; ++i)
      EXPECT_EQ(sheet->tree()->topLevelItem(i)->text(0), QString::fromUtf8(captions[i]));
    EXPECT_EQ(sheet->activeTitle(), QString::fromUtf8("报表式样"));
  }
  // The first sheet is gone by now and has replaced the 3 in the profile with its own page, so
  // this one opens at the report formats.
  auto remembered = BuildOptionsTreeSheet(options, profile, -1, context);
  remembered->InitDialog();
  EXPECT_EQ(remembered->activeTitle(), QString::fromUtf8("报表式样"));
}

// Only page 8 is ever shown here. A page that was never shown must not write its record on OK, or
// it would put older values over newer ones.
TEST_F(OptionPageTest, OnlyShownPagesWriteAndARefusalKeepsTheSheetOpen) {
  OptionsSheetContext context;
  auto sheet = BuildOptionsTreeSheet(options, profile, 8, context);  // 回归分析
  sheet->InitDialog();
  sheet->show();
  options.m_sheetOptions.w0 = 7;   // changed behind the (never shown) data table page
  auto* tolerance = sheet->page(8)->findChild<QLineEdit*>("edit1056");
  tolerance->setText("2");          // out of range
  // The tolerance is refused with one message, and accept then leaves the sheet open for a
  // correction.
  sheet->accept();
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(boxes.size(), 1);
  tolerance->setText("0.01");
  sheet->accept();
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(options.m_olsOptions.m_dOlsTolerance, 0.01);
  EXPECT_EQ(options.m_sheetOptions.w0, 7);
}

// This sheet has no drawing page and orders the others differently from the tree sheet, so a page
// index of one cannot be used for the other: index 2 is the program files here but the result
// graph there.
TEST_F(OptionPageTest, RichTextSheetHasTwelveTabs) {
  OptionsSheetContext context;
  // The last argument is the tab to open at.
  CRichOptionsSheet sheet(options, context, 5240, nullptr, 1);
  const char* captions[] = {"数据表格", "数据图形", "程序文件", "结果文件", "迷你图形", "回归分析",
                            "模型和模拟", "结果图形", "输出和输入", "报表式样", "颜色", "字体和其他"};
  ASSERT_EQ(sheet.tabs()->count(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(sheet.tabs()->tabText(i), QString::fromUtf8(captions[i]));
  EXPECT_EQ(sheet.tabs()->currentIndex(), 1);
  EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("选项"));
  sheet.show();
  // Tab 1 is the data graph page, which must be bound to the general graph record.
  auto* graph = sheet.tabs()->widget(1);
  graph->findChild<QCheckBox*>("check7011")->setChecked(false);
  sheet.accept();
  EXPECT_EQ(options.m_generalGraph.w12, 0);
}

}  // namespace
