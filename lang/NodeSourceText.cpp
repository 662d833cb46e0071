// Source text of program nodes: the span of program text a node was made
// from, or the notation rebuilt around it for nodes the system generated.
#include "util/TextCase.h"
#include "lang/NodeSourceText.h"

#include <cstddef>
#include <cstdint>

#include "lang/Environment.h"
#include "lang/ExpressionPrinter.h"

namespace {

// Bytes of the character that starts at text[i]: a well-formed UTF-8
// sequence counts whole, any malformed byte on its own.
std::size_t CharacterBytes(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t expected = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? (lead <= 0xEF ? 3 : 1)
                                                        : lead >= 0xC2 ? 2 : 1;
  if (i + expected > text.size()) return 1;
  for (std::size_t k = 1; k < expected; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return expected;
}

// Bytes first..last (inclusive) of text, or empty when they are not all in it.
std::string ByteSpan(std::string_view text, std::int32_t first, std::int32_t last) {
  if (first < 0 || last < first) return {};
  const auto size = static_cast<std::int64_t>(text.size());
  if (first >= size || static_cast<std::int64_t>(last) + 1 > size) return {};
  return std::string(text.substr(static_cast<std::size_t>(first),
                                 static_cast<std::size_t>(last - first + 1)));
}

}  // namespace

std::string ExtractCharacterSpan(std::string_view text, int start, int end) {
  std::size_t startByte = std::string_view::npos;
  std::size_t endByte = std::string_view::npos;
  std::size_t endBytes = 0;
  int position = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t bytes = CharacterBytes(text, i);
    if (startByte == std::string_view::npos && position == start) startByte = i;
    if (position == end) {
      endByte = i;
      endBytes = bytes;
      break;
    }
    i += bytes;
    if (text[i - bytes] != '\r') ++position;
  }
  if (startByte == std::string_view::npos || endByte == std::string_view::npos || endByte < startByte)
    return {};
  return std::string(text.substr(startByte, endByte + endBytes - startByte));
}

std::string CEnvironment::GetNodeSourceText(const ProgramNode* node) const {
  if (!node) return {};
  if (node->location.displayKind == kExpressionTextKind) return ExpressionToText(node);
  return GetSourceSpan(node->location);
}

std::string CEnvironment::GetSourceSpan(SourceLocation location) const {
  const bool generated = location.line == kGeneratedNodeLine;
  if (generated && location.displayKind == 4) return "100";
  if (generated && location.displayKind == 3) return "1";

  std::string span;
  const SourceViewFile view = SourceViewDocument();
  const std::string* fileName =
      location.fileIndex >= 0 && static_cast<std::size_t>(location.fileIndex) < m_aSourceFiles.size()
          ? &m_aSourceFiles[static_cast<std::size_t>(location.fileIndex)]
          : nullptr;
  if (view.usable && !(fileName && EqualIgnoringCase(view.path, *fileName))) {
    // A node of another file (a model file loaded by LOADMODEL): its stored text.
    const auto stored = fileName ? m_LoadedTexts.find(*fileName) : m_LoadedTexts.end();
    if (stored != m_LoadedTexts.end()) span = ByteSpan(stored->second, location.startByte, location.endByte);
  } else if (view.usable && m_iFirstLineColumnOffset >= 1) {
    // A compiled selection: positions count from the window's text.
    const std::int64_t a = static_cast<std::int64_t>(location.startChar) - m_iFirstLineColumnOffset;
    const std::int64_t b = static_cast<std::int64_t>(location.endChar) - m_iFirstLineColumnOffset;
    // A position before the selection names no character of it.
    if (a >= 0 && b >= 0 && b + 1 <= static_cast<std::int64_t>(m_strProgramText.size()))
      span = ExtractCharacterSpan(m_strProgramText, static_cast<int>(a), static_cast<int>(b));
  } else {
    span = ByteSpan(m_strProgramText, location.startByte, location.endByte);
  }

  if (!generated) return span;
  switch (location.displayKind) {
    case 2: return span + "(-1)";
    case 5: return "(" + span + ")/100";
    case 6: return "1+(" + span + ")/100";
    case 7: return "Delt(" + span + ")";
    default: return span;
  }
}

namespace {
ExpressionPrinter g_printer = nullptr;
}  // namespace

bool RegisterExpressionPrinter(ExpressionPrinter printer) {
  g_printer = printer;
  return true;
}

ExpressionPrinter FindExpressionPrinter() { return g_printer; }

// Generated trees are written back by the evaluators' printer; without it a
// generated node shows the span it was built around.
std::string CEnvironment::ExpressionToText(const ProgramNode* node) const {
  if (!node) return {};
  if (g_printer) return g_printer(*this, node);
  SourceLocation location = node->location;
  location.displayKind = 0;
  return GetSourceSpan(location);
}
