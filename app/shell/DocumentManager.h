#pragma once
// The document templates (one per window kind, in the application's slots)
// and the manager that sends every opened file to its place by its kind.
//
// Each window family gives its template a factory (SetFactory); a template
// left without one refuses its files with a message instead of showing an
// empty window.
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "app/logic/DocumentRouting.h"

class Document;
struct SameNameFlags;
class QMdiSubWindow;

class CDocTemplate {
 public:
  // Opens path (empty: a new, untitled document) in a window made visible;
  // null when it failed.
  using Factory = std::function<Document*(const QString& path)>;

  CDocTemplate(int slot, int resourceId);
  int slot() const { return m_nSlot; }
  int resourceId() const { return m_nResourceId; }
  // Field n of the template's document strings (0 window title, 1 document
  // name, 2 new-file name, 3 filter name, 4 filter extension, 5 file type
  // id, 6 file type name).
  QString GetDocString(int field) const;
  bool IsAvailable() const { return static_cast<bool>(m_factory); }
  void SetFactory(Factory factory) { m_factory = std::move(factory); }
  Document* OpenDocumentFile(const QString& path);

 private:
  int m_nSlot;
  int m_nResourceId;
  Factory m_factory;
};

class CDocManager {
 public:
  CDocManager();

  // The template of a slot; null for an empty slot.
  CDocTemplate* GetTemplate(int slot) const;
  // Opens a file, or each file of a multiple selection (folder, zero, names
  // each followed by a zero), where its kind and the open-as choice send
  // it. Project files go to projectOpener, data files to dataLoader; the
  // data files of one request share their same-name answers. Returns the
  // document of the last window opened, if any.
  Document* OpenDocumentFile(const QString& request, int openFileKind = kOpenByKind,
                             bool fromCommandLine = false);
  Document* OpenNewDocument(int slot);
  // The filter list of the file prompt: the filter of `only`, or of every
  // template but the regression window's in slot order; then all files.
  QStringList PromptFilters(const CDocTemplate* only = nullptr) const;
  // Opens path through the template of slot (refused with a message when
  // the template has no window).
  Document* OpenWithTemplate(int slot, const QString& path);

  std::function<bool(const QString& path)> projectOpener;
  std::function<bool(const QString& path, SameNameFlags& flags)> dataLoader;
  // Opens a chart file in a window of its own: its document, null when the
  // file was refused (the opener says why).
  std::function<Document*(const QString& path)> chartOpener;
  // Whether a window shows the file already (it is brought forward then).
  std::function<bool(const QString& path)> windowShowing;
  // The route the last open took (tests read it).
  OpenRoute lastRoute;

 private:
  void SayCannotOpen(const QString& path);
  Document* OpenOne(const QString& path, int openFileKind, SameNameFlags& flags);
  std::array<std::unique_ptr<CDocTemplate>, kSlotCount> m_templates;
};
