#pragma once
// The main frame's side of mini information: the three tip settings and
// the commands that switch them or show a tip at once, the keyboard hook
// that sends F7, F8 and F9 to the mini-information frame, the frame itself,
// and the quick Excel table command.
//
// The keyboard hook is an application-wide event filter: it sees the keys
// pressed in this program's windows only (nothing is captured from other
// programs, no library is loaded). With the hook on, F7, F8 and F9 send the
// clipboard's text (a name, or cells copied from a sheet) as the messages
// 121, 122 and 123 (kinds 3 to 5), and Ctrl+Shift+F8 the message 1243.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "app/commands/CommandTarget.h"

class CCorbellineApp;
class InfoFrameWindow;
class QWidget;

class CMiniInfo : public QObject, public CommandTarget {
  Q_OBJECT
 public:
  static constexpr int kExcelTableMessage = 1243;
  static constexpr int kKindOffset = 118;  // the key code of F7

  CMiniInfo(CCorbellineApp& app, QWidget* mainFrame);
  ~CMiniInfo() override;

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  void ShowMiniInfo(int show, int kind, const QString& text = {}, bool hasText = false);
  // A message of the keyboard hook (the copy-data protocol).
  void OnHookMessage(int identifier, const QString& text);
  bool SetExcelTableHook(bool on);
  void ShowTipAtCursor(int kind);
  void ToggleExcelTable();

  bool isHooked() const { return m_bHooked; }
  bool isExcelTableHooked() const { return m_bExcelTableHooked; }
  // The information frame (made hidden at start-up), null when no window
  // family made one or it is gone.
  InfoFrameWindow* infoFrame() const { return m_pInfoWidget ? m_pInfoFrame : nullptr; }
  QWidget* infoFrameWidget() const { return m_pInfoWidget; }
  QWidget* excelTableDialog() const { return m_pExcelTableDlg; }
  bool tip1Active() const { return m_bTip1Active; }
  bool tip2Active() const { return m_bTip2Active; }
  int tipDelaySeconds() const { return m_nTipDelay; }
  const QTimer& tipTimer() const { return m_tipTimer; }

  // Makes the quick Excel table dialog (the data-file family's maker when
  // not set); without one the command is disabled.
  std::function<QWidget*()> makeExcelTableDialog;
  // Beeps (tests count the beeps).
  std::function<void()> beep;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SwitchTips(int id);
  void ToggleHook();
  void PlaceInfoFrame();

  CCorbellineApp& m_app;
  QPointer<QWidget> m_pMainFrame;
  InfoFrameWindow* m_pInfoFrame = nullptr;  // valid while m_pInfoWidget lives
  QPointer<QWidget> m_pInfoWidget;
  QPointer<QWidget> m_pExcelTableDlg;
  bool m_bHooked = false;
  bool m_bExcelTableHooked = false;
  bool m_bTip1Active = true;
  bool m_bTip2Active = false;
  int m_nTipDelay = 2;
  int m_nPendingTipKind = 0;
  QString m_strPendingTipName;
  QTimer m_tipTimer;  // timer 1 of the main window: the tip after its delay
};
