#pragma once
// A workbench for the find and HTML tests: the fake workbench with a main
// window that holds an MDI area, so child windows open as in the
// workbench, a project document, and recorded message boxes.
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>

#include "app/docs/CSetDoc.h"
#include "app/ui/MessageBox.h"
#include "host/HostTypes.h"
#include "tests/support/FakeWorkbench.h"

class MdiWorkbench : public FakeWorkbench {
 public:
  MdiWorkbench() {
    area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(900, 600);
    previousHook = SetMessageBoxHook([this](const QString& text, int style) {
      messages << text;
      return answer ? answer(text, style) : DefaultAnswer(style);
    });
  }
  ~MdiWorkbench() override {
    SetMessageBoxHook(previousHook);
    area->closeAllSubWindows();
  }
  QWidget* MainWindow() override { return &main; }
  QMdiSubWindow* AddChildFrame(QWidget* frame) override {
    QMdiSubWindow* child = area->addSubWindow(frame);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    area->setActiveSubWindow(child);
    return child;
  }
  QWidget* ActiveChildFrame() override {
    QMdiSubWindow* child = area->activeSubWindow();
    return child ? child->widget() : nullptr;
  }
  CSetDoc* Project() override { return project; }
  QStringList TextHistory(int list) override { return histories[list]; }
  void AddTextHistory(int list, const QString& text) override {
    histories[list].removeAll(text);
    histories[list].prepend(text);
  }

  QMainWindow main;
  QMdiArea* area;
  CSetDoc* project = nullptr;
  std::map<int, QStringList> histories;
  QStringList messages;
  std::function<int(const QString&, int)> answer;
  MessageBoxHook previousHook;
};
