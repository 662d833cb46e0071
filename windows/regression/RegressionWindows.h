#pragma once
// Opening regression windows, and the core's call that shows an estimated
// equation in the regression window that ran its statement.
#include <QString>

#include "host/HostTypes.h"

class CDocTemplate;
class CRegressEquation;
class Document;

// A new, untitled regression window, or one that shows a regression file;
// null when the file could not be read (after its message).
Document* OpenRegressionDocument(CDocTemplate* tpl, const QString& path);

// Shows the equation in the regression window of the handle; false when
// the handle names none (the window may have gone).
bool ShowRegressionResultInWindow(HostHandle frame, const CRegressEquation& equation);
