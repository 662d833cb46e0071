#pragma once
// Replaces a file as a whole: everything is written into a temporary file
// beside the target, which is flushed to disk and then renamed over the
// target. Until Commit succeeds the target keeps its old contents, so a
// failed or cancelled save never loses the file that was there.
//
// Appending is copying: CopyExistingTarget puts the target's present bytes
// into the temporary file first, and new records follow them.
//
// A writer holds a lock on its temporary file while it lives. A save that
// was killed leaves its temporary behind, unlocked; the next successful
// save of the same target removes such leftovers.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/MatrixRecord.h"

class AtomicFileWriter : public CBinaryFile {
 public:
  explicit AtomicFileWriter(std::string targetPath);
  // Removes the temporary file unless it was committed.
  ~AtomicFileWriter() override;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file in the target's folder; false (with Error()
  // set) when it cannot be made.
  bool Open();
  // Copies the target's bytes into the temporary file; a missing target
  // copies nothing and succeeds.
  bool CopyExistingTarget();

  bool Write(const void* data, std::size_t count) override;
  bool WriteText(std::string_view text) { return Write(text.data(), text.size()); }
  // A writer reads nothing.
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::uint64_t GetBytesLeft() const override { return 0; }

  // Flushes, syncs and closes the temporary file and renames it over the
  // target. False (target unchanged, temporary removed) on any failure.
  bool Commit();
  // Drops the temporary file; the target stays as it was.
  void Discard();

  bool IsOpen() const { return file_ != nullptr; }
  bool Failed() const { return failed_; }
  // The reason of the first failure, empty when none.
  const std::string& Error() const { return error_; }
  const std::string& TargetPath() const { return target_; }

  // The temporary files of target's earlier saves that no living writer
  // holds and that were last written more than a few seconds ago. Exposed
  // for tests.
  static std::vector<std::string> StaleTemporaries(const std::string& target);

  // Tests simulate a full disk: after this many more bytes every writer's
  // Write fails (negative: never). Process-wide, reset by the tests.
  static void SimulateFailureAfterBytes(std::int64_t bytes);

 private:
  bool Fail(std::string reason);
  void RemoveStaleTemporaries() const;

  std::string target_;      // the path the caller named
  std::string realTarget_;  // the file a symbolic link points at, else target_
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool committed_ = false;
  std::string error_;
};
