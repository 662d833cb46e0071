// Folder searches: masks and subfolders, symbolic-link loops, the stop
// flag, the records of a whole search and the link-list mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include "FindTestSupport.h"
#include "draw/logic/find/FolderSearch.h"
#include "draw/logic/find/FolderWalk.h"
#include "draw/logic/find/LinkList.h"

namespace {

// Walks real scratch folders, first with WalkFolder alone and then through RunFolderSearch, which
// searches each file it meets and sends records to the sink. Both take an atomic stop flag that
// the caller owns and may set while they run. A search writes nothing to disk: in link-list mode
// it hands back lines by target file, and AppendLinkLines writes them as a separate step.
std::vector<std::string> Walk(const std::string& folder, const std::string& masks, bool subFolders) {
  std::atomic<bool> stop{false};
  std::vector<std::string> files;
  // The folder's own path is cut off, so the expected lists do not depend on where the scratch
  // folder lies.
  WalkFolder(folder, masks, subFolders, stop, [&](const std::string& path) { files.push_back(path.substr(folder.size())); });
  return files;
}

TEST(FolderWalkTest, SubfoldersOnlyWhenAskedAndFoldersAreNeverFiles) {
  ScratchFolder folder;
  folder.Put("a.txt", "");
  folder.Put("b.rtf", "");
  folder.Put("c.cbd", "");
  // The folder's name fits the mask "*.txt", yet it must not be listed as a file; only the file
  // inside it is, and only with subfolders on.
  folder.Put("x.txt/inner.txt", "");
  EXPECT_EQ(Walk(folder.path(), "*.txt;*.rtf", false), (std::vector<std::string>{"/a.txt", "/b.rtf"}));
  EXPECT_EQ(Walk(folder.path(), "*.txt;*.rtf", true),
            (std::vector<std::string>{"/a.txt", "/b.rtf", "/x.txt/inner.txt"}));
}

TEST(FolderWalkTest, ASymbolicLinkLoopEnds) {
  ScratchFolder folder;
  folder.Put("d/a.txt", "");
  // One link leads back to its own folder and the other to the top folder. Followed blindly,
  // either would never end; a.txt must also come only once.
  ASSERT_EQ(::symlink((folder.path() + "/d").c_str(), (folder.path() + "/d/loop").c_str()), 0);
  ASSERT_EQ(::symlink(folder.path().c_str(), (folder.path() + "/d/up").c_str()), 0);
  EXPECT_EQ(Walk(folder.path(), "*.txt", true), (std::vector<std::string>{"/d/a.txt"}));
}

TEST(FolderSearchTest, ASearchWritesFilesSeparatorsAndTheTotal) {
  ScratchFolder folder;
  folder.Put("a.txt", "rate\nrate");
  folder.Put("b.txt", "none");
  folder.Put("c.txt", "x rate");
  FolderSearchRequest request;
  request.query.text = "rate";
  request.folder = folder.path();
  request.masks = "*.txt";
  RecordingSink sink;
  std::atomic<bool> stop{false};
  FolderSearchOutcome outcome = RunFolderSearch(request, sink, {}, stop);
  EXPECT_EQ(outcome.found, 3);
  EXPECT_FALSE(outcome.stopped);
  const std::string a = folder.path() + "/a.txt", c = folder.path() + "/c.txt";
  // A blank line follows each file with hits, and b.txt, which has none, leaves no trace. The
  // total 3 is two hits in a.txt and one in c.txt.
  EXPECT_EQ(sink.text, "  (Line=1, Pos=0-4): rate     File= " + a + "\r\n  (Line=2, Pos=5-9): rate     File= " + a +
                           "\r\n\r\n  (Line=1, Pos=2-6): x rate     File= " + c + "\r\n\r\n查找到的个数: 3\r\n");
}

TEST(FolderSearchTest, AStopEndsTheWalkAfterTheEntryBeingSearched) {
  ScratchFolder folder;
  for (const char* name : {"a.txt", "b.txt", "sub/c.txt", "sub/d.txt"}) folder.Put(name, "rate");
  std::atomic<bool> stop{false};
  struct StoppingSink : RecordingSink {
    std::atomic<bool>* stop;
    void Write(std::string_view record) override {
      RecordingSink::Write(record);
      // The flag is set from inside the search, when the record of b.txt arrives, so the moment of
      // the stop does not depend on timing.
      if (record.find("b.txt") != std::string_view::npos) *stop = true;
    }
  } sink;
  // The pointer has no value until here, so it must be set before the search writes its first
  // record.
  sink.stop = &stop;
  FolderSearchRequest request;
  request.query.text = "rate";
  request.folder = folder.path();
  request.subFolders = true;
  FolderSearchOutcome outcome = RunFolderSearch(request, sink, {}, stop);
  EXPECT_TRUE(outcome.stopped);
  // The hits in a.txt and b.txt are kept and counted; the subfolder is not entered.
  EXPECT_EQ(outcome.found, 2);
  EXPECT_EQ(sink.text.find("sub/"), std::string::npos);
  EXPECT_NE(sink.text.find("查找到的个数: 2\r\n运行被中断了。\r\n"), std::string::npos);
}

TEST(LinkListTest, LinesAreCollectedEscapedAndWrittenOnlyWhenAsked) {
  ScratchFolder folder;
  // The markers ignore case, the line break inside the heading becomes one blank, and only the
  // first heading of a file is taken.
  const std::string a = folder.Put("a&b.htm", "<H1>Rates\r\n & <i>prices</i></h1> <h1>again</h1>");
  folder.Put("none.htm", "no markers");
  FolderSearchRequest request;
  request.query.text = "qodu7429<h1>|</h1>";
  request.folder = folder.path();
  request.masks = "*.htm";
  RecordingSink sink;
  std::atomic<bool> stop{false};
  FolderSearchOutcome outcome = RunFolderSearch(request, sink, {}, stop);
  EXPECT_EQ(outcome.found, 2);  // every file read counts once
  const std::string index = folder.path() + "/index.txt";
  // With no replacement given, the target is index.txt in the searched folder. The size is checked
  // before at() is used, which would throw on a missing key.
  ASSERT_EQ(outcome.links.size(), 1u);
  ASSERT_EQ(outcome.links.at(index).size(), 1u);
  EXPECT_EQ(outcome.links.at(index)[0],
            "<a href=\"" + folder.path() + "/a&amp;b.htm\">&lt;H1&gt;Rates &amp; &lt;i&gt;prices&lt;/i&gt;&lt;/h1&gt;<br>");
  EXPECT_FALSE(std::filesystem::exists(index));

  // Lines are added after what the file already holds.
  folder.Put("index.txt", "old\r\n");
  ASSERT_TRUE(AppendLinkLines(index, outcome.links.at(index), sink));
  EXPECT_EQ(ScratchFolder::Read(index), "old\r\n" + outcome.links.at(index)[0] + "\r\n");

  EXPECT_FALSE(ParseLinkListText("qodu7429no bar").valid);
  EXPECT_FALSE(ParseLinkListText("QODU7429a|b").valid);  // the prefix counts with its case
  // A target that is given wins over the folder of the page.
  EXPECT_EQ(LinkListTarget("/w/a.htm", "/x/list.txt"), "/x/list.txt");
  (void)a;
}

}  // namespace
