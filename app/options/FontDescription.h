#pragma once
// The read-only font descriptions of the option pages: "宋体, 10, ..." or,
// for a bold font, "宋体, 10, Bold, ...".
#include <QString>

QString FontDescriptionText(const QString& face, int sizePoints, bool bold);
