#pragma once
// The plain text of word-processor documents that the system cannot read
// itself, and opening a file with the program the desktop associates with
// it. A document of the XML word-processing format (.docx) is read
// directly: the package is a zip file whose "word/document.xml" holds the
// paragraphs. Other formats need the word processor, which is not run from
// here.
#include <QString>
#include <string>
#include <string_view>

class QPlainTextEdit;

// The paragraphs of a .docx package's bytes, each ended by "\r" as the word
// processor's selection gives them. False with a reason when the bytes are
// no such package or are damaged; every size is checked against the bytes.
bool ReadDocxText(std::string_view bytes, std::string& text, std::string& reason);

// The paragraphs of the .docx document at path, its bytes read by the open
// rule of documents (host/RegularFile.h): a FIFO or a device is refused
// before anything opens it, and the file's size is bounded. False with a
// reason when the file or its package is refused.
bool ReadDocxFile(const std::string& path, std::string& text, std::string& reason);

// The document's text, or empty. When the document cannot be read, the
// line "  Can't not start Word <path>\r\n" for a format only the word
// processor reads (or "  Can't open <path>" for a .docx file that is
// refused or damaged) goes to the output window when one is given, else to a
// message box. The wait cursor is shown while it reads.
QString GetWordDocumentText(const QString& path, QPlainTextEdit* output);

// Opens the file with the desktop's default program; a top-level window of
// this program whose title is the path is brought to the front instead.
// On failure, or for an empty path, a message box with string 61531, a
// line break and the path (or the alternative text).
void OpenWithDefaultProgram(const QString& path, const QString& alternative);
