#pragma once
// The picture of a kind of document (by its template slot): the New
// dialog's tree shows it, and each child window carries it as its icon.
#include <QIcon>

// The icon theme's picture of the kind; the style's folder (project) or
// file picture when no theme holds one.
QIcon DocumentKindIcon(int slot);
