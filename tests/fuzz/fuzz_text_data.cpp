// Fuzz target: any bytes as a text data file, read into a fresh house. The
// reader must refuse anything but data without running it, and nothing may
// crash, hang, leak or touch memory it does not own. The bytes are also read
// by the checked compile of every block: the one walk over the bytes must
// load what it loads, bit for bit (a difference aborts).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "datafile/InsertVariables.h"
#include "datafile/TextDataFile.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "tests/fuzz/FuzzHost.h"

namespace {

struct Read {
  int result = 0;
  std::unique_ptr<CSymbolHouse> house = std::make_unique<CSymbolHouse>();
};

Read ReadWith(std::string_view bytes, bool byCompile) {
  FuzzRun run(kDataPollBudget);
  SameNameFlags flags;
  Read read;
  try {
    read.result = byCompile ? ReadTextDataTextByCompile(*read.house, "fuzz.txt", bytes, flags, 0)
                            : ReadTextDataText(*read.house, "fuzz.txt", bytes, flags, 0);
  } catch (const CalcError&) {
    // A refused file ends the load with its message.
    read.result = -1;
  }
  return read;
}

// What differs between two variables (kind, value bits, period, texts), or
// nothing. The values are compared whole: a series may have millions of
// points.
std::string Difference(const CVariable& a, const CVariable& b) {
  if (a.m_nKind != b.m_nKind || a.HasValue() != b.HasValue()) return "kind or value";
  if (!a.HasValue()) return {};
  if (a.m_nKind == tok::SCALAR_NAME) {
    const double x = a.GetScalar(), y = b.GetScalar();
    return std::memcmp(&x, &y, sizeof x) == 0 ? std::string() : "scalar bits";
  }
  const Matrix* m = a.GetMatrix();
  const Matrix* n = b.GetMatrix();
  if (!m || !n) return m == n ? std::string() : "matrix";
  if (m->rows() != n->rows() || m->cols() != n->cols()) return "rows";
  if (std::memcmp(m->data(), n->data(), static_cast<std::size_t>(m->element_count()) * sizeof(double)) != 0)
    return "value bits";
  if (!m->labels() || !n->labels()) return m->labels() == n->labels() ? std::string() : "labels";
  if (m->labels()->m_TimePeriod.Format() != n->labels()->m_TimePeriod.Format()) return "period";
  if (m->labels()->m_ColumnTexts != n->labels()->m_ColumnTexts) return "texts";
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Read walked = ReadWith(bytes, false);
  const Read compiled = ReadWith(bytes, true);
  std::string difference;
  if (walked.result != compiled.result) difference = "result " + std::to_string(walked.result) + " against " +
                                                     std::to_string(compiled.result);
  const auto& mine = walked.house->m_mapVariables;
  const auto& theirs = compiled.house->m_mapVariables;
  if (difference.empty() && mine.size() != theirs.size()) difference = "variable count";
  for (auto a = mine.begin(), b = theirs.begin(); difference.empty() && a != mine.end(); ++a, ++b) {
    if (a->first != b->first || !a->second || !b->second) {
      difference = "names " + a->first + " and " + b->first;
      break;
    }
    difference = Difference(*a->second, *b->second);
    if (!difference.empty()) difference = a->first + ": " + difference;
  }
  if (!difference.empty()) {
    std::fprintf(stderr, "the walk and the compile read the bytes differently: %s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
