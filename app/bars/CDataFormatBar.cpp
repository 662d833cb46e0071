/*
 * Builds the format bar's controls and carries values between them, the active view and the main
 * window. User input arrives through the signals wired in CreateControls: face and size go to the
 * view when focus leaves their boxes, while time and frequency edits go into the range shared
 * through m_host and redraw the charts. In the other direction OnUpdateCmdUI copies the range, the
 * project's period and the view's format back into the controls, sparing the boxes being edited.
 * Apart from the face list, the lists are refilled when they open. Host callbacks may be empty, so
 * each is tested before use.
 */
#include "app/bars/CDataFormatBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <cstring>

#include "app/bars/CFontNameComboBox.h"
#include "app/bars/CToolBarComboBox.h"
#include "app/ui/FindTextBox.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "matrix/TimePeriod.h"

namespace {

constexpr int kReturnCode = FormatBarTarget::kReturn;
constexpr int kEscapeCode = FormatBarTarget::kEscape;
constexpr int kFocusGainedCode = FormatBarTarget::kFocusGained;
constexpr int kFocusLostCode = FormatBarTarget::kFocusLost;
constexpr int kMessageIconInformation = 0x40;
constexpr std::uint8_t kApplicationCharSet = 134;

// A 16 by 16 picture of a short text, for the bar's buttons.
QIcon GlyphIcon(const QString& text, const QColor& color, bool bold, const QColor& underline = QColor()) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  QFont font = QApplication::font();
  // Longer texts get a smaller font to fit the 16 pixels: "B" is drawn at 13, "F3" at 10 and ".0+"
  // at 8.
  font.setPixelSize(text.size() > 2 ? 8 : text.size() > 1 ? 10 : 13);
  font.setBold(bold);
  painter.setFont(font);
  painter.setPen(color);
  // With an underline the text is centred in rows 0 to 12 and the colour bar fills rows 13 to 15.
  painter.drawText(QRect(0, 0, 16, underline.isValid() ? 13 : 16), Qt::AlignCenter, text);
  if (underline.isValid()) painter.fillRect(QRect(1, 13, 14, 3), underline);
  return QIcon(picture);
}

// Values other than 1 and 2 give P, which also covers the 0 used when the host has no priorityData
// callback.
QString PriorityLetter(int priority) {
  return priority == 1 ? QStringLiteral("R") : priority == 2 ? QStringLiteral("M") : QStringLiteral("P");
}

}  // namespace

CDataFormatBar::CDataFormatBar(const QString& title, QWidget* parent, FormatBarHost host)
    : QToolBar(title, parent), m_host(std::move(host)) {
  setObjectName("formatBar5069");
  setIconSize(QSize(16, 16));
  setAccessibleName(title);
  // Missing pointers are aimed at the bar's own members, so the rest of the code can dereference
  // all three without a test. Pointers the host does supply must stay valid as long as the bar
  // lives.
  if (!m_host.timeEnable) m_host.timeEnable = &m_nOwnTimeEnable;
  if (!m_host.timeRange) m_host.timeRange = &m_ownRange;
  if (!m_host.barCommand) m_host.barCommand = &m_nOwnBarCommand;
  CreateControls();
}

// The child combos are deleted by the base class destructor, after m_host and the other members
// are gone. A focusLost signal arriving then would run a lambda on destroyed members, so the
// connections are cut here, while the bar is still whole.
CDataFormatBar::~CDataFormatBar() {
  // Focus leaving the combos while the bar goes away applies nothing.
  for (CBarComboBase* box : findChildren<CBarComboBase*>()) box->disconnect(this);
}

QToolButton* CDataFormatBar::AddCommandButton(int id, const QIcon& icon, const QString& tip) {
  QAction* act = m_host.action ? m_host.action(id) : nullptr;
  if (!act) {
    // Without the main window's action the bar runs the command itself.
    act = new QAction(this);
    act->setData(id);
    connect(act, &QAction::triggered, this, [this, id] {
      if (m_host.sendCommand) m_host.sendCommand(id);
    });
  }
  // An action from the host is shared with the main window, so only its gaps are filled. QAction
  // answers toolTip() with its text when no tip was set, hence a tip equal to the text counts as
  // missing.
  if (act->icon().isNull()) act->setIcon(icon);
  if (act->toolTip().isEmpty() || act->toolTip() == act->text()) act->setToolTip(tip);
  if (act->statusTip().isEmpty()) act->setStatusTip(tip);
  addAction(act);
  // The tool bar creates the button during addAction, so it can be looked up only afterwards. The
  // object name given here, such as "button6006", is what button() searches for.
  auto* button = qobject_cast<QToolButton*>(widgetForAction(act));
  if (button) {
    button->setObjectName(QString("button%1").arg(id));
    button->setAccessibleName(tip);
  }
  return button;
}

QToolButton* CDataFormatBar::button(int id) const {
  return findChild<QToolButton*>(QString("button%1").arg(id));
}

void CDataFormatBar::CreateControls() {
  const QFontMetrics metrics(font());
  // The combo widths below are built from the average character width, held at 1 or more. At 7
  // pixels the face box is 896 / 5 + 64 = 243 wide and the size box 9 * 7 + 24 = 87.
  const int cx = std::max(1, metrics.averageCharWidth());
  // The face list's delegate takes this as a minimum row height, so the rows follow the bar's
  // font.
  CFontNameComboBox::s_nBaseCharHeight = metrics.height();

  auto makeCombo = [this](CToolBarComboBox* box, int id, int width, const QString& tip) {
    box->setObjectName(QString("combo%1").arg(id));
    box->setKeyMode(CBarComboBase::kFormatBarKeys);
    box->setFixedWidth(width);
    box->setToolTip(tip);
    box->setStatusTip(tip);
    box->setAccessibleName(tip);
    box->setMaxVisibleItems(12);  // a list about 200 pixels high
    return box;
  };

  m_pFaceBox = new CFontNameComboBox(this);
  m_pFaceBox->setObjectName(QString("combo%1").arg(kFaceId));
  m_pFaceBox->setKeyMode(CBarComboBase::kFormatBarKeys);
  m_pFaceBox->setFixedWidth((128 * cx) / 5 + 64);
  m_pFaceBox->setToolTip(QString::fromUtf8("字体"));
  m_pFaceBox->setStatusTip(QString::fromUtf8("字体选择"));
  m_pFaceBox->setAccessibleName(QString::fromUtf8("字体"));
  m_pFaceBox->LimitText(32);
  m_pFaceBox->EnumerateFonts(false, kAnyCharSet);
  addWidget(m_pFaceBox);
  addSeparator();
  m_pSizeBox = makeCombo(new CToolBarComboBox(this), kSizeId, 9 * cx + 24, QString::fromUtf8("字号"));
  // makeCombo has already used the short tip as status text, so the longer one must be set after
  // it.
  m_pSizeBox->setStatusTip(QString::fromUtf8("字号选择"));
  m_pSizeBox->LimitText(4);
  addWidget(m_pSizeBox);
  addSeparator();
  AddCommandButton(kBoldId, GlyphIcon("B", Qt::black, true), QString::fromUtf8("加粗"));
  AddCommandButton(kColorId, GlyphIcon("A", Qt::black, false, Qt::red), QString::fromUtf8("颜色"));
  addSeparator();
  AddCommandButton(kThousandsId, GlyphIcon(",", Qt::black, true), QString::fromUtf8("逗号( , )分割数据"));
  AddCommandButton(kMoreDecimalsId, GlyphIcon(".0+", Qt::black, true), QString::fromUtf8("更多小数点位数"));
  AddCommandButton(kFewerDecimalsId, GlyphIcon(".0-", Qt::black, true), QString::fromUtf8("更少小数点位数"));
  addSeparator();
  m_pTimeCheck = new QCheckBox(this);
  m_pTimeCheck->setObjectName(QString("check%1").arg(kTimeRangeId));
  const QString timeTip = QString::fromUtf8("选择计算的时间长度(如不选择,则取为最大时间段)");
  m_pTimeCheck->setToolTip(timeTip);
  m_pTimeCheck->setStatusTip(timeTip);
  m_pTimeCheck->setAccessibleName(timeTip);
  addWidget(m_pTimeCheck);
  m_pStartBox = makeCombo(new CToolBarComboBox(this), kStartTimeId, 12 * cx + 24, QString::fromUtf8("开始时间"));
  addWidget(m_pStartBox);
  m_pEndBox = makeCombo(new CToolBarComboBox(this), kEndTimeId, 12 * cx + 24, QString::fromUtf8("结束时间"));
  addWidget(m_pEndBox);
  m_pFrequencyBox = makeCombo(new CToolBarComboBox(this), kFrequencyId, 8 * cx + 24,
                              QString::fromUtf8("周期(Frequency)"));
  addWidget(m_pFrequencyBox);
  AddCommandButton(kPriorityId, GlyphIcon("P", QColor(0, 0, 160), true),
                   QString::fromUtf8("优先查看的数据(P:Project R:Result M:Model)"));
  AddCommandButton(kShowDataId, GlyphIcon("[]", QColor(0, 96, 0), true), QString::fromUtf8("显示数据"));
  m_pRecentBox = makeCombo(new CToolBarComboBox(this), kRecentNamesId, std::max(60, 36 * cx - 55),
                           QString::fromUtf8("最近显示的变量名"));
  addWidget(m_pRecentBox);
  addSeparator();
  AddCommandButton(kFindNextId, GlyphIcon("F3", QColor(160, 0, 0), true), QString::fromUtf8("查找下一个(F3)"));
  if (QToolButton* find = button(kFindNextId)) find->setStatusTip(QString::fromUtf8("查找下一个数据/文字"));
  m_pFindBox = makeCombo(new CToolBarComboBox(this), kFindTextId, std::max(60, 35 * cx - 55),
                         QString::fromUtf8("查找的文字"));
  addWidget(m_pFindBox);
  MakeFindTextBox(m_pFindBox);
  FillFindBox();

  // --- face and size
  connect(m_pFaceBox, &CBarComboBase::focusGained, this, [this] { NotifyOwner(kFocusGainedCode); });
  connect(m_pSizeBox, &CBarComboBase::focusGained, this, [this] { NotifyOwner(kFocusGainedCode); });
  // The view hears of the lost focus before the format reaches it. ApplyFace then sends what the
  // box holds, even if the text was never confirmed with Enter.
  connect(m_pFaceBox, &CBarComboBase::focusLost, this, [this] {
    NotifyOwner(kFocusLostCode);
    ApplyFace();
  });
  connect(m_pSizeBox, &CBarComboBase::focusLost, this, [this] {
    NotifyOwner(kFocusLostCode);
    ApplySize();
  });
  // Closing the list counts as a return whether or not an entry was picked. Nothing is applied
  // here; that is left to the focusLost slot.
  connect(m_pFaceBox, &CBarComboBase::closedUp, this, [this] { NotifyOwner(kReturnCode); });
  connect(m_pSizeBox, &CBarComboBase::closedUp, this, [this] { NotifyOwner(kReturnCode); });
  connect(m_pSizeBox, &CBarComboBase::droppedDown, this, [this] { FillSizeListForFace(); });

  // --- every combo: Enter returns to the view, Escape restores the view's
  // face and size first.
  for (CBarComboBase* box : std::initializer_list<CBarComboBase*>{m_pFaceBox, m_pSizeBox, m_pStartBox, m_pEndBox,
                                                                  m_pFrequencyBox, m_pRecentBox, m_pFindBox}) {
    connect(box, &CBarComboBase::enterPressed, this, [this] { NotifyOwner(kReturnCode); });
    connect(box, &CBarComboBase::escapePressed, this, [this] {
      // Must come before the notification: if the view then takes the focus, ApplyFace and
      // ApplySize run and have to find the view's own values, not the abandoned typing.
      SyncToView();
      NotifyOwner(kEscapeCode);
    });
  }
  for (CBarComboBase* box : std::initializer_list<CBarComboBase*>{m_pStartBox, m_pEndBox, m_pFrequencyBox, m_pFindBox}) {
    connect(box, &CBarComboBase::focusGained, this, [this] { NotifyOwner(kFocusGainedCode); });
    connect(box, &CBarComboBase::focusLost, this, [this] { NotifyOwner(kFocusLostCode); });
  }

  // --- time range
  connect(m_pTimeCheck, &QCheckBox::clicked, this, [this] {
    *m_host.timeEnable = *m_host.timeEnable ? 0 : 1;
    // The host's flag decides the tick, so a box that had drifted from it is brought back in line.
    // setChecked does not emit clicked, so this slot is not entered again.
    m_pTimeCheck->setChecked(*m_host.timeEnable != 0);
    RefreshCharts();
  });
  for (CToolBarComboBox* box : {m_pStartBox, m_pEndBox}) {
    connect(box, &CBarComboBase::droppedDown, this, [this, box] { FillTimeList(box); });
    connect(box, &QComboBox::textActivated, this, [this, box](const QString& text) { TimeChosen(box, text); });
    // textEdited reports only the user's typing. Texts that OnUpdateCmdUI and FillTimeList write
    // with setText therefore do not come back as changes to the range.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box](const QString& text) { TimeTyped(box, text); });
  }
  connect(m_pFrequencyBox, &CBarComboBase::droppedDown, this, [this] {
    // clear() empties the edit field and the first item added becomes current, so the typed text
    // is saved, the choice dropped and the text written back, in that order. The other lists
    // refilled on opening follow the same pattern.
    const QString typed = m_pFrequencyBox->lineEdit()->text();
    m_pFrequencyBox->clear();
    for (int f = 12; f >= 1; --f) m_pFrequencyBox->addItem(QString::number(f));
    m_pFrequencyBox->setCurrentIndex(-1);
    m_pFrequencyBox->lineEdit()->setText(typed);
  });
  connect(m_pFrequencyBox, &QComboBox::textActivated, this, [this](const QString& text) { FrequencyGiven(text); });
  connect(m_pFrequencyBox->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { FrequencyGiven(text); });

  // --- recent names and find texts
  connect(m_pRecentBox, &CBarComboBase::droppedDown, this, [this] {
    // Kept in a member because the closedUp slot below may have to restore it.
    m_strSavedNames = m_pRecentBox->lineEdit()->text();
    m_pRecentBox->clear();
    if (m_host.recentNames) m_pRecentBox->addItems(m_host.recentNames());
    m_pRecentBox->setCurrentIndex(-1);
    m_pRecentBox->lineEdit()->setText(m_strSavedNames);
  });
  connect(m_pRecentBox, &CBarComboBase::closedUp, this, [this] {
    // A row of -1 means that nothing was current in the list, so the text from before the opening
    // returns.
    const int chosen = m_pRecentBox->view() ? m_pRecentBox->view()->currentIndex().row() : -1;
    if (chosen < 0) m_pRecentBox->lineEdit()->setText(m_strSavedNames);
  });
  connect(m_pFindBox, &CBarComboBase::droppedDown, this, [this] {
    const QString typed = m_pFindBox->lineEdit()->text();
    m_pFindBox->clear();
    if (m_host.searchHistory) m_pFindBox->addItems(m_host.searchHistory());
    m_pFindBox->setCurrentIndex(-1);
    m_pFindBox->lineEdit()->setText(typed);
  });
}

void CDataFormatBar::FillFindBox() {
  m_pFindBox->clear();
  if (m_host.searchHistory) m_pFindBox->addItems(m_host.searchHistory());
  // The most recent search text is shown right away, ready for find next; with an empty history no
  // entry is chosen.
  if (m_pFindBox->count() > 0) {
    m_pFindBox->setCurrentIndex(0);
    m_pFindBox->lineEdit()->setText(m_pFindBox->itemText(0));
  } else {
    m_pFindBox->setCurrentIndex(-1);
  }
}

void CDataFormatBar::searchTextAdded(const QString& text) {
  m_pFindBox->clear();
  if (m_host.searchHistory) m_pFindBox->addItems(m_host.searchHistory());
  // An exact match chooses the new text's row. If the host's history does not hold it,
  // SetCurrentText still puts it into the edit field.
  m_pFindBox->SetCurrentText(text, true);
}

// Replaces the screen faces loaded by CreateControls with the printer's set, which also admits
// bitmap families.
void CDataFormatBar::printerChanged() { m_pFaceBox->EnumerateFonts(true, kAnyCharSet); }

// Focus on a child, such as a combo's line edit, counts as focus in the box. A null widget or no
// focus at all gives false.
bool CDataFormatBar::FocusInside(QWidget* widget) const {
  QWidget* focus = QApplication::focusWidget();
  return focus && widget && (focus == widget || widget->isAncestorOf(focus));
}

// ---------------------------------------------------------------- the view

void CDataFormatBar::NotifyOwner(int code) {
  // Only a real return is diverted. An escape from the same two boxes carries its own code, passes
  // this test by and goes to the view as a return at the end.
  if (code == kReturnCode) {
    // A return in the find box finds the next occurrence, one in the
    // recent-names box shows the data; neither returns to the view.
    if (FocusInside(m_pFindBox)) {
      *m_host.barCommand = 1;
      // The flag is raised before the command is sent, so it is already set while the command
      // runs; it is not lowered here.
      if (m_host.sendCommand) m_host.sendCommand(kFindNextId);
      return;
    }
    if (FocusInside(m_pRecentBox)) {
      *m_host.barCommand = 1;
      if (m_host.sendCommand) m_host.sendCommand(kShowDataId);
      return;
    }
  }
  FormatBarTarget* target = m_host.activeTarget ? m_host.activeTarget() : nullptr;
  if (!target) return;
  target->formatBarNotify(code == kEscapeCode ? kReturnCode : code);
}

void CDataFormatBar::SyncToView() {
  FormatBarTarget* target = m_host.activeTarget ? m_host.activeTarget() : nullptr;
  if (!target) return;
  const CharFormatRecord format = target->formatBarGetFormat();
  // Both bits are required because the list is searched by name and character set together. If
  // either is missing, the box is emptied and no face stays chosen.
  if ((format.dwMask & cfm::kFace) && (format.dwMask & cfm::kCharSet)) {
    // The length is bounded by the array, since a name that fills it would have no terminating
    // zero.
    const std::size_t length = strnlen(format.szFaceName, sizeof format.szFaceName);
    m_pFaceBox->SelectFaceName(QString::fromUtf8(format.szFaceName, static_cast<qsizetype>(length)), format.bCharSet);
  } else {
    m_pFaceBox->SetCurrentText(QString(), true);
  }
  // A size the view does not report is passed on as -1 instead of an unset height.
  m_pSizeBox->SetSizeTwips(format.dwMask & cfm::kSize ? format.yHeight : -1);
}

void CDataFormatBar::ApplyFace() {
  QString text = m_pFaceBox->GetCurrentText();
  // A typed beginning chooses the first face that begins with it.
  m_pFaceBox->SetCurrentText(text, false);
  // Read again because the call above may have completed the text: "cour" turns into the first
  // entry that starts with these letters in either case. An empty result leaves the view's face as
  // it is.
  text = m_pFaceBox->GetCurrentText();
  if (text.isEmpty()) return;
  FormatBarTarget* target = m_host.activeTarget ? m_host.activeTarget() : nullptr;
  if (!target) return;
  CharFormatRecord format;
  format.dwMask = cfm::kFace | cfm::kCharSet;
  // A listed face supplies its real name, character set and pitch from the descriptor, as the
  // entry's text is a separate field. An unlisted one is sent as typed, cut to 31 characters, with
  // the default character set.
  if (const FontDesc* face = m_pFaceBox->descriptorOfText(text)) {
    SetFaceName(format.szFaceName, sizeof format.szFaceName, face->name.c_str());
    format.bCharSet = face->charSet;
    format.bPitchAndFamily = face->pitchAndFamily;
  } else {
    SetFaceName(format.szFaceName, sizeof format.szFaceName, text.left(31).toUtf8().constData());
    format.bCharSet = kApplicationCharSet;
    format.bPitchAndFamily = 0;
  }
  target->formatBarSetFormat(format);
}

// Writes twips even when it returns false, so callers must look at the result first. An empty box
// is refused silently; other bad sizes show a message, with the information icon only for one out
// of range.
bool CDataFormatBar::CheckTypedSize(int& twips) {
  twips = m_pSizeBox->GetSizeTwips();
  const int verdict = CheckSizeTwips(twips);
  if (verdict == kSizeEmpty) return false;
  if (verdict != 0) {
    ShowMessageBox(Str(verdict), verdict == kSizeOutOfRangeMessage ? kMessageIconInformation : 0, window());
    return false;
  }
  return true;
}

void CDataFormatBar::ApplySize() {
  int twips = 0;
  if (!CheckTypedSize(twips)) return;
  FormatBarTarget* target = m_host.activeTarget ? m_host.activeTarget() : nullptr;
  if (!target) return;
  CharFormatRecord format;
  // Only the size bit is set, which tells the view that the face fields of this record carry
  // nothing.
  format.dwMask = cfm::kSize;
  format.yHeight = twips;
  target->formatBarSetFormat(format);
}

void CDataFormatBar::FillSizeListForFace() {
  const QString face = m_pFaceBox->GetCurrentText();
  int typed = 0;
  const bool usable = CheckTypedSize(typed);
  // If the typed size is refused, the last size the box held is shown instead, so opening the list
  // does not leave the bad text standing.
  const int shown = usable ? typed : m_pSizeBox->lastSizeTwips();
  const FontDesc* desc = m_pFaceBox->descriptorOfText(face);
  // A face text without a descriptor passes an empty name to the size list.
  m_pSizeBox->FillSizeList(desc ? QString::fromStdString(desc->name) : QString());
  m_pSizeBox->SetCurrentText(QString::fromStdString(TwipsToPointString(shown)), true);
  m_pSizeBox->SetSizeTwips(shown);
}

// ---------------------------------------------------------------- time range

void CDataFormatBar::RefreshCharts() {
  if (m_host.refreshActiveCharts) m_host.refreshActiveCharts();
}

// Lists the time points from the first to the last year at the frequency in use. The project's
// period and the current range together set the years when there is a project; otherwise the range
// alone does. The typed text survives the refill.
void CDataFormatBar::FillTimeList(CToolBarComboBox* box) {
  const QString typed = box->lineEdit()->text();
  TimePeriod project;
  const bool hasProject = m_host.projectPeriod && m_host.projectPeriod(project);
  const TimeRange& range = *m_host.timeRange;
  int firstYear = range[0], lastYear = range[2];
  if (hasProject) TimeListYears(project.startYear, project.endYear, range[0], range[2], firstYear, lastYear);
  const int frequency = hasProject ? project.frequency : range[4];
  box->clear();
  for (const std::string& entry : TimeListEntries(firstYear, lastYear, frequency))
    box->addItem(QString::fromStdString(entry));
  box->setCurrentIndex(-1);
  box->lineEdit()->setText(typed);
}

void CDataFormatBar::TimeChosen(CToolBarComboBox* box, const QString& text) {
  TimeRange& range = *m_host.timeRange;
  const bool start = box == m_pStartBox;
  int& year = range[start ? 0 : 2];
  int& sub = range[start ? 1 : 3];
  // The entry gives the year and, as typing one does, its sub-period.
  const int oldSub = sub;
  // year and sub refer into the host's range, so the call changes it in place. Its result speaks
  // for the year alone, which is why the old sub-period was saved for comparison: moving within
  // the same year must redraw the charts too.
  const bool yearChanged = ApplyTimePointText(text.toStdString(), range[4], year, sub);
  if (yearChanged || sub != oldSub) RefreshCharts();
  // Picking the end time finishes the entry and returns to the view; picking the start time does
  // not, so the end can be chosen next.
  if (!start) NotifyOwner(kReturnCode);
}

void CDataFormatBar::TimeTyped(CToolBarComboBox* box, const QString& text) {
  TimeRange& range = *m_host.timeRange;
  const bool start = box == m_pStartBox;
  const int oldSub = range[start ? 1 : 3];
  const bool yearChanged = ApplyTimePointText(text.toStdString(), range[4], range[start ? 0 : 2], range[start ? 1 : 3]);
  if (yearChanged || oldSub != range[start ? 1 : 3]) RefreshCharts();
  // Four characters, such as "2005", complete a year and hand control back to the view. Shorter
  // and longer texts still change the range but send no return.
  if (text.size() == 4) NotifyOwner(kReturnCode);
}

void CDataFormatBar::FrequencyGiven(const QString& text) {
  // Results below 1 are raised to 1, so the project is never given a frequency of zero or less.
  const int frequency = std::max(1, LeadingNumber(text.toStdString()));
  TimePeriod project;
  const bool hasProject = m_host.projectPeriod && m_host.projectPeriod(project);
  if (!hasProject || frequency != project.frequency) {
    if (m_host.setProjectFrequency) m_host.setProjectFrequency(frequency);
    TimeRange& range = *m_host.timeRange;
    // The range's frequency is only raised here: going from 4 to 12 stores 12, while going from 12
    // to 4 leaves 12 until OnUpdateCmdUI copies the project's value.
    if (range[4] < frequency) range[4] = frequency;
    RefreshCharts();
  }
  NotifyOwner(kReturnCode);
}

// ---------------------------------------------------------------- idle

void CDataFormatBar::UpdatePriorityButton() {
  const int priority = m_host.priorityData ? m_host.priorityData() : 0;
  // The icon is painted again only when the value changes, as this runs on each idle update. The
  // stored value starts at -1, so the first call with 0, 1 or 2 does draw.
  if (priority == m_nShownPriority) return;
  m_nShownPriority = priority;
  if (QToolButton* b = button(kPriorityId))
    if (QAction* act = b->defaultAction()) act->setIcon(GlyphIcon(PriorityLetter(priority), QColor(0, 0, 160), true));
}

void CDataFormatBar::OnUpdateCmdUI() {
  TimeRange& range = *m_host.timeRange;
  TimePeriod project;
  const bool hasProject = m_host.projectPeriod && m_host.projectPeriod(project);
  // With a project its frequency wins over the one in the shared range; this also picks up changes
  // made outside the bar.
  if (hasProject && range[4] != project.frequency) range[4] = project.frequency;

  m_pTimeCheck->setChecked(*m_host.timeEnable != 0);
  m_pTimeCheck->setEnabled(m_host.projectHasVariables ? m_host.projectHasVariables() : false);
  const bool timeOn = m_pTimeCheck->isEnabled() && *m_host.timeEnable != 0;
  // The two time boxes and the frequency box are switched together, so the start box's state
  // stands for all three and calls without a change are skipped.
  if (timeOn != m_pStartBox->isEnabled())
    for (QWidget* box : {static_cast<QWidget*>(m_pStartBox), static_cast<QWidget*>(m_pEndBox),
                         static_cast<QWidget*>(m_pFrequencyBox)})
      box->setEnabled(timeOn);

  // While either time box has the focus, the range is not normalised and no time text is
  // rewritten; otherwise a half-typed year such as "20" would be replaced during typing.
  if (!FocusInside(m_pStartBox) && !FocusInside(m_pEndBox)) {
    NormaliseTimeRange(range);
    // With the switch off, the boxes show the project's period. It is written into a copy only, so
    // the user's own range is still there when the switch goes on again.
    TimeRange shown = range;
    if (!*m_host.timeEnable && hasProject)
      shown = {project.startYear, project.startSub, project.endYear, project.endSub, range[4]};
    const TimeRangeTexts texts = FormatTimeRange(shown);
    // Writing only a text that differs avoids resetting the cursor and selection on each idle
    // pass.
    auto show = [](CToolBarComboBox* box, const std::string& text) {
      const QString wanted = QString::fromStdString(text);
      if (box->lineEdit()->text().compare(wanted, Qt::CaseInsensitive) != 0) box->lineEdit()->setText(wanted);
    };
    if (!FocusInside(m_pFrequencyBox)) show(m_pFrequencyBox, texts.frequency);
    show(m_pStartBox, texts.start);
    show(m_pEndBox, texts.end);
  }
  const FormatBarTarget* target = m_host.activeTarget ? m_host.activeTarget() : nullptr;
  // With no active view the face and size boxes stay enabled; only a view that declines formats
  // turns them off.
  const bool takesFormats = !target || target->formatBarTakesFormats();
  if (takesFormats != m_pFaceBox->isEnabled()) {
    m_pFaceBox->setEnabled(takesFormats);
    m_pSizeBox->setEnabled(takesFormats);
  }
  // Both boxes are spared when either has the focus, because SyncToView rewrites the two together
  // and would wipe out typing.
  if (!FocusInside(m_pFaceBox) && !FocusInside(m_pSizeBox)) SyncToView();
  UpdatePriorityButton();
}
