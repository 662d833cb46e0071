#pragma once
// The ruler above a rich-text view: the page's text width in the user's
// unit, the indent marks and tab stops of the paragraph at the caret.
// Dragging a mark (or clicking empty ruler space for a new tab stop) shows
// a dotted line over the text; releasing writes the indents and tab stops
// into the paragraphs of the view's selection.
#include <QPointer>
#include <QWidget>

#include "editor/logic/RulerModel.h"

class CWordPadView;

class CTabRulerBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRulerId = 5072;
  // Borders of the bar around its 17-pixel strip.
  static constexpr int kTopBorder = 4;
  static constexpr int kBottomBorder = 6;
  static constexpr int kHeight = RulerModel::kStripHeight + kTopBorder + kBottomBorder;

  explicit CTabRulerBar(CWordPadView* view);

  // Reads the unit, the page, the scroll and the marks of the paragraph at
  // the caret from the view (not while a mark is dragged).
  void SyncFromView();
  const RulerModel& model() const { return m_model; }
  // Where ruler x = 0 (the page's left margin) lies in the bar's pixels.
  int originX() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint ToRuler(const QPoint& point) const;
  void PlaceTrackingLine();

  QPointer<CWordPadView> m_pView;
  RulerModel m_model;
  QWidget* m_pTrackingLine = nullptr;  // the dotted line over the view's text during a drag
};
