#pragma once
// The drawing file (".cbv"): a compound file whose root storage holds
//  - the stream "Contents": the pages across and down (words), the paper
//    colour, the object list (a count and the tagged objects), the
//    attachment records of the lines and the list of embedded items;
//  - the stream "\005SummaryInformation" (SummaryInfo.h);
//  - one storage "Embedding <n>" per embedded item: a chart of this
//    system (its chart file form in the stream "CBChart"), or an item of
//    another program, kept exactly as it was read;
//  - whatever else a file made elsewhere keeps there, written back as it
//    came.
//
// Objects are read only of the five classes of drawings, every count and
// every offset checked against the bytes left, every coordinate within the
// bounds a drawing can have; a file that fails anywhere opens nothing and
// gives its reason. Counts the file keeps in 16 bits (points, text rows,
// the bend, skipped rows) are checked before anything is written: an
// object over a limit refuses the save with a message naming it.
//
// The clipboard form "CB Drawer" is the object list and the attachment
// records alone, each embedded item carried inside its object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "draw/logic/DrawingModel.h"

inline constexpr const char16_t* kContentsStreamName = u"Contents";
inline constexpr const char16_t* kChartStreamName = u"CBChart";
// Coordinates beyond this lie outside any drawing (a thousand pages).
inline constexpr int kMaxDrawingCoordinate = 100000000;
inline constexpr int kMaxPagesEachWay = 1000;

// The message of the first object a 16-bit count of the file cannot hold,
// empty when every object fits.
std::string CheckSixteenBitLimits(const std::vector<std::unique_ptr<CDrawObj>>& objects);
std::string CheckSixteenBitLimits(const std::vector<const CDrawObj*>& objects);
// How a message names an object: its name, else its kind and position.
std::string DescribeObject(const CDrawObj& object);

// The file's bytes; false with the message when an object is over a limit.
bool EncodeDrawingFile(DrawingModel& model, std::string& bytes, std::string& error);
// Reads a whole file into model (its objects, pages, paper, summary and
// kept entries replaced only when everything could be read). notes: the
// summary properties that were dropped.
bool DecodeDrawingFile(std::string_view bytes, DrawingModel& model, std::string& error,
                       std::vector<std::string>& notes);

// The files on disk: the save replaces the file atomically, so a failed
// save keeps the old file.
bool SaveDrawingFile(const std::string& path, DrawingModel& model, std::string& error);
bool LoadDrawingFile(const std::string& path, DrawingModel& model, std::string& error,
                     std::vector<std::string>& notes);

// The clipboard form of objects (in their order) and their attachments.
bool EncodeClipboardObjects(const std::vector<const CDrawObj*>& objects, std::string& bytes, std::string& error);
// Reads clipboard data. The objects come back attached to each other as
// they were; a damaged attachment record leaves them without attachments
// (linksRead false), a damaged object list gives nothing.
bool DecodeClipboardObjects(std::string_view bytes, std::vector<std::unique_ptr<CDrawObj>>& objects,
                            bool& linksRead, std::string& error);

// The picture an item of another program cached in its storage (a
// device-independent bitmap), and the name of its kind; empty when none.
std::string CachedItemPicture(const CompoundEntry& storage);
std::string ItemUserType(const CompoundEntry& storage);
// The storage of a static picture item (a picture pasted or dropped from
// another program): its DIB as the cached presentation, of width x height
// HIMETRIC, and its kind's name.
CompoundEntry PictureItemStorage(const std::string& dib, int width, int height, const std::string& userType);

// The text form of objects for the clipboard: each object's name and CR LF,
// its rows with tabs between the fields (each row ending in CR LF when the
// object has a report format), then CR LF.
std::string SelectionText(const std::vector<const CDrawObj*>& objects);
