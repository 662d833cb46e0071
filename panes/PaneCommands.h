/*
 * Ties each pane command to one number and supplies the menu text for many of them. The variable
 * list builds its menu items from an id and PaneMenuText, gets the chosen id back from the menu
 * and switches on the same constants to run it. Commands that come in families use First and Last
 * bounds, and the offset from First serves as an index. Changing a value therefore affects the
 * menus, the handlers and whatever resources use the same number.
 */
#pragma once
#include <QString>
// Command ids of the browser panes' menus and keys (the resource numbers
// the menus, accelerators and status prompts refer to).
namespace pane_cmd {
constexpr int kShowData = 10063;
constexpr int kShowCommonData = 5031;
// Ten consecutive ids, both ends included. The variable list subtracts the first to get a format
// index from 0 to 9.
constexpr int kReportFormatFirst = 33001;
constexpr int kReportFormatLast = 33010;
constexpr int kReportSettings = 33030;
// Used by the variable list only to fetch the text of a submenu head, whose own id is then set to
// -1.
constexpr int kReportDisplay = 32961;
constexpr int kShowNoteList = 10064;
constexpr int kChartsToEditor = 32977;
constexpr int kChartsToDrawing = 32978;
constexpr int kSaveAll = 32958;
constexpr int kSaveSelected = 32959;
constexpr int kCovariance = 32960;
constexpr int kRegressChecked = 32973;
// Nine ids, both ends included. The list's menu loops over the range, and PaneMenuText has a text
// for each number.
constexpr int kRegressionOutputFirst = 32980;
constexpr int kRegressionOutputLast = 32988;
constexpr int kCopyData = 57634;
constexpr int kCopyNames = 5304;
constexpr int kRename = 5305;
constexpr int kDelete = 33054;
constexpr int kGoToDefinition = 10100;
constexpr int kFindAll = 10095;
constexpr int kOpenWithDefault = 10055;
constexpr int kReload = 10062;
constexpr int kRelease = 10040;
constexpr int kOpenOtherFile = 10041;
constexpr int kOpenProject = 10042;
constexpr int kShowWindow = 32976;
constexpr int kDeleteListItems = 5025;
constexpr int kCodesDeleted = 5043;
constexpr int kFileOpen = 57601;
// Variable browser.
constexpr int kShowProjectData = 10070;
// Must stay directly after kShowProjectData, with kShowModelData next, because the recent list's
// menu computes these ids by adding 0, 1 or 2.
constexpr int kShowResultData = 10071;
constexpr int kShowModelData = 10072;
constexpr int kDeleteRecent = 32938;
// Table selector.
constexpr int kTableShowData = 5103;
constexpr int kItemUp = 33058;
constexpr int kItemDown = 33059;
constexpr int kItemRename = 33057;
constexpr int kItemCopy = 33052;
constexpr int kItemBlank = 33053;
constexpr int kItemCalculate = 33029;
constexpr int kItemWithNumber = 33055;
constexpr int kGenerateVariables = 33060;
// Both ends are included, which leaves room for 200 items; the assign range below has the same
// size.
constexpr int kCalculateWithItemFirst = 34001;
constexpr int kCalculateWithItemLast = 34200;
constexpr int kAssignFromItemFirst = 35001;
constexpr int kAssignFromItemLast = 35200;
}  // namespace pane_cmd

// The menu text of a command of the panes' menus (empty when it has none).
inline QString PaneMenuText(int id) {
  using namespace pane_cmd;
  // In these texts & marks the access key and a tab separates the label from its shortcut.
  switch (id) {
    case kShowData: return QString::fromUtf8("显示数据(&S)");
    case kShowCommonData: return QString::fromUtf8("显示共有时间段的数据(&C)");
    case kReportDisplay: return QString::fromUtf8("报表显示(&R)");
    case kReportSettings: return QString::fromUtf8("报表设定(&S)");
    case kShowNoteList: return QString::fromUtf8("显示注释一览表(&D)");
    case kChartsToEditor: return QString::fromUtf8("编辑窗口中(&E)");
    case kChartsToDrawing: return QString::fromUtf8("描画窗口中(&D)");
    case kSaveAll: return QString::fromUtf8("保存所有的数据(&A)");
    case kSaveSelected: return QString::fromUtf8("保存选择的数据(&S)");
    case kCovariance: return QString::fromUtf8("协方差和相关系数(&V)");
    case kRegressChecked: return QString::fromUtf8("回归打钩的(&O)...");
    // Literal numbers here repeat the range from kRegressionOutputFirst to kRegressionOutputLast,
    // so they have to be changed together with it.
    case 32980: return QString::fromUtf8("Y的推定值和原序列");
    case 32981: return QString::fromUtf8("误差");
    case 32982: return QString::fromUtf8("X的贡献");
    case 32983: return QString::fromUtf8("Y的原序列");
    case 32984: return QString::fromUtf8("X的原序列");
    case 32985: return QString::fromUtf8("回归系数的方差");
    case 32986: return QString::fromUtf8("Y的推定值");
    case 32987: return QString::fromUtf8("变量间的协方差");
    case 32988: return QString::fromUtf8("变量间的相关系数");
    case kCopyData: return QString::fromUtf8("数据的复制(&C)");
    case kCopyNames: return QString::fromUtf8("名字的复制(&N)");
    case kRename: return QString::fromUtf8("名字的更改(&G)\tF2");
    case kDelete: return QString::fromUtf8("删除(&X)\tDelete");
    case kGoToDefinition: return QString::fromUtf8("移动至定义行(&M)\tF12");
    case kFindAll: return QString::fromUtf8("全查(&D)...\tCtrl+Shift+F");
    case kShowProjectData: return QString::fromUtf8("工程数据(&P)");
    case kShowResultData: return QString::fromUtf8("结果数据(&R)");
    case kShowModelData: return QString::fromUtf8("模型数据(&M)");
    case kDeleteRecent: return QString::fromUtf8("删除(&X)");
    case kItemUp: return QString::fromUtf8("上移(&U)\tCtrl+Up");
    case kItemDown: return QString::fromUtf8("下移(&D)\tCtrl+Down");
    case kItemRename: return QString::fromUtf8("更名(&M)\tF2");
    case kItemCopy: return QString::fromUtf8("复制(&P)");
    case kItemBlank: return QString::fromUtf8("插入空栏目(&I)");
    case kItemCalculate: return QString::fromUtf8("计算(&T)...");
    case kGenerateVariables: return QString::fromUtf8("生成变量并登录(&R)...");
    // Ids without a text, such as the report formats, give a null string; their callers must
    // supply the wording themselves.
    default: return QString();
  }
}
