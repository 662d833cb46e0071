#pragma once
// The wait cursor for the life of a scope, restored on every way out.
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Suspends drawing of a widget for the life of a scope.
class UpdatesLock {
 public:
  explicit UpdatesLock(QWidget* widget) : m_widget(widget), m_was(widget && widget->updatesEnabled()) {
    if (m_widget) m_widget->setUpdatesEnabled(false);
  }
  ~UpdatesLock() {
    if (m_widget) m_widget->setUpdatesEnabled(m_was);
  }
  UpdatesLock(const UpdatesLock&) = delete;
  UpdatesLock& operator=(const UpdatesLock&) = delete;

 private:
  QPointer<QWidget> m_widget;
  bool m_was;
};
