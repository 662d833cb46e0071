// Inserting loaded variables: new names, key words, and the same-name rules
// with every answer of the question.
#include "datafile/InsertVariables.h"

#include "data_file_fixture.h"
#include "lang/KeyWords.h"
#include "matrix/RaiseError.h"

namespace {

// Gives one fixed answer and keeps the text of each question, so a test can tell from the count
// whether the host was asked at all, not just what came of it.
class AnsweringHost : public HeadlessHost {
 public:
  AnsweringHost(int answer, std::ostream& out, std::ostream& err) : HeadlessHost(out, err), answer_(answer) {}
  int AskSameName(std::string_view text) override {
    questions.emplace_back(text);
    return answer_;
  }
  std::vector<std::string> questions;

 private:
  int answer_;
};

class InsertVariablesTest : public DataFileTest {
 protected:
  // Inserts a yearly series of 2001-2003 named GDP into house.
  int InsertGdp(CSymbolHouse& house, SameNameFlags& flags, std::vector<double> values = {7, 8, 9}) {
    // The pointer is released because InsertVariables takes the value through a reference and sets
    // it to null; the check below proves that the caller is left with nothing to free. The name
    // goes in with a line end, yet must still meet the variable GDP.
    void* value = Series(values, TimePeriod{2001, 1, 2003, 1, 1}, "GDP").release();
    DataSource source;
    source.m_strFileName = "new.cbd";
    house.m_strFilePath = "/data/new.cbd";
    const int go = InsertVariables(house, source, 0, flags, "GDP\n", value, tok::MATRIX_NAME);
    EXPECT_EQ(value, nullptr);
    return go;
  }
  static CVariable* OldGdp(CSymbolHouse& house) {
    // The old years 2000-2002 overlap the new 2001-2003 in two years, so replace, join and keep
    // each leave different values behind.
    CVariable* v = AddMatrix(house, "GDP", Series({1, 2, 3}, TimePeriod{2000, 1, 2002, 1, 1}, "GDP"));
    v->m_Source.m_strFileName = "old.cbd";
    return v;
  }
  // Reads rows() values from the start of the data, which is the whole matrix for the one-column
  // series used here.
  static std::vector<double> Values(CVariable* v) {
    const Matrix* m = v->GetMatrix();
    return std::vector<double>(m->data(), m->data() + m->rows());
  }
};

TEST_F(InsertVariablesTest, EveryAnswerOfTheQuestionInAProjectHouse) {
  // Joining goes by date: 2000 has no new value and keeps 1, 2001 and 2002 change from 2 and 3 to
  // 7 and 8, and 2003 is added with 9, giving {1, 7, 8, 9}. The "all" answers change GDP as the
  // plain ones do but also leave a flag set. Cancel is the one answer that returns 0; keep leaves
  // the old values too, yet returns 1.
  struct Case {
    const char* what;
    int answer;
    int result;
    std::vector<double> values;  // GDP afterwards
    SameNameFlags flags;         // afterwards
    const char* note;
  } cases[] = {
      {"replace", kSameNameReplace, 1, {7, 8, 9}, {}, "GDP: \xE8\xA2\xAB\xE6\x9B\xBF\xE6\x8D\xA2\xE4\xBA\x86."},
      {"replace all", kSameNameReplaceAll, 1, {7, 8, 9}, {1, 0, 0, 0}, ""},
      {"join", kSameNameJoin, 1, {1, 7, 8, 9}, {}, "GDP: \xE8\xA2\xAB\xE8\x81\x94\xE7\xBB\x93\xE4\xBA\x86."},
      {"join all", kSameNameJoinAll, 1, {1, 7, 8, 9}, {0, 1, 0, 0}, "GDP:"},
      {"keep", kSameNameKeep, 1, {1, 2, 3}, {}, "GDP: \xE8\xA2\xAB\xE5\xBF\xBD\xE7\x95\xA5\xE4\xBA\x86."},
      {"keep all", kSameNameKeepAll, 1, {1, 2, 3}, {0, 0, 1, 0}, "GDP: \xE8\xA2\xAB\xE5\xBF\xBD\xE7\x95\xA5\xE4\xBA\x86."},
      {"cancel", kSameNameCancel, 0, {1, 2, 3}, {0, 0, 0, 1}, "GDP: \xE8\xA2\xAB\xE5\x8F\x96\xE6\xB6\x88\xE4\xBA\x86."},
  };
  // Host, house and flags are new for each case, so a standing answer or a question from one case
  // cannot decide the next.
  for (const Case& c : cases) {
    std::ostringstream out, err;
    AnsweringHost host(c.answer, out, err);
    ScopedHost installed(host);
    CSymbolHouse house;
    OldGdp(house);
    SameNameFlags flags;
    EXPECT_EQ(InsertGdp(house, flags), c.result) << c.what;
    EXPECT_EQ(Values(house.GetVariable("GDP")), c.values) << c.what;
    EXPECT_EQ(flags.replaceAll, c.flags.replaceAll) << c.what;
    EXPECT_EQ(flags.joinAll, c.flags.joinAll) << c.what;
    EXPECT_EQ(flags.ignoreAll, c.flags.ignoreAll) << c.what;
    EXPECT_EQ(flags.cancelled, c.flags.cancelled) << c.what;
    EXPECT_NE(err.str().find(c.note), std::string::npos) << c.what << ": " << err.str();
    ASSERT_EQ(host.questions.size(), 1u) << c.what;
    // The dated question names both files and both periods.
    for (const char* part : {"GDP", "old.cbd", "new.cbd", "[2000 To 2002]", "[2001 To 2003]"})
      EXPECT_NE(host.questions[0].find(part), std::string::npos) << c.what << part;
    // A standing answer decides the next load of the name without asking.
    if (c.flags.replaceAll || c.flags.joinAll || c.flags.ignoreAll) {
      // The same flags go in again. The name now has a value and would raise the question, so a
      // count still at 1 shows that the flag answered it.
      InsertGdp(house, flags, {4, 5, 6});
      EXPECT_EQ(host.questions.size(), 1u) << c.what;
    }
  }
}

TEST_F(InsertVariablesTest, HousesOfProgramsDecideWithoutAsking) {
  std::ostringstream out, err;
  // Cancel is the answer that would show: had the host been asked, the load would return 0 and
  // leave GDP as it was.
  AnsweringHost host(kSameNameCancel, out, err);
  ScopedHost installed(host);
  CSymbolHouse project, house;
  // A parent makes this a program's house; the project house of the test above has none.
  house.m_pParent = &project;
  house.CreateVariable("GDP", tok::MATRIX_NAME);  // declared, no value: replaced
  SameNameFlags flags;
  EXPECT_EQ(InsertGdp(house, flags), 1);
  EXPECT_EQ(Values(house.GetVariable("GDP")), (std::vector<double>{7, 8, 9}));
  // Both series cover 2001-2003, so the join overwrites each of the three values and the outcome
  // looks like a replacement.
  EXPECT_EQ(InsertGdp(house, flags, {1, 2, 3}), 1);  // a value: joined at its dates
  EXPECT_EQ(Values(house.GetVariable("GDP")), (std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(host.questions.empty());
}

// What a program's house holds after a load meets a name with a value:
// by the house's rule (join), or by the command-line run's answer, which
// settles it whatever the house. Joining without dates goes by row; a note
// names what was done.
TEST_F(InsertVariablesTest, TheRunsAnswerSettlesLoadsIntoAProgramsHouse) {
  // Minus one for both years and frequency 0 mark a period without dates, which makes a join go by
  // row number.
  const TimePeriod undated{-1, 1, -1, 1, 0};
  struct Matrixed {
    int rows, cols;
    std::vector<double> data;  // column by column
    TimePeriod period;
  };
  const Matrixed old789{3, 1, {7, 8, 9}, undated}, new123{3, 1, {1, 2, 3}, undated};
  const Matrixed old5{1, 1, {5}, undated}, new3x2{3, 2, {1, 2, 3, 4, 5, 6}, undated};
  const Matrixed oldDated{2, 1, {1, 2}, TimePeriod{2000, 1, 2001, 1, 1}};
  const Matrixed newDated{2, 1, {3, 4}, TimePeriod{2002, 1, 2003, 1, 1}};
  const Matrixed oldShort{1, 1, {9}, TimePeriod{2000, 1, 2000, 1, 1}};
  const char* kReplaced = "A: \xE8\xA2\xAB\xE6\x9B\xBF\xE6\x8D\xA2\xE4\xBA\x86.";
  const char* kJoined = "A: \xE8\xA2\xAB\xE8\x81\x94\xE7\xBB\x93\xE4\xBA\x86.";
  const char* kKept = "A: \xE8\xA2\xAB\xE5\xBF\xBD\xE7\x95\xA5\xE4\xBA\x86.";
  // Old is in the house first, loaded is then inserted, and after is what must remain. In "rule,
  // undated onto dated" the old 9 stands at 2000; the three undated rows begin at its first row,
  // so 9 becomes 1 and the period grows to 2000-2002. In "join, longer old" rows 1 to 3 are
  // overwritten and the old fourth row keeps its 10. In the wider cases a join grows the 1x1
  // matrix to 3x2, while keep leaves it 1x1 with its 5.
  struct Case {
    const char* what;
    int answer;  // 0: the house's rule
    Matrixed old, loaded, after;
    const char* note;
  } cases[] = {
      {"rule, undated", 0, old789, new123, new123, kJoined},
      {"rule, wider", 0, old5, new3x2, new3x2, kJoined},
      {"rule, dated", 0, oldDated, newDated, {4, 1, {1, 2, 3, 4}, TimePeriod{2000, 1, 2003, 1, 1}}, kJoined},
      {"rule, undated onto dated", 0, oldShort, new123, {3, 1, {1, 2, 3}, TimePeriod{2000, 1, 2002, 1, 1}}, kJoined},
      {"replace", kSameNameReplace, old789, new123, new123, kReplaced},
      {"replace, wider", kSameNameReplace, old5, new3x2, new3x2, kReplaced},
      {"replace, dated", kSameNameReplace, oldDated, newDated, newDated, kReplaced},
      {"keep", kSameNameKeep, old789, new123, old789, kKept},
      {"keep, wider", kSameNameKeep, old5, new3x2, old5, kKept},
      {"join", kSameNameJoin, old789, new123, new123, kJoined},
      {"join, longer old", kSameNameJoin, {4, 1, {7, 8, 9, 10}, undated}, new123, {4, 1, {1, 2, 3, 10}, undated}, kJoined},
      {"join, dated", kSameNameJoin, oldDated, newDated, {4, 1, {1, 2, 3, 4}, TimePeriod{2000, 1, 2003, 1, 1}}, kJoined},
  };
  // Builds a new matrix on each call, because both the house and InsertVariables take over what
  // they are given while the case data must stay for the comparison.
  auto make = [](const Matrixed& m) {
    auto matrix = std::make_unique<Matrix>(m.rows, m.cols);
    std::copy(m.data.begin(), m.data.end(), matrix->data());
    matrix->labels()->m_TimePeriod = m.period;
    matrix->labels()->m_ColumnTexts = {"A\n"};
    return matrix;
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    AnsweringHost host(kSameNameCancel, out, err);  // never asked
    ScopedHost installed(host);
    // The answer is process-wide state, so it is set for each case, also to 0 for the house's
    // rule; otherwise the answer of the case before would still hold.
    Process().sameNameAnswer = c.answer;
    CSymbolHouse project, house;
    house.m_pParent = &project;
    AddMatrix(house, "A", make(c.old));
    SameNameFlags flags;
    void* value = make(c.loaded).release();
    DataSource source;
    source.m_strFileName = "a.cbd";
    EXPECT_EQ(InsertVariables(house, source, 0, flags, "A", value, tok::MATRIX_NAME), 1) << c.what;
    const Matrix* a = house.GetVariable("A")->GetMatrix();
    ASSERT_NE(a, nullptr) << c.what;
    EXPECT_EQ(a->rows(), c.after.rows) << c.what;
    EXPECT_EQ(a->cols(), c.after.cols) << c.what;
    // Compares the whole buffer, column by column, so a wider matrix with its columns mixed up
    // would fail although its size is right.
    EXPECT_EQ(std::vector<double>(a->data(), a->data() + a->element_count()), c.after.data) << c.what;
    EXPECT_EQ(a->labels()->m_TimePeriod.Format(), c.after.period.Format()) << c.what;
    EXPECT_NE(err.str().find(c.note), std::string::npos) << c.what << ": " << err.str();
    EXPECT_TRUE(host.questions.empty()) << c.what;
  }
  // Back to the house's rule, so that the last case's answer does not reach code that runs later
  // in the process.
  Process().sameNameAnswer = 0;
}

TEST_F(InsertVariablesTest, KeyWordsNewNamesScalarsAndPlaceholders) {
  std::ostringstream out, err;
  AnsweringHost host(kSameNameReplace, out, err);
  ScopedHost installed(host);
  // The key word house is shared by the process and may have been filled already, so it is filled
  // only when PRINT is not in it.
  if (!KeyWordHouse().GetVariable("PRINT")) FillKeyWordHouse(KeyWordHouse());
  CSymbolHouse house;
  SameNameFlags flags;
  DataSource source;
  source.m_strFileName = "k.cbd";
  void* value = Series({1}, TimePeriod{}, "PRINT").release();
  // Lower-case "print" must still match the key word. The result is 1 although nothing was
  // inserted: a skipped name does not stop the load.
  EXPECT_EQ(InsertVariables(house, source, 0, flags, "print", value, tok::MATRIX_NAME), 1);
  EXPECT_EQ(house.GetVariable("PRINT"), nullptr);
  EXPECT_NE(err.str().find("is skipped. It is a Key Word in Corbelline (File=k.cbd)."), std::string::npos)
      << err.str();

  // A scalar comes without a value: InsertVariables makes the variable and hands it back through
  // holder, and the caller sets the number afterwards. Blanks around the name are dropped and it
  // is stored in capitals, hence RATE.
  void* none = nullptr;
  CVariable* holder = nullptr;
  EXPECT_EQ(InsertVariables(house, source, 0, flags, " rate ", none, tok::SCALAR_NAME, &holder), 1);
  ASSERT_NE(holder, nullptr);
  holder->SetScalar(0.5);
  EXPECT_EQ(house.GetVariable("RATE")->GetScalar(), 0.5);
  EXPECT_EQ(house.GetVariable("RATE")->m_Source.m_strFileName, "k.cbd");

  // A matrix replaces a scalar of its name (after the question) as a matrix.
  value = Series({3, 4}, TimePeriod{2000, 1, 2001, 1, 1}, "RATE").release();
  // The house has no parent and RATE has a value, so the host is asked and answers replace.
  EXPECT_EQ(InsertVariables(house, source, 0, flags, "RATE", value, tok::MATRIX_NAME, &holder), 1);
  EXPECT_EQ(house.GetVariable("RATE")->m_nKind, tok::MATRIX_NAME);
  EXPECT_EQ(Values(house.GetVariable("RATE")), (std::vector<double>{3, 4}));

  // -999 stands for no data: an old placeholder is replaced, a new one only
  // renames the old columns.
  CVariable* held = AddMatrix(house, "H", Series({-999}, TimePeriod{}, "held name"));
  value = Series({5, 6}, TimePeriod{2000, 1, 2001, 1, 1}, "H").release();
  // Values and label part ways here: 5 and 6 come from the new series, while the column text "held
  // name" of the placeholder stays.
  EXPECT_EQ(InsertVariables(house, source, 0, flags, "H", value, tok::MATRIX_NAME), 1);
  EXPECT_EQ(Values(held), (std::vector<double>{5, 6}));
  EXPECT_EQ(held->GetMatrix()->labels()->m_ColumnTexts.at(0), "held name\n");
  value = Series({-999}, TimePeriod{}, "new name").release();
  // The other way round: the old 5 and 6 stay, and just the column text is taken from the
  // placeholder.
  EXPECT_EQ(InsertVariables(house, source, 0, flags, "H", value, tok::MATRIX_NAME), 1);
  EXPECT_EQ(Values(held), (std::vector<double>{5, 6}));
  EXPECT_EQ(held->GetMatrix()->labels()->m_ColumnTexts.at(0), "new name\n");
  // RATE accounts for the single question; the key word, the new name and both placeholder loads
  // are settled without asking.
  EXPECT_EQ(host.questions.size(), 1u);
}

}  // namespace
