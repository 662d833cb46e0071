#pragma once
// The messages of failed rich-text and plain-text opens and saves, chosen
// by the system's error code as the file layer reports it.
#include <QString>

#include "host/RegularFile.h"

// errorNumber: errno of the failure (0 when unknown); detail: the file
// layer's own description, shown when no message fits the code better.
QString FileErrorText(const QString& path, int errorNumber, bool saving, const QString& detail);
// Why the open rule of documents refused the file at path.
QString FileRefusalText(const QString& path, const FileRefusal& refusal);

// The refusal to save under a word-processor document name (".doc").
QString WordDocumentRefusalText(const QString& path);

// A file that is not RTF or is damaged; reason names what is wrong.
QString DamagedRtfText(const QString& path, const QString& reason);
