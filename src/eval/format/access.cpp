#include "eval/format/access.hpp"

#include <algorithm>

#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "security/validator.hpp"
#include "text/str_repr.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::format {

bool has_user_class(const Value& v) {
    return value::user_class_of(v) != nullptr;
}

const Value& data_value(const Value& v) {
    if (v.is(Kind::EnumMember)) {
        const auto* m = v.as<value::EnumMemberObject>();
        switch (m->enum_kind) {
        case value::EnumKind::Int:
        case value::EnumKind::IntFlag:
        case value::EnumKind::Str:
        case value::EnumKind::Float: return data_value(m->value);
        case value::EnumKind::Plain:
        case value::EnumKind::Flag: return v;
        }
    }
    return classes::without_body(v);
}

bool is_error_of(const EvalError& e, std::string_view type) {
    if (e.is_exception()) {
        const Value& ex = e.value();
        if (!ex.is(Kind::Exception)) return false;
        return value::exception_type_name(*value::exception_object(ex)) == type;
    }
    if (e.is_error() && type == "AttributeError")
        return e.interpreter_error().kind == error::ErrorKind::AttributeError;
    return false;
}

// The attribute rule is the evaluator's own, `__class__` read as `x.__class__` is.
Result<Value> get_attribute(const Value& v, std::string_view name) {
    if (name != "__class__" && !security::is_attribute_allowed(name))
        return fail(error::ErrorKind::SecurityError, security::attribute_refusal(name));
    return eval::get_attribute(v, state::current().symbols.intern(name));
}

Result<void> check_text_size(std::size_t bytes) {
    const value::Heap* heap = value::current_heap();
    if (!heap) return {};
    const std::uint64_t total = heap->accounted() + value::STR_BASE + bytes;
    if (total > heap->limit()) return fail(heap->limit_error(total));
    return {};
}

// A converted text shorter than this is below what the estimate resolves, as a str's buffer
// is (objects/str_object.cpp).
constexpr std::size_t HELD_TEXT = 4096;

Result<void> make_text_room(std::string& out, std::size_t more, std::size_t held) {
    if (held < HELD_TEXT) held = 0;
    if (more > SIZE_MAX - out.size()) return check_text_size(SIZE_MAX);
    if (out.size() + more > out.capacity())
        return value::reserve_checked(out, out.size() + more, value::STR_BASE + held);
    return check_text_size(out.capacity() + held);
}

Result<void> append_text(std::string& out, std::string_view text, std::size_t held) {
    // A long piece (a user repr in an f-string) is charged per kilobyte copied: a text built of
    // many long pieces, each returned up a deep chain of calls, meets the time limit as it goes.
    if (text.size() >= value::WORK_CHUNK) [[unlikely]]
        QV_TRY(value::charge_work(text.size() / value::WORK_CHUNK));
    // Text that fits the room `out` has allocates nothing: that room was checked as it grew.
    if (held >= HELD_TEXT || out.size() + text.size() > out.capacity())
        QV_TRY(make_text_room(out, text.size(), held));
    return value::append_text_checked(out, text);
}

Result<std::string> ascii_text(const Value& v) {
    return text::ascii_escaped(QV_TRY(value::repr(v)));
}

Result<std::optional<Value>> call_dunder(const Value& v, std::string_view name,
                                         std::span<const Value> args) {
    auto method = get_attribute(v, name);
    if (!method) {
        if (is_error_of(method.error(), "AttributeError")) return std::optional<Value>();
        return fail(std::move(method).error());
    }
    return std::optional<Value>(QV_TRY(functions::call_value(*method, Args{args, {}})));
}

Result<Value> get_item(const Value& container, const Value& key) {
    if (container.is(Kind::Dict) || container.is(Kind::OrderedDict)) {
        const value::DictEntry* entry = QV_TRY(value::dict_find(*value::dict_body(container), key));
        if (entry) return entry->value;
        return fail(EvalError::raise(QV_TRY(value::key_error(key))));
    }
    if (has_user_class(container)) {
        const Value args[] = {key};
        auto result = QV_TRY(call_dunder(container, "__getitem__", args));
        if (result) return std::move(*result);
    }
    return types::getitem(container, key);
}

} // namespace quorvane::eval::format
