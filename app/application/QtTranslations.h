#pragma once
// Qt's own texts (the buttons of standard dialogs, the file dialog, context
// menus of edit boxes) in the interface's language, from Qt's translation
// catalogues.
class QCoreApplication;

// Installs the catalogues of the Chinese interface into the application,
// once; false when they are not on the machine (Qt then speaks English).
bool InstallQtTranslations(QCoreApplication& application);
