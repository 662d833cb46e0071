#pragma once
// Embedded charts in RTF files: an object group of the class
// "Corbelline.Chart" whose data are the chart (with the name that fills
// it) in the chart file's form, and whose result is a picture of the chart
// for programs that do not know the class. Registered with the rich-text
// reader and writer by the charts' installer.
#include <memory>

#include "editor/richtext/EmbeddedObjectKinds.h"

inline constexpr const char* kChartObjectClass = "Corbelline.Chart";

class ChartObjectKind : public EmbeddedObjectKind {
 public:
  int ObjectType() const override;
  bool Accepts(const rtf::EmbeddedObject& object) const override;
  bool Read(const rtf::EmbeddedObject& object, QTextCharFormat& format) override;
  bool Write(const QTextCharFormat& format, rtf::EmbeddedObject& object) override;
  QObject* Handler() override;
};

// Registers the kind once (later calls do nothing).
void RegisterChartObjectKind();
