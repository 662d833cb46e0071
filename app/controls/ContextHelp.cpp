#include "app/controls/ContextHelp.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QWhatsThis>

#include "app/shell/Workbench.h"

int ControlIdOf(const QWidget* widget) {
  if (!widget) return 0;
  const QString name = widget->objectName();
  int i = static_cast<int>(name.size());
  while (i > 0 && name[i - 1].isDigit()) --i;
  return i < name.size() ? name.mid(i).toInt() : 0;
}

int HelpIdOfControl(const QWidget* control, const QWidget* top, const HelpIdPair* table) {
  if (!table) return 0;
  for (const QWidget* w = control; w; w = w->parentWidget()) {
    const int id = ControlIdOf(w);
    if (id)
      for (const HelpIdPair* p = table; p->controlId || p->helpId; ++p)
        if (p->controlId == id) return p->helpId;
    if (w == top) break;
  }
  return 0;
}

ContextHelpFilter::ContextHelpFilter(QWidget* top, std::function<const HelpIdPair*()> helpIds)
    : QObject(top), m_top(top), m_helpIds(std::move(helpIds)) {}

void ContextHelpFilter::InstallOnChildren() {
  m_top->installEventFilter(this);
  for (QWidget* child : m_top->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool ContextHelpFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  switch (event->type()) {
    case QEvent::QueryWhatsThis:
      // Controls of the table take the "?" click.
      if (HelpIdOfControl(widget, m_top, m_helpIds())) {
        event->accept();
        return true;
      }
      return false;
    case QEvent::WhatsThis:
      if (const int help = HelpIdOfControl(widget, m_top, m_helpIds())) {
        Workbench().ShowContextHelp(help);
        return true;
      }
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        const int help = HelpIdOfControl(widget, m_top, m_helpIds());
        Workbench().ShowContextHelp(help);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void AddWhatsThisShortcut(QWidget* window) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), window);
  QObject::connect(shortcut, &QShortcut::activated, window, [] { QWhatsThis::enterWhatsThisMode(); });
}

CContextHelpDialog::CContextHelpDialog(QWidget* parent)
    : QDialog(parent), m_pFilter(new ContextHelpFilter(this, [this] { return GetHelpIDs(); })) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  AddWhatsThisShortcut(this);
}

void CContextHelpDialog::showEvent(QShowEvent* event) {
  m_pFilter->InstallOnChildren();
  QDialog::showEvent(event);
}

CContextHelpPage::CContextHelpPage(int templateId, const QString& caption, QWidget* parent)
    : CPropertyPage(templateId, caption, parent),
      m_pFilter(new ContextHelpFilter(this, [this] { return GetHelpIDs(); })) {}

void CContextHelpPage::showEvent(QShowEvent* event) {
  m_pFilter->InstallOnChildren();
  CPropertyPage::showEvent(event);
}

CContextHelpSheet::CContextHelpSheet(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  AddWhatsThisShortcut(this);
}
