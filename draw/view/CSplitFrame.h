#pragma once
// The child frame of a drawing: up to four views of the one drawing in
// nested splitters (two rows of up to two columns), split and joined by
// commands; the frame's title follows the document's title and modified
// mark; closing asks to save a modified drawing. The main window's zoom
// bar works on the frame's active view.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "app/bars/BarViewInterfaces.h"
#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTarget.h"

class CDrawDoc;
class CDrawView;
class ModelRecord;
class QSplitter;

class CSplitFrame : public QWidget, public CommandTarget, public DocumentView, public ZoomableDrawView {
  Q_OBJECT
 public:
  // The frame owns the document.
  explicit CSplitFrame(CDrawDoc* doc, QWidget* parent = nullptr);
  ~CSplitFrame() override;

  CDrawDoc* GetDocument() const { return m_pDocument; }
  Document* viewDocument() const override;
  // The views, row by row.
  std::vector<CDrawView*> Views() const;
  // The view that was active last (the first when none was).
  CDrawView* GetActiveView() const;
  int RowCount() const;
  int ColumnCount() const;
  // Adds a second row or a second column of views (false when there is one
  // already); Unsplit keeps the active view alone.
  bool SplitRows();
  bool SplitColumns();
  bool Unsplit();

  // The frame of the active child window, or of a widget inside a frame.
  static CSplitFrame* ActiveFrame();
  static CSplitFrame* FrameOf(QWidget* widget);

  void OnUpdateFrameTitle();

  // --- CommandTarget: the split commands and closing
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // --- ZoomableDrawView (the zoom bar)
  double zoomFactor() const override;
  void setZoomFactor(double factor) override;
  void ResizeForPages() override;
  void NotifyFromBar(QWidget* bar, int controlId, int code) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CDrawView* NewView();
  QSplitter* RowSplitter(int row) const;

  CDrawDoc* m_pDocument;
  QSplitter* m_pRows;
  QPointer<CDrawView> m_pActiveView;
};

// Opens a new drawing window; null when none opened.
CSplitFrame* OpenNewDrawingWindow();
// Opens a new drawing window and draws the structure of the model in it.
CSplitFrame* OpenModelStructureDrawing(const ModelRecord* model);
// Opens the drawing at path (empty: a new drawing) in a window of its
// own: in the main window's area, else shown alone. Null when the file
// could not be read (its message was shown).
CDrawDoc* OpenDrawingWindow(const QString& path);
