/*
 * Turns a chart model into bytes and back, and saves and loads those bytes as a file. The write
 * and read functions form pairs that visit the fields in the same order; the bytes carry no field
 * names, so a change on one side needs the same change on the other. A failed read sets a flag
 * that stays set, and later reads yield zeros or empty values, so the decoder reads straight
 * through and asks for failure at the end. Decoding fills a local model and hands it over only
 * when everything fits.
 */
#include "windows/logic/ChartFileCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "datafile/AtomicFileWriter.h"

namespace {

constexpr char kMagic[8] = {'C', 'B', 'C', 'H', 'A', 'R', 'T', '2'};
// The decoder accepts this number alone, so any change to the order or size of the fields must
// raise it, or older files would be read wrongly.
constexpr std::uint32_t kVersion = 1;
// Charts are read whole into memory: a file above this is not a chart.
constexpr std::uint64_t kMaxFileBytes = 512ull * 1024 * 1024;

class ByteWriter {
 public:
  // Shifting gives the low byte first on any machine: 0x01020304 is written as 04 03 02 01.
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Bool(bool v) { out.push_back(v ? 1 : 0); }
  // The bit pattern is stored instead of a decimal text, so no digits are lost.
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
  void Text(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out.append(s);
  }
  void Doubles(const std::vector<double>& v) {
    U32(static_cast<std::uint32_t>(v.size()));
    for (double d : v) F64(d);
  }
  std::string out;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}
  bool failed() const { return m_failed; }
  // Cannot wrap below zero, because m_pos moves only after a check against this value.
  std::size_t left() const { return m_bytes.size() - m_pos; }

  // Copies all n bytes or none. On failure the target keeps its content, which is why the callers
  // clear their buffers first.
  bool Take(void* to, std::size_t n) {
    if (m_failed || n > left()) return Fail();
    std::memcpy(to, m_bytes.data() + m_pos, n);
    m_pos += n;
    return true;
  }
  std::uint32_t U32() {
    unsigned char b[4] = {};
    if (!Take(b, 4)) return 0;
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  bool Bool() {
    unsigned char b = 0;
    if (!Take(&b, 1)) return false;
    // Only 0 and 1 are ever written, so another value shows that the bytes are damaged or out of
    // step.
    if (b > 1) Fail();
    return b != 0;
  }
  double F64() {
    unsigned char b[8] = {};
    if (!Take(b, 8)) return 0;
    std::uint64_t bits = 0;
    // Starts at the highest byte, so that each shift makes room for the next lower one.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // A count of items of at least itemBytes each that the bytes left hold.
  std::uint32_t Count(std::size_t itemBytes) {
    const std::uint32_t n = U32();
    if (m_failed) return 0;
    // Dividing avoids the overflow that n * itemBytes could have. With 100 bytes left and items of
    // 8, a count of 12 passes and 13 fails.
    if (itemBytes > 0 && n > left() / itemBytes) {
      Fail();
      return 0;
    }
    return n;
  }
  std::string Text() {
    const std::uint32_t n = Count(1);
    if (m_failed) return {};
    std::string s(m_bytes.substr(m_pos, n));
    m_pos += n;
    return s;
  }
  std::vector<double> Doubles() {
    const std::uint32_t n = Count(8);
    std::vector<double> v;
    if (m_failed) return v;
    // Count has already bounded n by the bytes present, so a damaged count cannot ask for a huge
    // allocation.
    v.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) v.push_back(F64());
    return v;
  }
  // Returns false so that Take can fail and return in one statement.
  bool Fail() {
    m_failed = true;
    return false;
  }

 private:
  std::string_view m_bytes;
  std::size_t m_pos = 0;
  bool m_failed = false;
};

void WriteFont(ByteWriter& w, const ChartFont& f) {
  w.Text(f.face);
  w.I32(f.points);
  w.I32(f.charSet);
}

ChartFont ReadFont(ByteReader& r) {
  ChartFont f;
  f.face = r.Text();
  f.points = r.I32();
  f.charSet = r.I32();
  return f;
}

void WriteGroup(ByteWriter& w, const ChartGroup& g) {
  w.I32(g.type);
  w.I32(g.secondAxis);
  w.U32(static_cast<std::uint32_t>(g.series.size()));
  for (const ChartSeries& s : g.series) {
    w.Doubles(s.y);
    w.Doubles(s.x);
  }
  w.U32(static_cast<std::uint32_t>(g.styles.size()));
  for (const SeriesStyle& s : g.styles) {
    w.I32(s.lineKind);
    w.U32(s.lineColor);
    w.I32(s.symbolKind);
    w.U32(s.symbolColor);
  }
  w.U32(static_cast<std::uint32_t>(g.labels.size()));
  for (const SeriesLabel& l : g.labels) {
    w.Text(l.text);
    w.I32(l.series);
  }
}

void ReadGroup(ByteReader& r, ChartGroup& g) {
  g.type = r.I32();
  g.secondAxis = r.I32();
  // A series is at least its two empty lists.
  const std::uint32_t series = r.Count(8);
  g.series.clear();
  for (std::uint32_t i = 0; i < series && !r.failed(); ++i) {
    ChartSeries s;
    s.y = r.Doubles();
    s.x = r.Doubles();
    // The x list may be empty; otherwise it must pair up with y, value for value.
    if (!s.x.empty() && s.x.size() != s.y.size()) r.Fail();
    g.series.push_back(std::move(s));
  }
  // A style is four 32-bit fields, 16 bytes.
  const std::uint32_t styles = r.Count(16);
  g.styles.clear();
  for (std::uint32_t i = 0; i < styles && !r.failed(); ++i) {
    SeriesStyle s;
    s.lineKind = r.I32();
    s.lineColor = r.U32();
    s.symbolKind = r.I32();
    s.symbolColor = r.U32();
    g.styles.push_back(s);
  }
  // The smallest label is the count of an empty text and the series number, 4 + 4 bytes.
  const std::uint32_t labels = r.Count(8);
  g.labels.clear();
  for (std::uint32_t i = 0; i < labels && !r.failed(); ++i) {
    SeriesLabel l;
    l.text = r.Text();
    l.series = r.I32();
    g.labels.push_back(std::move(l));
  }
}

void WriteAxis(ByteWriter& w, const ChartAxis& a) {
  w.Text(a.title);
  w.F64(a.maximum);
  w.Bool(a.maximumAuto);
  w.U32(static_cast<std::uint32_t>(a.valueLabels.size()));
  for (const AxisValueLabel& l : a.valueLabels) {
    w.F64(l.position);
    w.Text(l.text);
  }
  w.Bool(a.shown);
  w.I32(a.labelRotation);
  w.I32(a.annotationMethod);
  w.I32(a.originAtZero);
  WriteFont(w, a.font);
}

void ReadAxis(ByteReader& r, ChartAxis& a) {
  a.title = r.Text();
  a.maximum = r.F64();
  a.maximumAuto = r.Bool();
  // The smallest label is an 8-byte position and the 4-byte count of an empty text.
  const std::uint32_t n = r.Count(12);
  a.valueLabels.clear();
  for (std::uint32_t i = 0; i < n && !r.failed(); ++i) {
    AxisValueLabel l;
    l.position = r.F64();
    l.text = r.Text();
    a.valueLabels.push_back(std::move(l));
  }
  a.shown = r.Bool();
  a.labelRotation = r.I32();
  a.annotationMethod = r.I32();
  a.originAtZero = r.I32();
  a.font = ReadFont(r);
}

void WriteMarker(ByteWriter& w, const ChartMarker& m) {
  w.Bool(m.shown);
  w.I32(m.mode);
  w.I32(m.group);
  w.I32(m.series);
  w.I32(m.point);
  w.F64(m.x);
  w.F64(m.y);
}

void ReadMarker(ByteReader& r, ChartMarker& m) {
  m.shown = r.Bool();
  m.mode = r.I32();
  m.group = r.I32();
  m.series = r.I32();
  m.point = r.I32();
  m.x = r.F64();
  m.y = r.F64();
}

}  // namespace

std::string EncodeChartModel(const ChartModel& model) {
  ByteWriter w;
  w.out.append(kMagic, sizeof kMagic);
  w.U32(kVersion);
  // Groups, axes and markers are written without a count, so how many of them the model holds is
  // part of the layout.
  for (const ChartGroup& g : model.groups) WriteGroup(w, g);
  for (const ChartAxis& a : model.axes) WriteAxis(w, a);
  w.Text(model.header);
  w.Bool(model.headerShown);
  WriteFont(w, model.headerFont);
  w.Bool(model.legendShown);
  w.I32(model.legendAnchor);
  w.I32(model.legendOrientation);
  WriteFont(w, model.legendFont);
  w.U32(static_cast<std::uint32_t>(model.chartLabels.size()));
  for (const ChartLabel& l : model.chartLabels) {
    w.Text(l.text);
    w.I32(l.group);
    w.I32(l.series);
    w.I32(l.point);
    w.I32(l.attachMode);
    w.Bool(l.shown);
  }
  for (const ChartMarker& m : model.markers) WriteMarker(w, m);
  w.I32(model.view3D.elevation);
  w.I32(model.view3D.depth);
  w.I32(model.view3D.rotation);
  w.I32(model.borderStyle);
  w.I32(model.borderWidth);
  w.U32(model.background);
  // The member is moved explicitly, since returning a member of a local object would copy it.
  return std::move(w.out);
}

bool DecodeChartModel(std::string_view bytes, ChartModel& model, std::string& error) {
  // The length is tested first, so the comparison stays inside the bytes and the version after it
  // can be read.
  if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "这不是图形文件";
    return false;
  }
  ByteReader r(bytes.substr(sizeof kMagic));
  const std::uint32_t version = r.U32();
  if (version != kVersion) {
    error = "图形文件的版本未知: " + std::to_string(version);
    return false;
  }
  ChartModel read;
  for (ChartGroup& g : read.groups) ReadGroup(r, g);
  for (ChartAxis& a : read.axes) ReadAxis(r, a);
  read.header = r.Text();
  read.headerShown = r.Bool();
  read.headerFont = ReadFont(r);
  read.legendShown = r.Bool();
  read.legendAnchor = r.I32();
  read.legendOrientation = r.I32();
  read.legendFont = ReadFont(r);
  // The smallest label has 21 bytes: 4 for the text count, 16 for four numbers and 1 for the flag.
  const std::uint32_t labels = r.Count(21);
  for (std::uint32_t i = 0; i < labels && !r.failed(); ++i) {
    ChartLabel l;
    l.text = r.Text();
    l.group = r.I32();
    l.series = r.I32();
    l.point = r.I32();
    l.attachMode = r.I32();
    l.shown = r.Bool();
    read.chartLabels.push_back(std::move(l));
  }
  for (ChartMarker& m : read.markers) ReadMarker(r, m);
  read.view3D.elevation = r.I32();
  read.view3D.depth = r.I32();
  read.view3D.rotation = r.I32();
  read.borderStyle = r.I32();
  read.borderWidth = r.I32();
  read.background = r.U32();
  // Asked before the test for leftover bytes, because a read that fails early also leaves bytes
  // behind and would get the wrong message.
  if (r.failed()) {
    error = "图形文件已损坏(计数超出文件末尾)";
    return false;
  }
  if (r.left() != 0) {
    error = "图形文件末尾之后还有多余的字节";
    return false;
  }
  model = std::move(read);
  return true;
}

bool SaveChartFile(const std::string& path, const ChartModel& model, std::string& error) {
  AtomicFileWriter writer(path);
  if (!writer.Open()) {
    error = writer.Error();
    return false;
  }
  const std::string bytes = EncodeChartModel(model);
  // Nothing takes the place of the file until Commit succeeds. The error text is fetched before
  // Discard, with a general message when the writer has none.
  if (!writer.Write(bytes.data(), bytes.size()) || !writer.Commit()) {
    error = writer.Error().empty() ? "图形文件无法写入" : writer.Error();
    writer.Discard();
    return false;
  }
  return true;
}

bool LoadChartFile(const std::string& path, ChartModel& model, std::string& error) {
  // The pointer closes the file on every return path and does not call fclose when the open
  // failed.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = "图形文件无法打开";
    return false;
  }
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    bytes.append(buffer, n);
    // Tested after each block, so memory exceeds the limit by at most one buffer.
    if (bytes.size() > kMaxFileBytes) {
      error = "图形文件太大";
      return false;
    }
  }
  // fread returns 0 at the end of the file and on an error alike; without this test a half-read
  // file would be reported as damaged.
  if (std::ferror(file.get())) {
    error = "图形文件无法读取";
    return false;
  }
  return DecodeChartModel(bytes, model, error);
}
