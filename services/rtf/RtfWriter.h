#pragma once
// Writes the document model as RTF. Every character beyond ASCII is
// written as \uN (with '?' for readers that know no Unicode), so the file
// reads the same in any code page; objects are written back as the groups
// they were read from. The reader reads what this writes into an equal
// model.
#include <string>

#include "services/rtf/RtfModel.h"

namespace rtf {

std::string WriteRtf(const Document& doc);

}  // namespace rtf
