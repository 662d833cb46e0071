/*
 * Composes the messages users see when a text file can't be opened or saved. System errors are
 * sorted by errno into groups that share a message, some from the string table and some built
 * here, with a general text carrying the caller's detail as the last resort. Refusals that stem
 * from a system error go through that same choice, while the others are worded from their own
 * reason. Every path is shown with the platform's own separators.
 */
#include "editor/richtext/FileErrorText.h"

#include <QDir>
#include <cerrno>
#include <cstring>

#include "app/ui/Str.h"

namespace {

// Texts of the string table name the file as %1.
QString WithPath(int id, const QString& path) { return Str(id).replace("%1", QDir::toNativeSeparators(path)); }

}  // namespace

// Only the general message at the end uses detail; the errno cases ignore it. An unknown error of
// 0 matches no case and ends there as well.
QString FileErrorText(const QString& path, int errorNumber, bool saving, const QString& detail) {
  const QString shown = QDir::toNativeSeparators(path);
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return saving ? QString::fromUtf8("无法保存 %1：文件名或文件夹无效。").arg(shown)
                    : QString::fromUtf8("找不到文件 %1。").arg(shown);
    // Both mean that no more files can be opened, for this process or for the whole system.
    case EMFILE:
    case ENFILE:
      return WithPath(5262, path);
    case EACCES:
    case EPERM:
      return saving ? QString::fromUtf8("无法保存 %1：没有写入这个文件或文件夹的权限。").arg(shown)
                    : QString::fromUtf8("无法打开 %1：没有读取这个文件的权限。").arg(shown);
    case EROFS:
      return WithPath(5272, path);
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines this code, hence the guard; where it exists, an exceeded quota
    // reads like a full disk.
    case EDQUOT:
#endif
      return QString::fromUtf8("磁盘已满，无法保存 %1。原来的文件保持不变。").arg(shown);
    case EBUSY:
    case ETXTBSY:
      return WithPath(5254, path);
    default:
      break;
  }
  // Passing both values to one arg call fills the places in a single pass, so a path that itself
  // contains "%2" is not mistaken for the place of the detail.
  return saving ? QString::fromUtf8("保存 %1 时发生意外错误（%2）。原来的文件保持不变。").arg(shown, detail)
                : QString::fromUtf8("读取 %1 时发生意外错误（%2）。").arg(shown, detail);
}

QString FileRefusalText(const QString& path, const FileRefusal& refusal) {
  // These two reasons carry an errno, and strerror words it in the local 8-bit encoding, so it is
  // decoded as such and not as UTF-8.
  if (refusal.reason == FileRefusal::kMissing || refusal.reason == FileRefusal::kUnreadable)
    return FileErrorText(path, refusal.error, false, QString::fromLocal8Bit(std::strerror(refusal.error)));
  return QString::fromUtf8("无法打开 %1：%2。")
      .arg(QDir::toNativeSeparators(path), QString::fromStdString(FileRefusalReason(refusal)));
}

QString WordDocumentRefusalText(const QString& path) {
  return QString::fromUtf8(
             "Corbelline 不写文字处理文档（.doc）：%1 没有保存。\n请用“另存为”保存成 RTF 或文本文件。")
      .arg(QDir::toNativeSeparators(path));
}

QString ForeignFileRefusalText(const QString& path) {
  return QString::fromUtf8("%1 打开时不是程序文本文件，Corbelline 不把程序文本写在它上面。\n请另存为新的 RTF 或文本文件。")
      .arg(QDir::toNativeSeparators(path));
}

// The character is quoted in the message so that the user can find and delete it; the other way
// out offered is saving as RTF.
QString Gb18030RefusalText(const QString& path, const QString& character) {
  return QString::fromUtf8("%1 是 GB18030 编码的文件，字符“%2”不能用这种编码保存，文件没有保存。\n请删去该字符，或另存为 RTF 文件。")
      .arg(QDir::toNativeSeparators(path), character);
}

QString UnreadableWordDocumentText(const QString& path, const QString& reason) {
  return QString::fromUtf8("读不出 Word 文档 %1 的文字（%2），没有打开。").arg(QDir::toNativeSeparators(path), reason);
}

QString DamagedRtfText(const QString& path, const QString& reason) {
  return QString::fromUtf8("%1 不是完好的 RTF 文件（%2），没有打开。").arg(QDir::toNativeSeparators(path), reason);
}

// The line number is shown as passed, so the caller supplies it in the counting the user expects.
QString LineTooLongText(const QString& path, long long line, long long length) {
  return QString::fromUtf8("%1 的第 %2 行有 %3 个字符，文本窗口无法显示这么长的行；文件没有打开。")
      .arg(QDir::toNativeSeparators(path))
      .arg(line)
      .arg(length);
}
