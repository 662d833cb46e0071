#pragma once
// The plain byte-count reads and writes through which matrices and tables
// store their records in the binary data file, and an in-memory file.
//
// Record integers are int32 and doubles IEEE-754, both little-endian.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class CBinaryFile {
 public:
  virtual ~CBinaryFile() = default;
  // Appends count bytes at the position; false when the file refused them.
  virtual bool Write(const void* data, std::size_t count) = 0;
  // Reads up to count bytes; the number of bytes read.
  virtual std::size_t Read(void* data, std::size_t count) = 0;
  // Bytes between the position and the end of the file.
  virtual std::uint64_t GetBytesLeft() const = 0;

  bool WriteInt32(std::int32_t value);
  bool WriteDouble(double value);
  bool WriteBytes(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // False (value untouched) when fewer bytes are left.
  bool ReadInt32(std::int32_t& value);
  bool ReadDouble(double& value);
};

// A file held in memory: writes append, reads advance from the start.
class CMemoryFile : public CBinaryFile {
 public:
  CMemoryFile() = default;
  explicit CMemoryFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  bool Write(const void* data, std::size_t count) override;
  std::size_t Read(void* data, std::size_t count) override;
  std::uint64_t GetBytesLeft() const override { return bytes_.size() - position_; }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t position() const { return position_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};
