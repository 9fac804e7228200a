// The orderings functools.total_ordering derives from a class's root method, behaving as the
// methods CPython adds to the class would. They are generated methods of the class's namespace,
// named and documented as functools' functions.
#include "eval/classes/class_lookup.hpp"
#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/total_ordering.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::protocol {

using types::CompareOp;
using value::ClassObject;
using value::PropertyObject;

namespace {

// `cls` must hold a class object: its kind is not tested here.
const ClassObject& class_of(const Value& cls) {
    return *cls.as<ClassObject>();
}

// The ordering methods in the order total_ordering prefers a root.
constexpr Symbol ROOTS[] = {SYM___lt__, SYM___le__, SYM___gt__, SYM___ge__};
// Parallel to ROOTS, as are SHORT, SIGNS and both dimensions of FROM: one index, 0 to 3, names the
// same ordering in all of them, so a reordering has to touch every table.
constexpr CompareOp ROOT_OPS[] = {CompareOp::Lt, CompareOp::Le, CompareOp::Gt, CompareOp::Ge};

constexpr std::string_view SHORT[] = {"lt", "le", "gt", "ge"};
constexpr std::string_view SIGNS[] = {"<", "<=", ">", ">="};

// Nothing for a name that is not one of the four orderings.
std::optional<std::size_t> ordering_index(Symbol name) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (ROOTS[i] == name) return i;
    }
    return std::nullopt;
}

// An ordering method total_ordering gave the class it decorated (a dataclass that orders
// generates its own).
const PropertyObject* derived_entry(const Value& entry) {
    if (!entry.is(Kind::Property)) return nullptr;
    const auto* p = entry.as<PropertyObject>();
    if (p->descriptor != value::DescriptorKind::Generated) return nullptr;
    const ClassObject& owner = class_of(p->owner);
    // The optional is tested for having a value, so __lt__ at index 0 counts as found.
    return owner.total_ordering && !owner.order && ordering_index(p->name) ? p : nullptr;
}

// Whether the class or a base has an entry `name`; `derived` counts the ones total_ordering made.
bool defines(const Value& cls, Symbol name, bool derived) {
    // With `derived` false a generated entry counts as absent in its own class, but the walk still
    // goes on to the bases behind it.
    auto has = [&](const Value& k) {
        const Value* entry = class_of(k).dict.find(name);
        return entry && (derived || !derived_entry(*entry));
    };
    // `mro_rest` is walked after the class itself, so the class is asked first.
    if (has(cls)) return true;
    for (const Value& base : class_of(cls).mro_rest) {
        if (has(base)) return true;
    }
    return false;
}

// The first ordering method the class defines or inherits.
std::optional<std::size_t> root_of(const Value& cls) {
    // Preference goes before nearness: a class that defines __ge__ and inherits a written __lt__
    // has root 0, __lt__. Derived entries are passed over, so the answer stays the same once
    // add_total_ordering has installed them; otherwise a class with only __ge__ would next find
    // its own derived __lt__ as root.
    for (std::size_t i = 0; i < 4; ++i) {
        if (defines(cls, ROOTS[i], false)) return i;
    }
    return std::nullopt;
}

// How functools computes each ordering from each root, as its functions' documentation says:
// FROM[root][op].
constexpr std::string_view FROM[4][4] = {
    {"", "(a < b) or (a == b)", "(not a < b) and (a != b)", "(not a < b)"},
    {"(a <= b) and (a != b)", "", "(not a <= b)", "(not a <= b) or (a == b)"},
    {"(not a > b) and (a != b)", "(not a > b)", "", "(a > b) or (a == b)"},
    {"(not a >= b)", "(not a >= b) or (a == b)", "(a >= b) and (a != b)", ""}};

Result<Value> compare_values(CompareOp op, const Value& a, const Value& b) {
    // Only equality and inequality are told apart: any `op` but Eq compares as NotEq, so callers
    // pass Eq or Ne.
    const ast::CmpOp c = op == CompareOp::Eq ? ast::CmpOp::Eq : ast::CmpOp::NotEq;
    return compare_op(c, a, b);
}

// `self op other` from `r`, what the root method answered, as functools' formulas
// combine it (`x or y` is x when x is true, else y; `not x` a bool).
Result<Value> from_root(CompareOp root, CompareOp op, const Value& r, const Value& self,
                        const Value& other) {
    const bool t = QV_TRY(truthy(r));
    // Kept as lambdas so that the second comparison, which may run user code or raise, happens
    // only when `r` has not settled the answer.
    auto eq = [&] { return compare_values(CompareOp::Eq, self, other); };
    auto ne = [&] { return compare_values(CompareOp::Ne, self, other); };
    switch (root) {
    case CompareOp::Lt:
        // With 1 and 1, `a < b` is false, so != decides and gives false; with 2 and 1 it gives
        // true.
        if (op == CompareOp::Gt) return t ? Value::from_bool(false) : ne();
        // A true `r` is returned as it is, not turned into a bool: a root answering 5 makes `<=`
        // answer 5.
        if (op == CompareOp::Le) return t ? r : eq();
        // Ge is what remains here, since total_ordering turns away an `op` equal to the root.
        return Value::from_bool(!t);
    case CompareOp::Le:
        if (op == CompareOp::Ge) return !t ? Value::from_bool(true) : eq();
        if (op == CompareOp::Lt) return !t ? r : ne();
        return Value::from_bool(!t);
    case CompareOp::Gt:
        if (op == CompareOp::Lt) {
            if (t) return Value::from_bool(false);
            return Value::from_bool(!QV_TRY(truthy(QV_TRY(eq()))));
        }
        if (op == CompareOp::Ge) return t ? r : eq();
        return Value::from_bool(!t);
    // Roots come from ROOT_OPS, so this is Ge.
    default:
        if (op == CompareOp::Le) return !t ? Value::from_bool(true) : eq();
        if (op == CompareOp::Gt) return !t ? r : ne();
        return Value::from_bool(!t);
    }
}

Result<Value> total_ordering(const Value& decorated, CompareOp op, const Value& self,
                             const Value& other) {
    const std::optional<std::size_t> root = root_of(decorated);
    // The root itself is never computed from itself; asking for it here is answered with
    // NotImplemented.
    if (!root || ROOT_OPS[*root] == op) return Value::not_implemented();
    // Which root to use comes from the decorated class, but the method is looked up from `self`,
    // so a subclass's override of the root takes part.
    const std::optional<Value> method = find_dunder(self, ROOTS[*root]);
    if (!method) return Value::not_implemented();
    const Value r = QV_TRY(call_dunder(*method, self, std::span<const Value>(&other, 1)));
    // Handed back before from_root, which would otherwise take its truth value and negate or
    // combine it.
    if (r.is(Kind::NotImplemented)) return r;
    return from_root(ROOT_OPS[*root], op, r, self, other);
}

} // namespace

Result<void> add_total_ordering(const Value& cls) {
    const std::optional<std::size_t> root = root_of(cls);
    if (!root)
        return value::raise_error(Exc::ValueError,
                                  "must define at least one ordering operation: < > <= >=");
    // Set only once a root is known, so a refused class stays unmarked. derived_entry needs the
    // mark to recognise the methods installed below.
    cls.as<ClassObject>()->total_ordering = true;
    // In the order functools sets them.
    static constexpr std::size_t DERIVED[4][3] = {{2, 1, 3}, {3, 0, 2}, {0, 3, 1}, {1, 2, 0}};
    // Each row holds the three indexes other than its root: root 0, __lt__, adds __gt__, __le__,
    // then __ge__.
    for (const std::size_t i : DERIVED[*root]) {
        // Derived entries count this time, so nothing the class has or inherits is replaced,
        // including what a decorated base was given.
        if (defines(cls, ROOTS[i], true)) continue;
        QV_TRY(classes::class_set_attribute(cls, ROOTS[i],
                                            QV_TRY(value::make_generated_method(cls, ROOTS[i]))));
    }
    return {};
}

Result<std::optional<Value>> call_derived_ordering(const Value& method, const Value& self,
                                                   const Args& args) {
    // An empty result tells the caller that `method` is not a derived ordering; a NotImplemented
    // value is an answer.
    const PropertyObject* p = derived_entry(method);
    if (!p) return std::nullopt;
    // Dereferenced without a test because derived_entry accepts only names that have an index.
    const std::size_t op = *ordering_index(p->name);
    // Worked out on each call rather than stored with the method, so it follows the class's
    // present entries.
    const std::optional<std::size_t> root = root_of(p->owner);
    const std::string name = root ? fill("_{}_from_{}", SHORT[op], SHORT[*root]) : "";
    if (!args.keywords.empty() || args.positional.size() != 1) {
        if (args.positional.empty() && args.keywords.empty())
            return value::raise_error(
                Exc::TypeError, fill("{}() missing 1 required positional argument: 'other'", name));
        // The added one counts `self`: two arguments passed to the bound method are reported as 3
        // given.
        return value::raise_error(Exc::TypeError,
                                  fill("{}() takes 2 positional arguments but {} were given", name,
                                       args.positional.size() + 1));
    }
    return total_ordering(p->owner, ROOT_OPS[op], self, args.positional[0]);
}

Result<std::optional<Value>> derived_ordering_attribute(const Value& method, Symbol name) {
    const PropertyObject* p = derived_entry(method);
    if (!p) return std::nullopt;
    const std::size_t op = *ordering_index(p->name);
    const std::optional<std::size_t> root = root_of(p->owner);
    if (!root) return std::nullopt;
    // The two names differ: a __gt__ derived from __lt__ has the __name__ `__gt__` but the
    // __qualname__ `_gt_from_lt`.
    if (name == SYM___name__) return QV_TRY(value::make_str(symbol_text(p->name)));
    if (name == SYM___qualname__)
        return QV_TRY(value::make_str(fill("_{}_from_{}", SHORT[op], SHORT[*root])));
    // For `op` 2 and root 0 the text ends in "from (not a < b) and (a != b).".
    if (name == SYM___doc__)
        return QV_TRY(value::make_str(fill("Return a {} b.  Computed by @total_ordering from {}.",
                                           SIGNS[op], FROM[*root][op])));
    if (name == SYM___module__) return QV_TRY(value::make_str("functools"));
    return std::nullopt;
}

// Uses the nearest decorated class, the value's own before its bases, and takes the root from that
// class. The search ends there even when the answer is NotImplemented.
Result<Value> derived_order(CompareOp op, const Value& self, const Value& other) {
    const Value cls = classes::user_type_of(self);
    if (cls.is_none()) return Value::not_implemented();
    if (class_of(cls).total_ordering) return total_ordering(cls, op, self, other);
    for (const Value& base : class_of(cls).mro_rest) {
        if (class_of(base).total_ordering) return total_ordering(base, op, self, other);
    }
    return Value::not_implemented();
}

} // namespace quorvane::eval::protocol
