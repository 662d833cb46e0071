#pragma once
// Between the RTF document model and QTextDocument: the reader's model
// becomes blocks and character formats, and a QTextDocument (or a part
// of it) becomes a model for the writer. Lengths convert at 15 twips per
// document unit (96 units per inch), sizes in points; properties Qt has no
// place for (a numbering's start, tab leaders, character sets) ride along
// as user properties, so a round trip keeps them.
#include <QString>
#include <QTextCharFormat>

#include "services/rtf/RtfModel.h"

class QTextCursor;
class QTextDocument;

namespace richtext {

// Twips per QTextDocument unit.
inline constexpr double kTwipsPerUnit = 15.0;

// User properties of character and block formats.
enum Property : int {
  kCharSet = QTextFormat::UserProperty + 1,      // int, character format
  kPitchAndFamily,                               // int, character format
  kNumberingStart,                               // int, block format
  kTabLeaders,                                   // QList<int>, block format (per tab stop)
  kLineSpacingTwips,                             // int, block format: \sl as read
  kLineSpacingMultiple,                          // bool, block format: \slmult
};

// Replaces the contents of doc by the model (undo history left off while
// it is built, then emptied).
void FillTextDocument(const rtf::Document& model, QTextDocument& doc);

// Inserts the model's paragraphs at the cursor (a paste): the first
// paragraph joins the cursor's block, the following ones are new blocks.
void InsertModel(const rtf::Document& model, QTextCursor& cursor);

// The model of the whole document, or of the characters [start, end).
rtf::Document ModelOfTextDocument(const QTextDocument& doc, int start = 0, int end = -1);

// Formats between the two sides (exposed for the views and tests).
QTextCharFormat CharFormatOf(const rtf::CharFormat& format);
rtf::CharFormat ModelCharFormat(const QTextCharFormat& format, const QFont& defaultFont);

}  // namespace richtext
