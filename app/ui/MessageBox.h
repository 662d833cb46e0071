#pragma once
// Every message box of the workbench goes through ShowMessageBox, so tests
// can record the texts and answer instead of a person. Styles and answers
// are the platform codes of host/HostTypes.h (kBoxYesNo, kAnswerYes, ...),
// with the icon bits 0x10 stop, 0x20 question, 0x30 exclamation, 0x40
// information.
#include <QString>
#include <functional>

class QWidget;

constexpr int kIconStop = 0x10;
constexpr int kIconQuestion = 0x20;
constexpr int kIconExclamation = 0x30;
constexpr int kIconInformation = 0x40;

// Shows a modal box with the application's title over the main window;
// returns the pressed button's answer code.
int ShowMessageBox(const QString& text, int style = 0, QWidget* parent = nullptr);

// While set, boxes are not shown: the hook gets text and style and returns
// the answer. Returns the hook installed before.
using MessageBoxHook = std::function<int(const QString& text, int style)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
