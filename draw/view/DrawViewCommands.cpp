// The drawing view's commands and their update handlers: switches, tools,
// colours, z-order, default attributes, properties, data refresh, select
// all, delete, the colour popup, fonts from the format bar and the chart
// commands of a selected chart. Clipboard and printing commands live with
// their code (DrawClipboard.cpp, DrawPrinting.cpp).
#include <QPointer>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "draw/objects/CDrawLinePage.h"
#include "draw/objects/ObjectData.h"
#include "draw/view/CDrawView.h"
#include "draw/view/DrawTools.h"
#include "editor/richtext/ColorMenu.h"
#include "windows/logic/ChartCommands.h"
#include "app/ui/DialogOwner.h"

namespace {

// The colour ids form an inclusive range of 17 (6010 to 6026) that handleCommand and updateCommand
// test before their switches, so a new command numbered inside it would be taken for a colour.
// Tool and chart ids are caught by range or lookup even earlier and are not listed here.
enum : int {
  kCmdGrid = 20001,
  kCmdLineColor = 20007,
  kCmdFillColor = 20008,
  kCmdToFront = 20009,
  kCmdToBack = 20010,
  kCmdForward = 20011,
  kCmdBackward = 20012,
  kCmdItemFrames = 20015,
  kCmdProperties = 20016,
  kCmdSetDefault = 33039,
  kCmdRefreshData = 10075,
  kCmdSelectAll = 57642,
  kCmdDelete = 57632,
  kCmdColorPopup = 6007,
  kCmdFirstColor = 6010,
  kCmdLastColor = 6026,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
  kCmdInsertObject = 57856,
  kCmdInsertChart = 33041,
  kCmdPageSetup = 5057,
  kCmdPrint = 57607,
  kCmdPrintPreview = 57609,
};

// Format mask bits: size, face and character set.
constexpr std::uint32_t kFontMask = 0xA8000000u;

// The range has no gaps: ChartCommand has an action for each id from 6998 to 7016, either a case
// of its own or one of two subranges.
bool IsChartCommand(int id) { return id >= 6998 && id <= 7016; }

QColor ColorOf(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
ColorRef RefOf(const QColor& c) { return MakeColorRef(c.red(), c.green(), c.blue()); }

// allWidgets returns widgets of every class, so the cast picks out the drawing views. Switching
// the item frames repaints them all, while the grid switch repaints just its own view.
void UpdateEveryDrawView() {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* view = qobject_cast<CDrawView*>(widget)) view->viewport()->update();
}

}  // namespace

// Gives null unless OnlySelected yields an object that both carries the chart flag and is a
// CDrawOleObj. ChartCommand and updateCommand rely on that null to do nothing or to disable the
// item.
ChartModel* CDrawView::SelectedChart() const {
  CDrawObj* obj = OnlySelected();
  if (!obj || !obj->m_bChart) return nullptr;
  auto* ole = dynamic_cast<CDrawOleObj*>(obj);
  return ole ? ole->Chart() : nullptr;
}

void CDrawView::ChartCommand(int id) {
  ChartModel* chart = SelectedChart();
  if (!chart) return;
  switch (id) {
    case 6998: ToggleChart3D(chart); break;
    case 6999: ToggleChartYOriginZero(chart); break;
    case 7011: ToggleChartHeader(chart); break;
    case 7012: ToggleChartXAxisTitle(chart, {}); break;
    case 7013: ToggleChartYAxisTitle(chart, {}); break;
    case 7014: ToggleChartLegend(chart); break;
    case 7015: ToggleChartXLabelRotation(chart); break;
    case 7016: ToggleChartDataLabels(chart); break;
    default:
      // Ids 7000 to 7004 choose a chart type and 7005 to 7010 a legend position. Any other id
      // returns here, before the drawing is marked as changed.
      if (id >= 7000 && id <= 7004) SetChartType(chart, id);
      else if (id >= 7005 && id <= 7010) SetLegendPosition(chart, id);
      else return;
  }
  // The chart is part of the drawing: the drawing is modified.
  OnlySelected()->Changed();
}

// Position 0 is the back of the drawing and Count() - 1 the front. With 5 objects, last is 4: an
// object at 4 stays put on "forward", and one at 2 goes to 3. The first selected object is the one
// moved, so handleCommand calls this for a single selection.
void CDrawView::MoveInOrder(int id) {
  if (m_selected.empty()) return;
  CDrawObj* obj = m_selected.front();
  DrawingModel& drawing = m_pDocument->model();
  const int index = drawing.IndexOf(obj);
  const int last = static_cast<int>(drawing.Count()) - 1;
  switch (id) {
    case kCmdToFront: drawing.MoveToIndex(obj, last); break;
    case kCmdToBack: drawing.MoveToIndex(obj, 0); break;
    case kCmdForward:
      if (index < last) drawing.MoveToIndex(obj, index + 1);
      break;
    case kCmdBackward:
      if (index > 0) drawing.MoveToIndex(obj, index - 1);
      break;
    default: break;
  }
  InvalidateObject(obj);
}

// Sets the text colour, not the outline or fill. A chart keeps its colour in its own model as
// well, so that gets the same value, and the views are refreshed once after the loop.
void CDrawView::ApplyColorToSelection(int colorId) {
  const ColorRef color = ColorRefOf(GetMenuColor(colorId));
  for (CDrawObj* obj : m_selected) {
    obj->m_attr.textColor = color;
    if (obj->m_bChart)
      if (auto* ole = dynamic_cast<CDrawOleObj*>(obj)) SetChartColor(ole->Chart(), color);
    obj->Changed();
  }
  m_pDocument->UpdateAllViews(nullptr, 0);
}

void CDrawView::OnEditProperties() {
  CDrawObj* obj = OnlySelected();
  if (!obj) return;
  // Items of other programs have no sheet of ours.
  if (obj->Class() == DrawClass::kOle && !obj->m_bChart) return;
  // A false result ends the edit here, without the change notice, the data refresh or the modified
  // flag.
  if (!EditObjectProperties(*obj, this, propertySheetRunner)) return;
  obj->Changed();
  UpdateObjectData(*obj);
  m_pDocument->SetModifiedFlag(true);
}

// The modified flag is set inside the loop, so an empty selection leaves the document's flag alone
// and just refreshes the views.
void CDrawView::UpdateSelectionData() {
  for (CDrawObj* obj : m_selected) {
    UpdateObjectData(*obj);
    m_pDocument->SetModifiedFlag(true);
  }
  m_pDocument->UpdateAllViews(nullptr, 0);
}

// The order matters. The objects must still exist while the views are told about them and their
// areas are invalidated, and both selection containers must be emptied before the objects are
// deleted, or they would hold dangling pointers. The copy keeps the list usable after m_selected
// is cleared.
void CDrawView::OnDelete() {
  if (m_selected.empty()) return;
  const std::vector<CDrawObj*> doomed = m_selected;
  m_pDocument->UpdateAllViews(this, 3, &doomed);
  for (CDrawObj* obj : doomed) InvalidateObject(obj);
  m_selected.clear();
  m_selectedSet.clear();
  for (CDrawObj* obj : doomed) m_pDocument->model().Delete(obj);
}

// With several objects selected the first one speaks for all, and with none the default attributes
// are shown. The height is in twentieths of a point, so a 12 point font gives 240.
CharFormatRecord CDrawView::formatBarGetFormat() {
  const DrawAttributes attr = m_selected.empty() ? DefaultAttributes() : m_selected.front()->m_attr;
  CharFormatRecord format;
  format.dwMask = kFontMask;
  std::strncpy(format.szFaceName, attr.faceName, sizeof format.szFaceName - 1);
  format.bCharSet = attr.charSet;
  format.yHeight = attr.pointSize * 20;
  return format;
}

void CDrawView::formatBarSetFormat(const CharFormatRecord& format) {
  for (CDrawObj* obj : m_selected) obj->SetFont(format);
  m_pDocument->UpdateAllViews(nullptr, 0);
}

// Tools, charts and colours are tried before the switch. True means the id belongs to this view,
// even when the selection leaves nothing to do; false leaves it to the caller.
bool CDrawView::handleCommand(int id) {
  const int tool = ToolKindOfCommand(id);
  // The select tool is kind 0, so the test must include zero; -1 is the "no tool" answer.
  if (tool >= 0) {
    CDrawTool::SetCurrentKind(tool);
    return true;
  }
  if (IsChartCommand(id)) {
    ChartCommand(id);
    return true;
  }
  if (id >= kCmdFirstColor && id <= kCmdLastColor) {
    ApplyColorToSelection(id);
    return true;
  }
  switch (id) {
    case kCmdGrid:
      m_bShowGrid = !m_bShowGrid;
      viewport()->update();
      return true;
    case kCmdItemFrames:
      s_bShowItemFrames = !s_bShowItemFrames;
      UpdateEveryDrawView();
      return true;
    case kCmdLineColor:
    case kCmdFillColor: {
      const ColorRef start = m_selected.empty() ? 0
                             : id == kCmdLineColor ? m_selected.front()->m_outlinePen.color
                                                   : m_selected.front()->m_fillBrush.color;
      // Under the main window: this view may go while the dialog is up.
      QPointer<CDrawView> self(this);
      const QColor chosen = QColorDialog::getColor(ColorOf(start), DialogOwner(this));
      // An invalid colour means the dialog was cancelled, and a null self means the view was
      // destroyed meanwhile. No member may be touched before this test.
      if (!chosen.isValid() || !self) return true;
      for (CDrawObj* obj : m_selected) {
        if (id == kCmdLineColor) obj->SetLineColor(RefOf(chosen));
        else obj->SetFillColor(RefOf(chosen));
      }
      return true;
    }
    case kCmdToFront:
    case kCmdToBack:
    case kCmdForward:
    case kCmdBackward:
      if (OnlySelected()) MoveInOrder(id);
      return true;
    case kCmdSetDefault:
      if (CDrawObj* obj = OnlySelected()) {
        // The object writes its attributes into a copy of the present defaults, which is then
        // converted and stored in the options.
        DrawAttributes defaults = DefaultAttributes();
        obj->SetAsDefault(defaults);
        Workbench().Options().m_drawOptions = OptionsOf(defaults);
      }
      return true;
    case kCmdProperties:
      if (CDrawTool* select = CDrawTool::FindTool(kToolSelect); select && OnlySelected()) select->OnEditProperties(this);
      return true;
    case kCmdRefreshData:
      UpdateSelectionData();
      return true;
    case kCmdSelectAll:
      for (const auto& obj : m_pDocument->model().Objects()) Select(obj.get(), true);
      viewport()->update();
      return true;
    case kCmdDelete:
      OnDelete();
      return true;
    case kCmdColorPopup:
      if (!m_selected.empty()) {
        const int chosen = CColorPopupMenu::Track(true, this, QCursor::pos());
        // The range test drops any result that is not a colour id.
        if (chosen >= kCmdFirstColor && chosen <= kCmdLastColor) ApplyColorToSelection(chosen);
      }
      return true;
    case kCmdCopy:
      CopySelection();
      return true;
    case kCmdCut:
      // Copying comes first because OnDelete destroys the selected objects.
      CopySelection();
      OnDelete();
      return true;
    case kCmdPaste:
      PasteClipboard();
      return true;
    case kCmdInsertObject:
      InsertOleObject();
      return true;
    case kCmdInsertChart: {
      // The property command run after the insertion needs a single selected object, so earlier
      // selections are dropped first.
      m_selected.clear();
      m_selectedSet.clear();
      const QString none;
      if (InsertChartObject(none, nullptr, Workbench().Options().m_resultGraph, none)) handleCommand(kCmdProperties);
      return true;
    }
    case kCmdPageSetup:
      OnFilePageSetup();
      return true;
    case kCmdPrint:
      OnFilePrint();
      return true;
    case kCmdPrintPreview:
      OnFilePrintPreview();
      return true;
    default:
      return false;
  }
}

// Uses the same id tests in the same order as handleCommand. Returning true without touching the
// state leaves the values the caller passed in.
bool CDrawView::updateCommand(int id, CommandState& state) {
  const int tool = ToolKindOfCommand(id);
  if (tool >= 0) {
    state.checkable = true;
    state.checked = CDrawTool::CurrentKind() == tool;
    return true;
  }
  if (IsChartCommand(id)) {
    const ChartModel* chart = SelectedChart();
    state.enabled = chart != nullptr;
    state.checkable = true;
    // The tests narrow step by step: after 6998 and 6999, "up to 7004" means 7000 to 7004, "up to
    // 7010" means 7005 to 7010, and the rest is 7011 to 7016.
    if (id == 6998) state.checked = IsChart3D(chart);
    else if (id == 6999) state.checked = IsChartYOriginZero(chart);
    else if (id <= 7004) state.checked = IsChartTypeChecked(chart, id);
    else if (id <= 7010) state.checked = IsLegendPositionChecked(chart, id);
    else state.checked = IsChartTitleItemChecked(chart, id);
    return true;
  }
  if (id >= kCmdFirstColor && id <= kCmdLastColor) return true;
  const bool one = OnlySelected() != nullptr;
  const bool any = !m_selected.empty();
  switch (id) {
    case kCmdGrid:
      state.checkable = true;
      state.checked = m_bShowGrid;
      return true;
    case kCmdItemFrames:
      state.checkable = true;
      state.checked = s_bShowItemFrames;
      return true;
    case kCmdLineColor:
    case kCmdFillColor:
    case kCmdInsertObject:
    case kCmdInsertChart:
    case kCmdPageSetup:
    case kCmdPrint:
    case kCmdPrintPreview:
      return true;
    case kCmdToFront:
    case kCmdToBack:
    case kCmdForward:
    case kCmdBackward:
    case kCmdSetDefault:
      state.enabled = one;
      return true;
    case kCmdProperties:
      // handleCommand does not test the current tool, which lets a newly inserted chart open its
      // properties while another tool is current.
      state.enabled = one && CDrawTool::CurrentKind() == kToolSelect;
      return true;
    case kCmdRefreshData:
      state.enabled = any;
      return true;
    case kCmdSelectAll:
      state.enabled = m_pDocument->model().Count() > 0;
      return true;
    case kCmdDelete:
    case kCmdCut:
      // Delete and cut also need the keyboard focus in this view; copy does not.
      state.enabled = any && hasFocus();
      return true;
    case kCmdColorPopup:
    case kCmdCopy:
      state.enabled = any;
      return true;
    case kCmdPaste:
      state.enabled = CanPaste();
      return true;
    default:
      return false;
  }
}
