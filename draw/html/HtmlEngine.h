#pragma once
// Whether the browser engine (Qt WebEngine) can show pages here. The engine
// runs pages in a sandboxed process; where that sandbox cannot start (run
// as the administrator, no user namespaces) the engine would end the whole
// program, so the HTML view asks first and falls back to a plain HTML
// display, saying why in its status line.
#include <QString>

// Empty when the engine may start; else why it cannot (for the status line).
QString WebEngineStartProblem();

// Whether the user switched the engine's process sandbox off
// (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among the engine's flags).
// Pages then run without their scripts.
bool WebEngineSandboxSwitchedOff();

// Tests switch the engine off to see the fallback display.
void SetWebEngineDisabled(bool disabled);
