/*
 * Builds exception objects, wraps them as raised errors and works out the text str() shows for
 * them. The makers differ in the args tuple they prepare and all go through build, which allocates
 * and fills the object; raise_new and raise_new_from then wrap it in an EvalError. On the reading
 * side exception_message picks a format by class. The OSError and Unicode formatters return
 * nothing when attributes they need are missing, and the text then comes from base_exception_str.
 */
#include "objects/exception_value.hpp"

#include <algorithm>
#include <cstdio>

#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::value {

namespace {

Result<Value> build(Value type, Value args) {
    // Read before type is moved into the object below. The name counts towards the charge: a
    // ValueError costs 32 + 10 = 42.
    const std::uint64_t name_length =
        type.is(Kind::Class) ? type.as<ClassObject>()->name.size() : name_text(type).size();
    ExceptionObject* e = QV_TRY(new_object<ExceptionObject>(EXCEPTION_BASE + name_length));
    e->type = std::move(type);
    e->args = std::move(args);
    return Value::adopt(Kind::Exception, e);
}

// True when the exception's class is the builtin class `ancestor`, derives from it, or is a
// user class deriving from it.
bool derives(const ExceptionObject& e, Exc ancestor) {
    if (e.type.is(Kind::Class)) {
        const ClassObject& c = *e.type.as<ClassObject>();
        // A known MRO answers alone. Otherwise a match through the ancestors of builtin_base or in
        // the list is enough.
        if (c.exception_mro_known)
            return std::find(c.exception_mro.begin(), c.exception_mro.end(), ancestor) !=
                   c.exception_mro.end();
        const std::optional<Exc> base = find_exc(c.builtin_base);
        return (base && exc_derives(*base, ancestor)) ||
               std::find(c.exception_mro.begin(), c.exception_mro.end(), ancestor) !=
                   c.exception_mro.end();
    }
    const std::optional<Exc> kind = exc_of(e.type);
    return kind && exc_derives(*kind, ancestor);
}

// OSError.__str__: "[Errno {}] {}", with ": {!r}" for a filename and " -> {!r}" for a second
// one; nothing when neither a filename nor both errno and strerror are set, for
// BaseException's form.
Result<std::optional<std::string>> os_error_text(const ExceptionObject& e) {
    const Value* errno_value = e.attrs.find(SYM_errno);
    const Value* strerror = e.attrs.find(SYM_strerror);
    const Value* filename = e.attrs.find(SYM_filename);
    // A filename alone is enough for this form; the absent parts are written from an empty Value,
    // giving "[Errno None] None: 'a.txt'".
    if (!filename && !(errno_value && strerror)) return std::nullopt;
    std::string out = "[Errno ";
    QV_TRY(write_str(out, errno_value ? *errno_value : Value()));
    out += "] ";
    QV_TRY(write_str(out, strerror ? *strerror : Value()));
    if (filename) {
        out += ": ";
        QV_TRY(write_repr(out, *filename));
        if (const Value* filename2 = e.attrs.find(SYM_filename2)) {
            out += " -> ";
            QV_TRY(write_repr(out, *filename2));
        }
    }
    return out;
}

// A field of an exception set by its construction, found by name.
const Value* field(const ExceptionObject& e, std::string_view name) {
    const Heap* heap = current_heap();
    Symbol s;
    // Without a heap or symbol table, or for a name the table does not have, the field counts as
    // unset.
    if (!heap || !heap->symbols || !heap->symbols->find(name, s)) return nullptr;
    return e.attrs.find(s);
}

// SyntaxError.__str__: the msg with the base name of a str filename and an exact int lineno:
// "msg (file.py, line 3)", "msg (file.py)", "msg (line 3)" or the msg alone.
Result<std::string> syntax_error_text(const ExceptionObject& e) {
    // One made without the constructor (by the library) has its message as its argument.
    const Value* msg = field(e, "msg");
    if (!msg && !tuple_items(e.args).empty()) msg = &tuple_items(e.args)[0];
    const Value* filename = field(e, "filename");
    const Value* lineno = field(e, "lineno");
    std::string out;
    // A SyntaxError made natively carries its message as its only argument, as msg.
    const std::span<const Value> args = tuple_items(e.args);
    QV_TRY(write_str(out, msg ? *msg : args.size() == 1 ? args[0] : Value()));
    const bool has_file = filename && filename->is(Kind::String);
    const bool has_line = lineno && (lineno->is(Kind::Int) || lineno->is(Kind::BigInt));
    if (!has_file && !has_line) return out;
    out += " (";
    if (has_file) {
        const std::string_view path = str_view(*filename);
        // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole name is kept;
        // "src/a.py" has its slash at 3 and gives "a.py".
        out += path.substr(path.rfind('/') + 1);
        if (has_line) out += ", ";
    }
    if (has_line) {
        out += "line ";
        QV_TRY(write_str(out, *lineno));
    }
    out += ")";
    return out;
}

// Pads with zeros to at least width digits: 0x41 with width 4 gives "0041". A 32-bit value has at
// most 8 digits, so the buffer is enough for the widths 2, 4 and 8 used here.
std::string hex_digits(std::uint32_t value, int width) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*x", width, value);
    return digits;
}

// The first builtin exception class along the MRO, which gives a user class its __str__ as
// much as its construction.
std::optional<Exc> made_as(const ExceptionObject& e) {
    if (!e.type.is(Kind::Class)) return exc_of(e.type);
    const ClassObject& c = *e.type.as<ClassObject>();
    if (!c.exception_mro.empty()) return c.exception_mro.front();
    return find_exc(c.builtin_base);
}

// The text of UnicodeEncodeError, UnicodeDecodeError and UnicodeTranslateError from their
// attributes; nothing when one is missing or of another type, for BaseException's form.
Result<std::optional<std::string>> unicode_error_text(const ExceptionObject& e, Exc kind) {
    const Value* encoding = e.attrs.find(SYM_encoding);
    const Value* object = e.attrs.find(SYM_object);
    const Value* start = e.attrs.find(SYM_start);
    const Value* end = e.attrs.find(SYM_end);
    const Value* reason = e.attrs.find(SYM_reason);
    const bool decode = kind == Exc::UnicodeDecodeError;
    const bool translate = kind == Exc::UnicodeTranslateError;
    // These checks let the lines below read the values without testing again. The translate text
    // names no codec, so there the encoding may be absent.
    if (!object || !start || !end || !reason || !start->is(Kind::Int) || !end->is(Kind::Int) ||
        !reason->is(Kind::String) || !object->is(decode ? Kind::Bytes : Kind::String) ||
        (!translate && !(encoding && encoding->is(Kind::String))))
        return std::nullopt;
    const std::int64_t from = start->int_value(), to = end->int_value();
    // Positions count bytes for a decode error and characters for the others, so the size is taken
    // in the same unit.
    const std::uint64_t size = decode ? bytes_view(*object).size() : str_length(*object);
    const std::string codec = translate ? "" : fill("'{}' codec ", str_view(*encoding));
    const std::string_view verb = decode ? "decode" : translate ? "translate" : "encode";
    // This form reads the item itself, so start must lie inside the object. Start 3 and end 4
    // qualify; start 3 and end 6 take the range form below, as does a start past the end.
    if (from >= 0 && static_cast<std::uint64_t>(from) < size && to == from + 1) {
        if (decode)
            return fill("{}can't decode byte 0x{} in position {}: {}", codec,
                        hex_digits(static_cast<unsigned char>(bytes_view(*object)[from]), 2), from,
                        str_view(*reason));
        const StrObject& text = *str_object(*object);
        // A character's index differs from its byte offset once earlier characters take more than
        // one byte, so it is converted before decoding.
        std::size_t at = str_byte_offset(text, static_cast<std::uint64_t>(from));
        const char32_t c = unicode::decode(text.view(), at);
        const std::string shown = c <= 0xff     ? "\\x" + hex_digits(c, 2)
                                  : c <= 0xffff ? "\\u" + hex_digits(c, 4)
                                                : "\\U" + hex_digits(c, 8);
        return fill("{}can't {} character '{}' in position {}: {}", codec, verb, shown, from,
                    str_view(*reason));
    }
    // The end is exclusive but the text names the last position, so start 2 and end 5 read as 2-4.
    return fill("{}can't {} {} in position {}-{}: {}", codec, verb,
                std::string_view(decode ? "bytes" : "characters"), from, to - 1, str_view(*reason));
}

} // namespace

// A user class is judged by its builtin_base alone, where made_as prefers the MRO. When no builtin
// class is found the answer is Exception.
Exc builtin_kind(const ExceptionObject& e) {
    const std::optional<Exc> kind =
        e.type.is(Kind::Class) ? find_exc(e.type.as<ClassObject>()->builtin_base) : exc_of(e.type);
    return kind.value_or(Exc::Exception);
}

std::string_view exception_type_name(const ExceptionObject& e) {
    if (e.type.is(Kind::Class)) return e.type.as<ClassObject>()->name;
    return name_text(e.type);
}

Result<Value> new_exception_args(Value type, Value args) {
    return build(std::move(type), std::move(args));
}

Result<Value> new_exception(Exc type, std::string_view message) {
    Value args;
    // An empty message gives () rather than a tuple holding an empty str, as a call without
    // arguments would.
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
    // The list must be made while members still holds its values, since the tuple below takes them
    // by move. exception_message counts the tuple, not the list in args.
    Value list = QV_TRY(make_list(members));
    Value text = QV_TRY(make_str(message));
    Value args = QV_TRY(make_tuple({std::move(text), std::move(list)}));
    Value exceptions = QV_TRY(make_tuple(std::move(members)));
    Value out = QV_TRY(build(std::move(type), std::move(args)));
    exception_object(out)->exceptions = std::move(exceptions);
    return out;
}

// The key itself is kept, not its text, so it can be read back from args and exception_message can
// write its repr.
Result<Value> key_error(const Value& key) {
    Value args = QV_TRY(make_tuple({key}));
    return build(exc_type_value(Exc::KeyError), std::move(args));
}

Result<Value> index_error(std::string_view what) {
    return new_exception(Exc::IndexError, fill("{} index out of range", what));
}

std::unexpected<EvalError> index_size_refused(Exc type, const Value& given) {
    return raise_error(type, fill("cannot fit '{}' into an index-sized integer", type_name(given)));
}

EvalError raise_new(Exc type, std::string message) {
    auto e = new_exception(type, message);
    // If the exception cannot be made, the error from making it is returned instead, so the caller
    // still has something to raise.
    if (!e) return std::move(e).error();
    return EvalError::raise(std::move(*e));
}

EvalError raise_new_from(Exc type, std::string message, const Value& cause) {
    auto e = new_exception(type, message);
    if (!e) return std::move(e).error();
    ExceptionObject& x = *exception_object(*e);
    // Set before the exception is moved into the EvalError. As with Python's raise ... from, the
    // cause is recorded and the context is suppressed.
    x.cause = cause;
    x.context = cause;
    x.suppress_context = true;
    return EvalError::raise(std::move(*e));
}

Result<std::string> base_exception_str(const Value& exception) {
    const ExceptionObject& e = *exception_object(exception);
    const std::span<const Value> args = tuple_items(e.args);
    std::string out;
    if (args.empty()) return out;
    // One argument is shown by its str, several by the repr of the whole tuple, such as "('a',
    // 1)".
    QV_TRY(args.size() == 1 ? write_str(out, args[0]) : write_repr(out, e.args));
    return out;
}

Result<std::string> exception_message(const Value& exception) {
    const ExceptionObject& e = *exception_object(exception);
    const std::span<const Value> args = tuple_items(e.args);
    // Groups are settled before any class check. The message "failed" with two members gives
    // "failed (2 sub-exceptions)"; one member drops the s.
    if (!e.exceptions.is_none()) {
        const std::size_t n = tuple_items(e.exceptions).size();
        std::string message;
        if (!args.empty()) QV_TRY(write_str(message, args[0]));
        return fill("{} ({} sub-exception{})", message, n, n == 1 ? "" : "s");
    }
    // The Unicode formats go by the first builtin class, the branches below by the whole ancestry.
    // Only one branch is entered, so a formatter that returns nothing leads straight to
    // base_exception_str.
    if (const std::optional<Exc> kind = made_as(e);
        kind && (*kind == Exc::UnicodeEncodeError || *kind == Exc::UnicodeDecodeError ||
                 *kind == Exc::UnicodeTranslateError)) {
        if (auto text = QV_TRY(unicode_error_text(e, *kind))) return std::move(*text);
    } else if (derives(e, Exc::OSError)) {
        if (auto text = QV_TRY(os_error_text(e))) return std::move(*text);
    } else if (derives(e, Exc::SyntaxError)) {
        return syntax_error_text(e);
    } else if (args.size() == 1 && derives(e, Exc::KeyError)) {
        // The repr keeps a key such as '' visible. A KeyError with no argument or several takes
        // the base form.
        std::string out;
        QV_TRY(write_repr(out, args[0]));
        return out;
    }
    return base_exception_str(exception);
}

} // namespace quorvane::value
