#pragma once
// The program windows of the workbench: the open program views in the
// order they were made, and the child frame of a rich-text window that
// shows a file (by its path, or its title when it was never saved).
#include <QList>
#include <QString>

class CMathView;
class QMdiSubWindow;

QList<CMathView*> OpenProgramViews();
void RegisterProgramView(CMathView* view);
void UnregisterProgramView(CMathView* view);

// The frame whose view shows the document name (compared without case):
// from the main window's child frames, or from the frames shown on their
// own when there is no main window; activated when asked.
QMdiSubWindow* FindRichTextFrame(const QString& name, bool activate);
