#pragma once
// Opening a document of a window family in a frame of its own: the
// document is made for its template, handed to a new frame, then made new
// (empty path) or read; an untitled one is named "<template name>1", "2", ...
// Placing the frame in the workbench is left to the family.
#include <QString>
#include <memory>
#include <utility>

#include "app/shell/DocumentManager.h"

// The running names of a family's untitled documents: the template's
// name for new documents (the fallback when it has none) and a number
// counted up for every untitled document made.
class UntitledTitles {
 public:
  explicit UntitledTitles(const char* fallbackUtf8) : m_fallback(QString::fromUtf8(fallbackUtf8)) {}

  QString Next(CDocTemplate* tpl) {
    QString base = tpl ? tpl->GetDocString(2) : QString();
    if (base.isEmpty()) base = m_fallback;
    return base + QString::number(++m_count);
  }

 private:
  QString m_fallback;
  int m_count = 0;
};

// The new frame over its opened document, or null (and no frame) when the
// document cannot be made or read. open(doc) reads the file at path.
template <class Doc, class Frame, class Open>
Frame* NewDocumentFrame(CDocTemplate* tpl, const QString& path, UntitledTitles& untitled, Open open) {
  auto doc = std::make_unique<Doc>();
  Doc* raw = doc.get();
  doc->SetDocTemplate(tpl);
  auto* frame = new Frame(std::move(doc));
  const bool opened = path.isEmpty() ? raw->OnNewDocument() : open(raw);
  if (!opened) {
    delete frame;
    return nullptr;
  }
  if (path.isEmpty()) raw->SetTitle(untitled.Next(tpl));
  return frame;
}

template <class Doc, class Frame>
Frame* NewDocumentFrame(CDocTemplate* tpl, const QString& path, UntitledTitles& untitled) {
  return NewDocumentFrame<Doc, Frame>(tpl, path, untitled, [&path](Doc* doc) { return doc->OnOpenDocument(path); });
}
