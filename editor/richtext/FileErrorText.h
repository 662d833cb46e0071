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

// The refusal to write program text over the file it was read from, which
// held no program text (a Word document, a binary file).
QString ForeignFileRefusalText(const QString& path);

// A GB18030 file whose text now holds a character GB18030 cannot hold.
QString Gb18030RefusalText(const QString& path, const QString& character);

// A Word document whose text cannot be read; reason says why.
QString UnreadableWordDocumentText(const QString& path, const QString& reason);

// A file that is not RTF or is damaged; reason names what is wrong.
QString DamagedRtfText(const QString& path, const QString& reason);

// A text with a line too long for a text window to lay out (a binary file,
// a file of NUL bytes): the line's number and length.
QString LineTooLongText(const QString& path, long long line, long long length);
