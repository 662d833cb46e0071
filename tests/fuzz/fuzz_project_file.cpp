// Fuzz target: any bytes as a project file (listing or archive form) and as
// a workspace file. Damaged input reads as far as it goes; nothing may
// crash, leak, allocate from an unchecked count or touch memory it does
// not own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/ProjectFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ProjectListing listing;
  if (ProjectFileFormOf(bytes) == ProjectFileForm::kListing)
    listing = ReadProjectListing(bytes);
  else
    ReadProjectArchive(bytes, listing);
  for (const auto& path : listing.dataFiles) IsOutsideProjectFolder(path);
  Workspace workspace;
  ReadWorkspace(bytes, workspace);
  return 0;
}
