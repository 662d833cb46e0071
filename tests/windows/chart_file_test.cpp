// The chart file: a model comes back whole, a damaged file is refused whole
// and the file on disk is replaced only by a complete one.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "datafile/AtomicFileWriter.h"
#include "windows/logic/ChartFileCodec.h"

namespace {

// Builds one model with series, a gap, labels, axes, markers and a 3-D view, and uses it to check
// that encoding and decoding undo each other, in memory and through a file. The damage test cuts
// and patches the bytes of the same model and expects the decoder to fail with an error text and
// to leave its target as it was. The save test compares the file left after a failed write with a
// second Sample(), so Sample must build an equal model on each call.
ChartModel Sample() {
  ChartModel model;
  ChartGroup& group = model.Group(1);
  group.type = kChartBar;
  group.SetSeriesCount(2);
  group.SetPointCount(1, 3);
  group.SetPointCount(2, 3);
  group.SetY(1, 1, 1.5);
  group.SetY(1, 3, -2.25);  // point 2 stays unset: a gap
  // Far beyond the range of a float (about 3.4e38), so a codec that stored less than a double
  // would not pass the round trip.
  group.SetY(2, 2, 1e300);
  group.SetX(2, 1, 0.5);
  group.Style(2).lineKind = kLineDotted;
  model.AddSeriesLabel(1, "国内生产总值", 1);
  model.AddSeriesLabel(1, "CPI", 2);
  model.Group(2).SetSeriesCount(1);
  model.XAxis().valueLabels = {{1, "1990"}, {3, "1992"}};
  model.XAxis().labelRotation = 2;
  model.YAxis().title = "亿元";
  model.YAxis().maximumAuto = false;
  model.YAxis().maximum = 10;
  model.header = "GDP\nreal";
  model.legendAnchor = kLegendRight;
  model.headerFont = ChartFont{"宋体", 12, 134};
  ChartLabel& label = model.AddLabel();
  label.text = "1.5";
  label.shown = true;
  model.markers[0] = ChartMarker{true, 1, 1, 1, 3, 0, 0};
  model.markers[1] = ChartMarker{true, 2, 1, 1, 1, 2.5, -1};
  model.view3D = ChartView3D{15, 20, 20};
  model.background = 0xE1FFFF;
  return model;
}

TEST(ChartFile, RoundTripKeepsEveryField) {
  const ChartModel model = Sample();
  ChartModel read;
  std::string error;
  ASSERT_TRUE(DecodeChartModel(EncodeChartModel(model), read, error)) << error;
  EXPECT_TRUE(read == model);
  EXPECT_TRUE(IsUnsetPoint(read.Group(1).GetY(1, 2)));

  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("chart.oc2").toStdString();
  ASSERT_TRUE(SaveChartFile(path, model, error)) << error;
  ChartModel loaded;
  ASSERT_TRUE(LoadChartFile(path, loaded, error)) << error;
  EXPECT_TRUE(loaded == model);
}

TEST(ChartFile, DamagedBytesAreRefusedWithoutTouchingTheModel) {
  const std::string good = EncodeChartModel(Sample());
  std::string huge = good;
  // The first count (series of group 1) claims more series than bytes left.
  const std::size_t countAt = 8 + 4 + 8;
  // Read low byte first, ff ff ff 7f is 0x7FFFFFFF or 2147483647: still positive as a signed
  // 32-bit count, so it takes a check against the remaining bytes to refuse it.
  huge[countAt] = '\xff';
  huge[countAt + 1] = '\xff';
  huge[countAt + 2] = '\xff';
  huge[countAt + 3] = '\x7f';
  std::string version = good;
  version[8] = 9;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"other magic", "NOTCHART" + good.substr(8)},
      {"unknown version", version},
      {"cut short", good.substr(0, good.size() / 2)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"trailing bytes", good + "x"},
      {"a count past the end", huge},
  };
  for (const auto& c : cases) {
    ChartModel model = Sample();
    // Differs from the header in the encoded bytes, so a decoder that filled the model before it
    // met the damage, as with the trailing byte, would be seen.
    model.header = "kept";
    std::string error;
    EXPECT_FALSE(DecodeChartModel(c.bytes, model, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(model.header, "kept") << c.what;
  }
}

TEST(ChartFile, AFailedSaveKeepsTheOldFile) {
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("chart.oc2").toStdString();
  std::string error;
  ASSERT_TRUE(SaveChartFile(path, Sample(), error));
  ChartModel bigger = Sample();
  bigger.Group(1).SetPointCount(1, 100000);
  AtomicFileWriter::SimulateFailureAfterBytes(100);
  EXPECT_FALSE(SaveChartFile(path, bigger, error));
  // The failure is set on the class, not on one writer, so it has to be lifted here or it would
  // carry over into later saves.
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  ChartModel loaded;
  ASSERT_TRUE(LoadChartFile(path, loaded, error)) << error;
  EXPECT_TRUE(loaded == Sample());
}

}  // namespace
