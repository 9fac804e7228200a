/*
 * Joins the two operands of `X | Y` into one flat union. typing's subscripted forms go to
 * subscript_typing_name; other operands are split into members through union_members, None becomes
 * its class, duplicates are dropped, and the class from union_class is called with the members
 * left as one tuple. union_members recognises a union by the identity of that same class, so both
 * sides of the exchange must take it from union_class. An empty optional says that the operands
 * form no union, while an error is a failure met on the way.
 */
#include "eval/typing/type_union.hpp"

#include <string_view>
#include <vector>

#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/typing/generic_alias.hpp"
#include "objects/class_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::typing {

namespace {

// Members print as CPython names them: None, builtins bare, other classes with their module,
// aliases as their own text.
const modules::library::LibrarySource UNION_CLASS = R"py(
class UnionType:
    def __init__(self, args):
        self.__args__ = args

    def __repr__(self):
        return " | ".join(UnionType.member_text(t) for t in self.__args__)

    @staticmethod
    def member_text(t):
        if t is type(None):
            return "None"
        # A class by its names, never its metaclass's __repr__.
        if isinstance(t, type) and not hasattr(t, "__origin__"):
            if t.__module__ == "builtins":
                return t.__qualname__
            return t.__module__ + "." + t.__qualname__
        text = repr(t)
        if text.startswith("<class '") and text.endswith("'>"):
            return text[8:-2]
        return text

    def __eq__(self, other):
        if not isinstance(other, UnionType):
            return NotImplemented
        return set(self.__args__) == set(other.__args__)

    def __hash__(self):
        return hash(frozenset(self.__args__))
)py";

// None counts although it is a value and no class; unions are tested apart, through union_members.
bool is_type_operand(const Value& v) {
    return v.is_none() || functions::is_class_value(v);
}

// typing's subscripted forms (typing.List[int], typing.Optional[int]) join with `|` into a
// typing.Union, as their __or__ and __ror__ do.
bool is_typing_alias(const Value& v) {
    // Decided by the name's text: "typing.List[int]" passes, while bare "typing.List" lacks the
    // bracket and "list[int]" the prefix.
    if (!v.is(Kind::Type)) return false;
    const std::string_view name = value::name_text(v);
    return name.starts_with("typing.") && name.ends_with(']');
}

} // namespace

Result<Value> union_class() {
    return modules::library::library_definition("types.UnionType", "UnionType", UNION_CLASS);
}

Result<std::optional<Value>> union_members(const Value& v) {
    if (!v.is(Kind::Instance)) return std::nullopt;
    const auto* instance = v.as<value::InstanceObject>();
    // The class must be this very one, so an instance of a subclass is no union here.
    if (!instance->cls.same_payload(QV_TRY(union_class()))) return std::nullopt;
    const Value* args = instance->attrs.find(state::current().symbols.intern("__args__"));
    if (!args || !args->is(Kind::Tuple)) return std::nullopt;
    return std::optional<Value>(*args);
}

Result<std::optional<Value>> type_union(const Value& a, const Value& b) {
    // Without this test both sides would turn into NoneType, merge as duplicates and come back as
    // a single class.
    if (a.is_none() && b.is_none()) return std::nullopt;
    if ((is_typing_alias(a) && (is_type_operand(b) || QV_TRY(union_members(b)))) ||
        (is_typing_alias(b) && (is_type_operand(a) || QV_TRY(union_members(a))))) {
        const Value typing_union = Value::static_name(Kind::Type, "typing.Union");
        std::optional<Result<Value>> made =
            subscript_typing_name(typing_union, QV_TRY(value::make_tuple({a, b})));
        return std::optional<Value>(QV_TRY(std::move(*made)));
    }
    // Members stay in order of first appearance: `(int | str) | int` gives int, str.
    std::vector<Value> members;
    for (const Value* side : {&a, &b}) {
        std::vector<Value> items;
        if (auto inner = QV_TRY(union_members(*side))) {
            const auto listed = value::tuple_items(*inner);
            items.assign(listed.begin(), listed.end());
        } else if (is_type_operand(*side)) {
            items.push_back(*side);
        } else {
            // One unsuitable side is enough to give up, even when the other has already added
            // members.
            return std::nullopt;
        }
        for (Value& m : items) {
            // Replaced before the comparison below, so that `(int | None) | None` finds NoneType
            // already kept and adds nothing.
            if (m.is_none()) {
                const Value none = Value::none();
                m = QV_TRY(functions::call_value(functions::builtin_value("type"),
                                                 Args{std::span<const Value>(&none, 1), {}}));
            }
            // Classes are the same member only when they are one class, whatever a
            // metaclass's __eq__ says; aliases ("list[int]") compare by value.
            bool seen = false;
            for (const Value& kept : members)
                seen = seen || (kept.is(Kind::Class) || m.is(Kind::Class)
                                    ? value::is_same(kept, m)
                                    : QV_TRY(value::values_equal(kept, m)));
            if (!seen) members.push_back(std::move(m));
        }
    }
    // `int | int` ends here and gives int itself.
    if (members.size() == 1) return std::optional<Value>(members.front());
    const Value args = QV_TRY(value::make_tuple(std::move(members)));
    return std::optional<Value>(QV_TRY(
        functions::call_value(QV_TRY(union_class()), Args{std::span<const Value>(&args, 1), {}})));
}

} // namespace quorvane::eval::typing
