#pragma once
// A workbench for window tests: no main window, an in-memory profile, its
// own options, output edits that tests read, and a log of the commands and
// files the window asked for. Installed for the life of the object.
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/Profile.h"
#include "app/shell/Workbench.h"

class FakeWorkbench : public IWorkbench {
 public:
  FakeWorkbench() : m_scope(*this) {
    for (auto& edit : outputs) edit = std::make_unique<QPlainTextEdit>();
  }

  CAppOptions& Options() override { return options; }
  Profile& Settings() override { return profile; }
  bool IsCalculationRunning() override { return calculationRunning; }

  QWidget* GetPane(int kind) override {
    auto it = panes.find(kind);
    return it != panes.end() ? it->second : nullptr;
  }
  QWidget* GetOrOpenPane(int kind) override {
    if (QWidget* pane = GetPane(kind)) return pane;
    auto factory = factories.find(kind);
    if (factory == factories.end()) return nullptr;
    QWidget* pane = factory->second();
    panes[kind] = pane;
    return pane;
  }
  void SetPaneFactory(int kind, PaneFactory factory) override { factories[kind] = std::move(factory); }
  bool SendCommand(int id) override {
    commands << id;
    return false;
  }

  QPlainTextEdit* OutputEdit(int index) override {
    return index >= 0 && index < 3 ? outputs[static_cast<std::size_t>(index)].get() : nullptr;
  }
  void ReplaceOutputEdit(int index, QPlainTextEdit* edit) override {
    if (index >= 0 && index < 3) outputs[static_cast<std::size_t>(index)].reset(edit);
  }
  void SetStatusText(const QString& text) override { statusText = text; }
  QString StatusText() override { return statusText; }
  // None unless a test gives one (dialogs then belong to it).
  QWidget* MainWindow() override { return mainWindow; }
  Document* OpenFile(const QString& path) override {
    openedFiles << path;
    return nullptr;
  }
  QString Output(int index) { return OutputEdit(index)->toPlainText(); }

  CAppOptions options;
  MemoryProfile profile;
  bool calculationRunning = false;
  QWidget* mainWindow = nullptr;
  std::map<int, QWidget*> panes;
  std::map<int, PaneFactory> factories;
  std::array<std::unique_ptr<QPlainTextEdit>, 3> outputs;
  QList<int> commands;
  QString statusText;
  QStringList openedFiles;

 private:
  ScopedWorkbench m_scope;
};
