#pragma once
// Saves what a test shows as NAME.png when CB_SCREENSHOT_DIR names a
// folder, for a person to look at; does nothing otherwise.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QWidget>

inline void SaveShot(QWidget* widget, const char* name) {
  const QByteArray dir = qgetenv("CB_SCREENSHOT_DIR");
  if (dir.isEmpty() || !widget) return;
  widget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + ".png"));
}

inline void SaveShot(QWidget& widget, const char* name) { SaveShot(&widget, name); }
