#pragma once
// The find dialog of the rich-text views (find only, or find and
// replace): modeless, it works on the view that opened it for as long as
// that view lives. The search text comes from and goes to the head of the
// search-text history; match case and whole word are the application's
// find options.
#include <QDialog>
#include <QPointer>

class CWordPadView;
class QCheckBox;
class QComboBox;
class QPushButton;

class CFindReplaceDlg : public QDialog {
  Q_OBJECT
 public:
  CFindReplaceDlg(CWordPadView* view, bool replace, const QString& findText);

  // Opens (or brings forward) the one dialog of the views.
  static CFindReplaceDlg* Show(CWordPadView* view, bool replace, const QString& findText);
  static CFindReplaceDlg* Current();

  void OnFindNext();
  void OnReplace();
  void OnReplaceAll();
  QComboBox* findBox() const { return m_pFind; }
  QComboBox* replaceBox() const { return m_pReplace; }
  QCheckBox* matchCaseBox() const { return m_pMatchCase; }
  QCheckBox* wholeWordBox() const { return m_pWholeWord; }

 private:
  QPointer<CWordPadView> m_pView;
  QComboBox* m_pFind;
  QComboBox* m_pReplace = nullptr;
  QCheckBox* m_pMatchCase;
  QCheckBox* m_pWholeWord;
};
