#pragma once
// The web bar (5200): back, forward and stop of the HTML view, the address
// box (33044) with the history of visited addresses, and a busy animation
// (33043). Enter or a pick in the box navigates (the main frame's
// NavigateToAddress, handed in as a callback).
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

class CToolBarComboBox;
class QLabel;
class QTimer;

class CAddressBar : public QToolBar {
  Q_OBJECT
 public:
  static constexpr int kAddressBoxId = 33044;
  static constexpr int kAnimationId = 33043;

  // history: the application's address list (text history list 3), most
  // recent first; the box shows it with the oldest entry on top, since each
  // entry is put at the top in list order.
  CAddressBar(const QString& title, QWidget* parent, const std::vector<std::string>& history);

  CToolBarComboBox* addressBox() const { return m_pAddressBox; }
  // The address to go to: the picked list entry, else the typed text.
  QString CurrentAddress() const;
  // Stops the animation and records the address at the top of the box;
  // empty and "about:blank" are not recorded. True when it was recorded
  // (the caller adds it to the history list then).
  bool SetUrl(const QString& address);
  void StartAnimation();
  bool isAnimating() const;

  std::function<void()> navigate;  // NavigateToAddress

 private:
  CToolBarComboBox* m_pAddressBox = nullptr;
  QLabel* m_pAnimation = nullptr;
  QTimer* m_pAnimationTimer = nullptr;
  int m_nFrame = 0;
};
