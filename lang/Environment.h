#pragma once
// The state of one compiled program and of the runs made from it.
//
// An environment owns its symbol house (whose parent is the project's house),
// every program node the parser made for it, its model records and
// everything the parser actions and node runners allocate for the program.
// Parser actions and runners work on the current environment
// (lang/CurrentEnvironment.h).
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/AppOptions.h"
#include "host/HostTypes.h"
#include "host/ProcessState.h"
#include "lang/ProgramNode.h"
#include "lang/SourceLocation.h"
#include "matrix/TokenCodes.h"
#include "matrix/TimePeriod.h"

class CSymbolHouse;
class CVariable;
class Matrix;
class CLanguageScanner;
class CDeriv;
class ModelRecord;
struct RunSubRecord;

// Sole ownership of an object whose class may be incomplete where the owner
// is declared: the deleter is captured where the object is handed over, i.e.
// where its class is complete. Classes built by later modules (derivative
// engines, model records, parser records) plug in without changing the
// environment's layout.
class OwnedObject {
 public:
  OwnedObject() = default;
  template <class T>
  explicit OwnedObject(std::unique_ptr<T> object)
      : object_(object.release()), destroy_([](void* p) { delete static_cast<T*>(p); }) {}
  OwnedObject(OwnedObject&& other) noexcept { *this = std::move(other); }
  OwnedObject& operator=(OwnedObject&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = other.object_;
      destroy_ = other.destroy_;
      other.object_ = nullptr;
      other.destroy_ = nullptr;
    }
    return *this;
  }
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;
  ~OwnedObject() { reset(); }

  void* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Gives up the object without destroying it; the caller, who knows its
  // class, destroys it from now on.
  void* release() {
    void* object = object_;
    object_ = nullptr;
    destroy_ = nullptr;
    return object;
  }
  void reset() {
    void* object = object_;
    void (*destroy)(void*) = destroy_;
    object_ = nullptr;
    destroy_ = nullptr;
    if (object) destroy(object);
  }

 private:
  void* object_ = nullptr;
  void (*destroy_)(void*) = nullptr;
};

// OwnedObject that remembers the class it holds.
template <class T>
class Owned {
 public:
  Owned() = default;
  explicit Owned(std::unique_ptr<T> object) : holder_(std::move(object)) {}
  T* get() const { return static_cast<T*>(holder_.get()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return static_cast<bool>(holder_); }
  void reset() { holder_.reset(); }
  std::unique_ptr<T> release() { return std::unique_ptr<T>(static_cast<T*>(holder_.release())); }

 private:
  OwnedObject holder_;
};

// Display kind of nodes whose text is rebuilt from the expression tree
// (derivatives and elasticities).
inline constexpr std::int32_t kExpressionTextKind = 8;

class CEnvironment : public CEnvironmentCore {
 public:
  // Window environment of a program window (see Environment.cpp).
  CEnvironment(CSymbolHouse* projectHouse, HostHandle sourceView,
               HostHandle outputRichEdit, HostHandle messageWindow,
               std::string_view text, int flags);
  ~CEnvironment() override;
  CEnvironment(const CEnvironment&) = delete;
  CEnvironment& operator=(const CEnvironment&) = delete;

  // Silent environment: no source view, nothing is written for it.
  static std::unique_ptr<CEnvironment> CEnvironmentSilent(CSymbolHouse* projectHouse,
                                                          std::string_view text,
                                                          HostHandle messageWindow,
                                                          int normalise);

  // Makes a program node in the environment's node arena (see NodeArena).
  ProgramNode* NewNode(const SourceLocation& first, const SourceLocation& last, std::int32_t type,
                       std::int32_t subtype, NodeSlot value = {}, NodeSlot child1 = {},
                       NodeSlot child2 = {}, NodeSlot child3 = {}, NodeSlot child4 = {});
  // Frees every node chain and empties the compiled-file map (with the
  // return points and the pending LOADMODEL node, which point into them).
  void FreeNodes();

  // The node bookkeeping of the record lives in the arena's state.
  ProgramNode* NewestStatement() const { return m_Nodes.state().newestStatement; }
  ProgramNode* NodeChainHead() const { return m_Nodes.chainHead(); }
  int ReportFlag() const { return m_Nodes.state().reportFlag; }
  std::int32_t& ARTermCount() { return m_Nodes.state().arTermCount; }
  std::int32_t& MATermCount() { return m_Nodes.state().maTermCount; }
  std::int32_t& CurrentSourceFileIndex() { return m_Nodes.state().sourceFileIndex; }
  ProgramNode* DefiningNode(const CVariable* variable) const;

  // Text of a node as the program shows it (source span or rebuilt text).
  std::string GetNodeSourceText(const ProgramNode* node) const;
  // Text of a bare source location.
  std::string GetSourceSpan(SourceLocation location) const;
  // Text of a generated expression tree (display kind 8).
  std::string ExpressionToText(const ProgramNode* node) const;

  // Index of path in the source-file list (compared without case),
  // appended when new.
  int AddSourceFile(std::string_view path);

  // Typed declaration of a name while parsing: 1 declared, 0 refused.
  int DeclareTypedName(int typeCode, CVariable* variable);

  // --- ownership lists: each returns the object, now owned by the environment
  Matrix* AddTempMatrix(std::unique_ptr<Matrix> matrix);
  // The registered temporary handed back to the caller, who owns it from
  // now on; null (and nothing changed) when matrix is not one of them.
  std::unique_ptr<Matrix> ReleaseTempMatrix(const Matrix* matrix);
  // A quoted string copied by the scanner (a plain block).
  const char* KeepPlainText(std::string_view text);
  double* NewNumberCell(double value);
  // A text that lives as long as the environment (string values of its variables).
  const char* KeepHeapText(std::string text);
  // A text computed while a statement runs (a string expression's result):
  // released when that statement ends, so loops do not pile texts up.
  // Whoever keeps such a text beyond its statement copies it.
  const char* KeepStatementText(std::string text);
  template <class T>
  T* KeepObject(std::unique_ptr<T> object) {
    T* raw = object.get();
    m_FrameworkObjects.emplace_back(std::move(object));
    return raw;
  }
  template <class T>
  RunSubRecord* KeepRunSubRecord(std::unique_ptr<T> record) {
    RunSubRecord* raw = record.get();
    m_RunSubRecords.emplace_back(std::move(record));
    return raw;
  }
  template <class T>
  T* KeepGroupEntry(std::unique_ptr<T> entry) {
    T* raw = entry.get();
    m_GroupEntries.emplace_back(std::move(entry));
    return raw;
  }
  // Keeps a derivative engine and makes it the engine of the last
  // derivative statement. Every engine has this one owner.
  template <class T>
  CDeriv* KeepDerivEngine(std::unique_ptr<T> engine) {
    CDeriv* raw = engine.get();
    m_DerivEngines.emplace_back(std::move(engine));
    m_pDeriv = raw;
    return raw;
  }
  // Keeps a model record in the array of models.
  template <class T>
  ModelRecord* KeepModelRecord(std::unique_ptr<T> record) {
    ModelRecord* raw = record.get();
    m_aModels.emplace_back(std::move(record));
    return raw;
  }

  // --- the record (declaration order follows the environment's record) ---
  std::vector<ProgramNode*> m_aReturnPoints;     // lists to run before a loaded model file's statements
  // Program nodes with their bookkeeping: chain head, newest statement
  // (after a parse: the root statement list), report flag, defining-node
  // map, AR-term and MA-term counts, current source-file index.
  NodeArena m_Nodes;
  HostHandle m_hResultWindow = 0;                // result window of the last run
  HostHandle m_hBoundWindow = 0;                 // window bound to the environment
  ModelSettings m_SimulationSettings;            // copy of the application's settings
  int m_bStep = 0;                               // stop before the next statement
  ProgramNode* m_pPendingLoadModel = nullptr;    // first element of the next empty list
  CDeriv* m_pDeriv = nullptr;                    // last derivative statement's engine (in m_DerivEngines)
  std::vector<double> m_aNumberBuffer;           // parse-time numbers of LOADDATA
  double m_dFirstTimeMark = 0;                   // time marks of the in-line data block
  double m_dLastTimeMark = 0;
  TimePeriod m_DefaultTimePeriod;                // the own house's period at construction
  int m_bTimeOption = 0;                         // main frame's time-period option at construction
  int m_iNumberBufferColumn = -1;                // -1: no row of the buffer is open
  int m_nBlockRowZeros = 0;                      // zeros that completed the block's last rows
  std::vector<CVariable*> m_aLoadedVariables;    // filled while m_bCollectLoaded is set
  // How the data blocks read while m_bCollectLoaded is set were filled out
  // with zeros the file does not hold: the loaders say so.
  struct DataBlockFill {
    std::string firstName;
    std::size_t series = 0;
    std::int64_t values = 0;   // the numbers the block held
    TimePeriod period;         // the period it was dated with
    std::int64_t zeros = 0;    // zeros added, all series together
  };
  std::vector<DataBlockFill> m_aBlockFills;
  int m_iLagOffset = 0;                          // cumulative lag of the one-point evaluation
  int m_iTargetColumn = 0;                       // target column of a dated assignment
  std::vector<CVariable*> m_ParameterList;       // declared parameters; kinds reverted at the end
  std::unique_ptr<CSymbolHouse> m_pHouse;        // own house; parent = project house
  // Windows are the host's opaque handles (0 when absent); a silent
  // environment has none.
  HostHandle m_hOwnerView = 0;                   // the view that alone destroys the environment
  HostHandle m_hSourceView = 0;                  // 0 in a silent environment
  HostHandle m_hMessageWindow = 0;               // compile messages, error and warning lines
  HostHandle m_hOutputRichEdit = 0;              // printed output
  // The regression window whose statement this environment runs: with no
  // output view, the regression statement shows its equation there.
  HostHandle m_hRegressFrame = 0;

  // The nine object lists, freed in this order at destruction.
  std::vector<Owned<Matrix>> m_TempMatrices;
  std::vector<OwnedObject> m_FrameworkObjects;
  std::deque<std::string> m_PlainTexts;          // deque: element addresses stay valid
  std::deque<double> m_NumberCells;
  std::vector<OwnedObject> m_FrameworkObjects2;
  std::vector<OwnedObject> m_RunSubRecords;
  std::vector<OwnedObject> m_DerivEngines;
  std::deque<std::string> m_HeapTexts;
  std::deque<std::string> m_StatementTexts;  // released per statement (see KeepStatementText)
  std::vector<OwnedObject> m_GroupEntries;

  std::map<std::string, ProgramNode*> m_CompiledFiles;    // normalised path -> chain head
  std::map<std::string, ProgramNode*> m_ReturnPointMap;   // LOADMODEL key -> list to run first
  std::vector<std::string> m_aFilesBeingLoaded;           // recursion guard of model loading
  int m_bTrackLocation = 0;
  ModelRecord* m_pCurrentModel = nullptr;
  std::vector<Owned<ModelRecord>> m_aModels;
  std::vector<Owned<ModelRecord>> m_aPreviousModels;
  std::vector<ModelRecord*> m_aModelWork;                 // working array of the simulation
  SourceLocation m_CurrentLocation;                       // location of the node being run
  int m_nForDepth = 0;
  int m_nWhileDepth = 0;
  int m_nReservedDepth = 0;
  int m_nSubDepth = 0;
  // message buffer: CEnvironmentCore::m_szMessage
  OutputOptions m_aOutputOptions{};                       // changed by OPTION statements
  std::map<std::string, std::string> m_LoadedTexts;       // model file path -> its text
  std::string m_strProgramText;
  int m_nRunErrors = 0;
  int m_nCompileErrors = 0;
  int m_nWarnings = 0;
  int m_bSimulationMode = 0;
  CLanguageScanner* m_pScanner = nullptr;
  int m_bConstantAdjustment = 0;
  int m_iRunMode = 4;
  TimePeriod m_EvaluationTimePoint;              // point the evaluators read
  TimePeriod m_CurrentModelTimePoint;            // whole period being simulated
  std::vector<std::string> m_aSimulationStrings;
  std::vector<std::string> m_aTableStrings;
  CVariable* m_pTargetVariable = nullptr;
  // The variable whose add factor a running add-factor assignment computes
  // (null when none); one-point reads of it read the add-factor series.
  CVariable* m_pAddFactorTarget = nullptr;
  // Model runs: the equations of the model being run in source order, the
  // left variable of the equation running now, the derivative-run flag with
  // the elapse count and the current elapse of a derivative model, and the
  // number of model bookmarks written into the output.
  std::vector<ProgramNode*> m_aModelEquations;
  CVariable* m_pCurrentLeftVariable = nullptr;
  int m_bDerivativeRun = 0;
  int m_nElapseCount = 0;
  int m_iCurrentElapse = 0;
  int m_nModelBookmarks = 0;
  std::vector<void*> m_SimulationList;
  std::string m_strCurrentFile;
  std::vector<std::string> m_aSourceFiles;
  int m_iCurrentColumn = 1;
  int m_iFirstLineColumnOffset = 0;
  // silent flag: CEnvironmentCore::m_bSilent
  int m_bCollectLoaded = 0;
  HostHandle m_hDataFileTreeItem = 0;            // project-tree item of the data file being read
  int m_iDefaultNameKind = tok::BLANK_NAME;
  int m_bTimeChecked = 0;

  // Further members read and written by the parser and the runners.
  std::vector<std::string>* m_pLabelList = nullptr;  // labels of the in-line data block (owned elsewhere)
  double m_dZeroOption = 0;
  int m_bOneByOne = 0;
  int m_nCommonPeriodPoints = 0;
  int m_bHeadOption = 0;
  int m_bParametersDeclared = 0;
  int m_nRegressionCount = 0;          // regressions run, numbering generated equation names
  SourceLocation m_LastErrorLocation;  // where the last reported message points
  int m_iCreationFlags = 0;            // the flag word the window environment was made with
  int m_nDerivSequence = 0;            // raised by one as each derivative engine is made
  int m_nDerivModelNumber = 0;         // number of the last derivative model written as text
  // MA terms of LSQ regressions: the model expression with its MA terms
  // (the estimator evaluates it) and the innovation vector that the
  // residual-series nodes (236) of those terms read.
  ProgramNode* m_pMAExpression = nullptr;
  Owned<Matrix> m_pMAInnovations;

 private:
  CEnvironment();  // members only; the public constructors finish the set-up

  // The document shown by the source view, when there is a view whose
  // window exists and which is not a regression view.
  struct SourceViewFile {
    bool usable = false;
    std::string path;  // document path, or its title when the path is empty
  };
  SourceViewFile SourceViewDocument() const;
  void MakeOwnHouse(CSymbolHouse* projectHouse);
};
