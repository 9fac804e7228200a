// `a | b` between values of the dict family where either is an instance of a class deriving
// from one (and Counter's other operators between two Counters), as CPython's operator finds
// and runs the types' own: the left operand's, or first
// the right one's where its class derives from the left one's type and brings another. dict's
// copies `a` into a new dict and updates it from `b`; OrderedDict's calls the class of its
// OrderedDict operand with `a`, then stores `b`'s items as a MutableMapping's update reads them;
// defaultdict's calls the class of its defaultdict operand with the factory and `a`, then merges
// `b`; Counter's is Counter.__or__ (counter_arith.cpp), which declines anything but a Counter,
// and otherwise dict's.
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/dict_body.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval {

namespace {

enum class Union : std::uint8_t { None, Dict, Ordered, Default, Counter };

Union union_of(const Value& v) {
    switch (classes::without_body(v).kind()) {
    case Kind::Dict: return Union::Dict;
    case Kind::OrderedDict: return Union::Ordered;
    case Kind::DefaultDict: return Union::Default;
    case Kind::Counter: return Union::Counter;
    default: return Union::None;
    }
}

// Whether the class of `b` derives from the type of `a` and is not it.
bool derives_from_type_of(const Value& b, const Value& a) {
    const Kind kb = classes::without_body(b).kind();
    // Every kind of the family derives from dict.
    if (!a.is(Kind::Instance))
        return b.is(Kind::Instance) ? kb == a.kind() || a.is(Kind::Dict)
                                    : a.is(Kind::Dict) && kb != Kind::Dict;
    if (!b.is(Kind::Instance)) return false;
    const auto& sub = *b.as<value::InstanceObject>()->cls.as<value::ClassObject>();
    const auto* sup = a.as<value::InstanceObject>()->cls.as<value::ClassObject>();
    for (const Value& base : sub.mro_rest)
        if (base.as<value::ClassObject>() == sup) return true;
    return false;
}

Result<Value> type_of(const Value& v) {
    return functions::call_builtin(functions::builtin_value("type"),
                                   Args{std::span<const Value>(&v, 1), {}});
}

Result<void> update(const Value& target, const Value& source) {
    QV_TRY(
        functions::call_method(target, SYM_update, Args{std::span<const Value>(&source, 1), {}}));
    return {};
}

// A builtin dict kind, or an instance read as its dict: its iterator is dict's.
bool reads_as_dict(const Value& v) {
    if (!v.is(Kind::Instance)) return true;
    const Value& body = classes::without_body(v);
    return !body.is(Kind::OrderedDict) && !protocol::find_dunder(v, SYM___iter__);
}

// dict's: a dict copied from `a` as dict.copy() copies it (its table, or its keys() and items
// for an iterator of its own), updated from `b`.
Result<Value> dict_or(const Value& a, const Value& b) {
    Value out = QV_TRY(value::make_dict());
    value::DictBody& r = *value::dict_body(out);
    if (reads_as_dict(a)) {
        const Value& plain = classes::without_body(a);
        QV_TRY(value::dict_merge(r, *value::dict_body(plain),
                                 plain.is(Kind::OrderedDict) ? value::MergeKind::Insert
                                                             : value::MergeKind::Copy));
    } else {
        const auto pairs = QV_TRY(mapping_items(a));
        for (const auto& [key, item] : *pairs) QV_TRY(value::dict_set(r, key, item));
    }
    QV_TRY(update(out, b));
    return out;
}

// OrderedDict's: its operand's class called with `a`, then each item of `b` stored through
// the new mapping's own item store.
Result<Value> ordered_or(const Value& a, const Value& b) {
    const Value& ordered = union_of(a) == Union::Ordered ? a : b;
    const Value out = QV_TRY(
        functions::call_value(QV_TRY(type_of(ordered)), Args{std::span<const Value>(&a, 1), {}}));
    const auto pairs = QV_TRY(mapping_items(b, MappingRead::Keys));
    for (const auto& [key, item] : *pairs) QV_TRY(set_item(out, key, item));
    return out;
}

// defaultdict's: its operand's class called with the factory and `a`, then `b` merged into the
// dict it made.
Result<Value> default_or(const Value& a, const Value& b) {
    const Value& defaulting = union_of(a) == Union::Default ? a : b;
    const auto* body = static_cast<const value::DefaultDictBody*>(
        value::dict_body(classes::without_body(defaulting)));
    const Value args[] = {body->factory, a};
    const Value out = QV_TRY(functions::call_value(QV_TRY(type_of(defaulting)), Args{args, {}}));
    QV_TRY(update(classes::without_body(out), b));
    return out;
}

Result<Value> run_union(Union u, const Value& a, const Value& b) {
    if (union_of(a) == Union::None || union_of(b) == Union::None) return Value::not_implemented();
    switch (u) {
    case Union::Ordered: return ordered_or(a, b);
    case Union::Default: return default_or(a, b);
    // Counter's operator on the right is dict's, inherited as its __ror__.
    case Union::Counter:
        return union_of(a) == Union::Counter ? counter_python_binary(ast::Operator::BitOr, a, b)
                                             : dict_or(a, b);
    default: return dict_or(a, b);
    }
}

// An instance whose class defines the operator or its reflection itself: the operator is its own.
bool defines_operator(ast::Operator op, const Value& v) {
    const int at = static_cast<int>(op);
    return v.is(Kind::Instance) &&
           (protocol::value_dunder(v, value::Dunder(value::DUNDER_BINARY + at)) ||
            protocol::value_dunder(v, value::Dunder(value::DUNDER_REFLECTED + at)));
}

} // namespace

Result<std::optional<Value>> dict_family_binary(ast::Operator op, const Value& a, const Value& b) {
    const Union ua = union_of(a), ub = union_of(b);
    if ((!a.is(Kind::Instance) || ua == Union::None) &&
        (!b.is(Kind::Instance) || ub == Union::None))
        return std::nullopt;
    if (defines_operator(op, a) || defines_operator(op, b)) return std::nullopt;
    if (op != ast::Operator::BitOr) {
        // Counter's + - & take Counters alone.
        if (ua != Union::Counter || ub != Union::Counter) return std::nullopt;
        return counter_python_binary(op, a, b);
    }
    Union order[2] = {ua, ub};
    if (ub != ua && derives_from_type_of(b, a)) std::swap(order[0], order[1]);
    for (const Union u : order) {
        if (u == Union::None) continue;
        Value r = QV_TRY(run_union(u, a, b));
        if (!r.is(Kind::NotImplemented)) return r;
        if (ua == ub) break;
    }
    return std::nullopt;
}

} // namespace quorvane::eval
