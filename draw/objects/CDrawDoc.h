#pragma once
// The drawing document: a drawing (DrawingModel) with one graphics item per
// object in a scene that every view of the drawing shows, the drawing
// file's open and save (the summary stamped only once a save succeeded),
// the page size from the printer, and the commands for the paper colour,
// the page count and the summary information.
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QString>
#include <memory>
#include <unordered_map>

#include "app/shell/Document.h"
#include "draw/logic/DrawingModel.h"
#include "draw/objects/DrawObjectPainter.h"

class CDrawDoc;

// What a view tells the items it paints: its zoom and switches.
class DrawPaintSource {
 public:
  virtual ~DrawPaintSource() = default;
  virtual PaintContext PaintContextOf() const = 0;
  // While copying a picture of the selection only the selected objects paint.
  virtual bool PaintsObject(const CDrawObj* obj) const { return true; }
};

// The item of one object: it paints the object and gives the scene its area.
class DrawObjectItem : public QGraphicsItem {
 public:
  DrawObjectItem(CDrawObj* obj, CDrawDoc* doc);
  CDrawObj* object() const { return m_pObj; }
  QRectF boundingRect() const override { return m_bounds; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
  // The object changed: a new area, painted again.
  void Refresh();

 private:
  CDrawObj* m_pObj;
  CDrawDoc* m_pDoc;
  QRectF m_bounds;
  ChartPaintCache m_chart;
};

class CDrawDoc : public Document, public DrawingObserver {
  Q_OBJECT
 public:
  // The application name a new drawing's summary carries.
  static constexpr const char* kAppName = "CB View File";

  explicit CDrawDoc(QObject* parent = nullptr);
  ~CDrawDoc() override;

  DrawingModel& model() { return m_model; }
  const DrawingModel& model() const { return m_model; }
  QGraphicsScene* scene() const { return m_pScene.get(); }
  DrawObjectItem* ItemOf(const CDrawObj* obj) const;

  // --- new, open, save
  // A new drawing: a fresh summary with its creation date, one page and the
  // application's name; its editing clock runs.
  void OnNewDocument();
  // Reads the file; a damaged file gives its message and changes nothing.
  // The project is told of the file only once it opened.
  bool OnOpenDocument(const QString& path);
  // Writes the file (atomically); false with the message shown.
  bool OnSaveDocument(const QString& path);
  // Save (empty path: Save As, which asks for a name).
  bool DoSave(const QString& path, bool replace = true);
  bool DoFileSave() { return DoSave(GetPathName(), true); }
  // Asks whether to save a modified drawing; false when cancelled.
  bool SaveModified();
  // The reason of the last failed open or save (tests read it).
  const QString& lastError() const { return m_strLastError; }

  // --- pages
  DrawSize GetSize() const { return m_model.GetSize(); }
  void SetPageCount(int across, int down);
  // The page size of the default printer (850 x 1100 without one).
  void UpdatePageSize();

  // --- views: hints 0 whole window, 1 one object, 2 a selection, 3
  // objects being deleted, 4 embedded items
  void UpdateAllViews(QObject* sender, int hint, const void* what = nullptr);

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // The summary property sheet and the page-number dialog (the commands).
  void OnSummaryInfo();
  void OnPageCount();
  void OnPaperColor();

  // The print context used when no view paints (printing, pictures).
  PaintContext printContext() const;
  int TableHeaderRows() const;

 signals:
  void viewsUpdated(QObject* sender, int hint, const void* what);
  // The object leaves the drawing: views drop it from their selection.
  void objectRemoved(CDrawObj* obj);
  // The page count, page size or paper changed.
  void pagesChanged();

 protected:
  // DrawingObserver
  void ObjectChanged(CDrawObj* object) override;
  void ObjectAdded(CDrawObj* object) override;
  void ObjectRemoved(CDrawObj* object) override;
  void OrderChanged() override;
  void LayoutChanged() override;
  void Modified() override;

 private:
  void RebuildItems();
  void ShowError(const QString& text);

  DrawingModel m_model;
  std::unique_ptr<QGraphicsScene> m_pScene;
  std::unordered_map<const CDrawObj*, DrawObjectItem*> m_items;
  double m_zHead = 0;
  double m_zTail = 0;
  bool m_bLoading = false;
  QString m_strLastError;
};
