#pragma once
// The character and paragraph format records of the views, bars and
// dialogs, to and from Qt's formats.
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>

#include "app/logic/OptionRecords.h"
#include "editor/logic/RichFormats.h"

class QTextDocument;

// Every field of a character format, properties that are not set taken
// from the document's default font.
CharFormatRecord RecordOfCharFormat(const QTextCharFormat& format, const QFont& defaultFont);
// Clears the mask bits of the fields in which other differs from shared.
void IntersectCharFormat(CharFormatRecord& shared, const CharFormatRecord& other);
// The Qt properties of the fields whose mask bits are set.
QTextCharFormat CharFormatOfRecord(const CharFormatRecord& record);

ParaFormatRecord RecordOfBlock(const QTextBlock& block);
void IntersectParaFormat(ParaFormatRecord& shared, const ParaFormatRecord& other);
// Applies the masked fields to every paragraph touched by [start, end].
void ApplyParaFormat(QTextDocument& doc, int start, int end, const ParaFormatRecord& record);
