#pragma once
// "Date and Time": the current date and time in every form the user's
// locale offers (short dates, long dates, then times), each listed once;
// OK or a double click chooses one.
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include "app/controls/ContextHelp.h"

class QListWidget;

class CDateTimeDlg : public CContextHelpDialog {
  Q_OBJECT
 public:
  explicit CDateTimeDlg(QWidget* parent = nullptr);
  const HelpIdPair* GetHelpIDs() const override;

  // The texts of one moment in the locale's forms, without repeats.
  static QStringList DateTimeTexts(const QDateTime& moment, const QLocale& locale);

  // The chosen text after OK.
  QString m_strSel;
  int exec() override;
  void accept() override;
  QListWidget* list() const { return m_pList; }

 private:
  QListWidget* m_pList;
};
