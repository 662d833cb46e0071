#pragma once
// A page of a property sheet: it is initialised the first time it is shown
// and, when the sheet is closed with OK or Apply, only pages that were
// shown write their changes back. A failed validation keeps the sheet open
// on that page (the page has shown its message and focused the control).
#include <QString>
#include <QWidget>
#include <vector>

class CPropertyPage : public QWidget {
  Q_OBJECT
 public:
  CPropertyPage(int templateId, const QString& caption, QWidget* parent = nullptr);

  int templateId() const { return m_nTemplateId; }
  const QString& caption() const { return m_strCaption; }
  bool isInitialised() const { return m_bInitialised; }
  // Initialises the page once (the sheet's first showing of it).
  void EnsureInitialised();
  // Controls into the records; false when a value was refused.
  virtual bool OnApply() { return true; }

 protected:
  // Records into the controls.
  virtual void OnInitDialog() {}
  void showEvent(QShowEvent* event) override;

 private:
  int m_nTemplateId;
  QString m_strCaption;
  bool m_bInitialised = false;
};

// Applies every initialised page in order; the index of the first page
// that refused, or -1 when all were applied.
int ApplyShownPages(const std::vector<QWidget*>& pages);
