#pragma once
// The document of an HTML window: no data of its own; opening it
// navigates its view to the file or address and puts the file into the
// project's list of program and other files.
#include "app/shell/Document.h"

class CMfcieView;

class CMfcieDoc : public Document {
  Q_OBJECT
 public:
  explicit CMfcieDoc(QObject* parent = nullptr) : Document(parent) {}

  void SetView(CMfcieView* view) { m_pView = view; }
  CMfcieView* GetFirstView() const { return m_pView; }
  // Navigates the view to path; false without a view.
  bool OnOpenDocument(const QString& given);

 private:
  CMfcieView* m_pView = nullptr;
};
