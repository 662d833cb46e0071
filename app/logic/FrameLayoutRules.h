#pragma once
// Size and title rules of the main frame, kept apart from the widgets so
// they can be tested as plain functions.
#include <string>

// Height of the output bar: its saved size, at most the client height less
// 100, at least 40 (the lower limit wins).
int OutputBarHeight(int savedHeight, int clientHeight);
// Width of the left bar: its saved size, unless that plus the client's left
// edge is below 21, which gives 250 less the left edge.
int LeftBarWidth(int savedWidth, int clientLeft);

// Whether a saved frame rectangle (left, top, right, bottom) is used: a
// positive size with both corners on a screen of that size, its right and
// bottom edges excluded.
bool SavedFrameRectUsable(int left, int top, int right, int bottom, int screenWidth,
                          int screenHeight);

// What the frame title is made of.
struct FrameTitleInputs {
  bool projectOpen = false;
  std::string projectTitle;        // empty: untitled
  bool projectModified = false;
  std::string untitledText;        // the framework's "untitled" text
  bool addToTitle = true;          // the frame shows document titles
  bool childVisible = false;       // an active child frame exists and is visible
  bool childMaximized = false;
  bool childHasDocument = false;
  std::string documentTitle;
  bool documentModified = false;
  std::string childTitle;          // the child frame's own title
};

// The main frame's own title: "Corbelline", " - " and the project (its
// title, else the untitled text; "*" when modified).
std::string MainFrameOwnTitle(const FrameTitleInputs& in);
// The document part shown after the frame's own title; empty when none: a
// normal child's document title ("*" when modified), a maximised child's
// own title in brackets, else the child's own title.
std::string MainFrameDocumentPart(const FrameTitleInputs& in);
// Both, joined by " - ": each name once, no empty field.
std::string MainFrameTitle(const FrameTitleInputs& in);
