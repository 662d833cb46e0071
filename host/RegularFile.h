#pragma once
// Reading a whole file that is a regular file. A FIFO, a device such as
// /dev/zero or a socket (also through a symbolic link) never ends or never
// holds a program or data file, so it is refused before it is opened.
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

// Whether path names a regular file, symbolic links followed.
bool IsRegularFile(const std::string& path);

// The whole content of the regular file at path. False, with reason (when
// given) set to a sentence in English, when the file is missing, is not a
// regular file or cannot be read.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string* reason = nullptr);

// The documents the workbench opens. Each has a largest size: a file
// beyond it cannot be what the kind holds (or could not be shown), and
// reading it would only exhaust the memory.
enum class DocumentFile { kProjectListing, kWorkspace, kResultIndex, kDrawing, kRichText, kProgramText, kChart, kGrid };

std::uint64_t LargestDocumentFile(DocumentFile kind);

// Why a document file was not read.
struct FileRefusal {
  enum Reason { kNone, kMissing, kFolder, kNotRegular, kTooLarge, kNoMemory, kUnreadable };
  Reason reason = kNone;
  std::uint64_t size = 0;     // the file's size (kTooLarge)
  std::uint64_t largest = 0;  // the kind's largest size (kTooLarge)
  int error = 0;              // the system's error number (kMissing, kUnreadable)
};

// The open rule of every document: a path that is not a regular file is
// refused by its kind before anything opens it (an open of a FIFO would
// wait for a writer for ever); a file larger than its kind's largest size
// is refused with its size; a failed allocation is a refusal, not an end of
// the program.
bool ReadDocumentFile(const std::string& path, DocumentFile kind, std::string& bytes, FileRefusal& refusal);

// The reason of a refusal as the workbench says it, without the path.
std::string FileRefusalReason(const FileRefusal& refusal);

// A document read by the open rule and handed to decode(bytes), which sets
// reason itself when it refuses the bytes; a refusal of the file, or memory
// running out while decoding, is said in reason as FileRefusalReason says it.
template <class Decode>
bool DecodeDocumentFile(const std::string& path, DocumentFile kind, std::string& reason, Decode&& decode) {
  std::string bytes;
  FileRefusal refusal;
  if (!ReadDocumentFile(path, kind, bytes, refusal)) {
    reason = FileRefusalReason(refusal);
    return false;
  }
  try {
    return decode(std::string_view(bytes));
  } catch (const std::bad_alloc&) {
    reason = FileRefusalReason({FileRefusal::kNoMemory});
    return false;
  }
}
