#pragma once
// The print previews of the workbench's windows (grids, charts, rich text,
// drawings, web pages): each opens in front of the window the user works in,
// owned by it, with the focus, titled 打印预览, and runs until it closes.
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// Runs a window's own preview dialog.
int ExecPrintPreview(QDialog& preview, QWidget* from);

// Runs the standard preview of printer's pages, painted by paint on the
// printer it is given.
void RunPrintPreview(QPrinter& printer, QWidget* from, const std::function<void(QPrinter*)>& paint);
