#pragma once
// The small pictures of the browser panes, by the image numbers the tree
// and the lists use (documents, folders, groups, kinds of variables,
// outline marks). They are drawn here, 16 pixels square, once each.
#include <QIcon>

QIcon PaneIcon(int image);
