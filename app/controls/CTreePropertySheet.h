#pragma once
// The options dialog's property sheet: its pages are chosen in a tree on
// the left instead of tabs, a grey caption band above the page area shows
// the active page's title, and the last chosen page is remembered in the
// profile (section and entry "m_iSelected").
#include <QDialog>
#include <QString>
#include <vector>

class Profile;
class QDialogButtonBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CTreePropertySheet : public QDialog {
  Q_OBJECT
 public:
  // Level flags of a page (bits 0-1), and bit 2: its item starts expanded.
  enum LevelFlags {
    kOpenLevel = 0,    // the pages after it go under its item
    kSameLevel = 1,    // it stays on the current level
    kCloseLevel = 2,   // the current level ends after it
    kExpanded = 4,
  };
  static constexpr int kTreeControlId = 8190;
  static constexpr int kMargin = 10;
  static constexpr int kCaptionHeight = 32;

  // The remembered page is read from the profile here and written back in
  // the destructor; profile must outlive the sheet.
  CTreePropertySheet(Profile& profile, int treeWidth, const QString& caption, QWidget* parent,
                     int selectedPage = 0);
  ~CTreePropertySheet() override;

  void AddTreePage(int levelFlags, QWidget* page, const QString& caption);
  void AddTreePage(int levelFlags, QWidget* page, int captionStringId);

  // Builds the tree and shows the page m_iSelected; exec() calls it.
  void InitDialog();
  int exec() override;
  // OK and Apply apply the pages that were shown (CPropertyPage); a page
  // that refuses is brought forward and the sheet stays open.
  void accept() override;
  bool ApplyPages();

  int pageCount() const { return static_cast<int>(m_pages.size()); }
  int activePage() const;
  QWidget* page(int index) const;
  QString activeTitle() const;
  QTreeWidget* tree() const { return m_pTree; }

  // The page selected at first and by every choice in the tree; a caller
  // may set it after construction to open a given page.
  int m_iSelected = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct PageRecord {
    int levelFlags = 0;
    QWidget* page = nullptr;
    QString title;
    QString subtitle;
  };
  class CaptionBand;

  void OnSelectionChanged(QTreeWidgetItem* item);

  Profile& m_profile;
  int m_nTreeWidth;
  std::vector<PageRecord> m_pages;
  QTreeWidget* m_pTree = nullptr;
  QStackedWidget* m_pStack = nullptr;
  CaptionBand* m_pCaption = nullptr;
  QDialogButtonBox* m_pButtons = nullptr;
  bool m_bInitialised = false;
  bool m_bKeyboardChange = false;
};
