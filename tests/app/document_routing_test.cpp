/*
 * Checks the rules that decide what a file is and where it goes when opened, along with the main
 * frame's layout and title. The kind comes from the path and, where given, the first bytes; the
 * file-type table supplies dialog filters and patterns for those kinds; routing combines the path
 * with the user's open-as choice and the current state to pick a target and a slot. Most tests
 * walk a table of cases and print the failing input. The functions under test take plain values,
 * so no window or file is needed.
 */
#include <gtest/gtest.h>

#include "util/DocumentKind.h"
#include "app/logic/DocumentRouting.h"
#include "app/logic/FileTypeTable.h"
#include "app/logic/FrameLayoutRules.h"

namespace {

TEST(DocumentKind, ClassifiesPathsByPrefixAndExtension) {
  struct Case {
    const char* path;
    int kind;
  };
  for (const Case& c : {Case{"model.cbp", 0}, Case{"", 0}, Case{"a.zip", 0}, Case{"x.CBM", 1},
                        Case{"README", 1}, Case{"book.xls", 2}, Case{"d.dnb", 3},
                        Case{"p.RTF", 4}, Case{"p.txt", 5}, Case{"c.oc2", 6}, Case{"r.CBR", 6},
                        Case{"data.cbd", 10}, Case{"v.cbv", 11}, Case{"hTTp://x.org/a.cbd", 12},
                        Case{"http://x.org/page.htm", 12}, Case{"page.html", 13}, Case{"page.MHT", 13},
                        Case{".txt", 5}, Case{"abc", 1}, Case{"x.xyz", 0}, Case{"WRKDATA", 1},
                        Case{"main.c", 1}, Case{"p.shtml", 1}, Case{"C:\\Work\\data.CBD", 10},
                        // Secure addresses and newer workbooks are not program files.
                        Case{"HTTPS://x.org/report", 12}, Case{"book.XLSX", 2},
                        Case{"annual.ODS", 2}, Case{"prog.docx", 14}, Case{"letter.Doc", 14}}) {
    EXPECT_EQ(GetDocumentKind(c.path), c.kind) << c.path;
  }
}

// Every kind of the file-type table with the first bytes its files have,
// and the bytes of another format under its name: the bytes decide where
// they show a format plainly, the name everywhere else.
TEST(DocumentKind, FirstBytesDecideWhereTheyShowAFormat) {
  // The explicit lengths matter in these samples: built from a plain literal, the string would end
  // at the first zero byte.
  const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10);
  // This sample and the next share their opening bytes and differ in the part names, "word/"
  // against "xl/", so those opening bytes alone cannot tell a document from a workbook.
  const std::string docx = std::string("PK\x03\x04\x14\0\0\0", 8) + "[Content_Types].xml....PK\x03\x04word/document.xml";
  const std::string xlsx = std::string("PK\x03\x04\x14\0\0\0", 8) + "[Content_Types].xml....PK\x03\x04xl/workbook.xml";
  const std::string ods = std::string("PK\x03\x04\x14\0\0\0", 8) + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet";
  const std::string binary("\x01\0\0\0a\x01\0\0", 8);
  const std::string rtf = "{\\rtf1\\ansi x = 1;\\par}";
  struct Case {
    const char* path;
    std::string bytes;
    int kind;
  };
  // Three groups: bytes that fit the name, bytes of another format, and bytes that leave the
  // name's kind alone. Some names hold against foreign bytes: a web address stays one with docx
  // content, and "d.cbd" stays binary data with RTF in it. Plain text under "saved.doc" becomes
  // plain text, yet under "p.rtf" it stays rich text. Blanks before the RTF header do not hide it.
  const Case cases[] = {
      {"p.cbp", "[Corbelline Project]", kDocProject},      {"m.cbm", "x = 1;", kDocProgram},
      {"b.xls", compound, kDocWorkbook},                    {"d.dnb", binary, kDocNumbrookData},
      {"p.rtf", rtf, kDocRichText},                         {"p.txt", "x = 1;\r\n", kDocPlainText},
      {"c.oc2", compound, kDocChartOrResult},               {"r.cbr", compound, kDocChartOrResult},
      {"d.cbd", binary, kDocBinaryData},                    {"v.cbv", compound, kDocDrawing},
      {"http://x.org/a.txt", docx, kDocWebAddress},         {"w.htm", "<html>", kDocWebPage},
      {"prog.docx", docx, kDocWordDocument},                {"old.doc", compound, kDocWordDocument},
      // Another format's bytes under the name.
      {"prog.txt", docx, kDocWordDocument},                 {"PROG", docx, kDocWordDocument},
      {"annual.txt", xlsx, kDocWorkbook},                   {"annual.ods", ods, kDocWorkbook},
      {"prog.txt", rtf, kDocRichText},                      {"prog.cbm", "  " + rtf, kDocRichText},
      {"saved.doc", rtf, kDocRichText},                     {"saved.doc", "x = 1;", kDocPlainText},
      // Bytes that show no format keep the name's kind.
      {"prog.txt", binary, kDocPlainText},                  {"p.rtf", "x = 1;", kDocRichText},
      {"d.cbd", rtf, kDocBinaryData},                       {"b.xls", docx, kDocWordDocument},
      {"empty.txt", "", kDocPlainText},                     {"empty.docx", "", kDocWordDocument},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDocumentKind(c.path, c.bytes), c.kind) << c.path << " " << c.bytes;
  // Bytes beyond ASCII do not stop a file from counting as program text, and neither does RTF
  // markup.
  EXPECT_TRUE(LooksLikeProgramText("x = 1;\r\n\xE4\xB8\xAD"));
  EXPECT_TRUE(LooksLikeProgramText(rtf));
  for (const std::string& bytes : {docx, compound, binary}) EXPECT_FALSE(LooksLikeProgramText(bytes)) << bytes;
}

TEST(FileTypeTable, FiltersAndTheirPositions) {
  using Entries = std::vector<FileTypeFilterEntry>;
  // With true, type 5 is offered among six rows; with false, only beside rich text. The positions
  // checked below count from 0 within the matching list, so the same type is at 3 in one and 1 in
  // the other.
  EXPECT_EQ(FileTypeFilterEntries(true, 5),
            (Entries{{"Project (Numbrook Folder Info Format *.cbm)", "*.cbm"},
                     {"Data (Numbrook Format *.dnb)", "*.dnb"},
                     {"Rich Text File (*.rtf)", "*.rtf"},
                     {"Text Files (*.txt)", "*.txt"},
                     {"Data (Numbrook Format *.cbd)", "*.cbd"},
                     {"All Documents (*.*)", "*.*"}}));
  EXPECT_EQ(GetFileTypeFilterIndex(5, true), 3);
  EXPECT_EQ(FileTypeFilterEntries(false, 5),
            (Entries{{"Rich Text File (*.rtf)", "*.rtf"}, {"Text Files (*.txt)", "*.txt"}}));
  EXPECT_EQ(GetFileTypeFilterIndex(5, false), 1);
  // The filter is a run of label and pattern, each closed by a zero. The length 20 counts 15 + 1 +
  // 3 + 1, so the closing zero is compared too.
  EXPECT_EQ(BuildFileTypeFilter(true, 12), std::string("All Files (*.*)\0*.*\0", 20));
  // A type can have a filter of its own and still have no position, reported as -1.
  EXPECT_EQ(GetFileTypeFilterIndex(12, true), -1);
  // The three result forms share one list; the index follows the row.
  EXPECT_EQ(FileTypeFilterEntries(false, 8).size(), 3u);
  EXPECT_EQ(GetFileTypeFilterIndex(8, false), 1);
  EXPECT_EQ(BuildFileTypeFilter(false, 0), std::string("Project (*.cbp)\0*.cbp\0", 22));
  EXPECT_EQ(GetFileTypeFilterIndex(1, true), 0);  // rows of no group share one list

  struct Row {
    int type;
    const char* pattern;
    int group;
  };
  // Type 13 has an empty pattern, and the unknown type -1 gives an empty pattern and group -1
  // rather than failing.
  for (const Row& r : {Row{0, "*.cbp", 0}, Row{1, "*.cbm", -1}, Row{2, "*.xls", 1}, Row{3, "*.dnb", -1},
                       Row{6, "*.oc2", 8}, Row{9, "*.cbr", 3}, Row{10, "*.cbd", -1}, Row{11, "*.cbv", 5},
                       Row{12, "*.*", -1}, Row{13, "", -1}, Row{-1, "", -1}}) {
    EXPECT_EQ(GetFileTypeExtension(r.type), r.pattern) << r.type;
    EXPECT_EQ(GetFileTypeGroup(r.type), r.group) << r.type;
  }
  // This string is the bare label, without the pattern that the filter rows add in brackets.
  EXPECT_EQ(FindFileType(4)->GetTypeString(3), "Rich Text File");
  EXPECT_EQ(FindFileType(12)->GetTypeString(3), "");
  EXPECT_EQ(FindFileType(12)->GetTypeString(7), "");
}

TEST(DocumentRouting, SendsEachFileToItsPlace) {
  struct Case {
    const char* path;
    // The open-as choice; -1 means the user made none.
    int openKind;
    bool open;     // a window shows the file already
    bool stopped;  // the user stopped loading this selection
    OpenRoute::Target target;
    int slot;
  };
  // The rows fix the precedence. A ".cbp" file is a project even when opened as data. Choosing
  // data or program overrides the extension of the other files tried. Choosing result or project
  // yields to a template that claims the file: "p.txt" stays a program, while "e.reg", which none
  // claims, becomes a result.
  const Case cases[] = {
      {"m.cbp", -1, false, false, OpenRoute::kProjectDocument, kSlotProject},
      {"M.CBP", kOpenAsData, false, false, OpenRoute::kProjectDocument, kSlotProject},
      {"d.cbd", -1, false, false, OpenRoute::kProjectData, kSlotData},
      {"d.xls", -1, false, false, OpenRoute::kProjectData, kSlotData},
      {"d.dnb", -1, false, false, OpenRoute::kProjectData, kSlotData},
      {"v.CBV", -1, false, false, OpenRoute::kWindow, kSlotDrawing},
      {"w.htm", -1, false, false, OpenRoute::kWindow, kSlotWebPage},
      {"http://example.org", -1, false, false, OpenRoute::kWindow, kSlotWebPage},
      {"https://example.org/a", -1, false, false, OpenRoute::kWindow, kSlotWebPage},
      {"r.cbr", -1, false, false, OpenRoute::kWindow, kSlotResult},
      {"p.txt", -1, false, false, OpenRoute::kWindow, kSlotProgram},
      {"e.reg", -1, false, false, OpenRoute::kWindow, kSlotProgram},
      {"p.txt", kOpenAsData, false, false, OpenRoute::kProjectData, kSlotData},
      {"r.cbr", kOpenAsProgram, false, false, OpenRoute::kWindow, kSlotProgram},  // the open-as choice wins
      {"p.txt", kOpenAsResult, false, false, OpenRoute::kWindow, kSlotProgram},  // program template first
      {"e.reg", kOpenAsResult, false, false, OpenRoute::kWindow, kSlotResult},
      {"x.cbm", kOpenAsProject, false, false, OpenRoute::kProjectDocument, kSlotProject},
      {"WRKDATA", kOpenAsProject, false, false, OpenRoute::kProjectDocument, kSlotProject},
      // The choice "project" (the file dialog's first button, checked when
      // the dialog opens) leaves the files other templates claim to them.
      {"p.txt", kOpenAsProject, false, false, OpenRoute::kWindow, kSlotProgram},
      {"p.RTF", kOpenAsProject, false, false, OpenRoute::kWindow, kSlotProgram},
      {"r.cbr", kOpenAsProject, false, false, OpenRoute::kWindow, kSlotResult},
      {"v.cbv", kOpenAsProject, false, false, OpenRoute::kWindow, kSlotDrawing},
      {"d.cbd", kOpenAsProject, false, false, OpenRoute::kProjectData, kSlotData},
      {"w.htm", kOpenAsProject, false, false, OpenRoute::kWindow, kSlotWebPage},
      // A chart file opens as its chart, unless the user chose otherwise.
      {"c.oc2", -1, false, false, OpenRoute::kChartFile, kSlotData},
      {"C.OC2", -1, false, false, OpenRoute::kChartFile, kSlotData},
      {"c.oc2", kOpenAsProgram, false, false, OpenRoute::kWindow, kSlotProgram},
      {"c.oc2", kOpenAsData, false, false, OpenRoute::kProjectData, kSlotData},
      // Open already: a window comes forward, a data file loads again.
      {"p.txt", -1, true, false, OpenRoute::kBringForward, kSlotProgram},
      {"v.cbv", -1, true, false, OpenRoute::kBringForward, kSlotDrawing},
      {"d.cbd", -1, true, false, OpenRoute::kProjectData, kSlotData},
      {"c.oc2", -1, true, false, OpenRoute::kBringForward, kSlotProgram},
      {"p.txt", kOpenAsData, true, false, OpenRoute::kProjectData, kSlotData},
      // After a stop, data files and drawings of the selection are left out.
      {"d.cbd", -1, false, true, OpenRoute::kSkip, kSlotData},
      {"v.cbv", -1, false, true, OpenRoute::kSkip, kSlotDrawing},
      {"p.txt", -1, false, true, OpenRoute::kWindow, kSlotProgram},
  };
  for (const Case& c : cases) {
    OpenRoute route = RouteOpenedFile(c.path, c.openKind, OpenSituation{c.open, c.stopped});
    EXPECT_EQ(route.target, c.target) << c.path << " " << c.openKind << " " << c.open << c.stopped;
    // The slot is checked for skipped and brought-forward files as well, so each row has to state
    // one even where no new window opens.
    EXPECT_EQ(route.slot, c.slot) << c.path << " " << c.openKind << " " << c.open << c.stopped;
  }
}

// A multiple selection arrives as a folder, a zero, then names each closed by a zero, with one
// more zero at the end. Each name is joined to the folder, so five names give five paths in the
// order selected.
TEST(DocumentRouting, SplitsMultipleSelections) {
  using Paths = std::vector<std::string>;
  struct Case {
    std::string request;
    bool commandLine;
    Paths paths;
  };
  // With the leading slash this makes a folder of 256 characters; the split then returns the
  // folder alone and no joined name.
  const std::string longFolder(255, 'f');
  const Case cases[] = {
      {"", false, {}},
      {"/w/one.txt", false, {"/w/one.txt"}},
      {std::string("/w\0a.cbd\0b.txt\0c.cbr\0d.cbv\0e.cbd\0\0", 34), false,
       {"/w/a.cbd", "/w/b.txt", "/w/c.cbr", "/w/d.cbv", "/w/e.cbd"}},
      {std::string("C:\\\0a.cbd\0\0", 11), false, {"C:\\a.cbd"}},  // a root folder keeps one separator
      {std::string("/w\0a.cbd\0\0", 10), true, {"/w"}},  // the command line names one path
      {"/" + longFolder + std::string("\0name.cbd\0\0", 11), false, {"/" + longFolder}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitOpenRequest(c.request, c.commandLine), c.paths) << c.request;
}

// The height is first cut to the client height less 100 and then raised to 40, in that order: for
// a client height of 120 the cut gives 20, and the result is 40. A width of 20 or less is replaced
// by 250 minus the second argument, as in 250 - 4 = 246, while 21 is kept.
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

// The first four arguments are edges (left, top, right, bottom), not a size; the last two are the
// screen. The right edge must stay below the screen width, so 1024 on a 1024 wide screen is
// refused.
TEST(FrameLayoutRules, SavedFrameRectMustLieOnTheScreen) {
  EXPECT_TRUE(SavedFrameRectUsable(10, 10, 800, 600, 1024, 768));
  EXPECT_FALSE(SavedFrameRectUsable(10, 10, 1024, 600, 1024, 768));  // right edge = width
  EXPECT_FALSE(SavedFrameRectUsable(10, 10, 10, 600, 1024, 768));    // no width
  EXPECT_FALSE(SavedFrameRectUsable(-5, 10, 800, 600, 1024, 768));
}

// The steps share one input and build on each other, so their order matters. An empty project
// title falls back to the untitled text, and if that is empty too, the separator goes with it.
TEST(FrameLayoutRules, TitleShowsTheProjectAndTheDocument) {
  FrameTitleInputs in;
  EXPECT_EQ(MainFrameOwnTitle(in), "Corbelline");
  in.projectOpen = true;
  in.projectTitle = "Model.cbp";
  in.projectModified = true;
  EXPECT_EQ(MainFrameOwnTitle(in), "Corbelline - Model.cbp*");
  in.projectTitle.clear();
  in.untitledText = "Untitled";
  in.projectModified = false;
  EXPECT_EQ(MainFrameOwnTitle(in), "Corbelline - Untitled");
  in.untitledText.clear();
  EXPECT_EQ(MainFrameOwnTitle(in), "Corbelline");  // no empty field
  // Put back because the full titles below expect the project part again.
  in.untitledText = "Untitled";

  EXPECT_EQ(MainFrameDocumentPart(in), "");
  in.childVisible = true;
  in.childTitle = "prog.txt:1";
  in.childHasDocument = true;
  in.documentTitle = "prog.txt";
  in.documentModified = true;
  // A child that is not maximized shows its document title with the modified star. Once maximized
  // it shows the window title in brackets, without the star.
  EXPECT_EQ(MainFrameDocumentPart(in), "prog.txt*");
  EXPECT_EQ(MainFrameTitle(in), "Corbelline - Untitled - prog.txt*");
  in.childMaximized = true;
  EXPECT_EQ(MainFrameDocumentPart(in), "[prog.txt:1]");
  EXPECT_EQ(MainFrameTitle(in), "Corbelline - Untitled - [prog.txt:1]");
  // Both full titles above contain the document part without setting this flag, so it is on by
  // default. Turning it off also empties the document part itself.
  in.addToTitle = false;
  EXPECT_EQ(MainFrameTitle(in), "Corbelline - Untitled");
  EXPECT_EQ(MainFrameDocumentPart(in), "");
}

}  // namespace
