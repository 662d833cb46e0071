/*
 * Does the evaluation that the parser needs before the program runs: folding literal numbers and
 * periods, applying time options and parsing model files. RunAtParseTime and LoadModelFile try the
 * installed service first and fall back to the code here, which understands literals but no
 * computed values. A model file is read by a nested yyparse with its own scanner and node chain,
 * while ModelFileParseState holds the outer parse's state and puts it back on return. Compiled
 * chains are cached in the environment by normalized path.
 */
#include "lang/ParseTimeEvaluation.h"
#include "util/NamesAndFlags.h"
#include "util/TextCase.h"

#include <cmath>
#include <filesystem>
#include <istream>
#include <string>

#include "host/Host.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/NodeKinds.h"
#include "lang/ParseErrors.h"
#include "lang/ProgramNode.h"
#include "lang/TextViewBuffer.h"
#include "matrix/SymbolHouse.h"

int yyparse(CLanguageScanner& scanner);

ParseTimeServices& ParseTimeServicesHooks() {
  static ParseTimeServices services;
  return services;
}

// Folds the tree from the leaves up; one operand that is not literal makes the whole result empty.
// For example -(1 + 2) passes through negate, parentheses and plus and gives -3.
std::optional<double> LiteralScalarValue(const ProgramNode* node) {
  if (!node || node->type != ScalarExpr_Type) return std::nullopt;
  switch (node->subtype) {
    case Integer_Node:
    case Double_Node:
      if (const double* cell = node->child1.numberCell()) return *cell;
      return std::nullopt;
    case Scalar_Paren_Node:
    case Scalar_Unary_Plus_Node:
      return LiteralScalarValue(node->child1.node());
    case Scalar_Negate_Node: {
      auto v = LiteralScalarValue(node->child1.node());
      if (v) return -*v;
      return std::nullopt;
    }
    case Scalar_Plus_Node:
    case Scalar_Minus_Node:
    case Scalar_Times_Node:
    case Scalar_Divide_Node: {
      auto a = LiteralScalarValue(node->child1.node());
      auto b = LiteralScalarValue(node->child2.node());
      if (!a || !b) return std::nullopt;
      switch (node->subtype) {
        case Scalar_Plus_Node: return *a + *b;
        case Scalar_Minus_Node: return *a - *b;
        case Scalar_Times_Node: return *a * *b;
        default:
          // A zero divisor yields no value instead of infinity, so callers treat the expression as
          // not literal.
          if (*b == 0) return std::nullopt;
          return *a / *b;
      }
    }
    default:
      return std::nullopt;
  }
}

namespace {

// The point a number names: the digits after the decimal point are the
// sub-period (1990.3 is sub-period 3, 1990.12 sub-period 12).
std::optional<TimePeriod> PointOfNumber(double x, int frequency) {
  // Written as a negated comparison so that NaN is refused too; the upper bound keeps the cast to
  // int in range.
  if (!(x > 0) || x >= 2147483647.0) return std::nullopt;
  const int year = static_cast<int>(x);
  int sub = 1;
  if (x != year) {
    sub = 0;
    // The first scale that makes the fraction whole wins. 1990.12 gives about 1.2 at scale 10 and
    // 12 at scale 100, so the sub-period is 12. 1990.10 is the same number as 1990.1 and therefore
    // means sub-period 1. More than three digits match no scale and give an empty result.
    for (double scale : {10.0, 100.0, 1000.0}) {
      const double digits = x * scale - year * scale;
      if (digits == std::floor(digits)) {
        sub = static_cast<int>(digits);
        break;
      }
    }
    if (sub == 0) return std::nullopt;
  }
  return TimePeriod(year, sub, year, sub, frequency);
}

int DefaultFrequency(CEnvironment& env) { return env.m_pHouse ? env.m_pHouse->m_tpCommon.frequency : 1; }

std::optional<TimePeriod> LiteralTimePoint(CEnvironment& env, const ProgramNode* node) {
  if (!node || !node->Is(Time_Type, Time_Point_Node)) return std::nullopt;
  auto n = LiteralScalarValue(node->child1.node());
  if (!n) return std::nullopt;
  int frequency = DefaultFrequency(env);
  if (node->child2) {
    auto f = LiteralScalarValue(node->child2.node());
    // A frequency must be a whole number from 1 to 100000; a computed one makes the point empty,
    // just as a computed year does.
    if (!f || !(*f > 0) || *f != std::floor(*f) || *f > 100000) return std::nullopt;
    frequency = static_cast<int>(*f);
  }
  return PointOfNumber(*n, frequency);
}

void RunTimeOption(CEnvironment& env, ProgramNode* node) {
  switch (node->subtype) {
    case Option_Time_On_Node:
      env.m_bTimeChecked = 1;
      break;
    case Option_Time_Off_Node:
      env.m_bTimeChecked = 0;
      break;
    case Option_Time_Period_Node: {
      auto period = LiteralTimePeriod(node->child1.node());
      if (!period || !env.m_pHouse) break;  // a computed period waits for the run
      // Besides being the common period, this sets the frequency that DefaultFrequency gives to
      // later points written without their own, so it affects how the following statements are
      // read.
      env.m_pHouse->m_tpCommon = *period;
      env.m_bTimeChecked = 1;
      env.m_nCommonPeriodPoints = period->GetPointCount();
      break;
    }
    default:
      break;
  }
}

}  // namespace

std::optional<TimePeriod> LiteralTimePeriod(const ProgramNode* node) {
  CEnvironment* env = CurrentEnvironment();
  if (!env || !node || !node->Is(Time_Type, Time_Period_Node)) return std::nullopt;
  auto a = LiteralTimePoint(*env, node->child1.node());
  auto b = LiteralTimePoint(*env, node->child2.node());
  // Two points of different frequency do not make a period. The end takes its year and sub-period
  // from b's start fields, because PointOfNumber builds a point as a period whose start and end
  // are equal.
  if (!a || !b || a->frequency != b->frequency) return std::nullopt;
  return TimePeriod(a->startYear, a->startSub, b->startYear, b->startSub, b->frequency);
}

void RunAtParseTime(ProgramNode* node) {
  CEnvironment* env = CurrentEnvironment();
  if (!env || !node) return;
  if (ParseTimeServicesHooks().runNode) {
    ParseTimeServicesHooks().runNode(*env, node);
    return;
  }
  // Without a runner, nodes of other types are left untouched here.
  if (node->type == Option_Type) RunTimeOption(*env, node);
}

void FinishDataBlockAtParse(CEnvironment& environment, ProgramNode* block) {
  if (ParseTimeServicesHooks().finishDataBlock) ParseTimeServicesHooks().finishDataBlock(environment, block, 1);
}

int ContinueParse(CLanguageScanner& scanner) { return yyparse(scanner); }

namespace {

// Everything a model-file parse changes, put back on every path out.
class ModelFileParseState {
 public:
  // Takes its copies at construction, so it must be created before the first change to the
  // environment or the token position.
  explicit ModelFileParseState(CEnvironment& env)
      : env_(env),
        chainHead_(env.m_Nodes.chainHead()),
        position_(TokenPosition()),
        scanner_(env.m_pScanner),
        firstLineColumnOffset_(env.m_iFirstLineColumnOffset),
        currentFile_(env.m_strCurrentFile),
        sourceFileIndex_(env.CurrentSourceFileIndex()) {}
  // Runs after a normal return and after an exception alike. The path is taken off the loading
  // list first; were it left there, a later load of the same file would be reported as recursive.
  ~ModelFileParseState() {
    if (!env_.m_aFilesBeingLoaded.empty() && pushed_) {
      for (auto it = env_.m_aFilesBeingLoaded.begin(); it != env_.m_aFilesBeingLoaded.end(); ++it)
        if (*it == path_) {
          env_.m_aFilesBeingLoaded.erase(it);
          break;
        }
    }
    env_.m_Nodes.setChainHead(chainHead_);
    TokenPosition() = position_;
    env_.m_pScanner = scanner_;
    env_.m_iFirstLineColumnOffset = firstLineColumnOffset_;
    env_.m_strCurrentFile = currentFile_;
    env_.CurrentSourceFileIndex() = sourceFileIndex_;
  }
  void MarkLoading(const std::string& path) {
    path_ = path;
    env_.m_aFilesBeingLoaded.push_back(path);
    // Set after the push, so a push that throws leaves the destructor nothing to remove.
    pushed_ = true;
  }

 private:
  CEnvironment& env_;
  ProgramNode* chainHead_;
  TokenPositionState position_;
  CLanguageScanner* scanner_;
  int firstLineColumnOffset_;
  std::string currentFile_;
  std::int32_t sourceFileIndex_;
  std::string path_;
  bool pushed_ = false;
};

std::string ResolveModelPath(CEnvironment& env, const std::string& name) {
  if (!env.m_hSourceView && env.m_strCurrentFile.empty()) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return error ? name : absolute.lexically_normal().string();
  }
  // Names are relative to the folder of the file being parsed: "../b.txt" inside "models/a.txt"
  // becomes "b.txt". An absolute name replaces the folder. The clean-up works on the text alone,
  // without resolving links on disk.
  std::filesystem::path folder = env.m_strCurrentFile.empty()
                                     ? std::filesystem::current_path()
                                     : std::filesystem::path(env.m_strCurrentFile).parent_path();
  return (folder / name).lexically_normal().string();
}

}  // namespace

ProgramNode* LoadModelFile(CEnvironment& env, ProgramNode* fileNameExpression) {
  if (ParseTimeServicesHooks().loadModelFile) return ParseTimeServicesHooks().loadModelFile(env, fileNameExpression);

  // Without the evaluator only a literal file name can be read.
  const char* name = fileNameExpression && fileNameExpression->Is(StringExpr_Type, Quoted_String_Node)
                         ? fileNameExpression->child1.text()
                         : nullptr;
  if (!name || !*name) {
    yyerror("No file name is given. Please give model file name directly.");
    return nullptr;
  }
  const std::string path = ResolveModelPath(env, name);
  // A file still being parsed is not yet in m_CompiledFiles, so a cycle such as a loading b
  // loading a can be caught here but not by the cache lookup below.
  for (const std::string& loading : env.m_aFilesBeingLoaded)
    if (EqualIgnoringCase(loading, path)) {
      yyerror("Recursively loading model file %s", path.c_str());
      return nullptr;
    }
  const std::string key = NormalizeName(path);
  // A second load returns the same nodes as the first, without reading or parsing the file again.
  if (auto compiled = env.m_CompiledFiles.find(key); compiled != env.m_CompiledFiles.end()) return compiled->second;

  std::string text;
  // The name as written is the second try, for files the host finds under that name but not under
  // the resolved path.
  if (!Host().ReadProgramText(path, text) && !Host().ReadProgramText(name, text)) {
    yyerror("Failed in opening file \"%s\"(File not exists.)", name);
    return nullptr;
  }

  ModelFileParseState saved(env);
  saved.MarkLoading(path);
  // Starting from an empty chain keeps the file's nodes apart from those of the statement that
  // loads it.
  env.m_Nodes.setChainHead(nullptr);
  std::string& kept = env.m_LoadedTexts[path];
  if (kept.empty()) kept = text;
  env.m_strCurrentFile = path;
  env.CurrentSourceFileIndex() = env.AddSourceFile(path);

  ResetTokenPosition(1);
  TextViewBuffer textBuffer(text);
  std::istream input(&textBuffer);
  CLanguageScanner scanner(&input);
  env.m_pScanner = &scanner;
  yyparse(scanner);
  // Must be read before the function returns, because the destructor of saved puts the outer chain
  // head back.
  ProgramNode* chain = env.m_Nodes.chainHead();
  env.m_CompiledFiles[key] = chain;
  return chain;
}
