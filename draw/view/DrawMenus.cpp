/*
 * Builds the drawing commands' menus and sends the chosen commands on. Ids are looked up in one
 * table of texts and strung into item lists, which the right-click menus and the menu bar's
 * drawing menu share. A command or a state query passes through DrawCommandChain, which asks the
 * view, then its document, then its frame. InstallDrawMenus has to run before ShowDrawMenu has any
 * effect, since g_drawMenu is the only link between the two. The model popup is separate: it lists
 * models of a run log and opens a structure drawing for the chosen one.
 */
#include "draw/view/DrawMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>

#include "app/shell/RunResults.h"
#include "app/shell/Workbench.h"
#include "draw/view/CDrawView.h"
#include "draw/view/CSplitFrame.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"

namespace {

// The table is built on the first call and then kept, so the bare text pointers handed out from it
// stay valid.
const std::map<int, const char*>& Texts() {
  static const std::map<int, const char*> texts = {
      {20001, "背景格子线(&G)"},
      {20002, "选择(&S)"},
      {20003, "直线(&T)"},
      {33042, "折线(&A)"},
      {20004, "矩形(&R)"},
      {20005, "圆角矩形(&O)"},
      {20006, "椭圆(&E)"},
      {20014, "多边形(&P)"},
      {20007, "线的颜色(&L)..."},
      {20008, "填入颜色(&F)..."},
      {20009, "移动至最前面\tCtrl++"},
      {20010, "移动至最后面\tCtrl+-"},
      {20011, "前移(&F)"},
      {20012, "后移(&B)"},
      {20013, "纸张颜色(&P)..."},
      {20015, "插件轮廓(&O)"},
      {20016, "属性设定(&T)...\tAlt+Enter"},
      {20017, "概要(&I)..."},
      {33037, "页数设定(&N)..."},
      {33039, "设为缺省值(&D)"},
      {33041, "插入新图(&W)"},
      {57856, "插入新的插件(&N)..."},
      {10075, "数据更新(&R)\tF5"},
      {57632, "删除(&D)\tDel"},
      {57642, "全选(&A)\tCtrl+A"},
      {57634, "复制(&C)\tCtrl+C"},
      {57635, "剪切(&T)\tCtrl+X"},
      {57637, "粘贴(&P)\tCtrl+V"},
      {5057, "页面设置(&U)..."},
      {57607, "打印(&P)...\tCtrl+P"},
      {57609, "打印预览(&V)"},
      {kCmdSplitRows, "上下分割(&H)"},
      {kCmdSplitColumns, "左右分割(&V)"},
      {kCmdUnsplit, "取消分割(&U)"},
  };
  return texts;
}

// An id missing from the table still gives an item, with its id and an empty text.
CommandMenuItem Item(int id) {
  auto it = Texts().find(id);
  return CommandMenuItem(id, it == Texts().end() ? "" : it->second);
}

std::vector<CommandMenuItem> Items(std::initializer_list<int> ids) {
  std::vector<CommandMenuItem> items;
  // A 0 in the list becomes an item without id or text, which parts two groups of commands.
  for (int id : ids) items.push_back(id ? Item(id) : CommandMenuItem(0, nullptr));
  return items;
}

// Same ids in the same order as kToolCommands in DrawTools.cpp; a new tool has to be added in both
// places.
std::vector<CommandMenuItem> ToolItems() {
  return Items({20002, 20003, 33042, 20004, 20005, 20006, 20014});
}

// Turns null by itself when the menu bar deletes the menu, so the tests on it never see a dangling
// pointer.
QPointer<QMenu> g_drawMenu;

// Null when no drawing frame is active; both menu handlers test for that.
CDrawView* ActiveDrawView() {
  if (CSplitFrame* frame = CSplitFrame::ActiveFrame()) return frame->GetActiveView();
  return nullptr;
}

// The models of the run log of the result window activated last.
std::vector<ModelRecord*> LastRunModels() {
  // The pointers are borrowed from the environment's own list, so they are fetched afresh for each
  // use and not stored.
  std::vector<ModelRecord*> models;
  IRunResults* results = RunResults();
  IRunLog* log = results ? results->LastActivatedRunLog() : nullptr;
  CEnvironment* environment = log ? log->Environment() : nullptr;
  if (!environment) return models;
  // Empty entries are skipped, so a position in the result can differ from the position in
  // m_aModels.
  for (const auto& model : environment->m_aModels)
    if (model) models.push_back(model.get());
  return models;
}

void FillModelMenu(QMenu* menu) {
  // Clearing also deletes the actions the menu owns, and their connections go with them, so
  // refilling does not pile up handlers.
  menu->clear();
  const std::vector<ModelRecord*> models = LastRunModels();
  if (models.empty()) {
    menu->addAction(QString::fromUtf8("(无模型)"))->setEnabled(false);
    return;
  }
  // Ten entries at most, because each one gets a single digit as its access key.
  const int count = std::min<int>(10, static_cast<int>(models.size()));
  for (int n = 0; n < count; ++n) {
    const ModelRecord* model = models[static_cast<std::size_t>(n)];
    // The first entry (n = 0) gets key 1 and the tenth (n = 9) gets (9 + 1) % 10 = 0.
    QAction* act = menu->addAction(QString("&%1 %2[%3]")
                                       .arg((n + 1) % 10)
                                       .arg(QString::fromStdString(model->m_strModelName))
                                       .arg(QString::fromStdString(model->m_strCaseName)));
    act->setData(33061 + n);
    QObject::connect(act, &QAction::triggered, menu, [n] {
      // The run log may have changed while the menu was open.
      const std::vector<ModelRecord*> now = LastRunModels();
      // The position is checked against the fresh list; if that has become shorter than n + 1
      // entries, nothing opens.
      if (n < static_cast<int>(now.size())) OpenModelStructureDrawing(now[static_cast<std::size_t>(n)]);
    });
  }
}

}  // namespace

QString DrawCommandText(int id) {
  auto it = Texts().find(id);
  return it == Texts().end() ? QString() : QString::fromUtf8(it->second);
}

std::vector<CommandMenuItem> DrawContextMenuItems(bool onObject) {
  if (onObject)
    return Items({20016, 10075, 0, 57635, 57634, 57632, 0, 20009, 20010, 20011, 20012, 0, 20007, 20008, 0, 33039});
  // Away from an object the editing commands come first, then the tools, then the insert and page
  // commands.
  std::vector<CommandMenuItem> items = Items({57637, 57642, 0});
  for (const CommandMenuItem& tool : ToolItems()) items.push_back(tool);
  for (const CommandMenuItem& more : Items({0, 33041, 57856, 0, 20001, 20015, 20013, 33037})) items.push_back(more);
  return items;
}

std::vector<CommandMenuItem> DrawMenuItems() {
  std::vector<CommandMenuItem> items = ToolItems();
  for (const CommandMenuItem& more :
       Items({0, 20009, 20010, 20011, 20012, 0, 20007, 20008, 20013, 0, 20001, 20015, 0, 33037, 20017, 0, 33039,
              20016, 10075, 0, 33041, 57856, 0, 5057, 0, kCmdSplitRows, kCmdSplitColumns, kCmdUnsplit}))
    items.push_back(more);
  return items;
}

// The first target that returns true ends the search, so the view can take a command before the
// document or frame sees it. The view must have a document, as that pointer is used untested.
bool DrawCommandChain::handleCommand(int id) {
  if (!m_pView) return false;
  if (m_pView->handleCommand(id)) return true;
  if (m_pView->GetDocument()->handleCommand(id)) return true;
  if (CSplitFrame* frame = CSplitFrame::FrameOf(m_pView)) return frame->handleCommand(id);
  return false;
}

// Keep the order equal to that of handleCommand, or an item could show the state of one target and
// be carried out by another.
bool DrawCommandChain::updateCommand(int id, CommandState& state) {
  if (!m_pView) return false;
  if (m_pView->updateCommand(id, state)) return true;
  if (m_pView->GetDocument()->updateCommand(id, state)) return true;
  if (CSplitFrame* frame = CSplitFrame::FrameOf(m_pView)) return frame->updateCommand(id, state);
  return false;
}

// Does nothing while an installed menu still exists, or when the widget is not a QMainWindow.
void InstallDrawMenus(QWidget* mainWindow) {
  auto* window = qobject_cast<QMainWindow*>(mainWindow);
  if (!window || g_drawMenu) return;
  QMenuBar* bar = window->menuBar();
  QAction* before = nullptr;
  QMenu* tools = nullptr;
  // The menu is found by the start of its title, so an access key after it does not matter. With
  // several matches the last one counts.
  for (QAction* act : bar->actions()) {
    const QString title = act->text();
    if (title.startsWith(QString::fromUtf8("工具"))) {
      before = act;
      tools = act->menu();
    }
  }
  auto* menu = new QMenu(QString::fromUtf8("描画(&D)"), bar);
  menu->setObjectName("drawMenu");
  // The items are made anew on every showing, with the state of the
  // active drawing view, and carried out on that view.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
    // Without an active view the menu stays empty. The chain lives only for the filling, which is
    // why the triggered handler makes its own.
    menu->clear();
    CDrawView* view = ActiveDrawView();
    if (!view) return;
    DrawCommandChain chain(view);
    FillCommandMenu(*menu, DrawMenuItems(), chain);
  });
  QObject::connect(menu, &QMenu::triggered, menu, [](QAction* act) {
    bool ok = false;
    // An action without a number as its data leaves ok false and is ignored.
    const int id = act->data().toInt(&ok);
    CDrawView* view = ActiveDrawView();
    if (!ok || !view) return;
    DrawCommandChain chain(view);
    chain.handleCommand(id);
  });
  if (before) bar->insertMenu(before, menu);
  else bar->addMenu(menu);
  // Hidden from the start; ShowDrawMenu brings it up when a drawing window is activated.
  menu->menuAction()->setVisible(false);
  g_drawMenu = menu;

  if (tools) {
    QMenu* models = new QMenu(QString::fromUtf8("新建模型构造图(&M)"), tools);
    models->setObjectName("modelDrawingMenu");
    QObject::connect(models, &QMenu::aboutToShow, models, [models] { FillModelMenu(models); });
    // Filled once here so the popup has content before its first showing; aboutToShow renews it
    // later.
    FillModelMenu(models);
    // The popup goes right before the action whose data is 10110, with a separator between them,
    // or at the end if there is none. Actions without data read as 0 and cannot match.
    QAction* options = nullptr;
    for (QAction* act : tools->actions())
      if (act->data().toInt() == 10110) options = act;
    if (options) {
      tools->insertMenu(options, models);
      tools->insertSeparator(options);
    } else {
      tools->addMenu(models);
    }
  }
}

void ShowDrawMenu(bool shown) {
  if (g_drawMenu) g_drawMenu->menuAction()->setVisible(shown);
}
