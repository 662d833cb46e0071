#pragma once
// Which window a dialog of the workbench belongs to, so that it opens in
// front of the window the user works in and never behind it: the active
// window when it stays on top of the others (a dialog it raises must come
// above it), else the main window, else the top-level window of `from`.
#include <QDialog>

class QWidget;

QWidget* DialogOwner(QWidget* from = nullptr);

// Puts a dialog under its owner (it stays a dialog, with its flags) and
// keeps it on top when a window of the workbench is kept on top.
void OwnDialog(QDialog& dialog, QWidget* from = nullptr);

// Runs a dialog in front of its owner with the focus; its result.
int ExecInFront(QDialog& dialog, QWidget* from = nullptr);
