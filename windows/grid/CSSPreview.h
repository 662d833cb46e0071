#pragma once
// The print preview of a grid: the pages as the grid prints them, with the
// preview bar's commands: print, next and previous page, one or two pages,
// zoom in and zoom out (each enabled only in the other zoom state) and
// close. While two zoomed-out pages are shown the wheel does not turn pages.
#include <QDialog>
#include <QPointer>

class CRightSheet;
class QAction;
class QPrinter;
class QPrintPreviewWidget;

class CSSPreview : public QDialog {
  Q_OBJECT
 public:
  // Preview command ids.
  enum Command : int { kOneTwoPages = 58113, kNextPage = 58114, kPrevPage = 58115, kZoomIn = 58117, kZoomOut = 58118 };

  CSSPreview(CRightSheet* sheet, QPrinter& printer, QWidget* parent = nullptr);

  void RunCommand(int id);
  bool IsCommandEnabled(int id) const;

  int PagesShown() const { return m_nPages; }
  int ZoomState() const { return m_nZoomState; }  // 1 zoomed in, 2 zoomed out
  int CurrentPage() const;
  int PageCount() const;
  QPrintPreviewWidget* PreviewWidget() const { return m_pPreview; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyLayout();
  void UpdateActions();

  QPointer<CRightSheet> m_pSheet;
  QPrinter& m_printer;
  QPrintPreviewWidget* m_pPreview;
  int m_nPages = 1;
  int m_nZoomState = 2;
  int m_nLayoutMode = -1;
  QAction* m_pOneTwo = nullptr;
  QAction* m_pNext = nullptr;
  QAction* m_pPrev = nullptr;
  QAction* m_pZoomIn = nullptr;
  QAction* m_pZoomOut = nullptr;
};
