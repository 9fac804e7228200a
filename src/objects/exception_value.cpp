#include "objects/exception_value.hpp"

#include <algorithm>

#include "objects/class_object.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::value {

namespace {

Result<Value> build(Value type, Value args) {
    const std::uint64_t name_length =
        type.is(Kind::Class) ? type.as<ClassObject>()->name.size() : name_text(type).size();
    ExceptionObject* e = QV_TRY(new_object<ExceptionObject>(EXCEPTION_BASE + name_length));
    e->type = std::move(type);
    e->args = std::move(args);
    return Value::adopt(Kind::Exception, e);
}

} // namespace

Exc builtin_kind(const ExceptionObject& e) {
    const std::optional<Exc> kind =
        e.type.is(Kind::Class) ? find_exc(e.type.as<ClassObject>()->builtin_base) : exc_of(e.type);
    return kind.value_or(Exc::Exception);
}

bool derives_from(const ExceptionObject& e, Exc kind) {
    if (e.type.is(Kind::Class)) {
        const ClassObject& c = *e.type.as<ClassObject>();
        const std::optional<Exc> base = find_exc(c.builtin_base);
        return (base && exc_derives(*base, kind)) ||
               std::find(c.exception_mro.begin(), c.exception_mro.end(), kind) !=
                   c.exception_mro.end();
    }
    const std::optional<Exc> own = exc_of(e.type);
    return own && exc_derives(*own, kind);
}

namespace {

// OSError's "[Errno 2] No such file: 'f'" form, when its arguments carry an errno and a text.
Result<bool> write_os_error(std::string& out, const ExceptionObject& e) {
    const std::span<const Value> args = tuple_items(e.args);
    if (args.size() < 2 || args.size() > 5) return false;
    out += "[Errno ";
    QV_TRY(write_str(out, args[0]));
    out += "] ";
    QV_TRY(write_str(out, args[1]));
    if (args.size() > 2 && !args[2].is_none()) {
        out += ": ";
        QV_TRY(write_repr(out, args[2]));
        if (args.size() > 4 && !args[4].is_none()) {
            out += " -> ";
            QV_TRY(write_repr(out, args[4]));
        }
    }
    return true;
}

} // namespace

std::string_view exception_type_name(const ExceptionObject& e) {
    if (e.type.is(Kind::Class)) return e.type.as<ClassObject>()->name;
    return name_text(e.type);
}

Result<Value> new_exception_args(Value type, Value args) {
    return build(std::move(type), std::move(args));
}

Result<Value> new_exception(Exc type, std::string_view message) {
    Value args;
    if (message.empty()) {
        args = QV_TRY(make_tuple(std::span<const Value>()));
    } else {
        Value text = QV_TRY(make_str(message));
        args = QV_TRY(make_tuple({std::move(text)}));
    }
    return build(exc_type_value(type), std::move(args));
}

Result<Value> new_exception_group(Value type, std::string_view message,
                                  std::vector<Value> members) {
    Value list = QV_TRY(make_list(members));
    Value text = QV_TRY(make_str(message));
    Value args = QV_TRY(make_tuple({std::move(text), std::move(list)}));
    Value exceptions = QV_TRY(make_tuple(std::move(members)));
    Value out = QV_TRY(build(std::move(type), std::move(args)));
    exception_object(out)->exceptions = std::move(exceptions);
    return out;
}

Result<Value> key_error(const Value& key) {
    Value args = QV_TRY(make_tuple({key}));
    return build(exc_type_value(Exc::KeyError), std::move(args));
}

Result<Value> index_error(std::string_view what) {
    return new_exception(Exc::IndexError, fill("{} index out of range", what));
}

EvalError raise_new(Exc type, std::string message) {
    auto e = new_exception(type, message);
    if (!e) return std::move(e).error();
    return EvalError::raise(std::move(*e));
}

Result<std::string> exception_message(const Value& exception, bool base_form) {
    const ExceptionObject& e = *exception_object(exception);
    const std::span<const Value> args = tuple_items(e.args);
    if (!e.exceptions.is_none()) {
        const std::size_t n = tuple_items(e.exceptions).size();
        std::string message;
        if (!args.empty()) QV_TRY(write_str(message, args[0]));
        return fill("{} ({} sub-exception{})", message, n, n == 1 ? "" : "s");
    }
    std::string out;
    if (!base_form && exc_derives(builtin_kind(e), Exc::OSError) && QV_TRY(write_os_error(out, e)))
        return out;
    if (args.empty()) return out;
    if (args.size() == 1) {
        if (!base_form && derives_from(e, Exc::KeyError))
            QV_TRY(write_repr(out, args[0]));
        else
            QV_TRY(write_str(out, args[0]));
        return out;
    }
    QV_TRY(write_repr(out, e.args));
    return out;
}

} // namespace quorvane::value
