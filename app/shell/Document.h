#pragma once
// A document of the workbench: its path, title, modified flag and the
// template it came from. Windows show documents; the document manager owns
// the templates and finds open documents.
#include <QObject>
#include <QString>

#include "app/commands/CommandTarget.h"

class CDocTemplate;

class Document : public QObject, public CommandTarget {
  Q_OBJECT
 public:
  explicit Document(QObject* parent = nullptr) : QObject(parent) {}

  const QString& GetPathName() const { return m_strPathName; }
  // A new path also gives the document its file's name as title.
  void SetPathName(const QString& path);
  // The title: set explicitly, else the path's file name.
  QString GetTitle() const;
  void SetTitle(const QString& title);
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true);
  // Saving, as each kind of document saves itself: under path (empty:
  // Save As, which asks for a name); replace makes path the document's own.
  // Kinds that are not saved from a window keep these defaults.
  virtual bool DoSave(const QString& path, bool replace = true) { return false; }
  // Asks whether to save a modified document and saves it when the user
  // says so; false when he cancels or the save failed.
  virtual bool SaveModified() { return true; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  void SetDocTemplate(CDocTemplate* docTemplate) { m_pDocTemplate = docTemplate; }

 signals:
  void titleChanged();

 private:
  QString m_strPathName;
  QString m_strTitle;
  bool m_bModified = false;
  CDocTemplate* m_pDocTemplate = nullptr;
};
