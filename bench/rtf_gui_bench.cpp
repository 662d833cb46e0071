// Rich-text programs at the size users keep: opening a 100,000-line RTF
// program of about 5 MB into a document with its view, saving it, and one
// typed character in it (the key, the edit and the repaint of the view).
// Runs offscreen with its own application object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextBlock>
#include <memory>

#include "app/ui/MessageBox.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "editor/richtext/RtfTextDocument.h"
#include "services/rtf/RtfReader.h"
#include "host/HostTypes.h"

namespace {

// A program as the workbench writes it: coloured key words and names,
// comments, a bold heading now and then, Chinese in the comments.
QByteArray ProgramRtf(int lines) {
  QByteArray rtf;
  rtf.reserve(lines * 56);
  rtf += "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset134 Noto Sans Mono CJK SC;}}"
         "{\\colortbl;\\red0\\green0\\blue255;\\red0\\green128\\blue0;\\red128\\green0\\blue0;}"
         "\\pard\\f0\\fs20\n";
  for (int i = 0; i < lines; ++i) {
    if (i % 1000 == 0) {
      rtf += "\\b\\cf3 // \\u27169?\\u22411? " + QByteArray::number(i / 1000) + "\\cf0\\b0\\par\n";
      continue;
    }
    rtf += "\\cf1 y" + QByteArray::number(i % 977) + "\\cf0  = 0.5 * x" + QByteArray::number(i % 613) +
           " + c;\\cf2  // note " + QByteArray::number(i) + "\\cf0\\par\n";
  }
  rtf += "}";
  return rtf;
}

struct Fixture {
  QTemporaryDir folder;
  QString source;
  Fixture() {
    source = QDir(folder.path()).filePath("program.rtf");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(ProgramRtf(100000));
  }
  static Fixture& Instance() {
    static Fixture fixture;
    return fixture;
  }
};

void OpenRtfProgram(benchmark::State& state) {
  Fixture& f = Fixture::Instance();
  for (auto _ : state) {
    auto doc = std::make_unique<CWordPadDoc>();
    auto view = std::make_unique<CWordPadView>(doc.get());
    view->resize(900, 700);
    if (!doc->OnOpenDocument(f.source)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(doc->textDocument()->blockCount());
    // Closing is not opening.
    state.PauseTiming();
    view.reset();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(f.source).size());
}
BENCHMARK(OpenRtfProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The steps of opening: reading the RTF into the model, and filling a
// text document without a view.
void ParseRtfProgram(benchmark::State& state) {
  Fixture& f = Fixture::Instance();
  QFile file(f.source);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  for (auto _ : state) {
    rtf::Document model;
    rtf::ReadRtf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), model);
    benchmark::DoNotOptimize(model.paragraphs.size());
  }
}
BENCHMARK(ParseRtfProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void FillDocumentWithoutView(benchmark::State& state) {
  Fixture& f = Fixture::Instance();
  QFile file(f.source);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  rtf::Document model;
  rtf::ReadRtf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), model);
  for (auto _ : state) {
    auto doc = std::make_unique<QTextDocument>();
    richtext::FillTextDocument(model, *doc);
    benchmark::DoNotOptimize(doc->blockCount());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(FillDocumentWithoutView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void SaveRtfProgram(benchmark::State& state) {
  Fixture& f = Fixture::Instance();
  CWordPadDoc doc;
  CWordPadView view(&doc);
  if (!doc.OnOpenDocument(f.source)) state.SkipWithError("open failed");
  const QString target = QDir(f.folder.path()).filePath("saved.rtf");
  for (auto _ : state) {
    QString error;
    if (!doc.WriteFile(target, 4, error)) state.SkipWithError(qPrintable(error));
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(target).size());
}
BENCHMARK(SaveRtfProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One character typed in the middle of the program: the key goes through
// the view's key handling, the document changes and the view repaints.
// Arg 1 with the program editing rules.
void TypeCharacter(benchmark::State& state) {
  Fixture& f = Fixture::Instance();
  CWordPadDoc doc;
  CWordPadView view(&doc);
  view.EnableProgramEditing(state.range(0) != 0);
  view.resize(900, 700);
  if (!doc.OnOpenDocument(f.source)) state.SkipWithError("open failed");
  view.show();
  QApplication::processEvents();
  view.SetSel(view.LineIndex(50000), view.LineIndex(50000));
  view.ensureCursorVisible();
  view.viewport()->repaint();
  int n = 0;
  for (auto _ : state) {
    const QChar c = QChar('a' + (n++ % 26));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(&view, &release);
    view.viewport()->repaint();
  }
  state.SetLabel(state.range(0) ? "program editing" : "plain rich text");
}
BENCHMARK(TypeCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// The same typing in a bare text edit over the same document, at the start,
// the middle and the end of the text: the text layout moves every later
// paragraph, so the time grows with the paragraphs after the caret.
void TypeCharacterBare(benchmark::State& state) {
  Fixture& f = Fixture::Instance();
  CWordPadDoc doc;
  if (!doc.OnOpenDocument(f.source)) state.SkipWithError("open failed");
  QTextEdit view;
  view.setDocument(doc.textDocument());
  view.resize(900, 700);
  view.show();
  QApplication::processEvents();
  QTextCursor c(doc.textDocument()->findBlockByNumber(static_cast<int>(state.range(0))));
  view.setTextCursor(c);
  view.ensureCursorVisible();
  view.viewport()->repaint();
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&view, &press);
    view.viewport()->repaint();
  }
}
BENCHMARK(TypeCharacterBare)->Arg(10)->Arg(50000)->Arg(99990)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetMessageBoxHook([](const QString&, int) { return kAnswerOk; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
