// The orderings functools.total_ordering derives from a class's root method, behaving as the
// methods CPython adds to the class would.
#include "eval/class_lookup.hpp"
#include "eval/operators.hpp"
#include "eval/protocol.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval {

using types::CompareOp;
using value::ClassObject;

namespace {

const ClassObject& class_of(const Value& cls) {
    return *cls.as<ClassObject>();
}

// The ordering methods in the order total_ordering prefers a root.
constexpr Symbol ROOTS[] = {SYM___lt__, SYM___le__, SYM___gt__, SYM___ge__};
// Parallel to ROOTS: the index root_of returns is used in both arrays, so they must be reordered
// together.
constexpr CompareOp ROOT_OPS[] = {CompareOp::Lt, CompareOp::Le, CompareOp::Gt, CompareOp::Ge};

// Looks at class namespaces only, the class's own before those of its bases, so an attribute set
// on an instance does not count.
bool defines(const Value& cls, Symbol name) {
    if (class_of(cls).dict.find(name)) return true;
    for (const Value& base : class_of(cls).mro_rest) {
        if (class_of(base).dict.find(name)) return true;
    }
    return false;
}

// The first ordering method the class defines or inherits.
std::optional<std::size_t> root_of(const Value& cls) {
    // The first hit in ROOTS order wins, wherever in the MRO it is: an inherited `__lt__` is
    // preferred to a `__gt__` in the class's own namespace.
    for (std::size_t i = 0; i < 4; ++i) {
        if (defines(cls, ROOTS[i])) return i;
    }
    return std::nullopt;
}

// Meant for Eq and Ne alone; any operator other than Eq is compared as NotEq.
Result<Value> compare_values(CompareOp op, const Value& a, const Value& b) {
    const ast::CmpOp c = op == CompareOp::Eq ? ast::CmpOp::Eq : ast::CmpOp::NotEq;
    return compare_op(c, a, b);
}

// `self op other` from `r`, what the root method answered, as functools' formulas
// combine it (`x or y` is x when x is true, else y; `not x` a bool).
Result<Value> from_root(CompareOp root, CompareOp op, const Value& r, const Value& self,
                        const Value& other) {
    // The truth test may run user code and fail; its error ends the comparison before any equality
    // test.
    const bool t = QV_TRY(truthy(r));
    auto eq = [&] { return compare_values(CompareOp::Eq, self, other); };
    auto ne = [&] { return compare_values(CompareOp::Ne, self, other); };
    switch (root) {
    case CompareOp::Lt:
        // The equality test runs only when the root's answer leaves the result open. For 3 > 3
        // from `<`, the root says false and `ne` decides, giving false; for 2 > 3 the root says
        // true and the result is false at once.
        if (op == CompareOp::Gt) return t ? Value::from_bool(false) : ne();
        if (op == CompareOp::Le) return t ? r : eq();
        return Value::from_bool(!t);
    case CompareOp::Le:
        if (op == CompareOp::Ge) return !t ? Value::from_bool(true) : eq();
        if (op == CompareOp::Lt) return !t ? r : ne();
        return Value::from_bool(!t);
    case CompareOp::Gt:
        if (op == CompareOp::Lt) {
            if (t) return Value::from_bool(false);
            // Unlike the other branches, this one negates the equality answer, so it needs its
            // truth value and returns a bool. For 2 < 5 from `>`, both the root and the equality
            // are false, which gives true.
            return Value::from_bool(!QV_TRY(truthy(QV_TRY(eq()))));
        }
        if (op == CompareOp::Ge) return t ? r : eq();
        return Value::from_bool(!t);
    // Only Ge is left here, since ROOT_OPS holds just the four orderings.
    default:
        if (op == CompareOp::Le) return !t ? Value::from_bool(true) : eq();
        if (op == CompareOp::Gt) return !t ? r : ne();
        return Value::from_bool(!t);
    }
}

// The root is chosen from the marked class `decorated`, but the method is then looked up on
// `self`, so a subclass that overrides the root method has its own version called.
Result<Value> total_ordering(const Value& decorated, CompareOp op, const Value& self,
                             const Value& other) {
    const std::optional<std::size_t> root = root_of(decorated);
    // The root operator cannot be derived from itself, so it answers NotImplemented.
    if (!root || ROOT_OPS[*root] == op) return Value::not_implemented();
    const std::optional<Value> method = find_dunder(self, ROOTS[*root]);
    if (!method) return Value::not_implemented();
    const Value r = QV_TRY(call_dunder(*method, self, std::span<const Value>(&other, 1)));
    // This has to come before from_root, which would otherwise take the truth value of
    // NotImplemented as an answer.
    if (r.is(Kind::NotImplemented)) return r;
    return from_root(ROOT_OPS[*root], op, r, self, other);
}

} // namespace

// Sets a flag and adds no methods to the namespace; derived_order computes each ordering when it
// is asked for. A class without a root is left unmarked.
Result<void> add_total_ordering(const Value& cls) {
    if (!root_of(cls))
        return value::raise_error(Exc::ValueError,
                                  "must define at least one ordering operation: < > <= >=");
    cls.as<ClassObject>()->total_ordering = true;
    return {};
}

Result<Value> derived_order(CompareOp op, const Value& self, const Value& other) {
    const Value cls = user_type_of(self);
    if (cls.is_none()) return Value::not_implemented();
    if (class_of(cls).total_ordering) return total_ordering(cls, op, self, other);
    // The class's own mark was tested first, so the nearest marked class in MRO order supplies the
    // root.
    for (const Value& base : class_of(cls).mro_rest) {
        if (class_of(base).total_ordering) return total_ordering(base, op, self, other);
    }
    return Value::not_implemented();
}

} // namespace quorvane::eval
