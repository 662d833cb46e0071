// The regression window as a user drives it: a statement estimated with
// Enter fills the report text, the grid and both charts; the report runs
// again as a program; a repeated statement stays once at the top of the
// recent list and is numbered on; failed statements say so; Enter while a
// statement runs does nothing; closing during Execute waits for its end;
// the shared chart options stay as they were; the report saves as a
// regression file and opens again. The method list's rewriting of the
// statement text is a table of cases.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <cmath>
#include <cstring>
#include <sstream>
#include <memory>

#include "app/docs/CSetDoc.h"
#include "app/ui/MessageBox.h"
#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/IHost.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "tests/support/FakeWorkbench.h"
#include "tests/support/screenshot.h"
#include "util/StringArrayFields.h"
#include "lang/Environment.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/ShowVariableInWindow.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/regression/RegressionFile.h"
#include "windows/logic/regression/RegressionReportText.h"
#include "windows/logic/regression/RegressionStatementText.h"
#include "windows/regression/CRegressDoc.h"
#include "windows/regression/CRegressForm.h"
#include "windows/regression/CRegressFrame.h"
#include "windows/regression/CRegressView.h"
#include "windows/regression/RegressionWindows.h"

namespace {

// The core's calls that reach regression windows in the workbench.
class RegressionHost : public IHost {
 public:
  void ShowRegressionResult(HostHandle frame, const CRegressEquation& equation) override {
    ++shown;
    ShowRegressionResultInWindow(frame, equation);
  }
  bool IsRegressionView(HostHandle view) override {
    auto* object = reinterpret_cast<QObject*>(view);
    return object && qobject_cast<CRegressView*>(object);
  }
  int shown = 0;
};

class RegressionWorkbench : public FakeWorkbench {
 public:
  CSymbolHouse* ProjectData() override { return &project.GetDataHouse(); }
  CSetDoc* Project() override { return &project; }
  CSetDoc project;
  CSymbolHouse& house = project.GetDataHouse();
};

// y follows x with a small wobble, so the fit is good but not exact.
void AddSeries(CSymbolHouse& house) {
  const int rows = 20;
  auto x = std::make_unique<Matrix>(rows, 1);
  auto y = std::make_unique<Matrix>(rows, 1);
  for (int r = 0; r < rows; ++r) {
    x->data()[r] = 10 + 1.5 * r;
    y->data()[r] = 3 + 0.8 * x->data()[r] + ((r % 3) - 1) * 0.4;
  }
  // Named and dated as a data file's series are.
  for (auto* m : {x.get(), y.get()}) m->labels()->m_TimePeriod = TimePeriod(1990, 1, 1990 + rows - 1, 1, 1);
  SetArrayField(x->labels()->m_ColumnTexts, 0, 0, "X");
  SetArrayField(y->labels()->m_ColumnTexts, 0, 0, "Y");
  CSymbolHouse::KeepVariableMatrix(std::move(x), house.CreateVariable("X", tok::MATRIX_NAME));
  CSymbolHouse::KeepVariableMatrix(std::move(y), house.CreateVariable("Y", tok::MATRIX_NAME));
}

QString Text(CRegressFrame& frame) { return frame.GetView()->document()->toPlainText(); }

class RegressionWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddSeries(workbench.house);
    SetMessageBoxHook([this](const QString& text, int) {
      boxes << text;
      if (onBox) onBox();
      return kAnswerNo;
    });
    auto doc = std::make_unique<CRegressDoc>();
    doc->OnNewDocument();
    frame = new CRegressFrame(std::move(doc));
    frame->resize(1000, 640);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  }
  void TearDown() override {
    delete frame.data();
    SetMessageBoxHook(nullptr);
  }

  void Enter(const QString& statement) {
    QComboBox* box = frame->Form()->m_cbEquation;
    box->setEditText(statement);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  }

  RegressionWorkbench workbench;
  RegressionHost host;
  ScopedHost hostScope{host};
  QPointer<CRegressFrame> frame;
  QStringList boxes;
  std::function<void()> onBox;
};

TEST_F(RegressionWindowTest, EnterEstimatesAndTheReportRunsAgain) {
  const CAppOptions before = workbench.options;
  Enter("OLS Y = Const, X");
  ASSERT_EQ(host.shown, 1) << boxes.join("|").toStdString() << workbench.Output(0).toStdString();
  EXPECT_TRUE(boxes.isEmpty());

  const QString text = Text(*frame);
  EXPECT_TRUE(text.contains("//(1) ")) << text.toStdString();
  EXPECT_TRUE(text.contains(" =========")) << text.toStdString();
  EXPECT_TRUE(text.contains("//OLS Y = Const, X;") || text.contains("//Y = Const, X;")) << text.toStdString();
  // Exactly one line outside a comment: the estimated equation.
  QStringList code;
  for (const QString& line : text.split('\n'))
    if (!line.trimmed().isEmpty() && !line.trimmed().startsWith("//")) code << line;
  ASSERT_EQ(code.size(), 1) << text.toStdString();
  EXPECT_TRUE(code.front().startsWith("Y")) << code.front().toStdString();
  // It runs again as a program, in the project's data.
  EXPECT_EQ(CompileAndRunText(text.toStdString(), "report", &workbench.house, RunOptions{}), 0);

  // The grid shows fitted, actual and residuals, the charts their series.
  EXPECT_GT(frame->m_pGrid->Cells().RowCount(), 20);
  EXPECT_GE(frame->m_pGrid->Cells().ColumnCount(), 3);
  ASSERT_TRUE(frame->m_pChartY->m_pMatrix);
  ASSERT_TRUE(frame->m_pChartE->m_pMatrix);
  EXPECT_EQ(frame->m_pChartE->m_pMatrix->rows(), 20);
  EXPECT_EQ(frame->Form()->m_cbMethod->currentText(), "OLS");

  // The shared chart records are as they were.
  EXPECT_EQ(std::memcmp(&before.m_generalGraph, &workbench.options.m_generalGraph, sizeof(GraphOptions)), 0);
  EXPECT_EQ(std::memcmp(&before.m_resultGraph, &workbench.options.m_resultGraph, sizeof(GraphOptions)), 0);

  // The statement is kept, once and on top, here and in the project; the
  // second result is numbered on.
  Enter("ols Y = Const, X;");
  Enter("OLS Y = Const, X;");
  EXPECT_EQ(host.shown, 3);
  EXPECT_TRUE(Text(*frame).contains("//(3) "));
  QComboBox* box = frame->Form()->m_cbEquation;
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->itemText(0), "OLS Y = Const, X;");
  EXPECT_EQ(workbench.project.m_arrEquations, QStringList{"OLS Y = Const, X;"});
  SaveShot(*frame, "regression_window");

  // The equation variable, opened from the browser, shows in the current
  // regression window as the next result.
  const QString header = Text(*frame).section("//(3) ", 1).section(" =========", 0, 0);
  CEnvironment* env = frame->Form()->Environment();
  ASSERT_TRUE(env);
  CVariable* equation = env->m_pHouse->GetVariable(header.toStdString());
  ASSERT_TRUE(equation) << header.toStdString();
  EXPECT_EQ(equation->m_nKind, tok::REGRESS_EQ_NAME);
  workbench.panes[17] = frame;
  EXPECT_TRUE(ShowVariableInWindow(equation));
  EXPECT_TRUE(Text(*frame).contains("//(4) " + header + " ========="));
  // An equation that was never estimated has nothing to show.
  CVariable* empty = workbench.house.CreateVariable("UNESTIMATED", tok::REGRESS_EQ_NAME);
  empty->StoreValue(VariableValue(static_cast<const void*>(new CRegressEquation())));
  const QString shownBefore = Text(*frame);
  frame->ShowEquationRecord(empty);
  EXPECT_EQ(Text(*frame), shownBefore);
}

TEST_F(RegressionWindowTest, FailuresAreReportedAndEnterDuringARunDoesNothing) {
  Enter("OLS Y = = X");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.front(), QString("Error When Compiling.\n\nRegression Failed."));
  EXPECT_TRUE(workbench.Output(0).contains("*** Compile Error Number =1 ***")) << workbench.Output(0).toStdString();

  boxes.clear();
  Enter("OLS Y = Const, NOSUCH");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.front().endsWith("Regression Failed.")) << boxes.front().toStdString();
  EXPECT_EQ(host.shown, 0);
  EXPECT_EQ(frame->Form()->m_cbEquation->count(), 0);

  // A blank statement does nothing.
  boxes.clear();
  Enter("   ");
  EXPECT_TRUE(boxes.isEmpty());

  // While a program runs, Enter is taken and nothing is estimated.
  Process().runFlag = 1;
  Enter("OLS Y = Const, X");
  Process().runFlag = 0;
  EXPECT_EQ(host.shown, 0);
  EXPECT_TRUE(Text(*frame).isEmpty());
}

TEST_F(RegressionWindowTest, ClosingDuringExecuteWaitsForItsEnd) {
  // The failure's message box opens while Execute is still on the stack.
  onBox = [this] {
    onBox = nullptr;
    EXPECT_FALSE(frame->close());
  };
  Enter("OLS Y = = X");
  ASSERT_TRUE(frame);
  QTRY_VERIFY(!frame);
}

TEST_F(RegressionWindowTest, ReportSavesAsRegressionFileAndOpensAgain) {
  Enter("OLS Y = Const, X");
  ASSERT_EQ(host.shown, 1);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("fit.reg");
  ASSERT_TRUE(frame->GetDocument()->DoSave(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(regression::IsRichTextContent(std::string_view(bytes.constData(), bytes.size())));

  auto doc = std::make_unique<CRegressDoc>();
  CRegressDoc* raw = doc.get();
  auto* reopened = new CRegressFrame(std::move(doc));
  ASSERT_TRUE(raw->OnOpenDocument(path));
  EXPECT_EQ(Text(*reopened), Text(*frame));
  EXPECT_FALSE(raw->IsModified());
  delete reopened;

  // A plain-text regression file is read as the text it is.
  const QString plain = dir.filePath("plain.reg");
  QFile out(plain);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("//(1) note\nY = 1 + 2*X;\n");
  out.close();
  auto doc2 = std::make_unique<CRegressDoc>();
  CRegressDoc* raw2 = doc2.get();
  auto* second = new CRegressFrame(std::move(doc2));
  ASSERT_TRUE(raw2->OnOpenDocument(plain));
  EXPECT_TRUE(Text(*second).contains("Y = 1 + 2*X;"));
  delete second;
}

TEST_F(RegressionWindowTest, MethodListRewritesTheStatementAndFollowsIt) {
  CRegressForm* form = frame->Form();
  ASSERT_EQ(form->m_cbMethod->count(), 7);
  form->m_cbEquation->setEditText("OLS [1970 To 2000] CP = Const, GDP;");
  form->m_cbMethod->setCurrentIndex(2);  // AR1
  form->OnMethodChosen();
  EXPECT_EQ(form->m_cbEquation->currentText(), "[1970 To 2000] AR1 CP = Const, GDP;");
  EXPECT_TRUE(form->m_strMethodHelp.startsWith("Maximum Likelihood AR1 Procedure"));
  EXPECT_TRUE(form->m_pExecute->isEnabled());
  // A recalled statement selects its method.
  form->m_cbEquation->addItem("tsls CP = Const, GDP On CG;");
  form->SelectMethodOfStatement(form->m_cbEquation->itemText(0));
  EXPECT_EQ(form->m_cbMethod->currentText(), "TSLS");
  // What the browser panes ask of the form: the method as the statement's
  // second part, names appended while the form is the active view.
  frame->MakeCurrent();
  EXPECT_EQ(frame->SecondBoxText(), "TSLS");
  EXPECT_TRUE(frame->FormIsActive());
  frame->SetEquationText("OLS CP =");
  frame->AppendToEquation("GDP");
  EXPECT_EQ(form->m_cbEquation->currentText(), "OLS CP = GDP");
  EXPECT_EQ(form->m_cbMethod->currentText(), "OLS");
}

TEST(RegressionStatementText, MethodChangesRewriteTheStatement) {
  struct Case {
    const char* text;
    const char* method;
    const char* expected;
  };
  const Case cases[] = {
      {"OLS [1970 To 2000] CP = Const, GDP;", "AR1", "[1970 To 2000] AR1 CP = Const, GDP;"},
      {"CP=Const,GDP;", "AR1", "AR1 CP=Const,GDP;"},
      {"[1970 To 2000] OLS CP = Const;", "AR1", "[1970 To 2000] AR1 CP = Const;"},
      {"  OLS CP = Const, GDP;", "TSLS", "TSLS CP = Const, GDP;"},
      {"CP", "LSQ", "LSQ CP"},
      {"", "OLS", "OLS "},
      {"OLS CP = Const;", "", "OLS CP = Const;"},
      // A bracket after the "=" is part of the equation, not a period.
      {"OLS CP = X[1];", "ML", "ML CP = X[1];"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(regression::RewriteStatementForMethod(c.text, c.method), c.expected) << c.text << " / " << c.method;
}

// The example of every method's help text is a program the language runs:
// the texts are what a user copies into the form.
TEST(RegressionStatementText, EveryMethodsExampleRuns) {
  std::string data = "LOADDATA CP GDP CG\n[1960]\n";
  for (int t = 0; t < 46; ++t) {
    const double gdp = 100 + 5 * t + 3 * std::sin(t), cg = 20 + t + 2 * std::cos(1.3 * t);
    data += std::to_string(0.6 * gdp + 0.1 * cg + std::sin(2.1 * t)) + " " + std::to_string(gdp) + " " +
            std::to_string(cg) + "\n";
  }
  data += "[2005]\nEND LOADDATA;\n";
  for (const std::string& method : regression::MethodNames()) {
    std::string help;
    ASSERT_TRUE(regression::MethodHelpText(method, help)) << method;
    const std::size_t example = help.find("Example: ");
    ASSERT_NE(example, std::string::npos) << method;
    Process().Reset();
    std::ostringstream out, err;
    HeadlessHost host(out, err);
    ScopedHost installed(host);
    EXPECT_EQ(CompileAndRunText(data + help.substr(example + 9) + "\n", "example.txt", nullptr, RunOptions{}), 0)
        << method << ": " << err.str();
  }
}

TEST(RegressionStatementText, MethodOfStatementAndExecutableMethods) {
  const auto& methods = regression::MethodNames();
  EXPECT_EQ(regression::MethodIndexOfStatement("tsls CP = Const, GDP On CG;", methods), 5);
  EXPECT_EQ(regression::MethodIndexOfStatement("[1970 To 2000] ar1corc2 CP = Const;", methods), 4);
  EXPECT_EQ(regression::MethodIndexOfStatement("OLS [1970 To 2000] CP = Const;", methods), 0);
  EXPECT_EQ(regression::MethodIndexOfStatement("CP = Const;", methods), -1);
  EXPECT_TRUE(regression::IsExecutableMethod("gls"));
  EXPECT_FALSE(regression::IsExecutableMethod("WLS"));
  EXPECT_EQ(regression::ExecutableStatement("  OLS Y = X  "), "OLS Y = X;");
  EXPECT_EQ(regression::ExecutableStatement(" \t "), "");
  const std::vector<std::string> recent =
      regression::PushRecentStatement({"OLS A = B;", "ols y = x;", "AR1 C = D;"}, "OLS Y = X;");
  EXPECT_EQ(recent, (std::vector<std::string>{"OLS Y = X;", "OLS A = B;", "AR1 C = D;"}));
  EXPECT_EQ(regression::FirstEntries(recent, 2), (std::vector<std::string>{"OLS Y = X;", "OLS A = B;"}));
  EXPECT_EQ(regression::MergeStatements({"OLS Y = X;"}, {"ols y = x;", "TSLS A = B On C;"}),
            (std::vector<std::string>{"OLS Y = X;", "TSLS A = B On C;"}));
}

TEST(RegressionReportText, OptionsChooseTheLinesAndOnlyTheEquationIsCode) {
  regression::ReportTexts texts;
  texts.name = "EQ";
  texts.statement = "OLS Y = Const, X";
  texts.fittedEquation = "Y = 1.5 + 0.8*X";
  texts.stdLine = "(0.1) (0.01)";
  texts.tLine = "(15) (80)";
  texts.probLine = "(0.00) (0.00)";
  texts.summary = "OLS 1990-2009 R2=0.99";
  OlsOptions options;
  options.m_bOlsBasicStats = 1;
  options.m_bOlsTValue = 1;
  options.m_bOlsStdError = 0;
  options.m_bOlsProbability = 1;
  EXPECT_EQ(regression::ReportBodyText(2, texts, options),
            "\n//(2) EQ =========\r\n//OLS Y = Const, X;\r\nY = 1.5 + 0.8*X;\r\n//(15) (80)\r\n//(0.00) (0.00)\n"
            "//OLS 1990-2009 R2=0.99\r\n\r\n");
  options.m_bOlsBasicStats = 0;
  options.m_bOlsTValue = 0;
  options.m_bOlsProbability = 0;
  EXPECT_EQ(regression::ReportBodyText(1, texts, options), "\n//(1) EQ =========\r\n\r\n");
  EXPECT_EQ(regression::ClassicTableText(texts, options), "");
  options.m_bOlsClassicTable = 1;
  texts.tableHead = "HEAD\n";
  texts.tableRows = {"Const  1.5", "X  0.8"};
  texts.tableFoot = "FOOT\n";
  EXPECT_EQ(regression::ClassicTableText(texts, options),
            "/*\nHEAD\nConst  1.5\nX  0.8\n" + std::string(80, '-') + "\nFOOT\n" + std::string(80, '=') + "\n*/\n");
  EXPECT_EQ(regression::WithLineFeeds("a\r\nb\rc\n"), "a\nb\nc\n");
}

}  // namespace
