// cb: the workbench. Starts the application object with the command line's
// file and runs the event loop until the main window closes.
#include <QApplication>

#include "app/application/CCorbellineApp.h"
#include "host/ThreadWaitPolicy.h"

int main(int argc, char** argv) {
  UsePassiveThreadWait(argv);
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Corbelline");
  QApplication::setOrganizationName("Corbelline");
  // No display name of its own: the platform would append it to every window
  // title, and the main window's title already starts with the name. Message
  // boxes take the application name instead.

  StartOptions options;
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--no-splash")
      options.splash = false;
    else if (args[i] == "--minimized")
      options.showState = 2;
    else
      options.files << args[i];
  }
  CCorbellineApp app;
  if (!app.InitInstance(options)) return 1;
  QObject::connect(&qtApp, &QApplication::lastWindowClosed, &qtApp, &QApplication::quit);
  int code = qtApp.exec();
  app.ExitInstance();
  return code;
}
