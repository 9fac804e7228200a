/*
 * Checks the constructor arguments of the three Unicode error classes and stores them as
 * attributes. The builtin kind behind the class decides the layout: a translation error starts
 * with its object, the other two with an encoding. All arguments are checked before the exception
 * is created, so a failed check leaves no half-filled value behind. The attributes hold the
 * converted values, while args keeps what the caller passed.
 */
#include "eval/exceptions/exception_unicode.hpp"

#include <optional>
#include <vector>

#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/memoryview.hpp"

namespace quorvane::eval::exceptions {

namespace {

std::optional<Exc> made_as(const Value& type) {
    if (type.is(Kind::ExceptionType)) return exc_of(type);
    if (!type.is(Kind::Class)) return std::nullopt;
    const std::vector<Exc>& mro = class_exception_mro(*type.as<value::ClassObject>());
    if (mro.empty()) return std::nullopt;
    return mro.front();
}

bool is_unicode_kind(Exc kind) {
    return kind == Exc::UnicodeEncodeError || kind == Exc::UnicodeDecodeError ||
           kind == Exc::UnicodeTranslateError;
}

Result<void> need_str(const Value& v, std::size_t position) {
    if (v.is(Kind::String)) return {};
    return value::raise_error(
        Exc::TypeError, fill("argument {} must be str, not {}", position, argument_type_name(v)));
}

Result<Value> need_int(const Value& v) {
    if (v.is(Kind::Int)) return v;
    // A bool becomes a plain int, so a start of True is stored as 1.
    if (v.is(Kind::Bool)) return Value::from_int(v.bool_value());
    return value::raise_error(
        Exc::TypeError,
        fill("'{}' object cannot be interpreted as an integer", value::type_name(v)));
}

// The object of a decode error is kept as bytes, whatever bytes-like value was given.
Result<Value> need_bytes(const Value& v) {
    switch (v.kind()) {
    case Kind::Bytes: return v;
    case Kind::ByteArray:
    case Kind::Array: return value::make_bytes(*types::buffer_bytes(v));
    case Kind::MemoryView:
        return value::make_bytes(types::view_bytes(*QV_TRY(types::usable_view(v))));
    default:
        return value::raise_error(
            Exc::TypeError, fill("a bytes-like object is required, not '{}'", value::type_name(v)));
    }
}

} // namespace

bool is_unicode_error_class(const Value& type) {
    const std::optional<Exc> kind = made_as(type);
    return kind && is_unicode_kind(*kind);
}

Result<Value> construct_unicode_error(const Value& type, std::span<const Value> args) {
    // The dereference relies on `type` having passed is_unicode_error_class; for a class without a
    // builtin exception base there is no kind to read.
    const Exc kind = *made_as(type);
    const bool translate = kind == Exc::UnicodeTranslateError;
    const int want = translate ? 4 : 5;
    // The count has to be settled before any indexing: the highest index used below is at + 3,
    // which is 4 of five arguments or 3 of four.
    QV_TRY(check({"", want, want, Wording::Takes}, Args{args, {}}));
    // The encoding comes first except for translation, which has none.
    const std::size_t at = translate ? 0 : 1;
    if (!translate) QV_TRY(need_str(args[0], 1));
    Value object = args[at];
    if (kind == Exc::UnicodeDecodeError)
        object = QV_TRY(need_bytes(object));
    else
        QV_TRY(need_str(object, at + 1));
    Value start = QV_TRY(need_int(args[at + 1]));
    Value end = QV_TRY(need_int(args[at + 2]));
    // Messages count arguments from 1. With an encoding the reason is args[4] and is reported as
    // argument 5; for translation it is args[3], argument 4.
    QV_TRY(need_str(args[at + 3], at + 4));
    Value exception = QV_TRY(value::new_exception_args(type, QV_TRY(value::make_tuple(args))));
    if (!translate) QV_TRY(exception_set_attribute(exception, SYM_encoding, args[0]));
    QV_TRY(exception_set_attribute(exception, SYM_object, std::move(object)));
    QV_TRY(exception_set_attribute(exception, SYM_start, std::move(start)));
    QV_TRY(exception_set_attribute(exception, SYM_end, std::move(end)));
    QV_TRY(exception_set_attribute(exception, SYM_reason, args[at + 3]));
    return exception;
}

} // namespace quorvane::eval::exceptions
