/*
 * Writes search records into one output edit, appending at its end; only the header clears it
 * first. The edit is held by a guarded pointer, so once it is gone the pane writes do nothing.
 */
#include "draw/find/FindPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "app/shell/Workbench.h"
#include "draw/logic/find/FindRecords.h"

QString PaneText(std::string_view records) {
  QString text = QString::fromUtf8(records.data(), static_cast<qsizetype>(records.size()));
  text.replace("\r\n", "\n");
  return text;
}

FindPaneWriter::FindPaneWriter(int pane) : m_pane(pane), m_edit(Workbench().OutputEdit(pane)) {}

void FindPaneWriter::WriteHeader(const QString& text) {
  if (!m_edit) return;
  m_edit->clear();
  // AppendOutput shows the output bar and brings the pane's tab forward.
  Workbench().AppendOutput(m_pane, PaneText(find_records::Header(text.toStdString())));
}

void FindPaneWriter::Write(std::string_view record) { WriteText(PaneText(record)); }

void FindPaneWriter::WriteText(const QString& text) {
  if (!m_edit || text.isEmpty()) return;
  QScrollBar* bar = m_edit->verticalScrollBar();
  // This is read before the insertion, which can raise the maximum. A user who has scrolled up to
  // read keeps the place; one at the bottom follows the new records.
  const bool atBottom = bar->value() == bar->maximum();
  QTextCursor cursor(m_edit->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  if (atBottom) bar->setValue(bar->maximum());
}

void FindPaneWriter::Status(std::string_view text) {
  Workbench().SetStatusText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
