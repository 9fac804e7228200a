/*
 * Makes exceptions from a class and its positional arguments, and splits exception groups.
 * construct_exception picks a constructor by class, and for groups construct_group checks the
 * arguments, settles the class and hands over to build_group. For a split, group_matcher turns the
 * program's value into a GroupMatcher, split_group walks the members recursively, and derive_group
 * rebuilds each side that got members, coming back to construct_group for builtin classes. A group
 * holds its members twice: args keeps the sequence as passed, while `exceptions` holds the checked
 * tuple that splitting reads.
 */
#include "eval/exceptions/exception_groups.hpp"

#include "eval/api/arguments.hpp"
#include "eval/exceptions/exception_os_error.hpp"
#include "eval/exceptions/exception_syntax_error.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/exceptions/exception_unicode.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::exceptions {

namespace {

// The kind alone also covers BaseExceptions such as KeyboardInterrupt, so the class decides
// whether a member may go into an ExceptionGroup.
bool is_exception(const Value& v) {
    if (!v.is(Kind::Exception)) return false;
    return exception_type_issubclass(value::exception_object(v)->type, Exc::Exception);
}

std::string group_display_name(const Value& type) {
    if (type.is(Kind::Class)) return fill("'{}'", type.as<value::ClassObject>()->name);
    return "an ExceptionGroup";
}

// The members of a group's second argument: a list or tuple of exceptions.
Result<std::vector<Value>> group_members(const Value& seq) {
    std::vector<Value> members;
    if (seq.is(Kind::List)) {
        // The items are copied, so a later change to the list leaves the group's `exceptions` as
        // they were checked.
        members = value::list_body(seq)->items;
    } else if (seq.is(Kind::Tuple)) {
        const auto items = value::tuple_items(seq);
        members.assign(items.begin(), items.end());
    } else if (seq.is(Kind::String) || seq.is(Kind::Bytes) || seq.is(Kind::ByteArray) ||
               seq.is(Kind::Range) || seq.is(Kind::Deque) || seq.is(Kind::Array)) {
        // A non-empty str gets past the sequence test and is refused at item 0 below, while a set
        // or dict ends in the TypeError.
        members = QV_TRY(collect(seq));
    } else {
        return value::raise_error(Exc::TypeError,
                                  "second argument (exceptions) must be a sequence");
    }
    if (members.empty())
        return value::raise_error(Exc::ValueError,
                                  "second argument (exceptions) must be a non-empty sequence");
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!members[i].is(Kind::Exception))
            return value::raise_error(
                Exc::ValueError,
                fill("Item {} of second argument (exceptions) is not an exception", i));
    }
    return members;
}

// Does no checks itself: `members` must be the checked items of `seq`, and `type` the class
// already settled by construct_group.
Result<Value> build_group(Value type, Value message, Value seq, std::vector<Value> members) {
    Value args = QV_TRY(value::make_tuple({std::move(message), std::move(seq)}));
    Value out = QV_TRY(value::new_exception_args(std::move(type), std::move(args)));
    value::exception_object(out)->exceptions = QV_TRY(value::make_tuple(std::move(members)));
    return out;
}

Result<Value> construct_group(const Value& type, std::span<const Value> args) {
    if (args.size() != 2)
        return value::raise_error(
            Exc::TypeError,
            fill("BaseExceptionGroup.__new__() takes exactly 2 arguments ({} given)", args.size()));
    if (!args[0].is(Kind::String))
        return value::raise_error(
            Exc::TypeError, fill("BaseExceptionGroup.__new__() argument 1 must be str, not {}",
                                 argument_type_name(args[0])));
    std::vector<Value> members = QV_TRY(group_members(args[1]));
    bool all_exceptions = true;
    for (const Value& m : members) all_exceptions = all_exceptions && is_exception(m);
    Value cls = type;
    // Three outcomes: a class under Exception refuses a member such as KeyboardInterrupt;
    // BaseExceptionGroup itself becomes ExceptionGroup when every member is an Exception, so
    // BaseExceptionGroup('m', [ValueError()]) changes class; a user class, or a mix of members,
    // keeps `type`.
    if (exception_type_issubclass(type, Exc::Exception)) {
        if (!all_exceptions)
            return value::raise_error(
                Exc::TypeError, fill("Cannot nest BaseExceptions in {}", group_display_name(type)));
    } else if (all_exceptions && type.is(Kind::ExceptionType)) {
        cls = exc_type_value(Exc::ExceptionGroup);
    }
    return build_group(std::move(cls), args[0], args[1], std::move(members));
}

// Asked about whole groups as well as single exceptions. A predicate's result counts by
// truthiness, and an error it raises ends the split.
Result<bool> leaf_matches(const Value& exception, const GroupMatcher& m) {
    if (m.by_type) return matches_handler(exception, m.matcher);
    const Value arg[] = {exception};
    return truthy(QV_TRY(functions::call_value(m.matcher, Args{arg, {}})));
}

} // namespace

bool is_group_class(const Value& cls) {
    return exception_type_issubclass(cls, Exc::BaseExceptionGroup);
}

bool is_exception_group(const Value& exception) {
    return exception.is(Kind::Exception) &&
           is_group_class(value::exception_object(exception)->type);
}

Result<Value> construct_exception(const Value& type, std::span<const Value> args) {
    if (is_group_class(type)) return construct_group(type, args);
    if (made_by_os_error(type)) return construct_os_error(type, args);
    if (is_unicode_error_class(type)) return construct_unicode_error(type, args);
    if (is_syntax_error_class(type)) return construct_syntax_error(type, args);
    // Only the builtin classes themselves go to the module constructors; a user subclass of them
    // falls through to the plain construction below.
    if (const auto kind = type.is(Kind::ExceptionType) ? exc_of(type) : std::nullopt) {
        if (*kind == Exc::ReError) return modules::re::new_re_error(Args{args, {}});
        if (*kind == Exc::JSONDecodeError) return modules::new_json_decode_error(Args{args, {}});
    }
    return value::new_exception_args(type, QV_TRY(value::make_tuple(args)));
}

// Asks for BaseExceptionGroup and lets construct_group narrow it to ExceptionGroup; empty
// `members` give its ValueError.
Result<Value> new_group(std::vector<Value> members) {
    Value seq = QV_TRY(value::make_list(members));
    const Value args[] = {QV_TRY(value::make_str("")), std::move(seq)};
    return construct_group(exc_type_value(Exc::BaseExceptionGroup), args);
}

Result<Value> base_derive(const Value& group, const Value& seq) {
    const auto args = value::tuple_items(value::exception_object(group)->args);
    // The message is read from args, so an emptied args tuple falls back to ''; the result has a
    // builtin group class even when `group` is of a user class.
    const Value call[] = {args.empty() ? QV_TRY(value::make_str("")) : args[0], seq};
    return construct_group(exc_type_value(Exc::BaseExceptionGroup), call);
}

Result<Value> derive_group(const Value& group, std::vector<Value> members) {
    const value::ExceptionObject& g = *value::exception_object(group);
    Value seq = QV_TRY(value::make_list(std::move(members)));
    Value derived;
    if (g.type.is(Kind::Class)) {
        Value method = QV_TRY(get_attribute(group, SYM_derive));
        const Value arg[] = {std::move(seq)};
        derived = QV_TRY(functions::call_value(method, Args{arg, {}}));
        // An override may return anything, and the code below writes into the result as an
        // exception object.
        if (!is_exception_group(derived))
            return value::raise_error(Exc::TypeError,
                                      "derive must return an instance of BaseExceptionGroup");
    } else {
        derived = QV_TRY(base_derive(group, seq));
    }
    value::ExceptionObject& d = *value::exception_object(derived);
    d.cause = g.cause;
    d.context = g.context;
    d.suppress_context = g.suppress_context;
    // A list of its own keeps notes added later to one group out of the other.
    if (g.notes.is(Kind::List))
        d.notes = QV_TRY(value::make_list(value::list_body(g.notes)->items));
    return derived;
}

Result<GroupMatcher> group_matcher(const Value& v) {
    if (is_exception_class(v)) return GroupMatcher{v, true};
    if (v.is(Kind::Tuple)) {
        bool all = true;
        for (const Value& item : value::tuple_items(v)) all = all && is_exception_class(item);
        if (all) return GroupMatcher{v, true};
    } else {
        switch (v.kind()) {
        case Kind::Function:
        case Kind::Lambda:
        case Kind::BoundMethod:
        case Kind::BuiltinName:
        case Kind::Partial:
        case Kind::OperatorGetter:
        case Kind::LruCache:
        case Kind::ModuleFunction:
        // Exception classes have returned above, so a class reaching this case is called as a
        // predicate.
        case Kind::Class: return GroupMatcher{v, false};
        default: break;
        }
    }
    return value::raise_error(Exc::TypeError,
                              "expected a function, exception type or tuple of exception types");
}

Result<GroupSplit> split_group(const Value& exception, const GroupMatcher& m) {
    // Each member visited is an operation: a group of millions meets the run's check points.
    QV_TRY(value::charge_work(1));
    if (QV_TRY(leaf_matches(exception, m))) return GroupSplit{exception, Value()};
    if (!is_exception_group(exception)) return GroupSplit{Value(), exception};
    std::vector<Value> matched, rest;
    const auto members = value::tuple_items(value::exception_object(exception)->exceptions);
    // The copy holds the members for the whole loop, in which a predicate or a derive override can
    // run program code.
    for (const Value& member : std::vector<Value>(members.begin(), members.end())) {
        // Groups may nest as deep as a program builds them.
        GroupSplit s = QV_TRY(grow_stack([&] { return split_group(member, m); }));
        if (!s.match.is_none()) matched.push_back(std::move(s.match));
        if (!s.rest.is_none()) rest.push_back(std::move(s.rest));
    }
    GroupSplit out;
    // An empty side stays None, as construct_group would refuse a group without members. Splitting
    // a group of [ValueError, group of [TypeError, ValueError]] by ValueError gives the match
    // [ValueError, [ValueError]] and the rest [[TypeError]].
    if (!matched.empty()) out.match = QV_TRY(derive_group(exception, std::move(matched)));
    if (!rest.empty()) out.rest = QV_TRY(derive_group(exception, std::move(rest)));
    return out;
}

} // namespace quorvane::eval::exceptions
