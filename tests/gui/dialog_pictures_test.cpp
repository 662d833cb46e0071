// Saves pictures of the options sheet's pages and of the dialogs when
// CB_DIALOG_PICTURES names a folder, so a person can look at them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTreeWidget>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/Profile.h"
#include "app/logic/RecentFileList.h"
#include "app/controls/CTreePropertySheet.h"
#include "app/options/OptionsSheets.h"
#include "app/ui/CDataFileDlg.h"
#include "app/shell/DocumentManager.h"
#include "app/ui/CFileDlg.h"
#include "app/ui/CNewDocumentDlg.h"
#include "app/ui/CGraphDataPage.h"
#include "app/ui/CPageMarginsDlg.h"
#include "app/ui/CRecentProjectsDlg.h"
#include "app/ui/CSameNameDlg.h"
#include "app/ui/CSelectItemsDlg.h"

namespace {

// Shows the widget without running it modally and lets pending layout and paint events finish
// before grabbing it. Saving does not create the folder, so it must exist already; a failed save
// is recorded and the remaining pictures are still tried.
void Save(QWidget& widget, const QString& folder, const QString& name) {
  widget.show();
  QApplication::processEvents();
  EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name + ".png")));
}

TEST(DialogPictures, OptionsSheetAndDialogs) {
  const QString folder = qEnvironmentVariable("CB_DIALOG_PICTURES");
  // An unset variable and an empty one both read as an empty string, and the skip leaves the test
  // before any dialog is built.
  if (folder.isEmpty()) GTEST_SKIP() << "set CB_DIALOG_PICTURES=folder to save pictures";
  MemoryProfile profile;
  CAppOptions options;
  OptionsSheetContext context;
  context.attributeTitles = {"变量名", "注释", "单位"};
  auto sheet = BuildOptionsTreeSheet(options, profile, 0, context);
  sheet->InitDialog();
  for (int i = 0; i < sheet->pageCount(); ++i) {
    // Relies on the tree having one top-level item for each page, in page order; picking the item
    // brings up its page for the picture.
    sheet->tree()->setCurrentItem(sheet->tree()->topLevelItem(i));
    // The number is padded to two digits, options00, options01 and so on, so the pictures sort in
    // page order.
    Save(*sheet, folder, QString("options%1").arg(i, 2, 10, QChar('0')));
  }
  CRichOptionsSheet tabs(options, context, 5240, nullptr, 0);
  Save(tabs, folder, "rich_options");

  CSameNameDlg same(profile);
  same.m_strMessage = QString::fromUtf8("同名变量名已经存在: GDP\n\n  旧\n    文件: a.txt\t    时间: 1990-2000\n\n  新\n    文件: b.txt\t    时间: 1995-2005");
  // Assigning the string member redraws nothing by itself, so the label is given the text as well.
  same.messageLabel()->setText(same.m_strMessage);
  Save(same, folder, "same_name");

  // The dialog writes the chosen kind back into this variable, so it is declared first and
  // outlives the dialog. 1 starts it on the second filter, Data.
  int kind = 1;
  CFileDlg open(true, QString(), QString(), {"Project (*.cbp)", "Data (*.xls)", "Program (*.cbm)", "Result (*.cbr)"}, kind);
  open.resize(760, 480);
  Save(open, folder, "open_dialog");
  CDataFileDlg data(false, false, false, true, 2, 11);
  data.setNameFilters({"Excel File (*.xls)"});
  data.resize(760, 480);
  Save(data, folder, "data_save_dialog");

  CDocManager manager;
  CNewDocumentDlg newDocument(manager);
  Save(newDocument, folder, "new_document");

  const LengthUnitTable units = LoadUnitNames();
  CPageMarginsDlg margins(units, 1);
  Save(margins, folder, "page_margins");
  CRecentFileList recent(0, "Recent Set File List", "File%d", 10);
  for (const char* path : {"/work/a.cbp", "/work/b.cbp", "/work/c.cbp"}) recent.Add(path);
  CRecentProjectsDlg projects(recent, profile);
  Save(projects, folder, "recent_projects");
  // Declared before chooser, which holds only a pointer to it: locals are destroyed in reverse
  // order, so m_pSource stays valid as long as the dialog lives.
  QComboBox source;
  source.addItems({"1990", "1991", "1992", "全部", "部分"});
  CSelectItemsDlg chooser;
  chooser.m_pSource = &source;
  Save(chooser, folder, "select_items");
  CGraphDataPage dataPage({"GDP", "CONS"});
  dataPage.resize(370, 250);
  Save(dataPage, folder, "chart_data_page");
}

}  // namespace
