#pragma once
// The HTML view: web pages and local HTML files shown by the browser
// engine (Qt WebEngine), or, where the engine cannot start, by a plain HTML
// display that says so in the view's status line. It navigates, goes back
// and forward, keeps the address bar in step, saves the page, prints with
// a preview, turns the page into text in a new program window, marks the
// terms of a search and finds them one by one.
//
// Safety: pages run their scripts in the engine's sandboxed process; local
// pages may not reach remote addresses or other local files; pages may not
// open windows or read the clipboard. The view's own scripts (marking and
// finding) run in a world of their own that the page cannot reach. With the
// engine's sandbox switched off by the user, pages run without scripts.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "app/bars/BarViewInterfaces.h"
#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTarget.h"

class CMfcieDoc;
class QLabel;
class QPrinter;
class QTextBrowser;
class QWebEngineView;

class CMfcieView : public QWidget, public DocumentView, public CommandTarget, public HtmlNavigationView {
  Q_OBJECT
 public:
  static constexpr const char* kSearchMarkId = "Corbelline Search";
  static constexpr const char* kSearchMarkStyle = "color: white; background-color: darkblue";

  explicit CMfcieView(CMfcieDoc* doc, QWidget* parent = nullptr);
  ~CMfcieView() override;

  Document* viewDocument() const override;
  CMfcieDoc* GetDocument() const { return m_pDocument; }
  // Whether the page is shown by the browser engine (else the fallback).
  bool UsesWebEngine() const { return m_pWeb != nullptr; }
  // The status line under the page (why the fallback shows it); empty
  // when the engine shows the page with its scripts.
  QString StatusText() const;

  // --- navigation
  void NavigateTo(const QString& address) override;
  bool IsComplete() const { return m_bComplete; }
  // The address of the page loaded last.
  const QString& Address() const { return m_strAddress; }
  void GoBack();
  void GoForward();
  void Stop();

  // --- marking and finding; flags: 2 whole word, 4 match case
  // Marks every occurrence (after removing the marks of id, when id is
  // not empty); done gets the number of marks. Before the page has a body
  // the text waits and is marked once the page is there.
  void HighlightText(const QString& text, int flags, const QString& style, const QString& id,
                     std::function<void(int)> done = {});
  void ClearHighlights(const QString& id);
  // Marks the terms of a search text ("alpha or beta"): the first with the
  // search id (so the marks of the last search go), the others without;
  // waits for the page like HighlightText.
  void HighlightSearchText(const QString& text);
  // Selects the next occurrence and scrolls to it, from the top again
  // after the last; without any, the not-found message. done gets whether
  // an occurrence was selected.
  void FindNext(const QString& text, int flags, std::function<void(bool)> done = {});
  // The find options of the application as page-search flags.
  static int FindFlagsFromOptions();

  // --- the page's text
  void PageText(std::function<void(bool ok, const QString& text)> done);
  // Waits for the page's text at most timeout milliseconds.
  bool PageTextNow(QString& text, int timeout = 3000);
  // Page to text: the body's text in a new program window (a beep when the
  // page has no body). The window's text view, for tests.
  QWidget* PageToProgramWindow();

  // --- commands
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;
  bool SaveAs(const QString& path);
  void PrintPreview();
  void PrintTo(QPrinter* printer);

 signals:
  void loadDone(bool ok);
  void highlightsDone(int marks);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWebEngine();
  void BuildFallback(const QString& reason);
  void OnLoadStarted();
  void OnLoadFinished(bool ok);
  void OnTitleChanged(const QString& title);
  void OnHighlightTimer();
  void OnActivated();
  void RunScript(const QString& script, std::function<void(const QVariant&)> done);
  int FallbackHighlight(const QString& text, int flags, const QString& style, const QString& id);
  bool FallbackFindNext(const QString& text, int flags);
  void ShowNotFound(const QString& text);
  void ShowFindDialog();
  void ShowContextMenu(const QPoint& globalPosition);
  // Whether the view's child window is the active one (or it has none).
  bool IsActiveView() const;

  CMfcieDoc* m_pDocument;
  QWebEngineView* m_pWeb = nullptr;
  QTextBrowser* m_pBrowser = nullptr;
  QLabel* m_pStatus = nullptr;
  QString m_strPendingText;
  QString m_strAddress;
  bool m_bComplete = false;
  QTimer m_highlightTimer;
  // Fallback marks by id (the display keeps them as extra selections).
  struct Mark {
    QString id;
    int start;
    int end;
    QString style;
  };
  QList<Mark> m_marks;
  QString m_strLastFind;
  int m_nLastFindFlags = 0;
  int m_nLastFindEnd = -1;
};
