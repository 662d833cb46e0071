// The variable-generation page and its data window dialog: names from a
// table selection's axes with appended texts and separators, the counts,
// and a registration of the generated one-column matrices through the
// table selector, with the blank-name message numbering the matrix.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <memory>

#include "app/ui/MessageBox.h"
#include "host/Host.h"
#include "host/RecordingHost.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftTableDlg.h"
#include "tests/support/FakeWorkbench.h"
#include "tests/support/screenshot.h"
#include "windows/data/CDataWindowDlg.h"
#include "windows/logic/data/VariableNames.h"
#include "panes/CLeftListCtrl.h"

namespace {

GenerationAxis Axis(std::string name, std::vector<std::string> items, std::vector<unsigned char> flags = {}) {
  GenerationAxis axis;
  axis.name = std::move(name);
  axis.items = std::move(items);
  axis.flags = flags.empty() ? std::vector<unsigned char>(axis.items.size(), 1) : std::move(flags);
  return axis;
}

TEST(VariableNamesTest, NamesFromItemsAppendedTextsAndSeparators) {
  EXPECT_EQ(GenerationItemName("GDP_Japan\nnote", "_"), "Japan");
  EXPECT_EQ(GenerationItemName(" GDP_ ", "_"), "GDP_");
  EXPECT_EQ(GenerationItemName("gdpXus", "x"), "us");
  EXPECT_EQ(GenerationItemName("GDP", ""), "GDP");

  GenerationSelection s;
  s.axes[0] = Axis("Country", {"A\n", "B\n", "C\n"}, {1, 1, 0});
  s.axes[1] = Axis("Year", {"1990", "1991", "1992"});
  s.appended[0] = "x";
  s.appended[4] = "_1";
  EXPECT_EQ(GenerationNames(s), (std::vector<std::string>{"xA_1", "xB_1"}));
  // Sheets and books multiply the names, books outermost.
  s.axes[2] = Axis("Sheet", {"S1", "S2"});
  s.axes[3] = Axis("Book", {"K"});
  s.appended[2] = ".";
  EXPECT_EQ(GenerationNames(s), (std::vector<std::string>{"xA.S1K_1", "xB.S1K_1", "xA.S2K_1", "xB.S2K_1"}));
  EXPECT_EQ(AxisSummary(0, s.axes[0]), "2 Selected :Country");
  EXPECT_EQ(AxisSummary(1, s.axes[1]), "3 Rows :Year");
  EXPECT_EQ(NamesSummary(4, 3), "4 Variables (3 rows each)");
}

class DataWindowDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      messages << text;
      return 1;
    });
    // A table of three columns (GDP_A, GDP_B, GDP_C) and four rows.
    auto table = std::make_unique<C2DTable>();
    table->m_strName = "TAB";
    table->m_aItems[0] = {"GDP_A\n", "GDP_B\n", "GDP_C\n"};
    table->m_aItems[1] = {"r1\n", "r2\n", "r3\n", "r4\n"};
    auto* values = new Matrix(4, 3);
    for (int i = 0; i < 12; ++i) values->data()[i] = i + 1;
    table->ReplaceMatrix(values);
    table->SetDataAreaFromItems();
    variable = house.DeclareVariable("TAB", tok::C2DTABLE_NAME, VariableValue(table.release()));
    workbench.SetPaneFactory(16, [this]() -> QWidget* { return &page; });
    selector.AddTable(variable);
    selector.SelectTable("TAB");
  }
  void TearDown() override { SetMessageBoxHook(previousHook); }

  FakeWorkbench workbench;
  CSymbolHouse house;
  CVariable* variable = nullptr;
  CVariableGenerationPage page;
  CLeftTableDlg selector{CLeftTableDlg::kResultPageSelectorId};
  QStringList messages;
  MessageBoxHook previousHook;
};

TEST_F(DataWindowDialogTest, ButtonsBeforeAHandOverSayTheWindowIsClosed) {
  CVariableGenerationPage fresh;
  EXPECT_FALSE(fresh.dialog()->OnPreview());
  EXPECT_FALSE(fresh.dialog()->OnShowData());
  EXPECT_EQ(fresh.dialog()->OnRegister(), -1);
  ASSERT_EQ(messages.size(), 3);
  EXPECT_EQ(messages[0], "Data Window has been closed!");
}

TEST_F(DataWindowDialogTest, TheSelectorsColumnsBecomeRegisteredVariables) {
  CDataWindowDlg* dialog = page.dialog();
  selector.OnGenerateVariables();
  ASSERT_EQ(dialog->nameList()->count(), 3);
  EXPECT_EQ(dialog->edit(1165)->text(), "3 Variables (4 rows each)");
  EXPECT_TRUE(dialog->edit(1163)->text().startsWith("0 Selected :"));
  EXPECT_FALSE(dialog->edit(1153)->isEnabled());
  // A separator and an appended text, taken at the next button.
  dialog->edit(1156)->setText("_");
  dialog->edit(1151)->setText("v");
  ASSERT_TRUE(dialog->OnPreview());
  EXPECT_EQ(dialog->Names(), (std::vector<std::string>{"vA", "vB", "vC"}));

  EXPECT_EQ(dialog->OnRegister(), 3) << messages.join("\n").toStdString();
  CVariable* vb = dialog->m_pHouse->GetVariable("VB");
  ASSERT_NE(vb, nullptr);
  ASSERT_NE(vb->GetMatrix(), nullptr);
  ASSERT_EQ(vb->GetMatrix()->rows(), 4);
  EXPECT_EQ(vb->GetMatrix()->data()[0], 5.0);
  EXPECT_EQ(vb->GetMatrix()->data()[3], 8.0);
  EXPECT_EQ(page.list()->GetItemCount(), 3);
  page.resize(900, 560);
  page.show();
  SaveShot(page, "variable_generation_page");
  // The same names again replace the variables (the same-name question is
  // answered through the host), and the list shows each once.
  RecordingHost host;
  host.sameNameAnswers = {kSameNameReplaceAll};
  ScopedHost scope(host);
  EXPECT_EQ(dialog->OnRegister(), 3);
  EXPECT_EQ(page.list()->GetItemCount(), 3);
}

TEST_F(DataWindowDialogTest, ABlankNameGivesTheNumberOfItsMatrix) {
  // The second column's item is blank, so is its variable's name.
  variable->GetValueAs<C2DTable>()->m_aItems[0][1] = " \n";
  selector.SelectTable("TAB");
  selector.OnGenerateVariables();
  RecordingHost host;
  ScopedHost scope(host);
  // The message numbers the matrix from 1, and nothing is registered.
  EXPECT_EQ(page.dialog()->OnRegister(), 0);
  const std::vector<std::string> boxes = host.CallsTo("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Variable name is blank for number 2"), std::string::npos) << boxes[0];
  EXPECT_EQ(page.dialog()->m_pHouse->GetVariable("GDP_A"), nullptr);
  EXPECT_EQ(page.list()->GetItemCount(), 0);
}

}  // namespace
