// The project tree's nodes: file nodes by category and extension, groups
// and nested tables, kinds from positions, deletion of emptied parents,
// titles after the project moved, outlines against scanner marks and the
// members of a result index.
#include <gtest/gtest.h>

#include "matrix/Table3D.h"
#include "matrix/TableSupport.h"
#include "panes/logic/ProjectTree.h"
#include "panes/logic/ResultIndex.h"
#include "panes/logic/TreeOutline.h"
#include "pane_fixtures.h"

namespace {

// Each test starts with a fresh tree whose project file is /p/proj.cbp, with the three categories
// already in place. Paths under /p are therefore shown relative to that folder.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override { tree.ResetProjectRoot("/p/proj.cbp", "数据文件", "程序文件", "结果文件"); }
  // Reads the texts of the direct children in display order, so one comparison checks the number
  // of nodes, their order and their labels.
  std::vector<std::string> ChildTexts(TreeNodeId node) {
    std::vector<std::string> out;
    for (int i = 0; i < tree.ChildCount(node); ++i) out.push_back(tree.Node(tree.ChildAt(node, i))->text);
    return out;
  }
  ProjectTree tree;
  CSymbolHouse house;
};

TEST_F(TreeTest, FileNodesByCategoryAndExtension) {
  struct Case {
    const char* path;
    int kind;
    const char* text;
    int image;
  } cases[] = {
      {"/p/data/gdp.txt", kNodeDataFile, "./data/gdp.txt", kImageTextFile},
      {"/p/x.XLS", kNodeDataFile, "x.XLS", kImageWorkbook},
      {"/p/raw", kNodeDataFile, "raw", kImageNoExtension},
      {"/p/y.dat", kNodeDataFile, "y.dat", kImageTextFile},
      {"/p/z.cbd", kNodeDataFile, "z.cbd", kImageBinaryData},
      {"/p/m.prg", kNodeProgramFile, "m.prg", kImageRichText},
      {"/p/d.cbv", kNodeProgramFile, "d.cbv", kImageDrawing},
      {"/p/r.cbr", kNodeResultFile, "r.cbr", kImageResult},
  };
  for (const Case& c : cases) {
    const TreeNodeId node = tree.InsertFileItem(c.path, c.kind);
    ASSERT_NE(node, 0u) << c.path;
    // The text is relative to the project's folder: a file in a subfolder gets a leading "./", as
    // in ./data/gdp.txt, while a file beside the project shows only its name.
    EXPECT_EQ(tree.Node(node)->text, c.text);
    // The image follows the extension without regard to case, so x.XLS counts as a workbook, and a
    // path without an extension has an image of its own.
    EXPECT_EQ(tree.Node(node)->image, c.image) << c.path;
    EXPECT_EQ(tree.GetItemKind(node), c.kind) << c.path;
    // Inserting again finds the node and adds nothing.
    EXPECT_EQ(tree.InsertFileItem(c.path, c.kind), node);
  }
  // Five of the eight cases are data files. Each was inserted twice, so a count of 5 also proves
  // that the repeats added no node.
  EXPECT_EQ(tree.ChildCount(tree.Category(kNodeDataCategory)), 5);
  // The lookup takes the full path and ignores case, although the node's own text is the relative
  // one.
  EXPECT_EQ(tree.FindFileItem("/p/DATA/GDP.TXT"), tree.ChildAt(tree.Category(kNodeDataCategory), 0));
  EXPECT_EQ(tree.FindFileItem("/p/nothing.txt"), 0u);
  EXPECT_TRUE(tree.Node(tree.Category(kNodeDataCategory))->expanded);
  EXPECT_EQ(tree.Node(tree.Category(kNodeDataCategory))->image, kImageOpenFolder);
}

TEST_F(TreeTest, GroupsInOrderAndTablesNested) {
  const TreeNodeId file = tree.InsertFileItem("/p/a.cbd", kNodeDataFile);
  auto s = MakeScalar("S", 1, &house);
  auto m = MakeMatrix("M", 2, 1, &house);
  auto book = MakeVariable("B", tok::C3DTABLE_NAME, &house);
  auto* bookTable = new C3DTable();
  SetTableVariableValue(book.get(), bookTable);
  auto sheet = MakeVariable("B.S1", tok::C2DTABLE_NAME, &house);
  auto* sheetTable = new C2DTable();
  // This link is what lets the tree find the book when only the sheet is inserted; the book's node
  // is made from it, without an insert call for the book.
  sheetTable->m_pParentVariable = book.get();
  SetTableVariableValue(sheet.get(), sheetTable);
  // The sheet arrives first: its book is shown first and the sheet under it.
  const TreeNodeId sheetNode = tree.InsertVariableItem(file, sheet.get());
  tree.InsertVariableItem(file, s.get());
  tree.InsertVariableItem(file, m.get());
  // The variables arrived as table, scalar, matrix, yet the groups stand as matrix, scalar, table.
  // Their order is fixed and doesn't depend on arrival.
  EXPECT_EQ(ChildTexts(file), (std::vector<std::string>{"MATRIX", "SCALAR", "TABLE"}));
  const TreeNodeId bookNode = tree.FindVariableNode(book.get());
  ASSERT_NE(bookNode, 0u);
  EXPECT_EQ(tree.Node(sheetNode)->parent, bookNode);
  EXPECT_EQ(tree.GetItemKind(sheetNode), tok::C2DTABLE_NAME);
  EXPECT_EQ(tree.GetItemKind(tree.ChildAt(file, 0)), kNodeMatrixGroup);
  EXPECT_EQ(tree.GetItemKind(tree.ChildAt(file, 1)), kNodeScalarGroup);
  EXPECT_EQ(tree.GetItemKind(tree.ChildAt(file, 2)), kNodeOtherGroup);
  // Counts M, S and B, one below each group. The sheet sits a level deeper, under its book, and
  // isn't included.
  EXPECT_EQ(tree.GrandchildCount(file), 3);
  tree.Select(tree.FindVariableNode(m.get()));
  EXPECT_EQ(tree.SelectedName(), "M");
  // Showing a variable again replaces its node.
  const TreeNodeId again = tree.InsertVariableItem(file, m.get());
  // The matrix group must have no second child: the new node took the place of the old one. Ids
  // held from before such an insert may therefore be stale.
  EXPECT_FALSE(tree.Exists(tree.ChildAt(tree.ChildAt(file, 0), 1)));
  EXPECT_EQ(tree.FindVariableNode(m.get()), again);
}

TEST_F(TreeTest, EmptiedParentsGoButNotAListedFile) {
  bool listed = false;
  // The callback captures listed by reference, so setting the flag later changes the tree's answer
  // without installing the callback again.
  tree.isFileListed = [&](const std::string& path) { return listed && path == "/p/a.cbd"; };
  auto m = MakeMatrix("M", 2, 1, &house);
  TreeNodeId file = tree.InsertFileItem("/p/a.cbd", kNodeDataFile);
  // Removing M empties the MATRIX group, which goes, and that empties the file node, which goes
  // too because the file isn't listed. The climb stops at the category, which stays even when
  // empty.
  tree.DeleteItemAndEmptyParents(tree.InsertVariableItem(file, m.get()));
  EXPECT_FALSE(tree.Exists(file));
  EXPECT_TRUE(tree.Exists(tree.Category(kNodeDataCategory)));
  // While the project lists the file, its node stays without variables.
  listed = true;
  file = tree.InsertFileItem("/p/a.cbd", kNodeDataFile);
  const TreeNodeId node = tree.InsertVariableItem(file, m.get());
  tree.DeleteItemAndEmptyParents(node);
  EXPECT_TRUE(tree.Exists(file));
  // Only the file node is kept: the emptied group below it is still removed.
  EXPECT_EQ(tree.ChildCount(file), 0);
  // A stale node id finds nothing.
  tree.DeleteItemAndEmptyParents(node);
  EXPECT_TRUE(tree.Exists(file));
}

TEST_F(TreeTest, KindsOfResultAndOutlineNodes) {
  const TreeNodeId program = tree.InsertFileItem("/p/m.prg", kNodeProgramFile);
  const TreeNodeId outline = tree.AppendChild(program, "MODEL a", kImageDefinition, 5);
  const TreeNodeId inner = tree.AppendChild(outline, "note", kImageBookmark, 9);
  const TreeNodeId result = tree.InsertFileItem("/p/r.cbr", kNodeResultFile);
  const TreeNodeId member = tree.AppendChild(result, "提要[r\\summary.rtf]", kImageRichText);
  const TreeNodeId m1 = tree.AppendChild(member, "x", kImageDefinition);
  const TreeNodeId m2 = tree.AppendChild(m1, "y", kImageBookmark);
  EXPECT_EQ(tree.GetItemKind(tree.Root()), kNodeRoot);
  // Kinds come from the position in the tree, not from the image. The outline nodes below the
  // program and below the result member carry the same two images, yet get different kinds, with
  // the level deciding between 1 and 2.
  EXPECT_EQ(tree.GetItemKind(outline), kNodeProgramOutline1);
  EXPECT_EQ(tree.GetItemKind(inner), kNodeProgramOutline2);
  EXPECT_EQ(tree.GetItemKind(member), kNodeResultMember);
  EXPECT_EQ(tree.GetItemKind(m1), kNodeResultOutline1);
  EXPECT_EQ(tree.GetItemKind(m2), kNodeResultOutline2);
  // A result member isn't a path on disk, so it is looked up by its whole text, caption and
  // brackets included.
  EXPECT_EQ(tree.FindFileItem("提要[r\\summary.rtf]"), member);
  EXPECT_EQ(tree.FindFileItem("x"), 0u);  // outline nodes are never found
}

TEST_F(TreeTest, TitlesFollowTheProjectFile) {
  tree.InsertFileItem("/p/data/gdp.txt", kNodeDataFile);
  tree.InsertFileItem("/other/m.prg", kNodeProgramFile);
  // The project moves down from /p to /p/sub while the data file stays where it is, so its title
  // must change from ./data/gdp.txt to ../data/gdp.txt.
  tree.RefreshProjectTitles("/p/sub/proj.cbp");
  EXPECT_EQ(tree.Node(tree.Root())->text, "/p/sub/proj.cbp");
  EXPECT_EQ(tree.Node(tree.ChildAt(tree.Category(kNodeDataCategory), 0))->text, "../data/gdp.txt");
  // The absolute path is worked out from the new title and the new project folder. Both must
  // change together, or this path and the lookup below would point at the wrong file.
  EXPECT_EQ(tree.AbsolutePathOf(tree.ChildAt(tree.Category(kNodeDataCategory), 0)), "/p/data/gdp.txt");
  EXPECT_EQ(tree.FindFileItem("/p/data/gdp.txt"), tree.ChildAt(tree.Category(kNodeDataCategory), 0));
}

TEST_F(TreeTest, OutlineRebuildsOrUpdatesInPlace) {
  const TreeNodeId file = tree.InsertFileItem("/p/m.prg", kNodeProgramFile);
  std::vector<OutlineMark> marks = {
      {1, 1, 120, 127, "MODEL a"}, {2, 3, 300, 310, "inside\t"}, {3, 2, 400, 403, "END"},
      {4, 1, 480, 487, "MODEL b"}, {5, 2, 500, 503, "END"},      {6, 3, 530, 535, "   "},
  };
  // The file must be expanded for the refresh to move the selection; a collapsed one keeps it, as
  // the next test shows.
  tree.SetExpanded(file, true);
  RefreshFileChildren(tree, file, marks, 500);
  // Marks of kind 1 open a node and marks of kind 2 close it without a node of their own. A blank
  // label is replaced by the mark's first number, here line=6.
  EXPECT_EQ(ChildTexts(file), (std::vector<std::string>{"MODEL a", "MODEL b", "line=6"}));
  EXPECT_EQ(ChildTexts(tree.ChildAt(file, 0)), (std::vector<std::string>{"inside"}));
  EXPECT_EQ(tree.Node(tree.ChildAt(file, 0))->image, kImageDefinition);
  EXPECT_EQ(tree.Node(tree.ChildAt(file, 2))->image, kImageBookmark);
  // The END mark at 500 has no node and can't be chosen. MODEL b at 480 is 20 away and the mark at
  // 530 is 30 away, so MODEL b wins.
  EXPECT_EQ(tree.Selected(), tree.ChildAt(file, 1));  // 480 is nearest to 500

  // Only labels changed: the same nodes, renamed.
  const TreeNodeId first = tree.ChildAt(file, 0);
  // Lists the three top-level marks only, with unchanged starts. That is enough for an update in
  // place, and the nested "inside" node is kept although no mark names it any more.
  std::vector<OutlineMark> renamed = {{1, 1, 120, 127, "MODEL\ta"}, {4, 1, 480, 487, "MODEL b"},
                                      {6, 3, 530, 535, "x"}};
  RefreshFileChildren(tree, file, renamed, -1);
  EXPECT_EQ(tree.ChildAt(file, 0), first);
  // A tab within a label becomes four spaces, whereas the trailing one in "inside\t" was cut off.
  EXPECT_EQ(tree.Node(first)->text, "MODEL    a");
  EXPECT_EQ(ChildTexts(first), (std::vector<std::string>{"inside"}));
  // A moved start rebuilds.
  renamed[0].start = 121;
  RefreshFileChildren(tree, file, renamed, -1);
  // The start went from 120 to 121, so the nodes are made anew. Code that keeps a node id across a
  // refresh can't rely on it.
  EXPECT_NE(tree.ChildAt(file, 0), first);
}

TEST_F(TreeTest, ACollapsedFileIsNeitherExpandedNorSelectedByARefresh) {
  const TreeNodeId file = tree.InsertFileItem("/p/m.prg", kNodeProgramFile);
  tree.Select(file);
  // The mark starts exactly at the given position, the best match there can be, and still the
  // selection stays on the file because it is collapsed.
  RefreshFileChildren(tree, file, {{1, 1, 10, 12, "MODEL a"}}, 10);
  EXPECT_FALSE(tree.Node(file)->expanded);
  EXPECT_EQ(tree.Selected(), file);
}

TEST(ResultIndexReader, MembersFollowTheIndex) {
  // The second line is the data format. Each section has a title line followed by a count or flag:
  // Variables 1, Models 2, Tables 0, Report 1.
  const std::string index =
      "Result\r\n2\r\nx\r\nx\r\nVariables\r\n1\r\nModels\r\n2\r\n"
      "Klein\r\nbase\r\n3\r\n[1990 To 2000]\r\nskip\r\nY\r\nC\r\n\r\n"
      "Small\r\nalt\r\n0\r\n\r\nskip\r\n"
      "Tables\r\n0\r\nReport\r\n1\r\n3\r\n";
  const ResultIndex read = ReadResultIndex(index);
  EXPECT_EQ(read.dataFormat, 2);
  EXPECT_TRUE(read.hasVariables);
  ASSERT_EQ(read.simulations.size(), 2u);
  EXPECT_EQ(read.simulations[0].name, "Klein");
  EXPECT_EQ(read.simulations[0].kind, 3);
  EXPECT_EQ(read.simulations[1].secondName, "alt");
  EXPECT_FALSE(read.hasTables);
  EXPECT_TRUE(read.hasReport);
  // The last list is indexed by a simulation's kind, from zero: Klein has kind 3, which picks
  // Forecast and gives Klein_base_Forecast.xls.
  ResultMemberCaptions captions{"提要", "变量", "模型", "多维表", "报表", {"PartialTest", "TotalTest", "FinalTest", "Forecast"}};
  const std::vector<ResultMember> members = ResultMembers("r.cbr", read, captions);
  // Summary, variables, two models and report make five; the tables section has a 0 and adds
  // nothing.
  ASSERT_EQ(members.size(), 5u);
  EXPECT_EQ(members[0].text, "提要[r\\summary.rtf]");
  EXPECT_EQ(members[1].text, "变量[r\\symbol.xls]");
  EXPECT_EQ(members[1].image, kImageWorkbook);
  EXPECT_EQ(members[2].text, "模型[r\\Klein_base_Forecast.xls]");
  EXPECT_EQ(members[4].text, "报表[r\\report.xls]");
  // Takes back the path between the brackets, so the member's text has to keep the form
  // caption[path].
  EXPECT_EQ(MemberRelativePath(members[2].text), "r\\Klein_base_Forecast.xls");
  // A binary result without tables or report.
  const ResultIndex binary = ReadResultIndex("R\n1\n\n\n\n0\n\n0\n\n0\n\n0\n");
  const std::vector<ResultMember> few = ResultMembers("r.cbr", binary, captions);
  ASSERT_EQ(few.size(), 1u);
  EXPECT_EQ(ReadResultIndex("").simulations.size(), 0u);
}

}  // namespace
