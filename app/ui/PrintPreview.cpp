/*
 * Gives a preview dialog its name, title and least size, then runs it through ExecInFront.
 */
#include "app/ui/PrintPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/ui/DialogOwner.h"

int ExecPrintPreview(QDialog& preview, QWidget* from) {
  if (preview.objectName().isEmpty()) preview.setObjectName(QStringLiteral("printPreview"));
  preview.setWindowTitle(QString::fromUtf8("打印预览"));
  if (preview.width() < 900 || preview.height() < 700) preview.resize(900, 700);
  return ExecInFront(preview, from);
}

void RunPrintPreview(QPrinter& printer, QWidget* from, const std::function<void(QPrinter*)>& paint) {
  QPrintPreviewDialog preview(&printer, from);
  // Connected before the dialog runs; paint may be called again whenever the preview regenerates
  // its pages, so it must be repeatable.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
  ExecPrintPreview(preview, from);
}
