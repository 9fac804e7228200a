// The methods of OrderedDict and Counter that are Python code in CPython, run on an instance of a
// class deriving from them that overrides what they call: OrderedDict's update stores each item
// through `self[key] = value`, as a MutableMapping's does; Counter's update, subtract and
// in-place operators read `self.get`, `self[elem]` and `self.items()` and store and delete
// through `self[elem]`, so they meet the class's own methods.
#include "eval/api/arguments.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::classes {

namespace {

// Applies update, subtract and the in-place operators to an instance so that stores and deletes go
// through the operations its class defines, not straight into the builtin body. Calls by name
// enter at own_store_call and operators at own_inplace; both ask stores_through_own first and give
// nullopt when the caller has to handle the call itself. Method calls then go to ordered_update or
// counter_update, while operators change the instance and return it. An error stops the work where
// it occurs, and items stored before it stay stored.
const Value& class_of(const Value& instance) {
    return instance.as<value::InstanceObject>()->cls;
}

// Stores each item of `other` through the instance's own item store, as MutableMapping's update
// reads it: a mapping through keys() and its items, anything else as (key, value) pairs.
Result<void> store_each(const Value& instance, const Value& other) {
    // An empty optional, not an error, is what sends a value that isn't read as a mapping on to
    // the pair loop below.
    if (const auto pairs = QV_TRY(mapping_items(other, MappingRead::Keys))) {
        for (const auto& [key, item] : *pairs) QV_TRY(set_item(instance, key, item));
        return {};
    }
    // Pairs are stored as they are read, so a malformed third pair raises after the first two are
    // already in the instance.
    Walk walk = QV_TRY(Walk::start(other));
    Value item;
    while (QV_TRY(walk.next_charged(item))) {
        auto [key, v] = QV_TRY(unpack_pair(item));
        QV_TRY(set_item(instance, key, std::move(v)));
    }
    return {};
}

// Packs keywords into one dict so that counter_update can hand them on as a single positional
// argument.
Result<Value> keywords_dict(std::span<const Kwarg> keywords) {
    Value d = QV_TRY(value::make_dict());
    for (const Kwarg& kw : keywords)
        QV_TRY(value::dict_set(*value::dict_body(d), QV_TRY(value::make_str(keyword_text(kw.name))),
                               kw.value));
    return d;
}

Result<void> ordered_update(const Value& instance, const Args& args) {
    // The count is checked before the first store, so a wrong call leaves the instance unchanged.
    if (args.positional.size() > 1)
        return value::raise_error(Exc::TypeError,
                                  fill("update() takes at most 1 positional argument ({} given)",
                                       args.positional.size()));
    // Keywords are stored after the positional argument and win on the same key: update({'a': 1},
    // a=2) leaves 2 under 'a'.
    if (!args.positional.empty()) QV_TRY(store_each(instance, args.positional[0]));
    for (const Kwarg& kw : args.keywords)
        QV_TRY(set_item(instance, QV_TRY(value::make_str(keyword_text(kw.name))), kw.value));
    return {};
}

// Counter.update (`sign` 1) and Counter.subtract (-1), as written in Python.
Result<void> counter_update(const Value& instance, const Args& args, int sign) {
    const Symbol name = sign > 0 ? SYM_update : SYM_subtract;
    if (args.positional.size() > 1) {
        // The method itself words its count check.
        QV_TRY(functions::call_method(*builtin_body(instance), name, args));
        return {};
    }
    const Value zero = Value::from_int(0), one = Value::from_int(1);
    const ast::Operator op = sign > 0 ? ast::Operator::Add : ast::Operator::Sub;
    // A positional None counts as no argument, so update(None, a=1) goes straight to the keywords.
    if (!args.positional.empty() && !args.positional[0].is_none()) {
        const Value& other = args.positional[0];
        // Looked up once, before the loops, so one bound `get` serves the whole call; a class's
        // own `get` is called with the key and an explicit 0 as default.
        const Value get = QV_TRY(get_attribute(instance, SYM_get));
        auto count_of = [&](const Value& key) -> Result<Value> {
            const Value call[] = {key, zero};
            return functions::call_value(get, Args{call, {}});
        };
        const bool mapping = isinstance_mapping(other);
        // Emptiness is judged by the builtin body, not by a __len__ of the class. Subtract has to
        // stay out of this branch, since its counts are negated: a count of 3 taken from an empty
        // Counter must store -3.
        if (mapping && sign > 0 && value::dict_body(*builtin_body(instance))->size() == 0) {
            // An empty Counter takes the mapping as dict.update takes it.
            QV_TRY(functions::call_method(*builtin_body(instance), SYM_update,
                                          Args{std::span<const Value>(&other, 1), {}}));
        } else if (mapping) {
            // The operand order differs on purpose and matters for counts with operators of their
            // own: update computes count + held, subtract held - count. With 5 held and a count of
            // 2 they store 7 and 3.
            for (auto& [key, count] : QV_TRY(items_pairs(other))) {
                const Value held = QV_TRY(count_of(key));
                Value next = sign > 0 ? QV_TRY(binary_op(op, count, held))
                                      : QV_TRY(binary_op(op, held, count));
                QV_TRY(set_item(instance, key, std::move(next)));
            }
        } else {
            Walk walk = QV_TRY(Walk::start(other));
            Value key;
            // The held count is read again for each element, so repeats build on one another: from
            // an empty Counter, "aab" takes 'a' from 0 to 1 to 2, while subtract takes it to -2.
            while (QV_TRY(walk.next_charged(key)))
                QV_TRY(set_item(instance, key, QV_TRY(binary_op(op, QV_TRY(count_of(key)), one))));
        }
    }
    if (!args.keywords.empty()) {
        // Keywords make a second call, through the instance's own attribute, so an overriding
        // update or subtract sees them as a mapping. That call has no keywords, which ends the
        // recursion when it comes back here. Coming after the positional part, it adds to it:
        // update({'a': 1}, a=2) on an empty Counter gives 3.
        const Value more = QV_TRY(keywords_dict(args.keywords));
        QV_TRY(functions::call_value(QV_TRY(get_attribute(instance, name)),
                                     Args{std::span<const Value>(&more, 1), {}}));
    }
    return {};
}

} // namespace

// True means the body is an OrderedDict or Counter, so callers may dereference builtin_body
// afterwards. An item store of the class's own is enough for both; the reading and deleting hooks
// count for a Counter alone, because the OrderedDict paths here just store.
bool stores_through_own(const Value& instance) {
    const Value* body = builtin_body(instance);
    if (!body || !(body->is(Kind::OrderedDict) || body->is(Kind::Counter))) return false;
    if (protocol::value_dunder(instance, value::DUNDER_SETITEM)) return true;
    if (!body->is(Kind::Counter)) return false;
    const Value& cls = class_of(instance);
    return protocol::value_dunder(instance, value::DUNDER_GETITEM) ||
           protocol::value_dunder(instance, value::DUNDER_DELITEM) || lookup_in_mro(cls, SYM_get) ||
           lookup_in_mro(cls, SYM_items);
}

Result<std::optional<Value>> own_store_call(const Value& instance, Symbol name, const Args& args) {
    // Mult stands for "no in-place operator matched". Update and subtract end up on it too, which
    // is why `updates` is tested beside it below.
    const ast::Operator op = name == SYM___ior__    ? ast::Operator::BitOr
                             : name == SYM___iadd__ ? ast::Operator::Add
                             : name == SYM___isub__ ? ast::Operator::Sub
                             : name == SYM___iand__ ? ast::Operator::BitAnd
                                                    : ast::Operator::Mult;
    const bool updates = name == SYM_update || name == SYM_subtract;
    if ((!updates && op == ast::Operator::Mult) || !stores_through_own(instance))
        return std::nullopt;
    if (!updates) {
        // A wrong argument count is left to the caller, before anything has been stored.
        if (args.positional.size() != 1 || !args.keywords.empty()) return std::nullopt;
        return own_inplace(instance, op, args.positional[0]);
    }
    if (!builtin_body(instance)->is(Kind::Counter)) {
        if (name == SYM_subtract) return std::nullopt;
        QV_TRY(ordered_update(instance, args));
    } else {
        QV_TRY(counter_update(instance, args, name == SYM_update ? 1 : -1));
    }
    // An engaged optional holding None: the call was handled and its result is None, unlike
    // nullopt.
    return Value::none();
}

Result<std::optional<Value>> own_inplace(const Value& instance, ast::Operator op,
                                         const Value& other) {
    // Asked again here because operators can come in without own_store_call, and the body is
    // dereferenced on the next line.
    if (!stores_through_own(instance)) return std::nullopt;
    if (builtin_body(instance)->is(Kind::OrderedDict)) {
        if (op != ast::Operator::BitOr) return std::nullopt;
        QV_TRY(store_each(instance, other));
        return instance;
    }
    if (op != ast::Operator::BitOr && op != ast::Operator::Add && op != ast::Operator::Sub &&
        op != ast::Operator::BitAnd)
        return std::nullopt;
    // Intersection walks the instance's own items and keeps the smaller count: with 5 held, 2 in
    // `other` is stored, while 7 leaves the 5 alone without a store.
    if (op == ast::Operator::BitAnd) {
        for (auto& [key, count] : QV_TRY(items_pairs(instance))) {
            Value theirs = QV_TRY(get_item(other, key));
            if (QV_TRY(object_truthy(QV_TRY(compare_op(ast::CmpOp::Lt, theirs, count)))))
                QV_TRY(set_item(instance, key, std::move(theirs)));
        }
    } else {
        // The remaining operators walk `other`. With 1 held and 4 given, += stores 5, -= stores -3
        // (dropped below) and |= stores 4; |= stores nothing when the counts are equal.
        for (auto& [key, count] : QV_TRY(items_pairs(other))) {
            Value mine = QV_TRY(get_item(instance, key));
            if (op != ast::Operator::BitOr)
                QV_TRY(set_item(instance, key, QV_TRY(binary_op(op, mine, count))));
            else if (QV_TRY(object_truthy(QV_TRY(compare_op(ast::CmpOp::Gt, count, mine)))))
                QV_TRY(set_item(instance, key, std::move(count)));
        }
    }
    // _keep_positive: the keys whose counts are not above zero, then each deleted.
    const Value zero = Value::from_int(0);
    // Keys are gathered first because deleting during the walk would change the instance being
    // read. The items are read afresh after the operator and include untouched ones: adding {'b':
    // 2} to {'a': -1} also removes 'a'.
    std::vector<Value> gone;
    for (auto& [key, count] : QV_TRY(items_pairs(instance)))
        if (!QV_TRY(object_truthy(QV_TRY(compare_op(ast::CmpOp::Gt, count, zero)))))
            gone.push_back(std::move(key));
    for (const Value& key : gone) QV_TRY(delete_item(instance, key));
    return instance;
}

} // namespace quorvane::eval::classes
