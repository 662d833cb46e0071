#pragma once
// The format bar of the main window: the face and size of the active
// view's selection, the bold and colour buttons, the number-format buttons
// of grids, the common time range that charts use, the data-priority
// button, the show-data button with the recently shown names and the
// find-next button with the find texts.
//
// The bar talks to the active view through FormatBarTarget (rich-text
// views, drawing views and graph forms answer it) and to the main window
// through FormatBarHost, so it can be built and driven without the frame.
#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <functional>

#include "app/bars/FormatBarTarget.h"
#include "app/logic/FormatBarRules.h"

class CFontNameComboBox;
class CToolBarComboBox;
class QAction;
class QCheckBox;
class QToolButton;
struct TimePeriod;

struct FormatBarHost {
  // The view the bar serves, or null.
  std::function<FormatBarTarget*()> activeTarget;
  // The main window's time-range switch and range (start year, start
  // sub-period, end year, end sub-period, frequency) and its flag that a
  // command came from the bar.
  int* timeEnable = nullptr;
  TimeRange* timeRange = nullptr;
  int* barCommand = nullptr;
  // The project's common period (false without a project) and setting its
  // frequency.
  std::function<bool(TimePeriod&)> projectPeriod;
  std::function<void(int)> setProjectFrequency;
  // Whether the project has variables (the time range is offered then).
  std::function<bool()> projectHasVariables;
  // The variable browser's recent names and the search-text history, most
  // recent first.
  std::function<QStringList()> recentNames;
  std::function<QStringList()> searchHistory;
  // Redraws the charts of the active window with the new time range.
  std::function<void()> refreshActiveCharts;
  // The action of a command id (its state follows the command routing),
  // and running a command.
  std::function<QAction*(int)> action;
  std::function<void(int)> sendCommand;
  // The data kind looked at first: 0 project, 1 result, 2 model.
  std::function<int()> priorityData;
};

class CDataFormatBar : public QToolBar {
  Q_OBJECT
 public:
  static constexpr int kBarId = 5069;
  static constexpr int kFaceId = 6004;
  static constexpr int kSizeId = 6005;
  static constexpr int kBoldId = 6006;
  static constexpr int kColorId = 6007;
  static constexpr int kThousandsId = 5997;
  static constexpr int kMoreDecimalsId = 5998;
  static constexpr int kFewerDecimalsId = 5999;
  static constexpr int kTimeRangeId = 61491;
  static constexpr int kFrequencyId = 61492;
  static constexpr int kStartTimeId = 61493;
  static constexpr int kEndTimeId = 61494;
  static constexpr int kPriorityId = 61495;
  static constexpr int kShowDataId = 61546;
  static constexpr int kRecentNamesId = 50000;
  static constexpr int kFindNextId = 61497;
  static constexpr int kFindTextId = 61496;

  CDataFormatBar(const QString& title, QWidget* parent, FormatBarHost host);
  ~CDataFormatBar() override;

  // The idle update: the time range, the face and size of the view.
  void OnUpdateCmdUI();
  // Reads the face and size of the active view's selection.
  void SyncToView();
  // Notifies the active view: -4 return, -6 escape (sent as a return),
  // -7 focus gained, -8 focus lost. A return from the find box or the
  // recent-names box runs find next or show data instead.
  void NotifyOwner(int code);

  CFontNameComboBox* faceBox() const { return m_pFaceBox; }
  CToolBarComboBox* sizeBox() const { return m_pSizeBox; }
  CToolBarComboBox* startBox() const { return m_pStartBox; }
  CToolBarComboBox* endBox() const { return m_pEndBox; }
  CToolBarComboBox* frequencyBox() const { return m_pFrequencyBox; }
  CToolBarComboBox* recentNamesBox() const { return m_pRecentBox; }
  CToolBarComboBox* findBox() const { return m_pFindBox; }
  QCheckBox* timeRangeCheck() const { return m_pTimeCheck; }
  QToolButton* button(int id) const;

  // Fills the start or end list as opening it does, without a popup.
  void FillTimeList(CToolBarComboBox* box);
  // Fills the size list for the face shown, as opening it does.
  void FillSizeListForFace();

 public slots:
  // The application's printer changed: the face list is built again.
  void printerChanged();
  // A text was added to the head of the search history.
  void searchTextAdded(const QString& text);

 private:
  void CreateControls();
  QToolButton* AddCommandButton(int id, const QIcon& icon, const QString& tip);
  void ApplyFace();
  void ApplySize();
  bool CheckTypedSize(int& twips);
  void TimeTyped(CToolBarComboBox* box, const QString& text);
  void TimeChosen(CToolBarComboBox* box, const QString& text);
  void FrequencyGiven(const QString& text);
  void RefreshCharts();
  void FillFindBox();
  bool FocusInside(QWidget* widget) const;
  void UpdatePriorityButton();

  FormatBarHost m_host;
  CFontNameComboBox* m_pFaceBox = nullptr;
  CToolBarComboBox* m_pSizeBox = nullptr;
  CToolBarComboBox* m_pStartBox = nullptr;
  CToolBarComboBox* m_pEndBox = nullptr;
  CToolBarComboBox* m_pFrequencyBox = nullptr;
  CToolBarComboBox* m_pRecentBox = nullptr;
  CToolBarComboBox* m_pFindBox = nullptr;
  QCheckBox* m_pTimeCheck = nullptr;
  QString m_strSavedNames;  // the recent-names text when its list opened
  int m_nShownPriority = -1;
  // The bar's own range, used when the host gives none (tests).
  int m_nOwnTimeEnable = 0;
  TimeRange m_ownRange{{1, 1, 1, 1, 1}};
  int m_nOwnBarCommand = 0;
};
