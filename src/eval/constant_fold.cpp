#include "eval/constant_fold.hpp"

#include <bit>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "numeric/bigint.hpp"
#include "objects/bytes_object.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "parser/visit.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval {

using namespace ast;

namespace {

std::optional<Value> fold_in_place(Frame& f, const Expr* e);

// The compiler's bounds on what it computes ahead of time.
constexpr std::uint64_t MAX_INT_BITS = 128;
constexpr std::int64_t MAX_COLLECTION_SIZE = 256;
constexpr std::int64_t MAX_STR_SIZE = 4096;
constexpr std::int64_t MAX_TOTAL_ITEMS = 1024;

bool is_int(const Value& v) {
    return v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt);
}

int int_sign(const Value& v) {
    if (v.is(Kind::BigInt)) return value::bigint_sign(v);
    const std::int64_t i = v.is(Kind::Bool) ? v.bool_value() : v.int_value();
    return (i > 0) - (i < 0);
}

std::uint64_t int_bits(const Value& v) {
    if (v.is(Kind::BigInt)) return value::bigint_bit_length(v);
    const std::int64_t i = v.is(Kind::Bool) ? v.bool_value() : v.int_value();
    const std::uint64_t magnitude = i < 0 ? 0 - static_cast<std::uint64_t>(i) : i;
    return 64 - std::countl_zero(magnitude);
}

// The int as a C long, none when it does not fit.
std::optional<std::int64_t> small_int(const Value& v) {
    if (v.is(Kind::BigInt)) return std::nullopt;
    return v.is(Kind::Bool) ? v.bool_value() : v.int_value();
}

// What is left of `limit` after counting the items of nested tuples.
std::int64_t remaining_items(const Value& v, std::int64_t limit) {
    if (!v.is(Kind::Tuple)) return limit;
    auto items = value::tuple_items(v);
    limit -= static_cast<std::int64_t>(items.size());
    for (std::size_t i = 0; limit >= 0 && i < items.size(); ++i)
        limit = remaining_items(items[i], limit);
    return limit;
}

std::int64_t sized_length(const Value& v) {
    if (v.is(Kind::Tuple)) return static_cast<std::int64_t>(value::tuple_items(v).size());
    if (v.is(Kind::String)) return static_cast<std::int64_t>(value::str_length(v));
    return static_cast<std::int64_t>(value::bytes_view(v).size());
}

// n * seq stays unfolded when the result would be long.
bool multiply_folds(const Value& a, const Value& b) {
    if (is_int(a) && is_int(b))
        return int_sign(a) == 0 || int_sign(b) == 0 || int_bits(a) + int_bits(b) <= MAX_INT_BITS;
    const Value* n = &a;
    const Value* seq = &b;
    if (!is_int(a)) std::swap(n, seq);
    if (!is_int(*n)) return true;
    const bool collection = seq->is(Kind::Tuple);
    if (!collection && !seq->is(Kind::String) && !seq->is(Kind::Bytes)) return true;
    const std::int64_t size = sized_length(*seq);
    if (size == 0) return true;
    const auto count = small_int(*n);
    if (!count) return false;
    const std::int64_t limit = collection ? MAX_COLLECTION_SIZE : MAX_STR_SIZE;
    if (*count < 0 || *count > limit / size) return false;
    return !collection || *count == 0 || remaining_items(*seq, MAX_TOTAL_ITEMS / *count) >= 0;
}

bool power_folds(const Value& a, const Value& b) {
    if (!is_int(a) || !is_int(b) || int_sign(a) == 0 || int_sign(b) <= 0) return true;
    const auto exponent = small_int(b);
    return exponent && int_bits(a) <= MAX_INT_BITS / static_cast<std::uint64_t>(*exponent);
}

bool lshift_folds(const Value& a, const Value& b) {
    if (!is_int(a) || !is_int(b) || int_sign(a) == 0 || int_sign(b) == 0) return true;
    const auto shift = small_int(b);
    if (!shift || *shift < 0) return false;
    const auto wbits = static_cast<std::uint64_t>(*shift);
    return wbits <= MAX_INT_BITS && int_bits(a) <= MAX_INT_BITS - wbits;
}

std::optional<Value> folded(Result<Value> r) {
    if (!r) return std::nullopt;
    return std::move(*r);
}

std::optional<Value> fold_binop(Frame& f, const BinOp* b) {
    auto left = fold_constant(f, b->left);
    if (!left) return std::nullopt;
    auto right = fold_constant(f, b->right);
    if (!right) return std::nullopt;
    if (!binop_folds(b->op, *left, *right)) return std::nullopt;
    return folded(binary_op(b->op, *left, *right));
}

std::optional<Value> fold_in_place(Frame& f, const Expr* e) {
    switch (e->kind) {
    case ExprKind::Constant: return folded(constant_value(e->as<Constant>()));
    case ExprKind::Tuple: {
        const auto* t = e->as<Tuple>();
        std::vector<Value> items;
        items.reserve(t->elts.size);
        for (const Expr* item : t->elts) {
            auto v = fold_constant(f, item);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
        return folded(value::make_tuple(std::move(items)));
    }
    case ExprKind::UnaryOp: {
        const auto* u = e->as<UnaryOp>();
        auto operand = fold_constant(f, u->operand);
        if (!operand) return std::nullopt;
        return folded(unary_op(u->op, *operand));
    }
    case ExprKind::BinOp: return fold_binop(f, e->as<BinOp>());
    case ExprKind::Subscript: {
        const auto* s = e->as<Subscript>();
        auto container = fold_constant(f, s->value);
        if (!container) return std::nullopt;
        auto key = fold_constant(f, s->slice);
        if (!key) return std::nullopt;
        return folded(get_item(*container, *key));
    }
    default: return std::nullopt;
    }
}

// The operations and nesting levels below the node of a folded operand, none when the operand
// is not constant. Literals are charged one operation and enter no nesting level.
std::optional<std::pair<std::uint32_t, std::uint16_t>> operand_fold(const Expr* e) {
    const FoldCache* c;
    switch (e->kind) {
    case ExprKind::Constant: return std::pair<std::uint32_t, std::uint16_t>{1, 0};
    case ExprKind::BinOp: c = &e->as<BinOp>()->fold; break;
    case ExprKind::UnaryOp: c = &e->as<UnaryOp>()->fold; break;
    case ExprKind::Tuple: c = &e->as<Tuple>()->fold; break;
    default: return std::nullopt;
    }
    if (c->state != FoldCache::Folded) return std::nullopt;
    return std::pair<std::uint32_t, std::uint16_t>{c->ops, c->depth + 1};
}

// The operations and nesting depth of a node over `operands`, none when one is not constant
// or the counts would not fit.
std::optional<std::pair<std::uint32_t, std::uint16_t>> node_fold(Span<Expr*> operands) {
    std::uint64_t ops = 1;
    std::uint16_t depth = 0;
    for (const Expr* e : operands) {
        auto o = operand_fold(e);
        if (!o) return std::nullopt;
        ops += o->first;
        depth = std::max(depth, o->second);
    }
    if (ops > UINT32_MAX / 2 || depth > UINT16_MAX / 2) return std::nullopt;
    return std::pair<std::uint32_t, std::uint16_t>{static_cast<std::uint32_t>(ops), depth};
}

// The values kept for the nodes of one tree. Equal texts, bytes, big ints, complex numbers and
// tuples of such constants are one object, as the constants of one compilation are in CPython,
// so `is` between them holds. A key is a hash of a constant's shape and contents, never the
// texts themselves (a folded constant may be as large as the memory limit); constants whose
// keys collide are told apart by `same_constant`.
struct KeptValues {
    std::deque<Value> values;
    // The merged ones by constant_key, in a flat table probed from the key (a library copy
    // keeps some fifty texts per module it runs, so each costs no allocation of its own): a
    // power-of-two count of slots, at most half of them taken, a free one's value null.
    struct Slot {
        std::size_t key = 0;
        const Value* value = nullptr;
    };
    std::vector<Slot> texts;
    std::size_t merged = 0;

    // Adds `value` under `key` in the free slot `at`.
    void add(std::size_t at, std::size_t key, const Value* value) {
        texts[at] = {key, value};
        if (2 * ++merged <= texts.size()) return;
        std::vector<Slot> old(2 * texts.size());
        old.swap(texts);
        const std::size_t mask = texts.size() - 1;
        for (const Slot& t : old) {
            if (!t.value) continue;
            std::size_t s = t.key & mask;
            while (texts[s].value) s = (s + 1) & mask;
            texts[s] = t;
        }
    }
};

// Mixes `part` into `key` (the combining step of boost::hash_combine, on 64 bits).
void mix(std::size_t& key, std::size_t part) {
    key ^= part + 0x9e3779b97f4a7c15ULL + (key << 12) + (key >> 4);
}

// Mixes in what tells a constant from every other: its kind and content, as CPython's merging
// key holds the type with the value (1, True and 1.0 stay apart, and 0.0 and -0.0). False for
// values that are not merged. A str's own hash of its text is left in `text_hash` too, for
// its interning. Tuples nested deeper than MERGED_TUPLE_DEPTH are not merged: every level of a
// nested constant is kept in turn, so keying each one all the way down would make folding it
// quadratic in its depth.
constexpr std::uint32_t MERGED_TUPLE_DEPTH = 32;

bool constant_key(std::size_t& key, const Value& v, std::size_t* text_hash = nullptr,
                  std::uint32_t depth = 0) {
    auto add_sized = [&](char tag, std::string_view content) {
        const std::size_t hash = std::hash<std::string_view>{}(content);
        mix(key, static_cast<unsigned char>(tag));
        mix(key, content.size());
        mix(key, hash);
        return hash;
    };
    switch (v.kind()) {
    case Kind::String: {
        const std::size_t hash = add_sized('s', value::str_view(v));
        if (text_hash) *text_hash = hash;
        return true;
    }
    case Kind::Bytes: add_sized('b', value::bytes_view(v)); return true;
    case Kind::None: mix(key, 'N'); return true;
    case Kind::Ellipsis: mix(key, 'E'); return true;
    case Kind::Bool: mix(key, v.bool_value() ? 'T' : 'F'); return true;
    case Kind::Int:
        mix(key, 'i');
        mix(key, static_cast<std::size_t>(v.int_value()));
        return true;
    case Kind::BigInt:
        mix(key, 'I');
        mix(key, value::bigint_hash_residue(v));
        return true;
    case Kind::Float:
        mix(key, 'f');
        mix(key, std::bit_cast<std::uint64_t>(v.float_value()));
        return true;
    case Kind::Complex: {
        const auto* c = v.as<value::ComplexObject>();
        mix(key, 'c');
        mix(key, std::bit_cast<std::uint64_t>(c->real));
        mix(key, std::bit_cast<std::uint64_t>(c->imag));
        return true;
    }
    case Kind::Tuple: {
        if (depth >= MERGED_TUPLE_DEPTH) return false;
        const auto items = value::tuple_items(v);
        mix(key, '(');
        mix(key, items.size());
        for (const Value& item : items)
            if (!constant_key(key, item, nullptr, depth + 1)) return false;
        mix(key, ')');
        return true;
    }
    default: return false;
    }
}

// Whether two constants of one key are the same constant: the same kinds and contents all the
// way down.
bool same_constant(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Kind::String: return value::str_view(a) == value::str_view(b);
    case Kind::Bytes: return value::bytes_view(a) == value::bytes_view(b);
    case Kind::Bool: return a.bool_value() == b.bool_value();
    case Kind::Int: return a.int_value() == b.int_value();
    case Kind::BigInt: return value::bigint_compare(a, b) == 0;
    case Kind::Float:
        return std::bit_cast<std::uint64_t>(a.float_value()) ==
               std::bit_cast<std::uint64_t>(b.float_value());
    case Kind::Complex: {
        const auto* x = a.as<value::ComplexObject>();
        const auto* y = b.as<value::ComplexObject>();
        return std::bit_cast<std::uint64_t>(x->real) == std::bit_cast<std::uint64_t>(y->real) &&
               std::bit_cast<std::uint64_t>(x->imag) == std::bit_cast<std::uint64_t>(y->imag);
    }
    case Kind::Tuple: {
        const auto x = value::tuple_items(a);
        const auto y = value::tuple_items(b);
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!same_constant(x[i], y[i])) return false;
        return true;
    }
    default: return true;
    }
}

// Text of ASCII name characters only, which CPython interns when it is a constant.
bool identifier_like(std::string_view text) {
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// The interpreter's one object of an identifier-like constant text (`hash` its std::hash),
// made `v` when another source's constant already holds it, else registered as `v`.
void intern(Value& v, std::size_t hash) {
    value::Heap* heap = value::current_heap();
    const std::string_view text = value::str_view(v);
    if (!heap || !v.is_object() || value::heap_of(v.object()) != heap || !identifier_like(text))
        return;
    if (value::Object* o = heap->find_interned(text, hash))
        v = Value::share(Kind::String, o);
    else
        heap->add_interned(v.object(), text, hash);
}

// Keeps `v` for a node, or makes it the object already kept for an equal constant.
const Value& keep(KeptValues& kept, Value& v) {
    std::size_t key = 0;
    const bool merged = v.is(Kind::String) || v.is(Kind::Bytes) || v.is(Kind::Tuple) ||
                        v.is(Kind::BigInt) || v.is(Kind::Complex);
    std::size_t text_hash = 0;
    if (merged && constant_key(key, v, &text_hash)) {
        if (kept.texts.empty()) kept.texts.resize(128);
        const std::size_t mask = kept.texts.size() - 1;
        std::size_t at = key & mask;
        for (; kept.texts[at].value; at = (at + 1) & mask) {
            const KeptValues::Slot& t = kept.texts[at];
            if (t.key != key || !same_constant(*t.value, v)) continue;
            v = *t.value;
            return *t.value;
        }
        if (v.is(Kind::String)) intern(v, text_hash);
        kept.values.push_back(v);
        kept.add(at, key, &kept.values.back());
        return kept.values.back();
    }
    kept.values.push_back(v);
    return kept.values.back();
}

} // namespace

bool binop_folds(Operator op, const Value& a, const Value& b) {
    switch (op) {
    case Operator::MatMult: return false;
    case Operator::Mult: return multiply_folds(a, b);
    case Operator::Pow: return power_folds(a, b);
    case Operator::LShift: return lshift_folds(a, b);
    // `%` formatting of text is left to run time.
    case Operator::Mod: return !a.is(Kind::String) && !a.is(Kind::Bytes);
    default: return true;
    }
}

void keep_fold(Frame& f, const Expr* e, const FoldCache& cache, Value& v, const Value* operands) {
    std::optional<std::pair<std::uint32_t, std::uint16_t>> counts;
    switch (e->kind) {
    case ExprKind::Constant: counts = std::pair<std::uint32_t, std::uint16_t>{1, 0}; break;
    case ExprKind::BinOp: {
        const auto* b = e->as<BinOp>();
        Expr* nodes[] = {b->left, b->right};
        counts = node_fold(Span<Expr*>{nodes, 2});
        if (counts && !binop_folds(b->op, operands[0], operands[1])) counts.reset();
        break;
    }
    case ExprKind::UnaryOp: {
        Expr* operand = e->as<UnaryOp>()->operand;
        counts = node_fold(Span<Expr*>{&operand, 1});
        break;
    }
    case ExprKind::Tuple: counts = node_fold(e->as<Tuple>()->elts); break;
    default: break;
    }
    if (!counts || !f.tree || !*f.tree) {
        cache.state = FoldCache::Never;
        return;
    }
    const ast::Tree& tree = **f.tree;
    if (!tree.node_values) tree.node_values = std::make_shared<KeptValues>();
    cache.value = &keep(*static_cast<KeptValues*>(tree.node_values.get()), v);
    cache.ops = counts->first;
    cache.depth = counts->second;
    cache.state = FoldCache::Folded;
}

// Each node is charged as evaluating it would be; a charge over the limit stops folding and
// the evaluation that follows reports it.
std::optional<Value> fold_constant(Frame& f, const Expr* e) {
    if (!f.state->increment_ops()) return std::nullopt;
    if (e->kind == ExprKind::Constant) return folded(constant_value(e->as<Constant>()));
    // Without room on the stack the expression is left unfolded: its evaluation meets the
    // same limit and reports it.
    return grow_stack_or([&] { return fold_in_place(f, e); },
                         [](std::uint64_t) { return std::optional<Value>(); });
}

namespace {

template <typename Node>
void fold_plain_literals_under(Node* node, std::deque<Value>& kept) {
    if constexpr (std::is_same_v<Node, Expr>) {
        if (node->kind == ExprKind::Constant) {
            const auto* c = node->template as<Constant>();
            switch (c->value_kind) {
            case ConstantKind::None:
            case ConstantKind::True:
            case ConstantKind::False:
            case ConstantKind::Ellipsis:
            case ConstantKind::Int:
            case ConstantKind::Float: {
                kept.push_back(*constant_value(c));
                c->fold.value = &kept.back();
                c->fold.ops = 1;
                c->fold.depth = 0;
                c->fold.state = FoldCache::Folded;
                return;
            }
            default: return;
            }
        }
    }
    ast::for_each_child(node, [&](auto* child) { fold_plain_literals_under(child, kept); });
}

} // namespace

void fold_plain_literals(Span<Stmt*> body, std::deque<Value>& kept) {
    for (Stmt* s : body) fold_plain_literals_under(s, kept);
}

} // namespace quorvane::eval
