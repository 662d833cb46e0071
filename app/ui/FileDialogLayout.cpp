/*
 * Widens a file dialog and arranges its detail view so that the columns fit. For Qt's own dialog
 * it also slips a proxy between the file system model and the views, which rewrites only the
 * displayed text of the size, kind and date columns. Options such as DontUseNativeDialog must be
 * set before the call, since they are tested here.
 */
#include "app/ui/FileDialogLayout.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>

namespace {

// The file list as the dialog shows it, with the size, kind and date
// columns written in the default locale's language.
class LocalFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // Columns 1, 2 and 3 are size, kind and date. The name column, other roles and any other
    // source model pass through unchanged.
    if (files && role == Qt::DisplayRole && index.column() >= 1 && index.column() <= 3) {
      const QModelIndex source = mapToSource(index);
      if (index.column() == 2)  // Qt's catalogue leaves a folder's kind in English
        return files->isDir(source) ? QString::fromUtf8("文件夹") : QIdentityProxyModel::data(index, role);
      if (index.column() == 3) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
      if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
      const qint64 bytes = files->size(source);
      // 1023 is written out as a count of bytes; from 1024 on the locale picks the unit.
      return bytes < 1024 ? QStringLiteral("%1 字节").arg(bytes) : QLocale().formattedDataSize(bytes);
    }
    return QIdentityProxyModel::data(index, role);
  }
  // The dialog sorts through its view's model.
  void sort(int column, Qt::SortOrder order) override {
    // The source is sorted rather than the proxy, which mirrors the source's row order.
    if (sourceModel()) sourceModel()->sort(column, order);
  }
};

}  // namespace

void ShowFileDialogColumnsWhole(QFileDialog& dialog) {
  // A proxy already installed is kept. The dialog is the new proxy's parent and deletes it.
  if (!dialog.proxyModel() && dialog.testOption(QFileDialog::DontUseNativeDialog))
    dialog.setProxyModel(new LocalFileColumns(&dialog));
  // At least 820 by 500, then cut to the screen: a hint of 600 by 400 on an 800 by 480 screen ends
  // as 800 by 480.
  int width = std::max(dialog.sizeHint().width(), 820);
  int height = std::max(dialog.sizeHint().height(), 500);
  // Never beyond the screen the dialog opens on.
  if (QScreen* screen = dialog.screen()) {
    const QSize room = screen->availableGeometry().size();
    width = std::min(width, room.width());
    height = std::min(height, room.height());
  }
  dialog.resize(width, height);
  if (auto* splitter = dialog.findChild<QSplitter*>("splitter")) splitter->setSizes({170, 650});
  if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
    QHeaderView* header = details->header();
    // The name column takes the spare width; with a stretched last section the last column would
    // claim it instead.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}
