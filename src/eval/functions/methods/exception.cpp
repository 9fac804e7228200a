// The methods of exceptions: with_traceback, add_note, __reduce__ and __setstate__ on every
// exception; split, subgroup and derive on exception groups only.
#include "eval/api/core.hpp"
#include "eval/exceptions/exception_groups.hpp"
#include "eval/exceptions/exception_reduce.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/internal.hpp"
#include "eval/str_symbol.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<Value> exception_with_traceback(const Value& self, const Args& args) {
    const Value& tb = *QV_TRY(one({"BaseException.with_traceback", 1, 1, Wording::Exact}, args));
    // No traceback objects exist in the sandbox, so None is the only traceback.
    if (!tb.is_none())
        return value::raise_error(Exc::TypeError, "__traceback__ must be a traceback or None");
    return self;
}

Result<Value> exception_add_note(const Value& self, const Args& args) {
    const Value& note = *QV_TRY(one({"BaseException.add_note", 1, 1, Wording::Exact}, args));
    if (!note.is(Kind::String))
        return value::raise_error(Exc::TypeError,
                                  fill("note must be a str, not '{}'", value::type_name(note)));
    value::ExceptionObject& e = *value::exception_object(self);
    if (e.notes.is_none()) e.notes = QV_TRY(value::make_list());
    if (!e.notes.is(Kind::List))
        return value::raise_error(Exc::TypeError, "Cannot add note: __notes__ is not a list");
    QV_TRY(value::list_append(*value::list_body(e.notes), note));
    return Value();
}

// BaseException.__setstate__(state): each item of the dict `state` set as an attribute, as
// unpickling restores one; None sets nothing.
Result<Value> exception_setstate(const Value& self, const Args& args) {
    const Value& state = *QV_TRY(one({"BaseException.__setstate__", 1, 1, Wording::Exact}, args));
    if (state.is_none()) return Value();
    if (!state.is(Kind::Dict))
        return value::raise_error(Exc::TypeError, "state is not a dictionary");
    // The items are taken first: setting an attribute may run code that changes the dict.
    std::vector<std::pair<Value, Value>> items;
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(*value::dict_body(state), pos, e)) items.emplace_back(e->key, e->value);
    for (auto& [key, v] : items) {
        if (!key.is(Kind::String))
            return value::raise_error(
                Exc::TypeError,
                fill("attribute name must be string, not '{}'", value::type_name(key)));
        QV_TRY(set_attribute(self, str_symbol(key), std::move(v)));
    }
    return Value();
}

Result<Value> group_split(const Value& self, const Args& args) {
    const Value& arg = *QV_TRY(one({"BaseExceptionGroup.split", 1, 1, Wording::Expected}, args));
    const exceptions::GroupMatcher m = QV_TRY(exceptions::group_matcher(arg));
    exceptions::GroupSplit s = QV_TRY(split_group(self, m));
    return value::make_tuple({std::move(s.match), std::move(s.rest)});
}

Result<Value> group_subgroup(const Value& self, const Args& args) {
    const Value& arg = *QV_TRY(one({"BaseExceptionGroup.subgroup", 1, 1, Wording::Expected}, args));
    const exceptions::GroupMatcher m = QV_TRY(exceptions::group_matcher(arg));
    return QV_TRY(exceptions::split_group(self, m)).match;
}

// CPython refuses keywords under the method's name, then counts as an unnamed tuple parser.
Result<Value> group_derive(const Value& self, const Args& args) {
    QV_TRY(check(Signature::any_positional("BaseExceptionGroup.derive"), args));
    return exceptions::base_derive(self, *QV_TRY(one({"", 1, 1, Wording::Takes}, args)));
}

} // namespace

bool exception_has_method(const Value& exception, Symbol name) {
    if (name == SYM_with_traceback || name == SYM_add_note || name == SYM___reduce__ ||
        name == SYM___setstate__)
        return true;
    return (name == SYM_split || name == SYM_subgroup || name == SYM_derive) &&
           exceptions::is_exception_group(exception);
}

void add_exception_methods(MethodTable& t) {
    t.add(Kind::Exception, SYM_with_traceback, exception_with_traceback);
    t.add(Kind::Exception, SYM_add_note, exception_add_note);
    t.add(Kind::Exception, SYM___reduce__, exceptions::exception_reduce);
    t.add(Kind::Exception, SYM___setstate__, exception_setstate);
    t.add(Kind::Exception, SYM_split, group_split);
    t.add(Kind::Exception, SYM_subgroup, group_subgroup);
    t.add(Kind::Exception, SYM_derive, group_derive);
}

} // namespace quorvane::eval::functions::methods
