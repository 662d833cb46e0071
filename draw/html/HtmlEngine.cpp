/*
 * Looks for whatever would keep the browser engine from starting and returns the first obstacle as
 * text for the user. The checks are made anew at each call. Only the off switch is remembered: the
 * environment sets it at first use, and the setter overrides it.
 */
#include "draw/html/HtmlEngine.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

bool& Disabled() {
  static bool disabled = qEnvironmentVariableIsSet("CB_NO_WEBENGINE");
  return disabled;
}

// The engine shares its graphics contexts with the application; the
// attribute must be set before the application object exists, so it is
// set when the program loads.
const bool kContextsShared = [] {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return true;
}();

// Empty when the file cannot be opened, so a kernel without the setting does not equal "0" and
// counts as allowing the sandbox.
QString FirstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readLine()).trimmed();
}

QString EngineProcessPath() {
  const QString own = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (!own.isEmpty()) return own;
  return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/QtWebEngineProcess";
}

}  // namespace

void SetWebEngineDisabled(bool disabled) { Disabled() = disabled; }

bool WebEngineSandboxSwitchedOff() {
  return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
         qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

QString WebEngineStartProblem() {
  if (Disabled()) return QString::fromUtf8("网页引擎已关闭");
  if (!QFileInfo(EngineProcessPath()).isExecutable()) return QString::fromUtf8("找不到网页引擎的进程程序");
  // The checks below concern the sandbox alone, so they are skipped when it is off.
  if (WebEngineSandboxSwitchedOff()) return {};
  if (::geteuid() == 0) return QString::fromUtf8("以系统管理员身份运行时网页引擎的沙箱不能启动");
  if (FirstLine("/proc/sys/kernel/unprivileged_userns_clone") == "0" ||
      FirstLine("/proc/sys/user/max_user_namespaces") == "0")
    return QString::fromUtf8("系统不允许网页引擎的沙箱 (用户命名空间已关闭)");
  return {};
}
