// Replacements of find in files: planned while searching, made only when
// applied, byte-exact outside the matches (line ends and code page kept),
// refused for binary, workbook and word-processor files and for files that
// changed since the search; rich text keeps its formatting.
#include <gtest/gtest.h>

#include "FindTestSupport.h"
#include "draw/logic/find/RichTextSearch.h"
#include "services/rtf/RtfReader.h"

namespace {

// Replacing has two steps: FileSearcher collects a ReplacePlan for each file it can write back,
// and ApplyReplacePlan later changes that file and returns the number of replacements. The query
// with its replacement goes into both steps. Refusals and results are records in the same sink as
// the hits, so the tests check the sink's text along with the bytes on disk. ReplaceInRichText,
// the step for formatted text, is also tested on its own.
FindQuery ReplaceQuery(const std::string& text, const std::string& with) {
  FindQuery query;
  query.text = text;
  query.replace = true;
  query.replacement = with;
  return query;
}

// Searches the files with replace on, then applies every plan.
std::string SearchAndReplace(const FindQuery& query, const std::vector<std::string>& paths, long long* replaced,
                             std::vector<ReplacePlan>* plans = nullptr) {
  RecordingSink sink;
  FileSearcher searcher(query, sink, {});
  // All files are searched before the first plan is applied, as when the user is asked once for
  // the whole search.
  for (const std::string& path : paths) searcher.Search(path, path);
  *replaced = 0;
  for (const ReplacePlan& plan : searcher.Plans()) *replaced += ApplyReplacePlan(plan, query, sink, {});
  if (plans) *plans = searcher.Plans();
  return sink.text;
}

TEST(FindReplaceTest, SearchingPlansAndApplyingReplacesKeepingEverythingElse) {
  ScratchFolder folder;
  const std::string crlf = folder.Put("crlf.txt", "a a\r\nb\r\n");
  // A lone CR, an LF and the bytes of a byte-order mark at the end of the file: rewriting the text
  // with one kind of line end, or dropping the mark, would change them.
  const std::string mixed = folder.Put("mixed.txt", "x\ra\n\xEF\xBB\xBF");
  const std::string gb = folder.Put("gb.txt", "\xBB\xE3\xC2\xCA a\r\n");
  FindQuery query = ReplaceQuery("a", "aa");
  RecordingSink sink;
  FileSearcher searcher(query, sink, {});
  for (const std::string& path : {crlf, mixed, gb}) searcher.Search(path, path);
  // Nothing is written while searching.
  EXPECT_EQ(ScratchFolder::Read(crlf), "a a\r\nb\r\n");
  ASSERT_EQ(searcher.Plans().size(), 3u);
  // Two matches in the first file and one in each of the others.
  EXPECT_EQ(searcher.PlannedMatches(), 4);

  for (const ReplacePlan& plan : searcher.Plans()) ApplyReplacePlan(plan, query, sink, {});
  EXPECT_EQ(ScratchFolder::Read(crlf), "aa aa\r\nb\r\n");
  EXPECT_EQ(ScratchFolder::Read(mixed), "x\raa\n\xEF\xBB\xBF");
  EXPECT_EQ(ScratchFolder::Read(gb), "\xBB\xE3\xC2\xCA aa\r\n");
  // The record names the last replacement in the new text.
  EXPECT_NE(sink.text.find("  (Line=1, Pos=3-5): 2 被替换了.     File= " + crlf), std::string::npos);
}

TEST(FindReplaceTest, FilesThatCannotBeKeptAreRefused) {
  ScratchFolder folder;
  const std::string binary = folder.Put("bin.txt", std::string("a\0a", 3));
  const std::string doc = folder.Put("w.doc", "a");
  const std::string badGb = folder.Put("bad.txt", "a \xFF\xFF");
  // Starts at -1, so that the 0 below shows it was set.
  long long replaced = -1;
  std::vector<ReplacePlan> plans;
  const std::string records = SearchAndReplace(ReplaceQuery("a", "b"), {binary, badGb}, &replaced, &plans);
  // Neither file gets a plan, so there is nothing to apply. The zero byte marks the first as no
  // text file; the bytes FF FF in the second have no character that could be written back the
  // same.
  EXPECT_EQ(replaced, 0);
  EXPECT_TRUE(plans.empty());
  EXPECT_EQ(ScratchFolder::Read(binary), std::string("a\0a", 3));
  EXPECT_EQ(ScratchFolder::Read(badGb), "a \xFF\xFF");
  EXPECT_NE(records.find("(不能置换: 文件中有零字节 (不是文本文件))     File= " + binary), std::string::npos);
  EXPECT_NE(records.find("(不能置换: 文件的编码不能原样写回)     File= " + badGb), std::string::npos);

  TextSources word;
  word.wordDocumentText = [](const std::string&, std::string& text, std::string&) {
    text = "a";
    return true;
  };
  RecordingSink sink;
  FileSearcher searcher(ReplaceQuery("a", "b"), sink, word);
  // The hit in the word-processor file is still found and counted; only the plan is withheld, and
  // a record gives the reason.
  EXPECT_EQ(searcher.Search(doc, doc), 1);
  EXPECT_TRUE(searcher.Plans().empty());
  EXPECT_NE(sink.text.find("Can not save as Word(*.doc) file"), std::string::npos);
}

TEST(FindReplaceTest, AFileChangedAfterTheSearchIsLeftAlone) {
  ScratchFolder folder;
  const std::string path = folder.Put("a.txt", "a");
  FindQuery query = ReplaceQuery("a", "b");
  RecordingSink sink;
  FileSearcher searcher(query, sink, {});
  searcher.Search(path, path);
  ASSERT_EQ(searcher.Plans().size(), 1u);
  // The new text still contains matches, so a plan that only looked for "a" again would write. It
  // must notice the change, replace nothing and say so in a record.
  folder.Put("a.txt", "a a");
  EXPECT_EQ(ApplyReplacePlan(searcher.Plans()[0], query, sink, {}), 0);
  EXPECT_EQ(ScratchFolder::Read(path), "a a");
  EXPECT_NE(sink.text.find("文件在查找之后被改变了"), std::string::npos);
}

TEST(FindReplaceTest, RichTextKeepsItsFormattingAroundTheReplacement) {
  ScratchFolder folder;
  const std::string path = folder.Put("r.rtf", "{\\rtf1\\ansi plain {\\b bold rate} rate\\par rate}");
  long long replaced = 0;
  SearchAndReplace(ReplaceQuery("rate", "汇率"), {path}, &replaced);
  // One match in the bold run, one after it and one in the next paragraph.
  EXPECT_EQ(replaced, 3);
  rtf::Document doc;
  ASSERT_TRUE(rtf::ReadRtf(ScratchFolder::Read(path), doc).ok());
  EXPECT_EQ(RichTextSearchText(doc), "plain bold 汇率 汇率\n汇率");
  bool boldKept = false;
  // The bold run must hold the new text and still begin with "bold ". If the formatting were lost,
  // no run would be bold and the flag would stay false.
  for (const rtf::Run& run : doc.paragraphs[0].runs)
    if (run.format.bold) boldKept = Utf16ToUtf8(run.text) == "bold 汇率";
  EXPECT_TRUE(boldKept);
}

TEST(FindReplaceTest, ReplacementsInRichTextRunsAcrossRunBoundaries) {
  rtf::Document doc;
  ASSERT_TRUE(rtf::ReadRtf("{\\rtf1 ab{\\i cd}ef\\par x}", doc).ok());
  // The text is "abcdef", a break and "x", so "bcde" is 1-5, the break is 6 and "x" is 7-8. Both
  // ranges count in the old text, although the first replacement shortens it by 3.
  ReplaceInRichText(doc, {{1, 5}, {7, 8}}, "Z");  // "bcde" and "x"
  EXPECT_EQ(RichTextSearchText(doc), "aZf\nZ");
  // The match begins in plain text, covers the whole italic run and ends in the next plain one.
  // The italic run is gone, and two runs remain.
  ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
  EXPECT_FALSE(doc.paragraphs[0].runs[0].format.italic);
}

}  // namespace
