#pragma once
// The keys a pane acts on itself (F2 rename, Delete, Enter) stay its own
// while it has the focus: the workbench's shortcuts on the same keys (F2
// is the next bookmark of program windows) do not take them away.
class QEvent;

// Accepts the shortcut override of one of the pane's own keys, pressed
// without modifiers, and says so; any other event is left alone.
bool TakePaneOwnKey(QEvent* event);
