#pragma once
// The drawing view: the pages on the paper colour with the background
// grid and the margin guides, the objects (the document's scene), the
// handles of the selection, the mouse through the current drawing tool,
// and the drawing commands: z-order, colours, fonts, chart commands, data
// refresh, properties, select all, delete, clipboard, printing, the
// context menus and the keyboard.
//
// Each view keeps its own selection; the document's scene is shared by all
// views of one drawing. Window points are viewport pixels; drawing points
// come from the scene (y turned back up), truncated toward zero.
#include <QPointer>
#include <QRubberBand>
#include <QTimer>
#include <functional>
#include <unordered_set>
#include <vector>

#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTarget.h"
#include "app/shell/NameAtCursor.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CZoomView.h"
#include "app/bars/FormatBarTarget.h"

class CDrawLinePage;
class CGraphDataPage;
class ModelRecord;
class Matrix;
class QMenu;
class QMimeData;
class QPrinter;
struct GraphOptions;

class CDrawView : public CZoomView,
                  public DocumentView,
                  public CommandTarget,
                  public DrawPaintSource,
                  public FormatBarTarget,
                  public NameAtCursorSource {
  Q_OBJECT
 public:
  // Go to definition: the name of the only selected object.
  QString nameAtCursor(QString*) const override { return GetSelectedObjectName(); }
  // The clipboard's "CB Drawer" and "CB Drawer Descriptor" formats.
  static const char* const kDrawerMime;
  static const char* const kDescriptorMime;
  // The item frames switch shared by all drawing views (on at start).
  static bool s_bShowItemFrames;

  explicit CDrawView(CDrawDoc* doc, QWidget* parent = nullptr);
  ~CDrawView() override;

  CDrawDoc* GetDocument() const { return m_pDocument; }
  Document* viewDocument() const override;

  // --- the selection (in the order objects were selected)
  const std::vector<CDrawObj*>& selection() const { return m_selected; }
  void Select(CDrawObj* obj, bool add = false);
  void Deselect(CDrawObj* obj);
  void RemoveFromSelection(CDrawObj* obj);
  bool IsSelected(const CDrawObj* obj) const { return m_selectedSet.count(obj) != 0; }
  // Selects the objects meeting a rectangle of window pixels.
  void SelectWithinRect(const QRect& window, bool add);
  void CloneSelection();
  void InvalidateObject(const CDrawObj* obj);

  // --- coordinates
  DrawPoint ClientToDrawing(const QPoint& window) const;
  QRect DrawingToClient(const DrawRect& r) const;
  // Three pixels, the half size of a handle, in drawing units.
  double HandleHalf() const;
  // The drawing point at the top-left of the visible area (x at least 0,
  // y at most 0), where pasted and inserted objects go.
  DrawPoint GetVisibleOrigin() const;

  // --- names for the frame and the workbench
  QString GetSelectedObjectName() const;
  QString GetObjectNameAtCursor() const;

  // --- state
  bool m_bViewActive = false;
  bool m_bShowGrid = true;
  bool m_bSelectionOnly = false;
  ColorRef m_crGridLines = MakeColorRef(0, 0, 128);
  DrawRect m_rcPageMargins{1800, 1440, 1800, 1440};  // twips
  void SetViewActive(bool active);
  // Capture as the tools use it: mouse input belongs to the running drag.
  void SetCapture(bool capture) { m_bCapture = capture; }
  bool HasCapture() const { return m_bCapture; }
  QRubberBand* rubberBand();

  // --- DrawPaintSource
  PaintContext PaintContextOf() const override;
  bool PaintsObject(const CDrawObj* obj) const override;

  // --- FormatBarTarget
  CharFormatRecord formatBarGetFormat() override;
  void formatBarSetFormat(const CharFormatRecord& format) override;

  // --- commands
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;
  void OnEditProperties();
  void OnDelete();
  void UpdateSelectionData();
  // Tests answer the property sheet in place of the user (see
  // EditObjectProperties); empty: the sheet is shown.
  std::function<bool(CGraphDataPage&, CDrawLinePage&)> propertySheetRunner;

  // --- clipboard, drag and drop, insertion
  void CopySelection();
  void PasteClipboard();
  void PasteFrom(const QMimeData* data, DrawPoint at, bool atDropPoint);
  // A new chart of the matrix (none: empty) at the visible origin; the
  // chart object, or null when it could not be made.
  CDrawOleObj* InsertChartObject(const QString& name, const Matrix* matrix, const GraphOptions& options,
                                 const QString& title);
  void InsertOleObject();
  // A picture item of the image with its top-left at the point; null when
  // the image gives no picture.
  CDrawOleObj* InsertPicture(const QImage& image, DrawPoint at);
  QImage SelectionPicture();
  bool CanPaste() const;

  // --- printing and page setup
  // Prints pages first..last (1-based) onto a printer opened by the caller;
  // the page count of the drawing is pagesAcross x pagesDown.
  bool PrintDrawing(QPrinter& printer, bool preview);
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnFilePageSetup();
  // The header and footer texts drawn on the last pages printed (tests).
  std::vector<QStringList> m_printedHeaders;
  // And the boxes (drawing units, y up) their non-empty texts took.
  std::vector<std::vector<DrawRect>> m_printedHeaderBoxes;

  // --- the model structure diagram
  void DrawModelStructure(const ModelRecord* model);

  // The attributes new objects take.
  static DrawAttributes DefaultAttributes();

  // The information tip over the object under the mouse (its name's data
  // or definition); shown after the tip delay, or at once when asked.
  void ShowDrawViewInfoTip();

 signals:
  // The view got the focus: it is its frame's active view.
  void activated();

 protected:
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void OnViewsUpdated(QObject* sender, int hint, const void* what);
 public:
  void OnPagesChanged();

 private:
  void DrawTracker(QPainter& p, const CDrawObj& obj, int state, int handle, int colorCode);
  void MoveInOrder(int id);
  void ApplyColorToSelection(int colorId);
  bool TableScrollKey(int key);
  void SelectNext(bool forward);
  CDrawObj* OnlySelected() const { return m_selected.size() == 1 ? m_selected.front() : nullptr; }
  ChartModel* SelectedChart() const;
  void ChartCommand(int id);
  void LoadMargins();
  void SaveMargins() const;
  void PopupMenu(const QPoint& global, bool onObject);
  bool AcceptsDrop(const QMimeData* data) const;
  QRect DropFeedback(const QPoint& at) const;

  CDrawDoc* m_pDocument;
  std::vector<CDrawObj*> m_selected;
  std::unordered_set<const CDrawObj*> m_selectedSet;
  bool m_bCapture = false;
  QPointer<QRubberBand> m_pRubberBand;
  // Drop state: the data can be dropped, the descriptor's size and offset
  // in pixels, the feedback now shown.
  bool m_bDropAccepted = false;
  QSize m_sizeDropObject;
  QSize m_sizeDropOffset;
  QPointer<QRubberBand> m_pDropFeedback;
  QTimer m_tipTimer;
};

// The view of a frame or a focused widget's ancestors; null when none.
CDrawView* DrawViewOf(QWidget* widget);
