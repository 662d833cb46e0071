#pragma once
// The workbench's file dialogs: room for the places at the side and for the
// name, size, kind and date columns of the detail view, so that none of
// them opens cut; sizes, folders' kind and dates in the interface's language
// (Qt's own catalogue leaves "bytes" and "Folder" untranslated and writes
// dates in the system's language).
class QFileDialog;

void ShowFileDialogColumnsWhole(QFileDialog& dialog);
