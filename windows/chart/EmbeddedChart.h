#pragma once
// Charts inside rich text: each is one object character whose format holds
// the chart (in the chart file's form), the name that fills it and its
// size; a text object handler draws it. Program, result and regression
// views insert charts of matrices, copies of chart windows and empty charts
// filled later from a name, and apply the chart commands to the chart that
// is selected.
#include <QByteArray>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <optional>

#include "app/commands/CommandTarget.h"
#include "app/logic/OptionRecords.h"
#include "windows/logic/ChartModel.h"

class Matrix;
class QTextCursor;
class QTextDocument;
class QTextEdit;

inline constexpr int kChartObjectType = QTextFormat::UserObject + 29;
// The chart's natural extent, which an options record's factors scale.
inline constexpr double kChartBaseWidth = 300;
inline constexpr double kChartBaseHeight = 200;

enum ChartObjectProperty : int {
  kChartDataProperty = QTextFormat::UserProperty + 290,  // QByteArray: the chart file bytes
  kChartNameProperty,                                     // QString: the name that fills it
  kChartSizeProperty,                                     // QSizeF: the extent in pixels
};

// Draws chart objects; one handler serves every document.
class ChartTextObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  static ChartTextObject* Instance();
  QSizeF intrinsicSize(QTextDocument* document, int positionInDocument, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int positionInDocument,
                  const QTextFormat& format) override;
};

// Lets a document's layout draw chart objects (once per document).
void RegisterChartObjects(QTextDocument* document);

// The character format of a chart object.
QTextCharFormat ChartObjectFormat(const ChartModel& model, const QString& name, const QSizeF& size);
// The chart in an object format; nothing for another format or damaged data.
std::optional<ChartModel> ChartOfFormat(const QTextFormat& format);

// Inserts a chart of m (none: an empty chart) at the selection, sized by
// the record's factors, with a line break after it when asked; false when
// the chart cannot be filled from m.
bool InsertMatrixChart(QTextEdit* view, const Matrix* m, const GraphOptions& options, const QString& title,
                       bool newLine);
// Inserts a copy of a chart at the selection.
void InsertChartCopy(QTextEdit* view, const ChartModel& model, const QString& name = {});

// The extent of an inserted chart: the natural one scaled by the record.
QSizeF ScaledExtent(const GraphOptions& options);

// The chart object the view's selection holds (exactly one object
// character), its cursor selecting it.
bool GetSelectedChart(QTextEdit* view, QTextCursor& cursor, ChartModel& model, QString& name);
// Replaces the selected chart (the cursor of GetSelectedChart).
void ReplaceSelectedChart(QTextCursor& cursor, const ChartModel& model, const QString& name);

// The chart commands of a view for its selected chart: 6998-7016, 33040
// (update from its name), 20016 (properties), 10075 (state) and 33041
// (insert a new chart). False for other ids.
bool UpdateEmbeddedChartCommand(QTextEdit* view, int id, CommandState& state);
bool HandleEmbeddedChartCommand(QTextEdit* view, int id);
