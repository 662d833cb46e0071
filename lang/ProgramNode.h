#pragma once
// Program nodes: the records the parser builds and the interpreter walks,
// and the arena that owns every node of one environment.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "lang/NodeKinds.h"
#include "lang/SourceLocation.h"

class CVariable;
struct ProgramNode;

// One operand word of a node (value word, children 1 to 4). It remembers what
// it holds, so readers never reinterpret a word of another kind.
class NodeSlot {
 public:
  enum class Kind : std::uint8_t { Empty, Node, Variable, Text, Integer, NumberCell, Record };

  NodeSlot() = default;
  NodeSlot(std::nullptr_t) {}
  NodeSlot(ProgramNode* node) { SetPointer(node ? Kind::Node : Kind::Empty, node); }
  NodeSlot(CVariable* variable) { SetPointer(variable ? Kind::Variable : Kind::Empty, variable); }

  static NodeSlot Text(const char* text) { return Pointer(Kind::Text, text); }
  static NodeSlot Integer(std::int32_t value) {
    NodeSlot s;
    s.bits_ = Tag(Kind::Integer) | static_cast<std::uint32_t>(value);
    return s;
  }
  // An 8-byte cell holding one double, owned by the environment's list of cells.
  static NodeSlot NumberCell(const double* cell) { return Pointer(Kind::NumberCell, cell); }
  // A parser record (word array, pointer array, RunSubRecord, set value, ...).
  static NodeSlot Record(const void* record) { return Pointer(Kind::Record, record); }

  Kind kind() const { return static_cast<Kind>(bits_ >> kKindShift); }
  bool empty() const { return bits_ == 0; }
  explicit operator bool() const { return !empty(); }

  ProgramNode* node() const { return kind() == Kind::Node ? static_cast<ProgramNode*>(Address()) : nullptr; }
  CVariable* variable() const {
    return kind() == Kind::Variable ? static_cast<CVariable*>(Address()) : nullptr;
  }
  const char* text() const { return kind() == Kind::Text ? static_cast<const char*>(Address()) : nullptr; }
  std::int32_t integer() const {
    return kind() == Kind::Integer ? static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_)) : 0;
  }
  const double* numberCell() const {
    return kind() == Kind::NumberCell ? static_cast<const double*>(Address()) : nullptr;
  }
  void* record() const { return kind() == Kind::Record ? Address() : nullptr; }
  // The pointer whatever its kind (null for empty and integer slots).
  void* pointer() const { return kind() == Kind::Integer ? nullptr : Address(); }

  friend bool operator==(const NodeSlot& a, const NodeSlot& b) { return a.bits_ == b.bits_; }

 private:
  // One word a slot (a node has five): the kind in the top byte, the
  // pointer or the integer below it. User-space addresses on the 64-bit
  // platforms we build for leave the top byte clear; an address that does
  // not is refused at once rather than read back wrong.
  static constexpr int kKindShift = 56;
  static constexpr std::uint64_t kPayloadMask = (std::uint64_t{1} << kKindShift) - 1;
  static_assert(sizeof(void*) == sizeof(std::uint64_t), "node slots pack a pointer into one 64-bit word");

  static std::uint64_t Tag(Kind kind) { return static_cast<std::uint64_t>(kind) << kKindShift; }
  static NodeSlot Pointer(Kind kind, const void* p) {
    NodeSlot s;
    s.SetPointer(p ? kind : Kind::Empty, p);
    return s;
  }
  void SetPointer(Kind kind, const void* p) {
    const auto address = reinterpret_cast<std::uint64_t>(p);
    if (address & ~kPayloadMask) RefuseHighAddress();
    bits_ = kind == Kind::Empty ? 0 : (Tag(kind) | address);
  }
  void* Address() const { return reinterpret_cast<void*>(bits_ & kPayloadMask); }
  [[noreturn]] static void RefuseHighAddress();

  std::uint64_t bits_ = 0;
};
static_assert(sizeof(NodeSlot) == 8);

// The time point a node hands to its children during one-point evaluation.
struct NodeTimePoint {
  std::int32_t startYear = 0, startSub = 0, endYear = 0, endSub = 0, frequency = 0;
};

// The small words first and packed (kinds, types and subtypes all stay
// below 400): a program holds about five nodes a statement, so every byte
// of a node counts a few megabytes in a long program.
struct ProgramNode {
  std::int16_t type = 0;
  std::int16_t subtype = 0;
  std::int16_t valueKind = 0;             // kind of value the node yields (270, 271, 282, 286-288, type key word)
  std::uint8_t stopPoint = 0;             // 1: stop before this statement
  std::uint8_t letFlag = 0;               // 1: matrix assignment written with LET
  NodeSlot value;
  NodeSlot child1, child2, child3;
  NodeSlot child4;                        // parameter of a Param reference, factor of LET products
  ProgramNode* allocationLink = nullptr;  // the node made just before this one in its chain
  SourceLocation location;                // fileIndex = source file, displayKind = text rebuild kind
  // The environment's AR and MA term counts when the node was made (held
  // at 32767, as no equation has so many terms).
  std::int16_t arTermCount = 0;
  std::int16_t maTermCount = 0;
  NodeTimePoint evaluationPoint;          // not set at creation
  double workDouble = 0.0;                // written by SELECT before CASE reads it

  bool Is(std::int32_t t, std::int32_t s) const { return type == t && subtype == s; }
};

// Parser-side bookkeeping that every new node reads or updates.
struct NodeBookkeeping {
  ProgramNode* chainHead = nullptr;        // newest node of the chain being built
  ProgramNode* newestStatement = nullptr;  // newest statement node (type 1, not 19)
  int reportFlag = 0;                      // set by report statements
  std::int32_t sourceFileIndex = 0;        // copied into every node
  std::int32_t arTermCount = 0;            // AR terms counted since the last regression
  std::int32_t maTermCount = 0;            // MA terms counted since the last regression
  std::unordered_map<const CVariable*, ProgramNode*> definingNodes;  // newest whole assignment
};

// Owns every node of one environment. Nodes are never freed one by one:
// FreeAll releases every chain at once; addresses stay valid until then.
class NodeArena {
 public:
  NodeArena() = default;
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;

  // Makes a node and links it at the head of the current chain (steps of
  // node creation: lag subtype adjustment, location, counts, defining nodes,
  // report flag, newest statement). The caller clears the assignment-state
  // words of a defining assignment's variable (see IsDefiningAssignment).
  ProgramNode* NewNode(const SourceLocation& first, const SourceLocation& last, std::int32_t type,
                       std::int32_t subtype, NodeSlot value, NodeSlot child1, NodeSlot child2,
                       NodeSlot child3, NodeSlot child4);

  NodeBookkeeping& state() { return state_; }
  const NodeBookkeeping& state() const { return state_; }
  ProgramNode* chainHead() const { return state_.chainHead; }
  void setChainHead(ProgramNode* head) { state_.chainHead = head; }

  // Releases node when it is the newest node made and nothing but its
  // maker can know it (not a statement, not a defining assignment), so its
  // slot serves the next node; false leaves it alone.
  bool TakeBackNewest(ProgramNode* node);

  // Whether p is the address of a live node of this arena.
  bool Owns(const void* p) const;
  std::size_t size() const { return count_; }
  // Releases the node head and every earlier node along the allocation
  // links, until a null link or a node already released. A null head does
  // nothing.
  void FreeChain(ProgramNode* head);
  // Releases every node; chain heads and the bookkeeping go back to empty.
  void FreeAll();

  // Forms the runners derive from nodes (compiled statement lists), by
  // node. Dropped whenever nodes are freed, as a freed node's address may
  // come back for another node; a form being run is kept alive by its
  // runner's own reference.
  std::unordered_map<const ProgramNode*, std::shared_ptr<void>>& derivedForms() { return derived_; }

 private:
  // Nodes live in blocks of kBlockNodes that never move; a node is live
  // from its making until its chain is released. Owns finds a block by
  // address (blocks by their first node's address), so neither the making
  // nor the check of a node costs a hash entry.
  static constexpr std::size_t kBlockNodes = 2048;
  struct Block {
    std::unique_ptr<ProgramNode[]> nodes;
    std::vector<bool> live;
  };
  // The block and slot of a node of this arena, or false.
  bool Locate(const void* p, Block*& block, std::size_t& slot) const;
  std::vector<Block> blocks_;
  std::map<const ProgramNode*, std::size_t> blockByAddress_;
  std::size_t usedInLast_ = kBlockNodes;  // slots used in the newest block
  std::size_t count_ = 0;                 // nodes made since the last FreeAll
  std::unordered_map<const ProgramNode*, std::shared_ptr<void>> derived_;
  NodeBookkeeping state_;
};

// Releases a chain of the arena's nodes (see NodeArena::FreeChain).
void FreeNodeChain(NodeArena& arena, ProgramNode* head);

// Scalar assignments (42, 44) and whole matrix assignments (60: 61, 62, 63)
// define their first child's variable.
bool IsDefiningAssignment(std::int32_t type, std::int32_t subtype);

// Whether a matrix expression refers to the variable from inside a lag term.
bool RefersUnderLag(const CVariable* variable, const ProgramNode* node, bool insideLag);

// The nodes of a chain, newest first, following the allocation links.
template <class F>
void ForEachNodeInChain(ProgramNode* head, F&& f) {
  for (ProgramNode* n = head; n; n = n->allocationLink) f(n);
}

// Called by the assignment runners before they assign; never refuses.
inline int CheckAssignmentSource(const ProgramNode* /*node*/, const void* /*pointerList*/) { return 1; }
