#pragma once
// Help for a clicked control: the "?" button of a dialog's caption (and
// Shift+F1) lets the user click a control, and F1 asks about the control
// with the focus; the control's help context id comes from the dialog's
// table of (control id, help id) pairs and is answered by the workbench's
// help. A control's id is the number that ends its object name
// ("edit5120"); a control missing from the table asks about its parent.
#include <QDialog>
#include <functional>

#include "app/controls/CPropertyPage.h"

struct HelpIdPair {
  int controlId;
  int helpId;
};

// The help id of a control (or its nearest ancestor) in a table ended by
// the pair (0, 0); 0 when none is listed.
int HelpIdOfControl(const QWidget* control, const QWidget* top, const HelpIdPair* table);
// The number that ends a widget's object name; 0 when it ends in none.
int ControlIdOf(const QWidget* widget);

// Answers help requests inside top from the table that helpIds gives.
class ContextHelpFilter : public QObject {
  Q_OBJECT
 public:
  ContextHelpFilter(QWidget* top, std::function<const HelpIdPair*()> helpIds);
  // Installs the filter on top and on every widget inside it now.
  void InstallOnChildren();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_top;
  std::function<const HelpIdPair*()> m_helpIds;
};

class CContextHelpDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CContextHelpDialog(QWidget* parent = nullptr);
  virtual const HelpIdPair* GetHelpIDs() const = 0;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ContextHelpFilter* m_pFilter;
};

class CContextHelpPage : public CPropertyPage {
  Q_OBJECT
 public:
  CContextHelpPage(int templateId, const QString& caption, QWidget* parent = nullptr);
  virtual const HelpIdPair* GetHelpIDs() const = 0;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ContextHelpFilter* m_pFilter;
};

// A sheet of pages with the "?" button; a click lands on a control of the
// active page, whose own table answers it.
class CContextHelpSheet : public QDialog {
  Q_OBJECT
 public:
  explicit CContextHelpSheet(QWidget* parent = nullptr);
};

// Shift+F1 inside a window enters the what's-this mode.
void AddWhatsThisShortcut(QWidget* window);
