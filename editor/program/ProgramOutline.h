#pragma once
// The outline of program files in the project tree: after each whole-text
// formatting a program or result view tells the outline marks of its text
// (EditScanner.h: block names, block ends, bookmark lines) for its file's
// path; the project tree installs the one listener. Files that are not
// open are scanned by the tree itself (ScanEditTextUtf8 over the file).
#include <QString>
#include <functional>
#include <vector>

#include "editor/logic/EditScanner.h"

class QWidget;

using ProgramOutlineListener =
    std::function<void(const QString& path, const std::vector<EditMark>& marks, QWidget* view)>;
// Null uninstalls.
void SetProgramOutlineListener(ProgramOutlineListener listener);
void NotifyProgramOutline(const QString& path, const std::vector<EditMark>& marks, QWidget* view);

// The project tree selects the file of the program window that became
// active (its category node when the file is not in the project).
using ProgramActivationListener = std::function<void(const QString& path)>;
void SetProgramActivationListener(ProgramActivationListener listener);
void NotifyProgramActivated(const QString& path);
