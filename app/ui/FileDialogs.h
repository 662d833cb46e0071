#pragma once
// The one-question file dialogs of the workbench (open one or several
// files, save as, choose a folder). Each is Qt's dialog laid out as the
// workbench's open and save prompts are, so that its columns open whole and
// its sizes and dates are in the interface's language. An empty result (or
// list) means the user cancelled.
#include <QString>
#include <QStringList>

class QWidget;

QStringList AskOpenFileNames(QWidget* parent, const QString& title, const QString& filter);
QString AskOpenFileName(QWidget* parent, const QString& title, const QString& filter);
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& proposal, const QString& filter);
QString AskExistingDirectory(QWidget* parent, const QString& title, const QString& start = QString());
