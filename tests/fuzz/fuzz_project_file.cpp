// Fuzz target: any bytes as a project file (listing or archive form) and as
// a workspace file. Damaged input reads as far as it goes, and no header of
// the listing is read as an entry; nothing may crash, leak, allocate from an
// unchecked count or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/ProjectFiles.h"
#include "util/TextCase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ProjectListing listing;
  const bool text = ProjectFileFormOf(bytes) == ProjectFileForm::kListing;
  if (text)
    listing = ReadProjectListing(bytes);
  else
    ReadProjectArchive(bytes, listing);
  for (const auto& path : listing.dataFiles) IsOutsideProjectFolder(path);
  if (text)
    for (const auto* paths : {&listing.dataFiles, &listing.programFiles, &listing.resultFiles})
      for (const std::string& path : *paths)
        for (const char* header : {"[data file]", "[program file]", "[result file]"})
          if (EqualIgnoringCase(path, header)) std::abort();
  Workspace workspace;
  ReadWorkspace(bytes, workspace);
  return 0;
}
