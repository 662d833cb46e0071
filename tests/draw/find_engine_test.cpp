// The search engine of find in files on texts and files: how search texts
// are read, file masks, hits with their lines and editor positions, the
// "or" and "and" forms and workbook cells.
#include <gtest/gtest.h>

#include "FindTestSupport.h"
#include "datafile/workbook/WorkbookBook.h"
#include "draw/logic/find/FileMasks.h"
#include "draw/logic/find/FindRecords.h"
#include "draw/logic/find/SearchTerms.h"

namespace {

// Runs the search engine without any dialog or thread: ParseSearchTerms and MatchFileMask are
// checked by tables, and FileSearcher on strings, scratch files and a workbook built in memory. A
// search goes from a FindQuery through a FileSearcher into a RecordingSink, which keeps the
// records and status texts for exact comparison. The number a search returns is not always the
// number of records, so several tests check both. The expected strings fix the record layout byte
// by byte, so a change of layout must be made here too.
TEST(SearchTermsTest, JoiningWordsNeedOneBlankEachSideAndCountInAnyCase) {
  struct Case {
    const char* text;
    TermForm form;
    std::vector<std::string> terms;
  } cases[] = {
      {"alpha", TermForm::kPlain, {"alpha"}},
      {"alpha or beta", TermForm::kAny, {"alpha", "beta"}},
      {"alpha OR beta oR gamma", TermForm::kAny, {"alpha", "beta", "gamma"}},
      {"alpha And beta", TermForm::kAll, {"alpha", "beta"}},
      {"alpha aNd beta AND gamma", TermForm::kAll, {"alpha", "beta", "gamma"}},
      {"alpha or beta and gamma", TermForm::kMixed, {}},
      {"alpha Or beta And gamma", TermForm::kMixed, {}},
      {"color or", TermForm::kPlain, {"color or"}},         // no blank after the word
      {"xor yand z", TermForm::kPlain, {"xor yand z"}},     // no blank before it
      {"a or  or b", TermForm::kAny, {"a", "b"}},
      {" or ", TermForm::kAny, {}},                          // empty terms are left out
      {"", TermForm::kPlain, {""}},
  };
  for (const Case& c : cases) {
    SearchTerms terms = ParseSearchTerms(c.text);
    EXPECT_EQ(terms.form, c.form) << c.text;
    // For a mixed text only the form is checked; what the term list then holds is left open.
    if (c.form != TermForm::kMixed) EXPECT_EQ(terms.terms, c.terms) << c.text;
  }
  // Splitting for highlighting knows no mixed form: it cuts at both joining words, so a text that
  // a search refuses still gives all its terms.
  EXPECT_EQ(SplitHighlightTerms("alpha or beta AND gamma"), (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

// Case is ignored, and a mask must fit the end of the name: "*.htm" does not take "a.html". A mask
// needs no star, so "port.cbr" takes "report.cbr". An empty mask takes every name, which is why
// "*.txt;", with nothing after its semicolon, also takes "c.text".
TEST(FileMasksTest, MasksMatchByTheirEnding) {
  struct Case {
    const char* name;
    const char* masks;
    bool match;
  } cases[] = {
      {"a.TXT", "*.txt;*.rtf", true},  {"b.rtf", "*.txt;*.rtf", true}, {"c.text", "*.txt;*.rtf", false},
      {"c.text", "*.txt;", true},      {"c.text", "", true},           {"c.text", "*.*", true},
      {"a.htm", "*.htm", true},        {"a.html", "*.htm", false},     {"a.html", "*.htm;*.html;*.mht", true},
      {"report.cbr", "port.cbr", true},{"report.cbr", "x.cbr", false}, {"data1.txt", "data*.txt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchFileMask(c.name, c.masks), c.match) << c.name << " " << c.masks;
}

// Searches a text as a file's copy and returns the records.
std::string SearchIn(const std::string& text, const std::string& what, bool matchCase = false, bool wholeWord = false,
                     long long* found = nullptr) {
  RecordingSink sink;
  FindQuery query;
  query.text = what;
  query.match = {matchCase, wholeWord};
  FileSearcher searcher(query, sink, {});
  // "f" stands for the file's name and comes back in the File= part of each record.
  const long long n = searcher.SearchText(text, "f");
  if (found) *found = n;
  return sink.text;
}

// Positions count UTF-16 units from the start of the text, and CR LF, LF or a lone CR counts as
// one. In "one\r\ntwo rate" that is 3 for "one", 1 for the break and 4 for "two ", so the hit
// starts at 8. A character beyond the BMP takes two units. For whole words the underscore belongs
// to the word, so "_rate" is no hit but "(rate)" is.
TEST(FileSearchTest, HitsGiveLineEditorPositionsAndTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string what;
    bool matchCase, wholeWord;
    std::string records;
  } cases[] = {
      {"second line, LF", "one\ntwo rate\n", "rate", false, false, "  (Line=2, Pos=8-12): two rate     File= f\r\n"},
      {"CR LF counts once", "one\r\ntwo rate\r\n", "rate", false, false,
       "  (Line=2, Pos=8-12): two rate     File= f\r\n"},
      {"lone CR ends a line", "one\rtwo rate", "rate", false, false, "  (Line=2, Pos=8-12): two rate     File= f\r\n"},
      {"last line without a break", "a\r\nb\r\nrate", "rate", false, false,
       "  (Line=3, Pos=4-8): rate     File= f\r\n"},
      {"two-byte characters count one", "汇率 rate", "rate", false, false, "  (Line=1, Pos=3-7): 汇率 rate     File= f\r\n"},
      {"beyond the BMP counts two", "\xF0\x9F\x98\x80rate", "rate", false, false,
       "  (Line=1, Pos=2-6): \xF0\x9F\x98\x80rate     File= f\r\n"},
      {"case ignored", "RATE Rate", "rate", false, false,
       "  (Line=1, Pos=0-4): RATE Rate     File= f\r\n  (Line=1, Pos=5-9): RATE Rate     File= f\r\n"},
      {"case kept", "RATE Rate rate", "Rate", true, false, "  (Line=1, Pos=5-9): RATE Rate rate     File= f\r\n"},
      {"accented capitals fold", "ÉTÉ été", "été", false, false,
       "  (Line=1, Pos=0-3): ÉTÉ été     File= f\r\n  (Line=1, Pos=4-7): ÉTÉ été     File= f\r\n"},
      {"whole word", "rates rate _rate rate_ (rate)", "rate", false, true,
       "  (Line=1, Pos=6-10): rates rate _rate rate_ (rate)     File= f\r\n"
       "  (Line=1, Pos=24-28): rates rate _rate rate_ (rate)     File= f\r\n"},
      {"ideographs are words of their own", "汇率变化", "汇率", false, true, "  (Line=1, Pos=0-2): 汇率变化     File= f\r\n"},
      {"matches do not overlap", "aaaa", "aa", false, false,
       "  (Line=1, Pos=0-2): aaaa     File= f\r\n  (Line=1, Pos=2-4): aaaa     File= f\r\n"},
      {"empty text finds nothing", "abc", "", false, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchIn(c.text, c.what, c.matchCase, c.wholeWord), c.records) << c.name;
}

TEST(FileSearchTest, AnyTermReportsTheFirstTermThatOccursAndAllTermsReportEveryTerm) {
  long long found = 0;
  EXPECT_EQ(SearchIn("beta\nalpha alpha", "alpha or beta", false, false, &found),
            "  (Line=2, Pos=5-10): alpha alpha     File= f\r\n");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(SearchIn("only beta", "alpha or beta", false, false, &found), "  (Line=1, Pos=5-9): only beta     File= f\r\n");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(SearchIn("nothing", "alpha or beta", false, false, &found), "");
  EXPECT_EQ(found, 0);

  // One missing term is enough for no record at all, not even for the term that was found.
  EXPECT_EQ(SearchIn("alpha only", "alpha and beta", false, false, &found), "");
  EXPECT_EQ(found, 0);
  EXPECT_EQ(SearchIn("beta\nalpha", "alpha AND beta", false, false, &found),
            "  (Line=2, Pos=5-10): alpha     File= f\r\n  (Line=1, Pos=0-4): beta     File= f\r\n");
  EXPECT_EQ(found, 1);
  // A mixed text finds nothing here; the message about it is the dialog's task.
  EXPECT_EQ(SearchIn("alpha beta", "alpha or beta and gamma", false, false, &found), "");
  EXPECT_EQ(found, 0);
}

TEST(FileSearchTest, LongLinesAreShownAroundTheMatch) {
  const std::string line = std::string(3000, 'x') + "rate" + std::string(3000, 'y');
  const std::string records = SearchIn(line, "rate");
  // The shown line is cut, but the position still counts from the start of the whole line.
  EXPECT_NE(records.find("Pos=3000-3004): ..."), std::string::npos);
  EXPECT_NE(records.find("rate" + std::string(200, 'y') + "...     File= f"), std::string::npos);
  // The line has 6004 characters, so this bound fails if it is written in full.
  EXPECT_LT(records.size(), 600u);
}

TEST(FileSearchTest, FilesAreReadAsTheEditorReadsThem) {
  ScratchFolder folder;
  RecordingSink sink;
  FindQuery query;
  query.text = "汇率";
  FileSearcher searcher(query, sink, {});
  // UTF-8 with a byte-order mark, the Chinese code page, rich text, a
  // zero byte (the text stops there), a missing file.
  EXPECT_EQ(searcher.Search(folder.Put("u.txt", "\xEF\xBB\xBF汇率\r\n"), "u.txt"), 1);
  // The four bytes are the two characters in the Chinese code page. They count as two positions
  // after "x ", which gives 2-4 and not a byte offset.
  EXPECT_EQ(searcher.Search(folder.Put("g.txt", "x \xBB\xE3\xC2\xCA"), "g.txt"), 1);
  EXPECT_EQ(searcher.Search(folder.Put("r.rtf", "{\\rtf1\\ansi{\\b bold}\\par \\u27719?\\u29575?}"), "r.rtf"), 1);
  // The length 13 is 6 bytes, the zero byte and 6 bytes more; without it the literal would end at
  // the zero. The second occurrence must not be counted.
  EXPECT_EQ(searcher.Search(folder.Put("z.txt", std::string("汇率\0汇率", 13)), "z.txt"), 1);
  // A file that can't be opened counts 0 but still leaves a record.
  EXPECT_EQ(searcher.Search(folder.path() + "/missing.txt", "m"), 0);
  EXPECT_EQ(sink.text,
            "  (Line=1, Pos=0-2): 汇率     File= u.txt\r\n"
            "  (Line=1, Pos=2-4): x 汇率     File= g.txt\r\n"
            "  (Line=2, Pos=5-7): 汇率     File= r.rtf\r\n"
            "  (Line=1, Pos=0-2): 汇率     File= z.txt\r\n" +
                find_records::CannotOpen(folder.path() + "/missing.txt"));
  // The status shows the path that is opened, while the records show the name passed as second
  // argument. An empty status at the end clears the line.
  EXPECT_EQ(sink.statuses.front(), "Finding " + folder.path() + "/u.txt ...");
  EXPECT_EQ(sink.statuses.back(), "");
}

TEST(FileSearchTest, TheQuickByteCheckKeepsHitsOfCodePageFilesAndTrailBytesMatchNothing) {
  ScratchFolder folder;
  RecordingSink sink;
  FindQuery query;
  // Capitals against small letters in the file: a byte check that minded case would drop the file
  // before the real search.
  query.text = "RATE";
  FileSearcher searcher(query, sink, {});
  // GB18030 "汇率 rate": found at its editor position; "\x81\x40" is one
  // character whose second byte is "@", which the text "@" must not find.
  EXPECT_EQ(searcher.Search(folder.Put("g.txt", "\xBB\xE3\xC2\xCA rate"), "g.txt"), 1);
  EXPECT_EQ(sink.text, "  (Line=1, Pos=3-7): 汇率 rate     File= g.txt\r\n");
  query.text = "@";
  EXPECT_EQ(FileSearcher(query, sink, {}).Search(folder.Put("t.txt", "x\x81\x40y"), "t.txt"), 0);
}

// PutText counts rows and columns from 0, the records from 1. Row index 99 and column index 49 are
// therefore the last ones searched.
TEST(FileSearchTest, WorkbookCellsAreScannedInTheFirstHundredRowsAndFiftyColumns) {
  WorkbookBook book;
  book.EnsureSheets(2);
  book.sheets[0].PutText(2, 1, "abc");       // row 3, column 2
  book.sheets[0].PutText(0, 0, "abc def");
  book.sheets[0].PutText(100, 0, "abc");     // row 101: outside
  book.sheets[0].PutText(0, 50, "abc");      // column 51: outside
  book.sheets[1].PutNumber(0, 0, 2.5);
  TextSources sources;
  // The reader hands out the book above, so "/w/b.xls" need not exist on disk.
  sources.readWorkbook = [&](const std::string&, WorkbookBook& out, std::string&) {
    out = book;
    return true;
  };
  RecordingSink sink;
  FindQuery query;
  query.text = "ABC";
  // In a workbook the whole-word option asks for the whole cell: "abc def" is no hit although
  // "abc" is a word in it. Without the option both cells count.
  query.match.wholeWord = true;
  EXPECT_EQ(FileSearcher(query, sink, sources).Search("/w/b.xls", "/w/b.xls"), 1);
  EXPECT_EQ(sink.text, "  (Sheet=1, Row/Col=3/2): abc     File= /w/b.xls\r\n");

  sink.text.clear();
  query.match.wholeWord = false;
  EXPECT_EQ(FileSearcher(query, sink, sources).Search("/w/b.xls", "/w/b.xls"), 2);
  // A number cell is searched by its text, so 2.5 is found on the second sheet.
  query.text = "2.5";
  EXPECT_EQ(FileSearcher(query, sink, sources).Search("/w/b.xls", "/w/b.xls"), 1);
  EXPECT_NE(sink.text.find("(Sheet=2, Row/Col=1/1): 2.5"), std::string::npos);

  sink.text.clear();
  // A reader that fails gives the same kind of record as a missing file and counts 0.
  sources.readWorkbook = [](const std::string&, WorkbookBook&, std::string&) { return false; };
  EXPECT_EQ(FileSearcher(query, sink, sources).Search("/w/b.xls", "/w/b.xls"), 0);
  EXPECT_EQ(sink.text, "  Can't open /w/b.xls\r\n\r\n");
}

TEST(FindRecordsTest, RecordsHaveTheLayoutsThePaneReaderReads) {
  EXPECT_EQ(find_records::Header("alpha"), "查找... \"alpha\"\r\n");
  EXPECT_EQ(find_records::Replaced(3, 10, 12, 2, "/w/a.txt"), "  (Line=3, Pos=10-12): 2 被替换了.     File= /w/a.txt\r\n");
  EXPECT_EQ(find_records::Total(7), "查找到的个数: 7\r\n");
  EXPECT_EQ(find_records::Interrupted(), "运行被中断了。\r\n");
  // A cell text is cut to 50 bytes without splitting a character.
  const std::string cell = std::string(49, 'x') + "汇";
  EXPECT_EQ(find_records::WorkbookHit(1, 1, 1, cell, "b"), "  (Sheet=1, Row/Col=1/1): " + std::string(49, 'x') + "     File= b\r\n");
}

}  // namespace
