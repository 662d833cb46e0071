/*
 * Stores each chart as encoded bytes on one object character and edits it by swapping that
 * character for a new one. An editing command decodes the selected object into its own model,
 * changes that, encodes it again and reselects the result, so the next command finds it. Drawing
 * and reading share one static cache of decoded models keyed by those bytes, so an edited chart is
 * simply another key. The insert functions register the drawing handler with the document's layout
 * before they add the character.
 */
#include "windows/chart/EmbeddedChart.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/CGraphDataPage.h"
#include "app/ui/GuardedDialog.h"
#include "app/ui/WaitCursor.h"
#include "host/StringTable.h"
#include "matrix/Matrix.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "windows/chart/ChartPainting.h"
#include "windows/logic/ChartCommands.h"
#include "windows/logic/ChartFileCodec.h"
#include "windows/logic/ChartFill.h"

namespace {

constexpr int kOptionsCaption = 5240;

// Decoded charts by their bytes: a text redraws its charts often.
const ChartModel* CachedChart(const QByteArray& bytes) {
  static QHash<QByteArray, ChartModel> cache;
  auto it = cache.find(bytes);
  if (it != cache.end()) return &it.value();
  ChartModel model;
  std::string error;
  if (!DecodeChartModel(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), model, error))
    return nullptr;
  // Emptied as a whole once it holds 65 charts, just before the next goes in, which bounds the
  // memory without tracking use.
  if (cache.size() > 64) cache.clear();
  return &cache.insert(bytes, std::move(model)).value();
}

QByteArray ChartBytes(const ChartModel& model) {
  const std::string bytes = EncodeChartModel(model);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

ChartFillSettings EmbeddedSettings() {
  ChartFillSettings settings;
  settings.labelLevel = Workbench().Options().m_iLevelIndex;
  return settings;
}

// A new chart as the chart control starts, set from the record.
ChartModel NewChart(const GraphOptions& options) {
  ChartModel model;
  ChartFillSettings settings = EmbeddedSettings();
  ChartFiller(model, options, settings).InitChart();
  return model;
}


void MarkModified(QTextEdit* view) {
  if (view && view->document()) view->document()->setModified(true);
}

// Fills the selected chart from its name (a variable or a typed text);
// false (after a beep) when the name gives no matrix.
bool UpdateChartData(QTextEdit* view, QTextCursor& cursor, ChartModel& model, QString& name) {
  // Without a stored name the first line of the chart's header serves: "GDP\nyearly" gives "GDP".
  // The caller's name is changed too, and is stored with the chart below.
  if (name.isEmpty()) name = QString::fromStdString(model.header).section('\n', 0, 0).trimmed();
  CUiEvaluation* evaluation = Workbench().Evaluation();
  // An explicit command: a typed expression is evaluated here.
  CVariable* variable = evaluation && !name.isEmpty()
                            ? evaluation->GetVariableForText(name.toStdString(), Workbench().PriorityData(), 1)
                            : nullptr;
  bool filled = false;
  // Only a matrix variable that has a value can fill a chart; a missing evaluator, an empty name
  // or another kind of variable falls through to the beep.
  if (variable && variable->HasValue() && variable->m_nKind == tok::MATRIX_NAME && variable->GetMatrix()) {
    filled = SetChartDataFromMatrix(model, *variable->GetMatrix(), Workbench().Options().m_resultGraph,
                                    variable->GetName(), EmbeddedSettings());
  }
  if (!filled) QApplication::beep();
  // Written back even when the fill failed, so that a name just typed in the properties sheet
  // stays with the chart for a later update.
  ReplaceSelectedChart(cursor, model, name);
  view->setTextCursor(cursor);
  MarkModified(view);
  return filled;
}

bool EditChartProperties(QTextEdit* view, QTextCursor& cursor, ChartModel& model, QString& name) {
  // On the heap: the chart's window may go while the sheet is up.
  GuardedDialog<QDialog> guarded(view);
  QDialog& sheet = *guarded;
  sheet.setWindowTitle(QString::fromStdString(LoadResourceString(kOptionsCaption)));
  auto* page = new CGraphDataPage({}, &sheet);
  page->m_strText = name.isEmpty() ? QString::fromStdString(model.header).section('\n', 0, 0).trimmed() : name;
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &sheet);
  // OK closes the sheet only when the page accepts its input; otherwise it stays open for
  // correction.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, [page, &sheet] {
    if (page->OnApply()) sheet.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
  auto* layout = new QVBoxLayout(&sheet);
  layout->addWidget(page);
  layout->addWidget(buttons);
  page->EnsureInitialised();
  // Cancel leaves before the name or the text is touched. A chart that the insert command has just
  // placed therefore stays in the text, still empty.
  if (guarded.Exec() != QDialog::Accepted) return false;
  name = page->m_strText;
  UpdateChartData(view, cursor, model, name);
  return true;
}

}  // namespace

// The casts cut to whole pixels: factors of 1.5 and 0.333 give 450 by 66, from 300 and 66.6.
QSizeF ScaledExtent(const GraphOptions& options) {
  return QSizeF(static_cast<int>(kChartBaseWidth * options.widthFactor),
                static_cast<int>(kChartBaseHeight * options.heightFactor));
}

// Created on first use and never deleted, as the layouts of many documents keep pointing to it.
ChartTextObject* ChartTextObject::Instance() {
  static ChartTextObject* handler = new ChartTextObject();
  return handler;
}

QSizeF ChartTextObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  const QSizeF size = format.property(kChartSizeProperty).toSizeF();
  // A format with no size, or with a zero or negative side, falls back to the natural 300 by 200,
  // so the object always takes up room in the line.
  return size.isValid() && !size.isEmpty() ? size : QSizeF(kChartBaseWidth, kChartBaseHeight);
}

void ChartTextObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                 const QTextFormat& format) {
  const ChartModel* model = CachedChart(format.property(kChartDataProperty).toByteArray());
  // The painter also draws the surrounding text, so its state is put back after the chart.
  painter->save();
  if (model) {
    RenderChartModel(*model, *painter, rect);
  } else {
    painter->fillRect(rect, Qt::white);
    painter->setPen(Qt::gray);
    // One pixel less on the right and bottom, because drawRect with a thin pen reaches one pixel
    // beyond the rectangle's size.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

void RegisterChartObjects(QTextDocument* document) {
  // The handler belongs to the layout, not to the text. Registering again only sets the same
  // handler anew, so each insert can do it without asking.
  if (!document || !document->documentLayout()) return;
  document->documentLayout()->registerHandler(kChartObjectType, ChartTextObject::Instance());
}

QTextCharFormat ChartObjectFormat(const ChartModel& model, const QString& name, const QSizeF& size) {
  QTextCharFormat format;
  format.setObjectType(kChartObjectType);
  format.setProperty(kChartDataProperty, ChartBytes(model));
  format.setProperty(kChartNameProperty, name);
  format.setProperty(kChartSizeProperty, size);
  return format;
}

std::optional<ChartModel> ChartOfFormat(const QTextFormat& format) {
  if (format.objectType() != kChartObjectType) return std::nullopt;
  const ChartModel* model = CachedChart(format.property(kChartDataProperty).toByteArray());
  if (!model) return std::nullopt;
  // Returned as a copy, because the cached model may go when the next chart is decoded and because
  // commands change what they get.
  return *model;
}

bool InsertMatrixChart(QTextEdit* view, const Matrix* m, const GraphOptions& options, const QString& title,
                       bool newLine) {
  if (!view) return false;
  WaitCursor wait;
  ChartModel model = NewChart(options);
  // Filled before the text is touched, so a matrix that cannot be charted leaves the document as
  // it was. A null matrix skips the fill and inserts the empty chart.
  if (m && !SetChartDataFromMatrix(model, *m, options, title.toStdString(), EmbeddedSettings())) return false;
  RegisterChartObjects(view->document());
  QTextCursor cursor = view->textCursor();
  // insertText replaces whatever the cursor has selected. The title is stored as the chart's name,
  // which the update command later looks up.
  cursor.insertText(QString(QChar::ObjectReplacementCharacter), ChartObjectFormat(model, title, ScaledExtent(options)));
  if (newLine) cursor.insertBlock();
  view->setTextCursor(cursor);
  return true;
}

void InsertChartCopy(QTextEdit* view, const ChartModel& model, const QString& name) {
  if (!view) return;
  RegisterChartObjects(view->document());
  QTextCursor cursor = view->textCursor();
  ChartModel copy = model;
  // Mouse editing and the border are dropped in the copy only; the caller's model stays unchanged.
  // The extent comes from the result graph options, not from the source.
  copy.mouseEditing = false;
  copy.borderStyle = copy.borderWidth = 0;
  cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                    ChartObjectFormat(copy, name, ScaledExtent(Workbench().Options().m_resultGraph)));
  view->setTextCursor(cursor);
}

bool GetSelectedChart(QTextEdit* view, QTextCursor& cursor, ChartModel& model, QString& name) {
  if (!view) return false;
  const QTextCursor selection = view->textCursor();
  if (selection.selectionEnd() - selection.selectionStart() != 1) return false;
  // A cursor's charFormat describes the character before its position. A selection made backwards
  // has its position at the start and would report the preceding character, so the probe always
  // runs from start to start + 1. The output arguments are set only on success.
  QTextCursor probe(view->document());
  probe.setPosition(selection.selectionStart());
  probe.setPosition(selection.selectionStart() + 1, QTextCursor::KeepAnchor);
  const QTextCharFormat format = probe.charFormat();
  const std::optional<ChartModel> chart = ChartOfFormat(format);
  if (!chart) return false;
  model = *chart;
  name = format.property(kChartNameProperty).toString();
  cursor = probe;
  return true;
}

void ReplaceSelectedChart(QTextCursor& cursor, const ChartModel& model, const QString& name) {
  // Read before the insert, while the cursor still selects the old object, so the new one keeps
  // its extent.
  const QSizeF size = cursor.charFormat().property(kChartSizeProperty).toSizeF();
  const int start = cursor.selectionStart();
  cursor.insertText(QString(QChar::ObjectReplacementCharacter), ChartObjectFormat(model, name, size));
  // The insert leaves the cursor behind the new character with nothing selected; selecting it
  // again lets the caller hand the cursor back to the view.
  cursor.setPosition(start);
  cursor.setPosition(start + 1, QTextCursor::KeepAnchor);
}

bool UpdateEmbeddedChartCommand(QTextEdit* view, int id, CommandState& state) {
  const bool chartCommand = (id >= 6998 && id <= 7016) || id == 33040 || id == 20016;
  if (!chartCommand && id != 33041) return false;
  // Inserting needs no selected chart, so the state is left as the target passed it in.
  if (id == 33041) return true;
  QTextCursor cursor;
  ChartModel model;
  QString name;
  const bool selected = GetSelectedChart(view, cursor, model, name);
  // With no chart selected the checks below receive null and the command is disabled, yet still
  // claimed.
  const ChartModel* chart = selected ? &model : nullptr;
  state.enabled = selected;
  if (id == 6998) {
    state.checkable = true;
    state.checked = IsChart3D(chart);
  } else if (id == 6999) {
    state.checkable = true;
    state.checked = IsChartYOriginZero(chart);
  } else if (id >= 7000 && id <= 7004) {
    state.checkable = true;
    state.checked = IsChartTypeChecked(chart, id);
  } else if (id >= 7005 && id <= 7010) {
    state.checkable = true;
    state.checked = IsLegendPositionChecked(chart, id);
  } else if (id >= 7011 && id <= 7016) {
    state.checkable = true;
    state.checked = IsChartTitleItemChecked(chart, id);
  }
  return true;
}

bool HandleEmbeddedChartCommand(QTextEdit* view, int id) {
  if (id == 33041) {
    if (!view) return true;
    QTextCursor end = view->textCursor();
    // Collapsed to its end so that selected text is kept: with 5 to 9 selected, the chart goes in
    // at 9 and is then selected as 9 to 10.
    end.setPosition(end.selectionEnd());
    view->setTextCursor(end);
    const int at = end.position();
    InsertMatrixChart(view, nullptr, Workbench().Options().m_resultGraph, QString(), false);
    QTextCursor select(view->document());
    select.setPosition(at);
    select.setPosition(at + 1, QTextCursor::KeepAnchor);
    view->setTextCursor(select);
    QTextCursor cursor;
    ChartModel model;
    QString name;
    if (GetSelectedChart(view, cursor, model, name)) EditChartProperties(view, cursor, model, name);
    return true;
  }
  const bool chartCommand = (id >= 6998 && id <= 7016) || id == 33040 || id == 20016;
  if (!chartCommand) return false;
  QTextCursor cursor;
  ChartModel model;
  QString name;
  // The id is claimed even with no chart selected, so the caller does not pass it on.
  if (!GetSelectedChart(view, cursor, model, name)) return true;
  // The cases change only the local model; the text changes in the replacement after the switch.
  // Update and properties return early because UpdateChartData has already written the chart back,
  // and a cancelled sheet must not mark the text modified.
  switch (id) {
    case 6998: ToggleChart3D(&model); break;
    case 6999: ToggleChartYOriginZero(&model); break;
    case 7011: ToggleChartHeader(&model); break;
    case 7012: ToggleChartXAxisTitle(&model, {}); break;
    case 7013: ToggleChartYAxisTitle(&model, {}); break;
    case 7014: ToggleChartLegend(&model); break;
    case 7015: ToggleChartXLabelRotation(&model); break;
    case 7016: ToggleChartDataLabels(&model); break;
    case 33040:
      UpdateChartData(view, cursor, model, name);
      return true;
    case 20016:
      EditChartProperties(view, cursor, model, name);
      return true;
    default:
      if (id >= 7000 && id <= 7004) SetChartType(&model, id);
      if (id >= 7005 && id <= 7010) SetLegendPosition(&model, id);
      break;
  }
  ReplaceSelectedChart(cursor, model, name);
  // The chart stays selected for the next command.
  view->setTextCursor(cursor);
  MarkModified(view);
  return true;
}
