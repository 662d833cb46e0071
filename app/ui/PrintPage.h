#pragma once
// Printing helpers of the workbench: the default printer's orientation and
// the dotted margin lines a text view draws on its printed page.
#include <QMargins>
#include <QSize>

class QPainter;

// 1 portrait or 2 landscape: the default printer's page orientation; 1 when
// there is no printer.
int DefaultPrinterOrientation();

// Four dotted lines across the page at its margins. pageTwips and
// marginsTwips are in twips (1/1440 inch); the painter's device gives the
// pixels per inch. Nothing when the painter has no device.
void DrawMargins(const QSize& pageTwips, const QMargins& marginsTwips, QPainter& painter);
