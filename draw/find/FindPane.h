#pragma once
// Writing the records of a search into find pane 1 or 2 of the output bar.
#include <QPointer>
#include <QPlainTextEdit>
#include <QString>

#include "draw/logic/find/FileSearch.h"


class FindPaneWriter : public FindSink {
 public:
  // pane: 1 or 2 (output edits 1 and 2 of the workbench).
  explicit FindPaneWriter(int pane);
  QPlainTextEdit* edit() const { return m_edit; }
  // The header replaces what the pane held; the output bar and the pane's
  // tab are shown.
  void WriteHeader(const QString& text);
  // Records go to the end of the pane, whatever the user clicked into it.
  void Write(std::string_view record) override;
  void WriteText(const QString& text);
  void Status(std::string_view text) override;

 private:
  int m_pane;
  QPointer<QPlainTextEdit> m_edit;
};

// A pane's text with the record's CR LF pairs as the edit's line breaks.
QString PaneText(std::string_view records);
