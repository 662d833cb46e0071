#include "app/application/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(QCoreApplication& application) {
  static QTranslator* installed = nullptr;
  if (installed) return true;
  // The interface's texts are Chinese whatever the user's locale, so Qt's
  // follow them rather than the system's language.
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  // Sizes, dates and file kinds that Qt's dialogs show follow the same
  // language ("62 字节", "纯文本文档", "2026/12/18").
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  return true;
}
