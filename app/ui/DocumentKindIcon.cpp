/*
 * Maps a document slot to a freedesktop icon theme name and falls back to a standard picture of
 * the current style, so it needs a running QApplication.
 */
#include "app/ui/DocumentKindIcon.h"

#include <QApplication>
#include <QStyle>

#include "app/logic/DocumentRouting.h"

QIcon DocumentKindIcon(int slot) {
  const char* name = "text-x-generic";
  switch (slot) {
    case kSlotProject: name = "folder"; break;
    case kSlotData: name = "x-office-spreadsheet"; break;
    case kSlotProgram: name = "text-x-generic"; break;
    case kSlotResult: name = "x-office-document"; break;
    case kSlotDrawing: name = "image-x-generic"; break;
    case kSlotWebPage: name = "text-html"; break;
    case kSlotRegression: name = "x-office-spreadsheet"; break;
    // An unknown slot keeps the generic text name set above and gets the file picture as its
    // fallback.
    default: break;
  }
  const QStyle::StandardPixmap fallback = slot == kSlotProject ? QStyle::SP_DirIcon : QStyle::SP_FileIcon;
  return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}
