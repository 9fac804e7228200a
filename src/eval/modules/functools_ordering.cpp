// The ordering helpers of functools: cmp_to_key, whose key class orders by the user's
// comparison function, and total_ordering, which completes a class's orderings.
#include "eval/modules/functools_ordering.hpp"

#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "records.hpp"
#include "state.hpp"

namespace quorvane::eval::modules {

namespace {

EvalError type_error(std::string message) {
    return value::raise_new("TypeError", std::move(message));
}

// The orderings derived from a root one, as functools' _gt_from_lt and its kin compute them.
enum class Derive : std::uint8_t {
    NotRootAndNe, // not r and self != other
    RootOrEq,     // r or self == other
    NotRoot,      // not r
    NotRootOrEq,  // not r or self == other
    RootAndNe,    // r and self != other
};

constexpr std::string_view ORDERINGS[] = {"__lt__", "__le__", "__gt__", "__ge__"};

template <int ROOT, Derive HOW>
Result<Value> derived_ordering(Args args) {
    if (args.positional.size() != 2) return fail(type_error("expected 1 argument"));
    const Value& self = args.positional[0];
    const Value& other = args.positional[1];
    const Value method =
        QV_TRY(get_attribute(self, state::current().symbols.intern(ORDERINGS[ROOT])));
    const Value r =
        QV_TRY(functions::call_value(method, Args{std::span<const Value>(&other, 1), {}}));
    if (r.is(Kind::NotImplemented)) return r;
    const bool truth = QV_TRY(truthy(r));
    switch (HOW) {
    case Derive::NotRootAndNe:
        if (truth) return Value::from_bool(false);
        return compare_op(ast::CmpOp::NotEq, self, other);
    case Derive::RootOrEq:
        if (truth) return r;
        return compare_op(ast::CmpOp::Eq, self, other);
    case Derive::NotRoot: return Value::from_bool(!truth);
    case Derive::NotRootOrEq:
        if (!truth) return Value::from_bool(true);
        return compare_op(ast::CmpOp::Eq, self, other);
    case Derive::RootAndNe:
        if (!truth) return r;
        return compare_op(ast::CmpOp::NotEq, self, other);
    }
    return r;
}

// "root.derived": the function giving `derived` from `root`.
constexpr Function DERIVED[] = {
    {{"functools", "__lt__.__gt__"}, derived_ordering<0, Derive::NotRootAndNe>},
    {{"functools", "__lt__.__le__"}, derived_ordering<0, Derive::RootOrEq>},
    {{"functools", "__lt__.__ge__"}, derived_ordering<0, Derive::NotRoot>},
    {{"functools", "__le__.__ge__"}, derived_ordering<1, Derive::NotRootOrEq>},
    {{"functools", "__le__.__lt__"}, derived_ordering<1, Derive::RootAndNe>},
    {{"functools", "__le__.__gt__"}, derived_ordering<1, Derive::NotRoot>},
    {{"functools", "__gt__.__lt__"}, derived_ordering<2, Derive::NotRootAndNe>},
    {{"functools", "__gt__.__ge__"}, derived_ordering<2, Derive::RootOrEq>},
    {{"functools", "__gt__.__le__"}, derived_ordering<2, Derive::NotRoot>},
    {{"functools", "__ge__.__le__"}, derived_ordering<3, Derive::NotRootOrEq>},
    {{"functools", "__ge__.__gt__"}, derived_ordering<3, Derive::RootAndNe>},
    {{"functools", "__ge__.__lt__"}, derived_ordering<3, Derive::NotRoot>},
};

// The class or one of its bases defines the method itself.
bool class_defines(const value::ClassObject& c, Symbol name) {
    if (c.methods.find(name)) return true;
    for (const Value& base : c.mro_rest) {
        if (base.as<value::ClassObject>()->methods.find(name)) return true;
    }
    return false;
}

// cmp_to_key(mycmp): a class K whose instances wrap one object and order by mycmp, its methods
// being functions of this module.
Result<Value> key_init(Args args);
Result<Value> key_lt(Args args);
Result<Value> key_gt(Args args);
Result<Value> key_le(Args args);
Result<Value> key_ge(Args args);
Result<Value> key_eq(Args args);

constexpr Function KEY_METHODS[] = {
    {{"functools", "K.__init__"}, key_init}, {{"functools", "K.__lt__"}, key_lt},
    {{"functools", "K.__gt__"}, key_gt},     {{"functools", "K.__le__"}, key_le},
    {{"functools", "K.__ge__"}, key_ge},     {{"functools", "K.__eq__"}, key_eq},
};

Result<Value> key_init(Args args) {
    if (args.positional.size() != 2)
        return fail(type_error(fill("K.__init__() takes 2 positional arguments but {} were given",
                                    args.positional.size())));
    auto& inst = *args.positional[0].as<value::InstanceObject>();
    QV_TRY(
        value::instance_set_attr(inst, state::current().symbols.intern("obj"), args.positional[1]));
    return Value::none();
}

// mycmp(self.obj, other.obj) compared with 0.
Result<Value> key_compare(ast::CmpOp op, Args args) {
    state::InterpreterState& s = state::current();
    const Symbol obj = s.symbols.intern("obj"), cmp = s.symbols.intern("_cmp");
    if (args.positional.size() != 2) return fail(type_error("expected 1 argument"));
    const Value& self = args.positional[0];
    const Value& other = args.positional[1];
    const auto* cls = self.as<value::InstanceObject>()->cls.as<value::ClassObject>();
    if (!other.is(Kind::Instance) ||
        other.as<value::InstanceObject>()->cls.as<value::ClassObject>() != cls)
        return fail(type_error("other argument must be K instance"));
    const Value pair[] = {*self.as<value::InstanceObject>()->attrs.find(obj),
                          *other.as<value::InstanceObject>()->attrs.find(obj)};
    const Value order = QV_TRY(functions::call_value(*cls->class_attrs.find(cmp), Args{pair, {}}));
    return compare_op(op, order, Value::from_int(0));
}

Result<Value> key_lt(Args args) {
    return key_compare(ast::CmpOp::Lt, args);
}
Result<Value> key_gt(Args args) {
    return key_compare(ast::CmpOp::Gt, args);
}
Result<Value> key_le(Args args) {
    return key_compare(ast::CmpOp::LtE, args);
}
Result<Value> key_ge(Args args) {
    return key_compare(ast::CmpOp::GtE, args);
}
Result<Value> key_eq(Args args) {
    return key_compare(ast::CmpOp::Eq, args);
}

} // namespace

Result<Value> cmp_to_key(Args args) {
    static constexpr std::string_view NAMES[] = {"mycmp"};
    std::optional<Value> out[1];
    QV_TRY(functions::bind_args("cmp_to_key", args, NAMES, 1, out));
    state::InterpreterState& s = state::current();
    Value cls = QV_TRY(value::make_class("K", s.symbols.intern("K")));
    auto* c = cls.as<value::ClassObject>();
    c->qualname = "cmp_to_key.<locals>.K";
    c->module = "functools";
    c->class_attrs.set(s.symbols.intern("_cmp"), *out[0]);
    for (const Function& m : KEY_METHODS) {
        const std::string_view name = m.names.second.substr(2);
        c->methods.set(s.symbols.intern(name), function_value(m));
    }
    return cls;
}

// total_ordering(cls): the orderings the class lacks are added, each derived from the one it
// defines (__lt__ first, then __le__, __gt__, __ge__) and ==, as functools does it.
Result<Value> total_ordering(Args args) {
    if (args.positional.size() != 1 || !args.positional[0].is(Kind::Class))
        return fail(type_error("total_ordering() argument must be a class"));
    auto* cls = args.positional[0].as<value::ClassObject>();
    state::InterpreterState& s = state::current();
    bool defined[4] = {};
    int root = -1;
    for (int i = 0; i < 4; ++i) {
        defined[i] = class_defines(*cls, s.symbols.intern(ORDERINGS[i]));
        if (defined[i] && root < 0) root = i;
    }
    if (root < 0)
        return value::raise_error("ValueError",
                                  "must define at least one ordering operation: < > <= >=");
    for (const Function& derived : DERIVED) {
        const std::string_view name = derived.names.second;
        if (name.substr(0, 6) != ORDERINGS[root]) continue;
        const std::string_view target = name.substr(7);
        int t = 0;
        while (ORDERINGS[t] != target) ++t;
        if (!defined[t]) cls->methods.set(s.symbols.intern(target), function_value(derived));
    }
    return args.positional[0];
}

} // namespace quorvane::eval::modules
