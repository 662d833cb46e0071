#include <gtest/gtest.h>

#include "app/common/DocumentKind.h"
#include "app/common/DocumentRouting.h"
#include "app/common/FrameLayoutRules.h"

namespace {

TEST(DocumentKind, ClassifiesPathsByPrefixAndExtension) {
  struct Case {
    const char* path;
    int kind;
  };
  for (const Case& c : {Case{"model.cbp", 0}, Case{"", 0}, Case{"a.zip", 0}, Case{"x.CBM", 1},
                        Case{"README", 1}, Case{"book.xls", 2}, Case{"d.dnb", 3},
                        Case{"p.RTF", 4}, Case{"p.txt", 5}, Case{"c.oc2", 6}, Case{"r.cbr", 6},
                        Case{"data.cbd", 10}, Case{"v.cbv", 11}, Case{"hTTp://x.org/a.cbd", 12},
                        Case{"page.html", 13}, Case{"page.MHT", 13}, Case{".txt", 5}}) {
    EXPECT_EQ(GetDocumentKind(c.path), c.kind) << c.path;
  }
}

TEST(DocumentRouting, SendsEachFileToItsPlace) {
  struct Case {
    const char* path;
    int openKind;
    OpenRoute::Target target;
    int slot;
  };
  const Case cases[] = {
      {"m.cbp", -1, OpenRoute::kProjectDocument, kSlotProject},
      {"d.cbd", -1, OpenRoute::kProjectData, kSlotData},
      {"d.xls", -1, OpenRoute::kProjectData, kSlotData},
      {"v.CBV", -1, OpenRoute::kWindow, kSlotDrawing},
      {"w.htm", -1, OpenRoute::kWindow, kSlotWebPage},
      {"http://example.org", -1, OpenRoute::kWindow, kSlotWebPage},
      {"r.cbr", -1, OpenRoute::kWindow, kSlotResult},
      {"p.txt", -1, OpenRoute::kWindow, kSlotProgram},
      {"e.reg", -1, OpenRoute::kWindow, kSlotProgram},
      {"p.txt", kOpenAsData, OpenRoute::kProjectData, kSlotData},
      {"r.cbr", kOpenAsProgram, OpenRoute::kWindow, kSlotProgram},  // the open-as choice wins
      {"p.txt", kOpenAsResult, OpenRoute::kWindow, kSlotProgram},  // program template first
      {"e.reg", kOpenAsResult, OpenRoute::kWindow, kSlotResult},
      {"x.cbm", kOpenAsProject, OpenRoute::kProjectDocument, kSlotProject},
  };
  for (const Case& c : cases) {
    OpenRoute route = RouteOpenedFile(c.path, c.openKind);
    EXPECT_EQ(route.target, c.target) << c.path << " " << c.openKind;
    EXPECT_EQ(route.slot, c.slot) << c.path << " " << c.openKind;
  }
}

TEST(FrameLayoutRules, DockBarSizesKeepTheirLimits) {
  EXPECT_EQ(OutputBarHeight(300, 700), 300);
  EXPECT_EQ(OutputBarHeight(20, 700), 40);     // shrunk below 40 comes back 40 high
  EXPECT_EQ(OutputBarHeight(900, 700), 600);   // cut to the client height less 100
  EXPECT_EQ(OutputBarHeight(300, 120), 40);    // the lower limit wins
  EXPECT_EQ(LeftBarWidth(300, 0), 300);
  EXPECT_EQ(LeftBarWidth(20, 0), 250);
  EXPECT_EQ(LeftBarWidth(15, 4), 246);
  EXPECT_EQ(LeftBarWidth(21, 0), 21);
}

TEST(FrameLayoutRules, SavedFrameRectMustLieOnTheScreen) {
  EXPECT_TRUE(SavedFrameRectUsable(10, 10, 800, 600, 1024, 768));
  EXPECT_FALSE(SavedFrameRectUsable(10, 10, 1024, 600, 1024, 768));  // right edge = width
  EXPECT_FALSE(SavedFrameRectUsable(10, 10, 10, 600, 1024, 768));    // no width
  EXPECT_FALSE(SavedFrameRectUsable(-5, 10, 800, 600, 1024, 768));
}

TEST(FrameLayoutRules, TitleShowsTheProjectAndTheDocument) {
  FrameTitleInputs in;
  EXPECT_EQ(MainFrameOwnTitle(in), "Corbelline - ");
  in.projectOpen = true;
  in.projectTitle = "Model.cbp";
  in.projectModified = true;
  EXPECT_EQ(MainFrameOwnTitle(in), "Corbelline - Model.cbp*");
  in.projectTitle.clear();
  in.untitledText = "Untitled";
  in.projectModified = false;
  EXPECT_EQ(MainFrameOwnTitle(in), "Corbelline - Untitled");

  EXPECT_EQ(MainFrameDocumentPart(in), "");
  in.childVisible = true;
  in.childTitle = "prog.txt:1";
  in.childHasDocument = true;
  in.documentTitle = "prog.txt";
  in.documentModified = true;
  EXPECT_EQ(MainFrameDocumentPart(in), "prog.txt*");
  in.childMaximized = true;
  EXPECT_EQ(MainFrameDocumentPart(in), "prog.txt:1");
  in.addToTitle = false;
  EXPECT_EQ(MainFrameDocumentPart(in), "");
}

}  // namespace
