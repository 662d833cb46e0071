/*
 * Offers the document kinds for which the manager has a named template and hands back the template
 * of the selected one. A tree item carries only its slot number, which leads to the kKinds row for
 * the picture and description and to the manager for the template. The constructor fills the tree
 * first, then connects its signals and selects the project item. accept() stores the template
 * before closing, so a dialog that is only cancelled leaves chosenTemplate() null.
 */
#include "app/ui/CNewDocumentDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "app/logic/DocumentRouting.h"
#include "app/controls/CPictureButton.h"
#include "app/shell/DocumentManager.h"
#include "app/ui/DocumentKindIcon.h"
#include "app/ui/Str.h"

namespace {

// The kinds in the tree's order, with their description.
struct NewKind {
  // The key for CDocManager::GetTemplate, also stored in the tree item.
  int slot;
  // The string id that Str turns into the description text.
  int descriptionId;
};
// The project has to stay first: the constructor hangs later kinds below its item, and a kind
// listed before it would land beside it at the top level.
constexpr NewKind kKinds[] = {
    {kSlotProject, 11009}, {kSlotData, 11010},    {kSlotProgram, 11011},
    {kSlotResult, 11012},  {kSlotDrawing, 10216}, {kSlotWebPage, 10218},
};

// The result points into the static table, so it stays valid and is not to be deleted. A slot that
// is not listed gives null.
const NewKind* KindOfSlot(int slot) {
  for (const NewKind& kind : kKinds)
    if (kind.slot == slot) return &kind;
  return nullptr;
}

QIcon KindIcon(const NewKind& kind) { return DocumentKindIcon(kind.slot); }

}  // namespace

CNewDocumentDlg::CNewDocumentDlg(CDocManager& manager, QWidget* parent) : QDialog(parent), m_manager(manager) {
  setWindowTitle("Corbelline");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("新建:"), this), 0, 0);
  m_pTree = new QTreeWidget(this);
  m_pTree->setObjectName("tree1096");
  m_pTree->setHeaderHidden(true);
  m_pTree->setMinimumSize(220, 180);
  layout->addWidget(m_pTree, 1, 0, 3, 1);
  m_pPicture = new CPictureButton(this);
  layout->addWidget(m_pPicture, 1, 1, Qt::AlignTop | Qt::AlignLeft);
  m_pDescription = new QLabel(this);
  m_pDescription->setObjectName("text1050");
  m_pDescription->setWordWrap(true);
  m_pDescription->setMinimumWidth(180);
  m_pDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(m_pDescription, 2, 1);
  layout->setRowStretch(3, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                       Qt::Vertical, this);
  layout->addWidget(buttons, 0, 2, 4, 1, Qt::AlignTop);
  connect(buttons, &QDialogButtonBox::accepted, this, &CNewDocumentDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CNewDocumentDlg::reject);

  // Every template with a new-file name gets an item; the regression
  // window's is never offered.
  QTreeWidgetItem* root = nullptr;
  for (const NewKind& kind : kKinds) {
    CDocTemplate* tpl = m_manager.GetTemplate(kind.slot);
    if (!tpl || tpl->GetDocString(2).isEmpty()) continue;
    // Created without a parent; whichever branch below inserts it passes ownership to the tree.
    auto* item = new QTreeWidgetItem(QStringList{tpl->GetDocString(2)});
    item->setIcon(0, KindIcon(kind));
    // Column 0 with UserRole is where TemplateOf and OnSelectionChanged look for the slot.
    item->setData(0, Qt::UserRole, kind.slot);
    if (kind.slot == kSlotProject) {
      root = item;
      m_pTree->addTopLevelItem(item);
    } else if (root) {
      root->addChild(item);
    } else {
      // Without a project template the kinds stand side by side at the top level, and the code
      // below selects none of them.
      m_pTree->addTopLevelItem(item);
    }
  }
  connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
  connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  if (root) {
    root->setExpanded(true);
    m_pTree->setCurrentItem(root);
  }
  OnSelectionChanged();
  // The dialog opens centred on its owner (the frame centres every dialog
  // that does not place itself, once it has its size).
}

CDocTemplate* CNewDocumentDlg::TemplateOf(QTreeWidgetItem* item) const {
  return item ? m_manager.GetTemplate(item->data(0, Qt::UserRole).toInt()) : nullptr;
}

QString CNewDocumentDlg::description() const { return m_pDescription->text(); }

void CNewDocumentDlg::OnSelectionChanged() {
  QTreeWidgetItem* item = m_pTree->currentItem();
  const NewKind* kind = item ? KindOfSlot(item->data(0, Qt::UserRole).toInt()) : nullptr;
  // With no usable item the previous picture and description stay as they are.
  if (!kind) return;
  m_pPicture->LoadPicture(KindIcon(*kind).pixmap(32, 32));
  m_pDescription->setText(Str(kind->descriptionId));
}

void CNewDocumentDlg::accept() {
  // With nothing selected this stores null and the dialog still closes as accepted, so a caller
  // must test the template as well as the result.
  m_pChosen = TemplateOf(m_pTree->currentItem());
  QDialog::accept();
}
