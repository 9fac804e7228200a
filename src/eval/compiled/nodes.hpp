// The compiled form of a function body: a closure-threaded tree. Each node holds the handler
// that runs it, chosen when the body is compiled for the shapes of its operands (a local slot,
// a kept constant, a general child), the syntax node it stands for, and its operands decoded
// once. A handler runs its node exactly as the tree-walker runs the syntax node: the same
// operations charged in the same order, the same nesting levels entered, the same failures
// stamped with the same lines. Node kinds and shapes with no handler of their own run through
// the tree-walker.
//
// Statements answer how control leaves them (`Flow`): return, break and continue are no
// failures here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "eval/classes/attribute_cache.hpp"
#include "eval/compiled/step.hpp"
#include "eval/eval.hpp"
#include "eval/functions/generators.hpp"
#include "eval/operators.hpp"
#include "objects/list_body.hpp"
#include "parser/arena.hpp"
#include "runtime/stack.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval {
class Walk;
}
namespace quorvane::eval::functions {
class AwaitedCall;
}
namespace quorvane::eval::format {
struct KeptFormat;
}

namespace quorvane::eval::compiled {

struct ENode;
using ExprFn = Result<Value> (*)(Frame& f, const ENode& n);
// The truth of a node's value, for nodes that decide it without making the value.
using TestFn = Truth (*)(Frame& f, const ENode& n);

// The leaves read without a call: a local slot, an inline constant, and (as a node only) a
// module variable. `Attribute` is `local.name` read through its site's cache: no node is that
// leaf itself, it is only an operand of an operation that reads its two operands at once.
enum class Leaf : std::uint8_t { Other, Local, Const, Global, Attribute };

struct Clause;
struct ArithTree;

// The fields every run of a node may read come first, in its first 64 bytes; the operands of
// chains, tests, clauses and trees, which only some kinds have, after them.
struct ENode {
    ExprFn run;
    const ast::Expr* expr;
    const ENode* left = nullptr;
    const ENode* right = nullptr;
    Value k;                 // an inline constant (int, float, bool, None)
    std::uint32_t slot = 0;  // the local slot of a leaf or of the left operand, a global's symbol
    std::uint32_t slot2 = 0; // the local slot of the right operand; a call's positional count
    std::uint32_t count = 0; // of `kids`
    Leaf leaf = Leaf::Other; // what the node is when it is a leaf
    // No operand after the first rebinds a local slot: a local first operand (a receiver, a
    // container) may be read in place while they run.
    bool keeps_locals = false;
    TestFn test = nullptr;               // its truth decided in place, for a test
    const ENode* const* kids = nullptr;  // the operands of a chain (comparisons, and/or)
    const Clause* clauses = nullptr;     // the for clauses of a comprehension
    const ArithTree* tree = nullptr;     // an arithmetic tree run unboxed (arith_tree.cpp)
    format::KeptFormat* specs = nullptr; // an f-string's fields' constant specs, kept parsed
};

// A `for ... in ... if ...` clause of a comprehension: its iterable (null for the first, which
// runs in the enclosing frame), its conditions, and the slot of a plain local target or the
// slots of a tuple or list target of plain local names (as SNode's).
struct Clause {
    const ast::Comprehension* g;
    const ENode* iter = nullptr;
    const ENode* const* ifs = nullptr;
    std::uint32_t slot = 0;
    bool local_target = false;
    bool slots_in_run = false;
    std::uint32_t slot_count = 0;
    const std::uint32_t* slots = nullptr;
    // A target of plain local names nested in tuples or lists: its pattern (unpack.hpp).
    const std::uint32_t* nest = nullptr;
};

// One step of an arithmetic tree in postfix order: an operand read and pushed, an operator
// applied to the two operands on top, or to the one on top and an operand it reads.
struct TreeStep {
    enum What : std::uint8_t {
        // Operands: a local slot, a module variable, a cell of this call or of the closure,
        // an attribute (of the name of kind `object`), a literal.
        Local,
        Global,
        Cell,
        Free,
        Attribute,
        Number,
        // The operator on the two operands on top; then on the one on top and an operand of
        // kind `what - BinaryLocal`.
        Binary,
        BinaryLocal,
        BinaryGlobal,
        BinaryCell,
        BinaryFree,
        BinaryAttribute,
        BinaryNumber,
        Unary,
        // The item of a list or tuple (a name, or an attribute of a name when `site` is set)
        // at the int on top.
        Item,
        // The item at the int on top of the item at the int below it, as Item reads it
        // (`a[i][j]`).
        Item2,
        // The comparison `cmp` of the two numbers on top, the last step of its tree.
        Compare
    };
    What what;
    What object = Local;                             // of an attribute operand
    ast::Operator op = ast::Operator::Add;           // of the binary steps
    ast::UnaryOpKind unary = ast::UnaryOpKind::USub; // of Unary
    ast::CmpOp cmp = ast::CmpOp::Eq;                 // of Compare
    std::uint32_t slot = 0; // the slot (a global's symbol) of a name or an attribute's object
    const ast::Attribute* site = nullptr; // of an attribute operand
    Value k;                              // of a literal: an int or a float
};

// An expression of arithmetic operators and item reads, perhaps compared, whose operands are
// all read without running code:
// its steps, the operations its nodes charge, the nesting levels its deepest path enters, and
// how often its operands were not numbers it computes in place.
struct ArithTree {
    const TreeStep* steps;
    std::uint32_t count;
    std::uint32_t ops;
    std::uint32_t levels;
    // The tree is an item read (`a[i + 1]`): its value is the item, whatever it holds.
    bool item_root = false;

    mutable std::uint32_t misses = 0;
};

// Evaluates a node. Leaves are read in place while their operation reaches no check point
// (their handlers make the checks).
[[gnu::always_inline]] inline Result<Value> run(Frame& f, const ENode* n) {
    if (n->leaf != Leaf::Other) {
        state::InterpreterState& s = *f.state;
        if (s.ops + 1 < s.ops_check_at) [[likely]] {
            if (n->leaf == Leaf::Const) {
                ++s.ops;
                return n->k;
            }
            if (n->leaf == Leaf::Global) {
                if (const Value* v = globals_of(f).find(Symbol{n->slot})) {
                    ++s.ops;
                    return *v;
                }
            } else if (const Value& v = f.locals[n->slot]; !is_unbound(v)) [[likely]] {
                ++s.ops;
                return v;
            }
        }
    }
    return n->run(f, *n);
}

// The value of node `n` into `out`, without a result around it: for nodes whose value is stored
// straight away. A bound local slot is read in place.
[[gnu::always_inline]] inline Truth run_into(Frame& f, const ENode* n, Value& out) {
    if (n->leaf == Leaf::Local) {
        state::InterpreterState& s = *f.state;
        const Value& v = f.locals[n->slot];
        if (!is_unbound(v) && s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            out = v;
            return true;
        }
    }
    Result<Value> r = run(f, n);
    if (!r) [[unlikely]]
        return fail(std::move(r).error());
    out = std::move(*r);
    return true;
}

// The object a literal of text, bytes or a big number keeps once its first evaluation built it,
// its operation charged; null before, for other nodes, and where a check point falls.
[[gnu::always_inline]] inline const Value* kept_constant(Frame& f, const ENode* n) {
    if (n->expr->kind != ast::ExprKind::Constant) return nullptr;
    const void* kept = n->expr->as<ast::Constant>()->fold.value;
    state::InterpreterState& s = *f.state;
    if (!kept || s.ops + 1 >= s.ops_check_at) return nullptr;
    ++s.ops;
    return static_cast<const Value*>(kept);
}

// The value of a child for reading, a pending tool result resolved: a bound local slot in
// place (charged as its read; no code that runs for the read can rebind a slot of this frame),
// else the value evaluated into `holder`.
Result<const Value*> read_into(Frame& f, const ENode* n, Value& holder);

[[gnu::always_inline]] inline Result<const Value*>
read_operand(Frame& f, const ENode* n, Value& holder, bool in_place = true) {
    if (in_place && n->leaf == Leaf::Local) {
        state::InterpreterState& s = *f.state;
        const Value& v = f.locals[n->slot];
        if (!is_unbound(v) && !v.is(Kind::LazyProxy) && s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            return &v;
        }
    } else if (n->leaf == Leaf::Global) {
        // A module variable is copied: code that runs before the value is used may rebind it.
        state::InterpreterState& s = *f.state;
        const Value* v = globals_of(f).find(Symbol{n->slot});
        if (v && !v->is(Kind::LazyProxy) && s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            holder = *v;
            return &holder;
        }
    } else if (n->leaf == Leaf::Const) {
        state::InterpreterState& s = *f.state;
        if (s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            return &n->k;
        }
    } else if (const Value* kept = kept_constant(f, n)) {
        return kept;
    }
    return read_into(f, n, holder);
}

// The value of an operand as run() gives it, a pending tool result left as it is: a bound local
// slot or an inline constant read in place (charged as its read), else the value evaluated
// into `holder`.
[[gnu::always_inline]] inline Result<const Value*> operand_as_run(Frame& f, const ENode* n,
                                                                  Value& holder, bool in_place) {
    if (in_place && n->leaf == Leaf::Local) {
        state::InterpreterState& s = *f.state;
        const Value& v = f.locals[n->slot];
        if (!is_unbound(v) && s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            return &v;
        }
    } else if (n->leaf == Leaf::Const) {
        state::InterpreterState& s = *f.state;
        if (s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            return &n->k;
        }
    }
    holder = QV_TRY(run(f, n));
    return &holder;
}

// The place of `container[key]` for a list and an int key within it, as list item reads and
// stores find it; null for other containers and keys.
[[gnu::always_inline]] inline Value* list_place(const Value& container, const Value& key) {
    if (!container.is(Kind::List) || !key.is(Kind::Int)) return nullptr;
    auto& items = value::list_body(container)->items;
    const std::int64_t size = static_cast<std::int64_t>(items.size());
    std::int64_t i = key.int_value();
    if (i < 0) i += size;
    if (i < 0 || i >= size) return nullptr;
    return &items[static_cast<std::size_t>(i)];
}

// Stores an int or a float over an int or a float at `place`, which changes no charge and
// releases nothing (as list_set stores it); false for other values.
[[gnu::always_inline]] inline bool store_number_over_number(Value* place, const Value& v) {
    const auto number = [](const Value& x) { return x.is(Kind::Int) || x.is(Kind::Float); };
    if (!place || !number(*place) || !number(v)) return false;
    *place = v;
    return true;
}

// The value of `x op y` as a binary operator node makes it, its operands evaluated.
Result<Value> binary_of(const state::InterpreterState& s, ast::Operator op, const Value& x,
                        const Value& y);

// The truth of a node's value, as `if` and `while` test it.
inline Truth run_test(Frame& f, const ENode* n) {
    if (n->test) return n->test(f, *n);
    auto v = run(f, n);
    if (!v) [[unlikely]]
        return fail(std::move(v).error());
    return truthy(*v);
}

// The outcome of a statement the tree-walker ran: the flow it signals becomes the statement's
// flow, a return's value going into `ret`.
inline Step from_walked(Result<void> r, Value& ret) {
    if (r) [[likely]]
        return Flow::Next;
    EvalError& e = r.error();
    if (e.is_flow(error::FlowKind::Return)) {
        ret = std::move(e.value());
        return Flow::Return;
    }
    if (e.is_flow(error::FlowKind::Break)) return Flow::Break;
    if (e.is_flow(error::FlowKind::Continue)) return Flow::Continue;
    return fail(std::move(e));
}

// A flow as the tree-walker signals it: return, break and continue as failures.
inline Result<void> as_walked(Step r, Value& ret) {
    if (!r) return fail(std::move(r).error());
    switch (*r) {
    case Flow::Next: return {};
    case Flow::Break: return fail(EvalError::flow(error::FlowKind::Break));
    case Flow::Continue: return fail(EvalError::flow(error::FlowKind::Continue));
    case Flow::Return: return fail(EvalError::flow(error::FlowKind::Return, std::move(ret)));
    }
    return {};
}

struct SNode;
struct Program;

struct Block {
    const SNode* const* stmts = nullptr;
    std::uint32_t size = 0;
    // A function body's program (program.hpp), which its calls run in its stead; null for the
    // other blocks and for bodies without one.
    const Program* program = nullptr;
};

// `ret` receives the value of a return.
using StmtFn = Step (*)(Frame& f, const SNode& n, Value& ret);

// An except clause: its type (null for a bare `except:`) and its block.
struct Handler {
    const ast::ExceptHandler* h;
    const ENode* type = nullptr;
    Block body;
};

// As ENode: the fields most statements read first.
struct SNode {
    StmtFn run;
    const ast::Stmt* stmt;
    const ENode* e = nullptr;     // the value, test or iterable
    const ENode* e2 = nullptr;    // the object of an attribute or item target
    const ENode* e3 = nullptr;    // the key of an item target
    std::uint32_t slot = 0;       // a local slot target
    std::uint32_t slot_count = 0; // of `slots`
    Block body;
    bool local_target = false;
    // Nothing evaluated after the parts of an item target rebinds a local slot: local parts
    // may be read in place.
    bool keeps_locals = false;
    // The slots of `slots` follow each other from the first.
    bool slots_in_run = false;
    std::uint32_t count = 0;         // of `kids`
    std::uint32_t handler_count = 0; // of `handlers`
    // A tuple or list target of plain local names: their slots.
    const std::uint32_t* slots = nullptr;
    // A target of plain local names nested in tuples or lists (`(a, b), c`): its pattern
    // (unpack.hpp).
    const std::uint32_t* nest = nullptr;
    // A tuple or list target of plain module variables (of `slot_count`): their names.
    const Symbol* names = nullptr;
    Block orelse;
    const ENode* const* kids = nullptr; // the decorators of a def
    Block finalbody;
    const Handler* handlers = nullptr; // the except clauses of a try statement
    const Block* blocks = nullptr;     // the case bodies of a match statement
};

// A failure leaves the block pending, as the statement left it.
[[gnu::always_inline]] inline Step run_block(Frame& f, const Block& b, Value& ret) {
    for (std::uint32_t i = 0; i < b.size; ++i) {
        const SNode& s = *b.stmts[i];
        if (const Step r = s.run(f, s, ret); !r.is(Flow::Next)) [[unlikely]]
            return r;
    }
    return Flow::Next;
}

// Where the compiled nodes of one tree live, as long as the tree: in one arena, in the order
// they are compiled. The nodes and tree steps that hold a value are destroyed with the store.
struct Store {
    ast::Arena arena;
    std::vector<ENode*> exprs;
    std::vector<const ArithTree*> trees;
    // What Compiler::may_rebind_locals found for each node it was asked of.
    std::unordered_map<const ast::Expr*, bool> rebinds;

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();

    // `count` value-initialized objects of a kind that needs no destruction.
    template <typename T>
    T* array(std::size_t count) {
        static_assert(std::is_trivially_destructible_v<T>);
        T* out = static_cast<T*>(arena.allocate(sizeof(T) * count, alignof(T)));
        for (std::size_t i = 0; i < count; ++i) ::new (out + i) T();
        return out;
    }
};

// The memory-limit error of a part the compiler could not reach (see Compiler::refused).
EvalError compile_refusal();

class Compiler {
public:
    explicit Compiler(Store& store) : store_(store) {}
    const ENode* expr(const ast::Expr* e);
    const SNode* stmt(const ast::Stmt* s);
    Block block(ast::Span<ast::Stmt*> body);
    // The nodes of `exprs`, null for a null expression (an absent bound of a slice).
    const ENode* const* list(ast::Span<ast::Expr*> exprs);
    // The slots of a tuple or list target of plain local names into `n`; nothing for others.
    void unpack_slots(const ast::Expr* target, SNode& n);
    template <typename Node>
    void unpack_slots_into(const ast::Expr* target, Node& n);
    // The clauses of a comprehension, the first one's iterable left to the caller.
    const Clause* clauses(ast::Span<ast::Comprehension*> generators);
    // The except clauses of a try statement.
    const Handler* handlers(ast::Span<ast::ExceptHandler*> handlers);
    // `count` blocks, the statements of block i given by `body(i)`.
    template <typename F>
    const Block* blocks(std::uint32_t count, F&& body) {
        Block* out = store_.array<Block>(count);
        for (std::uint32_t i = 0; i < count; ++i) out[i] = block(body(i));
        return out;
    }
    // `count` value-initialized objects of plain data, kept as long as the nodes.
    template <typename T>
    T* array(std::size_t count) {
        return store_.array<T>(count);
    }
    // The arithmetic tree of `e`, a binary or unary operator, when it is one (arith_tree.cpp);
    // null otherwise.
    const ArithTree* arith_tree(const ast::Expr* e);
    ENode& expr_node(ExprFn fn, const ast::Expr* e);
    SNode& stmt_node(StmtFn fn, const ast::Stmt* s);
    // Whether a part could not be compiled for want of stack within the memory limit: what
    // was made then fails with that limit when it runs, so it is not kept for later calls.
    bool refused() const { return refused_; }
    // Whether evaluating `e` may rebind a local slot of the running frame: only `:=` can, or a
    // suspension (yield, await) that lets other code run before the frame goes on. Known once
    // per node of the tree: every call of a nest of calls asks it of all below.
    bool may_rebind_locals(const ast::Expr* e);

private:
    Store& store_;
    bool refused_ = false;
};

Leaf leaf_of(const ast::Expr* e);
// As leaf_of, a module variable's name a leaf too: the operands an operation on two leaves
// reads in place.
Leaf operand_leaf(const ast::Expr* e);

// The operand of such an operation: a local slot (perhaps unbound), a bound module variable,
// the attribute of a local that its site's cache answers (null for both when not), or the
// inline constant; `right` for the second operand, whose node is `n.right`.
template <Leaf L>
[[gnu::always_inline]] inline const Value* leaf_operand(Frame& f, const ENode& n, bool right) {
    const std::uint32_t slot = right ? n.slot2 : n.slot;
    if constexpr (L == Leaf::Local) return &f.locals[slot];
    if constexpr (L == Leaf::Global) return globals_of(f).find(Symbol{slot});
    if constexpr (L == Leaf::Attribute) {
        const Value& object = f.locals[slot];
        const ast::Attribute* site = (right ? n.right : n.left)->expr->as<ast::Attribute>();
        if (object.is(Kind::Instance)) [[likely]] {
            if (const Value* v = classes::site_own_attribute(*object.as<value::InstanceObject>(),
                                                             site)) [[likely]]
                return v;
        }
        return classes::site_cached_attribute(object, site);
    }
    return &n.k;
}

// Whether both operands of leaf_operand are there.
template <Leaf L, Leaf R>
[[gnu::always_inline]] inline bool leaf_operands_found(const Value* x, const Value* y) {
    constexpr bool may_miss_x = L == Leaf::Global || L == Leaf::Attribute;
    constexpr bool may_miss_y = R == Leaf::Global || R == Leaf::Attribute;
    return (!may_miss_x || x) && (!may_miss_y || y);
}

// The operations an operation on two leaves charges: its own and those of its operands (an
// attribute of a local charges two).
template <Leaf L>
constexpr std::uint64_t LEAF_OPS = L == Leaf::Attribute ? 2 : 1;
template <Leaf L, Leaf R>
constexpr std::uint64_t LEAVES_OPS = 1 + LEAF_OPS<L> + LEAF_OPS<R>;

// Whether such an operation may run in one step: its operations charged at once reach no check
// point, and neither it nor the level an attribute operand enters passes the nesting limit.
template <Leaf L, Leaf R>
[[gnu::always_inline]] inline bool leaves_fit(const state::InterpreterState& s) {
    constexpr std::uint32_t levels = L == Leaf::Attribute || R == Leaf::Attribute ? 1 : 0;
    return s.ops + LEAVES_OPS<L, R> < s.ops_check_at &&
           s.nesting_depth + levels < s.limits.max_recursion_depth;
}
// The slot, module variable or constant of a leaf, into the operand fields of `n` (left or
// right).
void set_leaf(ENode& n, const ast::Expr* e, bool right);
// The inline value of a literal of kind None, bool, int or float; false for the others.
bool inline_constant(const ast::Constant* c, Value& out);

// Binds `v` to the assignment target `target` of `n`: a tuple of the target's length into its
// slots in place (as the general unpacking stores it while no tool is in the run), anything
// else through assign_target.
Result<void> store_target(Frame& f, const SNode& n, const ast::Expr* target, Value v);
// Binds `first` and `second` to the two module variables of `n`'s target (its `names`), as
// store_target binds a pair of them while no tool is in the run.
Result<void> store_global_pair(Frame& f, const SNode& n, Value first, Value second);

// Per kind: the node that runs each expression and statement.
const ENode* walked_expr(Compiler& c, const ast::Expr* e);
const ENode* compile_name(Compiler& c, const ast::Name* n);
const ENode* compile_constant(Compiler& c, const ast::Constant* k);
const ENode* compile_binop(Compiler& c, const ast::BinOp* b);
// The value `name + x` of `name = name + x` on a local slot or a module variable: a str that
// only the name holds is appended to where it is, as `name += x` appends.
const ENode* compile_append_binop(Compiler& c, const ast::BinOp* b);
// The value of an arithmetic tree computed unboxed in one pass into `out`, where every operand
// is an int or float, no operation needs a value made or fails, its levels pass no limit and
// its operations (`t.ops`, for the caller to charge) the operation limit; false for the
// general evaluation.
bool arith_tree_value(Frame& f, const ArithTree& t, Value& out);
// The shapes of tree run without the step loop: two operands compared (`a.x == K.y`), one
// operand and a binary step reading the other (`a op b`), and longer runs of such steps, maybe
// compared with one more operand at the end (`i * 7919 % 10007`, `x % 2 == 0`), and an item at
// an operand compared with another operand, after it (`a[i] > 0`) or before it (`0 < a[i]`).
enum class TreeShape : std::uint8_t {
    General,
    Compare2,
    Binary2,
    Chain,
    ItemCompare,
    ComparedItem
};
TreeShape tree_shape(const ArithTree& t);
// The value and test handlers of a comparison node whose tree is a Compare2, chosen by how its
// two operands are read.
std::pair<ExprFn, TestFn> compare2_handlers(const ArithTree& t);
// Those of a comparison node whose tree is an ItemCompare or a ComparedItem, chosen by how its
// key and its other operand are read.
std::pair<ExprFn, TestFn> item_compare_handlers(const ArithTree& t);
// A single comparison on its general path: for handlers that could not decide it at once.
Result<Value> compare_one_general(Frame& f, const ENode& n);
// A Binary2 or a Chain tree's value as arith_tree_value computes it.
bool arith_binary2(Frame& f, const ArithTree& t, Value& out);
bool arith_chain(Frame& f, const ArithTree& t, Value& out);
const ENode* compile_unary(Compiler& c, const ast::UnaryOp* u);
const ENode* compile_compare(Compiler& c, const ast::Compare* cmp);
const ENode* compile_boolop(Compiler& c, const ast::BoolOp* b);
const ENode* compile_attribute(Compiler& c, const ast::Attribute* a);
const ENode* compile_subscript(Compiler& c, const ast::Subscript* s);
const ENode* compile_call(Compiler& c, const ast::Call* call);
// A call of `callee` (a bare name, or the receiver of `receiver.name` when `method`) whose
// arguments are unpacked or many.
const ENode* compile_star_call(Compiler& c, const ast::Call* call, const ast::Expr* callee,
                               bool method);
const ENode* compile_if_expression(Compiler& c, const ast::IfExp* i);
const ENode* compile_display(Compiler& c, const ast::Expr* e); // tuple, list
const ENode* compile_dict(Compiler& c, const ast::Dict* d);
const ENode* compile_set(Compiler& c, const ast::Set* s);
const ENode* compile_slice(Compiler& c, const ast::Slice* s);
// Evaluates the bounds of the slice node `n` as the node runs, without making the slice.
Result<void> slice_bounds(Frame& f, const ENode& n, Value (&bounds)[3]);
const ENode* compile_comprehension(Compiler& c, const ast::Expr* e); // list, set, dict
const ENode* compile_generator_expression(Compiler& c, const ast::GeneratorExp* g);
// The node of a generator expression without awaits, which makes its generator; and the value
// of list(), tuple() or set() called on it alone, its node's operation and level entered as the
// argument's.
Result<Value> generator_expression(Frame& f, const ENode& n);
inline bool is_generator_expression(const ENode* n) {
    return n->run == generator_expression;
}
Result<Value> gather_expression(Frame& f, const ENode& n, functions::Gathering into);
// The call of builtin `fn`, which only steps its argument, on the generator expression `n`
// alone, its node's operation and level entered as the argument's.
Result<Value> drive_expression(Frame& f, const ENode& n, functions::BuiltinFn fn);
const ENode* compile_lambda(Compiler& c, const ast::Lambda* l);
const ENode* compile_named(Compiler& c, const ast::NamedExpr* e);
const ENode* compile_joined_str(Compiler& c, const ast::JoinedStr* j);
const ENode* compile_yield(Compiler& c, const ast::Expr* e); // yield, yield from, await
// The call node `n` (a name's or any expression's value called) as the operand of an await:
// an async function whose coroutine the await could take at once has its arguments bound into
// `awaited`, which runs it; any other callee is called and its value given.
Result<Value> call_for_await(Frame& f, const ENode& n, functions::AwaitedCall& awaited);
bool is_named_call(const ENode* n);
// Whether the module-level name `name` reaches a builtin in the running interpreter.
bool names_builtin(Symbol name);

const SNode* walked_stmt(Compiler& c, const ast::Stmt* s);
const SNode* compile_assign(Compiler& c, const ast::Assign* a);
const SNode* compile_aug_assign(Compiler& c, const ast::AugAssign* a);
const SNode* compile_expr_stmt(Compiler& c, const ast::ExprStmt* s);
const SNode* compile_return(Compiler& c, const ast::Return* r);
const SNode* compile_jump(Compiler& c, const ast::Stmt* s); // pass, break, continue
const SNode* compile_if(Compiler& c, const ast::If* s);
const SNode* compile_while(Compiler& c, const ast::While* w);
const SNode* compile_for(Compiler& c, const ast::For* loop);
// The rest of a loop the tree-walker began, in its compiled node `n`, entered already: a while
// loop from its pass `count` on, a for loop over what `walk` has left; each then runs its else
// block.
Step while_from(Frame& f, const SNode& n, std::uint64_t count, Value& ret);
Step for_walk(Frame& f, const SNode& n, Walk& walk, Value& ret);
const SNode* compile_try(Compiler& c, const ast::Try* t);
const SNode* compile_raise(Compiler& c, const ast::Raise* r);
const SNode* compile_assert(Compiler& c, const ast::Assert* a);
const SNode* compile_aug_assign_name(Compiler& c, const ast::AugAssign* a);
const SNode* compile_delete(Compiler& c, const ast::Delete* d);
const SNode* compile_function_def(Compiler& c, const ast::FunctionDef* d);
const SNode* compile_class_def(Compiler& c, const ast::ClassDef* d);
const SNode* compile_with(Compiler& c, const ast::With* w, bool async);
const SNode* compile_match(Compiler& c, const ast::Match* m);
const SNode* compile_import(Compiler& c, const ast::Stmt* s); // import, from ... import

// A node's body, inlined into its handler (it is called on two paths, the stack check's and
// the direct one, which would otherwise leave it out of line).
#define QV_NODE_BODY [&]() __attribute__((always_inline))->Result<Value>

// grow_stack's check against `window` alone: true when the calling frame must continue on a
// fresh segment.
[[gnu::always_inline]] inline bool needs_fresh_segment(StackWindow& window) {
    const std::uintptr_t here = stack_address();
    if (here - window.low < window.size &&
        window.mappings == detail::segment_mappings.load(std::memory_order_relaxed)) [[likely]]
        return false;
    return detail::must_grow(window);
}

// eval_expr's entry to a node with operands: one operation, the nesting limit, the native
// stack checked every STACK_CHECK_STRIDE levels, and one level entered while `body` runs. The
// body answers a value, or a marked outcome where its node answers in a register.
template <typename F>
[[gnu::always_inline]] inline std::invoke_result_t<F> nested(Frame& f, F&& body) {
    state::InterpreterState& s = *f.state;
    QV_TRY(s.increment_ops());
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return fail(s.recursion_error());
    // The level is left once the body's value is in the result: every return builds it in
    // place, with no copy.
    struct Level {
        std::uint32_t& depth;
        ~Level() { --depth; }
    } level{s.nesting_depth};
    if (s.nesting_depth++ % STACK_CHECK_STRIDE == 0 && needs_fresh_segment(s.stack_window))
        [[unlikely]]
        return detail::call_on_fresh_segment(s.stack_window, body);
    return body();
}

// Whether a node with `leaves` leaf operands may run in one step: its operations charged at
// once reach no check point, and it enters no nesting level past the limit.
inline bool fits_in_one_step(const state::InterpreterState& s, std::uint64_t leaves) {
    return s.ops + leaves + 1 < s.ops_check_at && s.nesting_depth < s.limits.max_recursion_depth;
}

// enter_stmt past its common case: the statement's operation, already counted, reached a check
// point, or generators wait to be closed (which holds the check point at 0).
[[gnu::cold]] Result<void> enter_stmt_slow(state::InterpreterState& s);

// eval_stmt's entry to every statement: one operation, then the generators that can no longer
// be reached are closed. While any wait, the check point stays at 0, so one compare decides both.
[[gnu::always_inline]] inline Result<void> enter_stmt(state::InterpreterState& s) {
    if (++s.ops < s.ops_check_at) [[likely]]
        return {};
    return enter_stmt_slow(s);
}

// A failure leaving a statement of script code carries the statement's line; library code
// reports the line of the script's statement that called into it.
inline EvalError stamped(const Frame& f, EvalError e, const ast::Stmt* s) {
    if (f.globals || e.is_flow()) return e;
    return stamp_line(std::move(e), s->pos.lineno);
}

// enter_stmt for a handler that answers a flow: Flow::Next, or the failure pending.
[[gnu::cold]] Step enter_step_slow(state::InterpreterState& s);
[[gnu::always_inline]] inline Step enter_step(state::InterpreterState& s) {
    if (++s.ops < s.ops_check_at) [[likely]]
        return Flow::Next;
    return enter_step_slow(s);
}

// The failure of a compound statement, stamped with its line.
[[gnu::cold]] Step stamped_failure(const Frame& f, Step failed, const ast::Stmt* s);
// The nesting limit's failure.
[[gnu::cold]] Step nesting_refused(state::InterpreterState& s);

// A compound statement's body, inlined into its handler (as QV_NODE_BODY).
#define QV_STMT_BODY [&]() __attribute__((always_inline))->Step

// `return value`, as a statement of a block: the value into `ret`.
Step return_value(Frame& f, const SNode& n, Value& ret);
// The failure `out` of the value of the return statement `s`, stamped as the statement's.
[[gnu::cold]] void stamp_returned(const Frame& f, Result<Value>& out, const ast::Stmt* s);

// The value of the return statement `n` once it is entered, written once: a failure stamped as
// the statement's.
[[gnu::always_inline]] inline Result<Value> returned_entered(Frame& f, const SNode& n) {
    Result<Value> out = run(f, n.e);
    if (!out) [[unlikely]]
        stamp_returned(f, out, n.stmt);
    return out;
}

// The return statement `n` entered past enter_stmt's common case, then its value.
[[gnu::cold]] Result<Value> returned_slow(Frame& f, const SNode& n);

// The return statement `n` of a function's own body (return_value's node) as the call's
// result, written once. Its entry is enter_stmt's, with no result of its own where no check
// falls.
[[gnu::always_inline]] inline Result<Value> returned(Frame& f, const SNode& n) {
    state::InterpreterState& s = *f.state;
    if (++s.ops < s.ops_check_at) [[likely]]
        return returned_entered(f, n);
    return returned_slow(f, n);
}

// eval_stmt's entry to a compound statement: the nesting limit, the native stack check, one
// level entered while `body` runs, and its failures stamped with the statement's line.
template <typename F>
[[gnu::always_inline]] inline Step compound(Frame& f, const ast::Stmt* stmt, F&& body) {
    state::InterpreterState& s = *f.state;
    if (const Step entered = enter_step(s); !entered) [[unlikely]]
        return entered;
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return nesting_refused(s);
    const bool check = s.nesting_depth % STACK_CHECK_STRIDE == 0;
    ++s.nesting_depth;
    const Step r = check ? grow_stack(s.stack_window, body) : body();
    if (s.nesting_depth > 0) --s.nesting_depth;
    if (!r) [[unlikely]]
        return stamped_failure(f, r, stmt);
    return r;
}

// compound() for a handler whose body is the function `Body` of its node: the body is inlined
// once, called with the handler's own arguments in registers; only a call that must continue on
// a fresh stack segment gathers them for it.
template <StmtFn Body>
[[gnu::always_inline]] inline Step compound_node(Frame& f, const SNode& n, Value& ret) {
    state::InterpreterState& s = *f.state;
    if (const Step entered = enter_step(s); !entered) [[unlikely]]
        return entered;
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return nesting_refused(s);
    const bool check = s.nesting_depth % STACK_CHECK_STRIDE == 0;
    ++s.nesting_depth;
    const Step r =
        check && needs_fresh_segment(s.stack_window)
            ? detail::call_on_fresh_segment(s.stack_window, [&] { return Body(f, n, ret); })
            : Body(f, n, ret);
    if (s.nesting_depth > 0) --s.nesting_depth;
    if (!r) [[unlikely]]
        return stamped_failure(f, r, n.stmt);
    return r;
}

} // namespace quorvane::eval::compiled
