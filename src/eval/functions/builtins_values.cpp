// The builtins that build or inspect builtin values: frozenset, bytes, bytearray, complex,
// chr, ord, hex, oct, bin, hash, id, callable, ascii, format, slice, issubclass and
// the attribute functions getattr, hasattr, setattr.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/format/format.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/collections/user_collections.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/str_symbol.hpp"
#include "numeric/bigint_work.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "runtime/check_point.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"
#include "text/str_repr.hpp"
#include "text/unicode.hpp"
#include "types/memoryview.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions {

using value::raise_error;
using value::type_name;

namespace {

std::string_view byte_data(const Value& v) {
    if (v.is(Kind::ByteArray)) return v.as<value::ByteArrayBody>()->bytes;
    return value::bytes_view(v);
}

// A new bytes, or bytearray when `mutable_kind`, of `size` bytes that `write(char*)` fills.
template <typename Write>
Result<Value> written_bytes(bool mutable_kind, std::size_t size, Write write) {
    Value out = mutable_kind ? QV_TRY(value::make_bytearray_for_writing(size))
                             : QV_TRY(value::make_bytes_for_writing(size));
    QV_TRY(write(mutable_kind ? out.as<value::ByteArrayBody>()->bytes.data()
                              : out.as<value::BytesObject>()->data()));
    return out;
}

// bytes(n): n zero bytes, charged before they are written with check points. `named` is the
// value given, which a refusal of its size names (an instance's __index__ gives `count`).
Result<Value> zero_bytes(bool mutable_kind, const Value& count, const Value& named) {
    if (count.is(Kind::BigInt)) return value::index_size_refused(Exc::OverflowError, named);
    const std::int64_t n = QV_TRY(index_arg(count));
    if (n < 0) return raise_error(Exc::ValueError, "negative count");
    QV_TRY(value::check_room(static_cast<std::uint64_t>(n)));
    return written_bytes(mutable_kind, static_cast<std::size_t>(n), [&](char* at) {
        return value::CheckedWriter(at).fill(static_cast<std::size_t>(n), '\0');
    });
}

// bytes(x) and bytearray(x) (as `fn` names): a count of zeros, an encoded str, a buffer's
// bytes, or the ints of any iterable. Copies are charged before they are made and meet check
// points as they go.
Result<Value> byte_content(std::string_view fn, const Args& args) {
    static constexpr Signature BYTES{"bytes", "source=, encoding=, errors=", Wording::Keywords};
    const bool mutable_kind = fn == "bytearray";
    const auto copied = [&](std::string_view bytes) {
        return mutable_kind ? value::make_bytearray_copy(bytes) : value::make_bytes(bytes);
    };
    const Bound<3> a = QV_TRY(bind<3>(BYTES.renamed(fn), args));
    // The encoding and errors are read as str before anything else is examined.
    for (std::size_t i = 1; i < 3; ++i)
        if (a[i]) QV_TRY(str_arg(BYTES.renamed(fn), i, *a[i]));
    if (!a[0]) {
        if (a[1]) return raise_error(Exc::TypeError, "encoding without a string argument");
        if (a[2]) return raise_error(Exc::TypeError, "errors without a string argument");
        return copied("");
    }
    const Value& src = *a[0];
    if (const Value& text = classes::without_body(src); text.is(Kind::String)) {
        if (!a[1]) return raise_error(Exc::TypeError, "string argument without an encoding");
        std::vector<Value> rest{*a[1]};
        if (a[2]) rest.push_back(*a[2]);
        const Value encoded =
            QV_TRY(call_method(text, state::current().symbols.intern("encode"), Args{rest, {}}));
        return copied(value::bytes_view(encoded));
    }
    if (a[1]) return raise_error(Exc::TypeError, "encoding without a string argument");
    if (a[2]) return raise_error(Exc::TypeError, "errors without a string argument");
    // bytes() asks __bytes__; bytearray() does not.
    if (src.is(Kind::Instance) && !mutable_kind) {
        if (auto r = QV_TRY(protocol::call_unary_dunder(src, SYM___bytes__))) {
            if (!r->is(Kind::Bytes))
                return raise_error(Exc::TypeError,
                                   fill("__bytes__ returned non-bytes (type {})", type_name(*r)));
            return copied(value::bytes_view(*r));
        }
    }
    // bytes() of a bytes subclass's instance is its inherited __bytes__; after an __index__, a
    // buffer of a subclass gives its bytes, never through its class's __iter__.
    const Value& plain = classes::without_body(src);
    if (!mutable_kind && src.is(Kind::Instance) && plain.is(Kind::Bytes))
        return copied(value::bytes_view(plain));
    if (!src.is(Kind::Bytes) && !src.is(Kind::ByteArray)) {
        // An __index__ that fails with TypeError leaves the value to be read as a buffer or
        // an iterable.
        Result<std::optional<Value>> n = types::index_int(src);
        if (!n && !protocol::is_raised(n.error(), Exc::TypeError))
            return std::unexpected(std::move(n).error());
        if (n && *n) return zero_bytes(mutable_kind, **n, src);
    }
    if (src.is(Kind::Instance) &&
        (plain.is(Kind::Bytes) || plain.is(Kind::ByteArray) || plain.is(Kind::Array)))
        return copied(*types::buffer_bytes(plain));
    switch (src.kind()) {
    case Kind::Int:
    case Kind::Bool:
    case Kind::BigInt: return zero_bytes(mutable_kind, src, src);
    // A buffer gives its bytes: an array its machine form, a view the bytes it shows.
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::Array: return copied(*types::buffer_bytes(src));
    case Kind::MemoryView: return copied(types::view_bytes(*QV_TRY(types::usable_view(src))));
    default: break;
    }
    auto walk = Walk::start(src);
    if (!walk) {
        // Only a TypeError is told as the value's: what an __iter__ raised otherwise stands.
        if (!protocol::is_raised(walk.error(), Exc::TypeError))
            return std::unexpected(std::move(walk).error());
        return raise_error(Exc::TypeError,
                           fill("cannot convert '{}' object to {}", type_name(src), fn));
    }
    std::string out;
    Value item;
    // One operation per item, and the bytes so far held against the memory limit as they grow.
    const value::Heap* heap = value::current_heap();
    while (QV_TRY(walk->next_charged(item))) {
        if ((out.size() & 4095) == 4095) QV_TRY(value::text_step(heap, out));
        if (auto i = QV_TRY(types::index_int(item)))
            item = std::move(*i);
        else
            return raise_error(
                Exc::TypeError,
                fill("'{}' object cannot be interpreted as an integer", type_name(item)));
        if (!item.is(Kind::BigInt)) {
            const std::int64_t b = QV_TRY(index_arg(item));
            if (b >= 0 && b < 256) {
                out.push_back(static_cast<char>(b));
                continue;
            }
        }
        return raise_error(Exc::ValueError, mutable_kind ? "byte must be in range(0, 256)"
                                                         : "bytes must be in range(0, 256)");
    }
    return mutable_kind ? value::make_bytearray(std::move(out)) : value::make_bytes(std::move(out));
}

// The digits of an int of 64 bits in base 2, 8 or 16 (`shift` 1, 3 or 4), with the sign and
// the prefix ("0b", "0o", "0x") written as format() writes them for "#b", "#o" and "#x".
Result<Value> small_int_digits(std::int64_t i, unsigned shift, char letter) {
    char text[2 + 2 + 64];
    char* end = text + sizeof text;
    char* at = end;
    std::uint64_t magnitude =
        i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    do {
        *--at = "0123456789abcdef"[magnitude & mask];
        magnitude >>= shift;
    } while (magnitude != 0);
    *--at = letter;
    *--at = '0';
    if (i < 0) *--at = '-';
    const auto size = static_cast<std::size_t>(end - at);
    return value::make_str_sized({at, size}, size);
}

// hex, oct and bin: an int's digits with their prefix.
Result<Value> int_digits(std::string_view fn, std::string_view spec, const Args& args) {
    QV_TRY(check({fn, 1, 1, Wording::Exact}, args));
    Value v = args.positional[0];
    if (v.is(Kind::Int)) [[likely]]
        return small_int_digits(v.int_value(),
                                spec[1] == 'b'   ? 1
                                : spec[1] == 'o' ? 3
                                                 : 4,
                                spec[1]);
    if (auto i = QV_TRY(types::index_int(v)))
        v = std::move(*i);
    else
        return raise_error(Exc::TypeError,
                           fill("'{}' object cannot be interpreted as an integer", type_name(v)));
    if (v.is(Kind::BigInt))
        QV_TRY(value::charge_bigint_text(v, spec == "#x" ? 16 : spec == "#o" ? 8 : 2));
    return value::make_str(QV_TRY(format::format_builtin(v, spec)));
}

// True when the failure is a raised AttributeError (or a subclass of it).
Result<bool> is_attribute_error(const EvalError& e) {
    if (e.is_error()) return e.interpreter_error().kind == error::ErrorKind::AttributeError;
    if (!e.is_exception()) return false;
    return exceptions::matches_handler(e.value(), exc_type_value(Exc::AttributeError));
}

// The name given to getattr and its siblings: a str, or the TypeError they raise.
Result<const Value*> attribute_name(const Value& given) {
    const Value& v = classes::without_body(given);
    if (!v.is(Kind::String))
        return raise_error(Exc::TypeError,
                           fill("attribute name must be string, not '{}'", type_name(given)));
    return &v;
}

} // namespace

bool is_callable(const Value& v) {
    switch (v.kind()) {
    case Kind::Function:
    case Kind::Lambda:
    case Kind::Type:
    case Kind::Class:
    case Kind::Partial:
    case Kind::OperatorGetter:
    case Kind::LruCache:
    case Kind::SingleDispatch:
    case Kind::ModuleFunction:
    case Kind::BoundMethod:
    case Kind::BuiltinTypeMethod:
    case Kind::BuiltinName:
    case Kind::ToolName:
    case Kind::ExceptionType:
    case Kind::ExceptionMethod:
    case Kind::UnboundClassMethod: return true;
    case Kind::Property: {
        // staticmethod objects and generated methods; not properties, classmethods, members.
        const value::DescriptorKind d = v.as<value::PropertyObject>()->descriptor;
        return d == value::DescriptorKind::StaticMethod || d == value::DescriptorKind::Generated;
    }
    default: break;
    }
    if (!value::user_class_of(v)) return false;
    // An instance of a class deriving from functools.partial calls its partial.
    if (const Value* body = classes::builtin_body(v); body && body->is(Kind::Partial)) return true;
    // The class decides, as CPython reads the type's slot: a __call__ set on the instance does
    // not make it callable.
    return protocol::find_dunder(v, SYM___call__).has_value();
}

namespace {

// A new set (or frozenset) of an iterable's items. Each item walked is an operation, as in every
// builtin loop: a long str or bytes adds few members but takes many steps.
// The characters of a str into a set: a character below U+0100 is added at its first place
// only, which leaves the table as adding it at every place does. One operation per character,
// charged a block at a time as the walk goes.
Result<void> add_characters(value::SetBody& body, std::string_view text) {
    std::array<bool, 256> seen{};
    std::uint64_t walked = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if ((++walked & 1023) == 0) QV_TRY(charge_items(1024));
        const std::size_t start = pos;
        const char32_t c = unicode::decode(text, pos);
        if (c < seen.size()) {
            if (seen[c]) continue;
            seen[c] = true;
        }
        QV_TRY(value::set_add(body,
                              QV_TRY(value::make_str_sized(text.substr(start, pos - start), 1))));
    }
    return charge_items(walked & 1023);
}

Result<Value> set_of(Kind kind, const Value& given) {
    const Value& iterable = classes::as_plain_set(given);
    // The table a merge into an empty set builds, made as the set's copy is.
    if (iterable.is(Kind::Set) || iterable.is(Kind::Frozenset))
        return value::set_copy(*value::set_body(iterable), kind);
    Value set = QV_TRY(value::make_set(kind));
    value::SetBody& body = *value::set_body(set);
    if (iterable.is(Kind::String)) {
        QV_TRY(add_characters(body, value::str_view(iterable)));
        return set;
    }
    if (QV_TRY(value::set_update_from(body, iterable))) return set;
    if (value::set_fill_distinct(body, iterable)) return set;
    QV_TRY(each_walked(iterable, [&](const Value& item) -> Result<bool> {
        QV_TRY(value::set_add(body, item));
        return true;
    }));
    return set;
}

} // namespace

Result<Value> b_set(const Args& args) {
    QV_TRY(check({"set", 0, 1, Wording::Expected}, args));
    if (args.positional.empty()) return value::make_set();
    return set_of(Kind::Set, args.positional[0]);
}

Result<Value> b_frozenset(const Args& args) {
    QV_TRY(check({"frozenset", 0, 1, Wording::Expected}, args));
    if (args.positional.empty()) return value::make_set(Kind::Frozenset);
    if (args.positional[0].is(Kind::Frozenset)) return args.positional[0];
    return set_of(Kind::Frozenset, args.positional[0]);
}

Result<Value> b_bytes(const Args& args) {
    if (args.positional.size() == 1 && args.keywords.empty() && args.positional[0].is(Kind::Bytes))
        return args.positional[0];
    return byte_content("bytes", args);
}

Result<Value> b_bytearray(const Args& args) {
    return byte_content("bytearray", args);
}

Result<Value> b_complex(const Args& args) {
    static constexpr Signature COMPLEX{"complex", "real=0, imag=0", Wording::Keywords};
    const Bound<2> a = QV_TRY(bind<2>(COMPLEX, args));
    if (!a[0] && !a[1]) return value::make_complex(0.0, 0.0);
    if (a[0] && !a[1]) {
        if (auto r = QV_TRY(protocol::user_complex(*a[0]))) return std::move(*r);
    }
    if (a[0] && classes::without_body(*a[0]).is(Kind::String)) {
        if (a[1])
            return raise_error(Exc::TypeError,
                               "complex() can't take second arg if first is a string");
        const auto [real, imag] =
            QV_TRY(types::complex_from_text(value::str_view(classes::without_body(*a[0]))));
        return value::make_complex(real, imag);
    }
    if (a[1] && classes::without_body(*a[1]).is(Kind::String))
        return raise_error(Exc::TypeError, "complex() second arg can't be a string");
    // real + imag * 1j, each part a number: a complex imag part contributes its real part to
    // the imaginary result and its imaginary part (negated) to the real one.
    auto parts = [](const Value& given,
                    std::string_view which) -> Result<std::pair<double, double>> {
        const Value& v = classes::without_body(given);
        switch (v.kind()) {
        case Kind::Complex: {
            const auto* c = v.as<value::ComplexObject>();
            return std::pair{c->real, c->imag};
        }
        case Kind::Int:
        case Kind::Bool:
        case Kind::BigInt:
        case Kind::Float:
        case Kind::Fraction:
        case Kind::Decimal: {
            Value f = QV_TRY(call_builtin(builtin_value("float"), Args{{&v, 1}, {}}));
            return std::pair{f.float_value(), 0.0};
        }
        default:
            return raise_error(Exc::TypeError,
                               fill("complex() {}, not '{}'", which, type_name(given)));
        }
    };
    std::pair<double, double> re{0.0, 0.0}, im{0.0, 0.0};
    if (a[0]) re = QV_TRY(parts(*a[0], "first argument must be a string or a number"));
    if (a[1]) im = QV_TRY(parts(*a[1], "second argument must be a number"));
    // A part that is no complex number adds no zero: complex(-0.0, -0.0) keeps both signs.
    const bool re_complex = a[0] && a[0]->is(Kind::Complex);
    const bool im_complex = a[1] && a[1]->is(Kind::Complex);
    const double real = im_complex ? re.first - im.second : re.first;
    const double imag = !a[1] ? re.second : re_complex ? re.second + im.first : im.first;
    return value::make_complex(real, imag);
}

Result<Value> b_chr(const Args& args) {
    QV_TRY(check({"chr", 1, 1, Wording::Exact}, args));
    const Value v = QV_TRY(int_arg(args.positional[0]));
    const std::int64_t cp = v.is(Kind::Bool)  ? v.bool_value()
                            : v.is(Kind::Int) ? v.int_value()
                                              : -1;
    if (v.is(Kind::BigInt) || cp < INT32_MIN || cp > INT32_MAX)
        return raise_error(Exc::OverflowError, "Python int too large to convert to C int");
    if (cp < 0 || cp > 0x10FFFF)
        return raise_error(Exc::ValueError, "chr() arg not in range(0x110000)");
    std::string out;
    unicode::append_utf8(out, static_cast<char32_t>(cp));
    return value::make_str_sized(out, 1);
}

namespace {

// ord() of all but one ASCII character given alone, and its errors.
[[gnu::noinline]] Result<Value> ord_general(const Args& args) {
    QV_TRY(check({"ord", 1, 1, Wording::Exact}, args));
    const Value& v = classes::without_body(args.positional[0]);
    if (v.is(Kind::String)) {
        const std::uint64_t n = value::str_length(v);
        if (n != 1)
            return raise_error(
                Exc::TypeError,
                fill("ord() expected a character, but string of length {} found", n));
        const std::string_view s = value::str_view(v);
        const unsigned char c = static_cast<unsigned char>(s[0]);
        if (c < 0x80) return Value::from_int(c);
        char32_t cp = c & (s.size() == 4 ? 0x07 : s.size() == 3 ? 0x0F : 0x1F);
        for (std::size_t k = 1; k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
        return Value::from_int(static_cast<std::int64_t>(cp));
    }
    if (v.is(Kind::Bytes) || v.is(Kind::ByteArray)) {
        const std::string_view b = byte_data(v);
        if (b.size() != 1)
            return raise_error(
                Exc::TypeError,
                fill("ord() expected a character, but string of length {} found", b.size()));
        return Value::from_int(static_cast<unsigned char>(b[0]));
    }
    return raise_error(Exc::TypeError, fill("ord() expected string of length 1, but {} found",
                                            type_name(args.positional[0])));
}

} // namespace

// An ASCII character, the common argument, answers with no frame of its own.
Result<Value> b_ord(const Args& args) {
    if (args.positional.size() == 1 && args.keywords.empty()) {
        const Value& v = args.positional[0];
        if (v.is(Kind::String) && value::str_object(v)->size == 1)
            return Value::from_int(static_cast<unsigned char>(value::str_view(v)[0]));
    }
    return ord_general(args);
}

Result<Value> b_hex(const Args& args) {
    return int_digits("hex", "#x", args);
}

Result<Value> b_oct(const Args& args) {
    return int_digits("oct", "#o", args);
}

Result<Value> b_bin(const Args& args) {
    return int_digits("bin", "#b", args);
}

Result<Value> b_hash(const Args& args) {
    QV_TRY(check({"hash", 1, 1, Wording::Exact}, args));
    return Value::from_int(QV_TRY(value::hash_value(args.positional[0])));
}

Result<Value> b_id(const Args& args) {
    QV_TRY(check({"id", 1, 1, Wording::Exact}, args));
    return types::object_id(args.positional[0]);
}

Result<Value> b_callable(const Args& args) {
    QV_TRY(check({"callable", 1, 1, Wording::Exact}, args));
    return Value::from_bool(is_callable(args.positional[0]));
}

Result<Value> b_ascii(const Args& args) {
    QV_TRY(check({"ascii", 1, 1, Wording::Exact}, args));
    const Value& v = args.positional[0];
    // A str's repr is about as long as the str; the escaped text is refused before it is made.
    if (v.is(Kind::String)) QV_TRY(value::check_room(value::name_text(v).size() + 2));
    return value::make_str(QV_TRY(text::ascii_escaped(QV_TRY(value::repr(v)))));
}

Result<Value> b_format(const Args& args) {
    static constexpr Signature FORMAT{"format", "value, format_spec='', /", Wording::Expected};
    QV_TRY(check(FORMAT, args));
    const std::string_view spec =
        args.positional.size() == 2 ? QV_TRY(str_arg(FORMAT, 1, args.positional[1])) : "";
    return format::format_object(args.positional[0], spec);
}

Result<Value> b_slice(const Args& args) {
    QV_TRY(check({"slice", 1, 3, Wording::Expected}, args));
    const std::size_t n = args.positional.size();
    if (n == 1) return value::make_slice(Value(), args.positional[0], Value());
    return value::make_slice(args.positional[0], args.positional[1],
                             n == 3 ? args.positional[2] : Value());
}

Result<Value> b_getattr(const Args& args) {
    QV_TRY(check({"getattr", 2, 3, Wording::Expected}, args));
    const std::size_t n = args.positional.size();
    const Value& object = args.positional[0];
    NameProbe probe(*QV_TRY(attribute_name(args.positional[1])), object,
                    {SYM___getattribute__, SYM___getattr__});
    auto found = get_attribute(object, probe.name());
    if (found) probe.keep();
    if (found || n == 2) return found;
    if (!QV_TRY(is_attribute_error(found.error()))) return found;
    return args.positional[2];
}

Result<Value> b_hasattr(const Args& args) {
    QV_TRY(check({"hasattr", 2, 2, Wording::Expected}, args));
    const Value& object = args.positional[0];
    NameProbe probe(*QV_TRY(attribute_name(args.positional[1])), object,
                    {SYM___getattribute__, SYM___getattr__});
    const Symbol name = probe.name();
    // Every value has a class; a blocked name is absent rather than an error, since asking
    // reveals nothing; any callable has __call__.
    if (name == SYM___class__) return Value::from_bool(true);
    if (!security::is_attribute_allowed(symbol_text(name))) return Value::from_bool(false);
    if (name == SYM___call__) return Value::from_bool(is_callable(object));
    auto found = get_attribute(object, name);
    if (found) {
        probe.keep();
        return Value::from_bool(true);
    }
    if (!QV_TRY(is_attribute_error(found.error()))) return fail(found.error());
    return Value::from_bool(false);
}

Result<Value> b_setattr(const Args& args) {
    QV_TRY(check({"setattr", 3, 3, Wording::Expected}, args));
    const Value& object = args.positional[0];
    NameProbe probe(*QV_TRY(attribute_name(args.positional[1])), object, {SYM___setattr__});
    auto stored = set_attribute(object, probe.name(), args.positional[2]);
    // A refused store kept nothing; one that failed part way (at the memory limit) may have.
    const Result<bool> refused = stored ? Result<bool>(false) : is_attribute_error(stored.error());
    if (!refused || !*refused) probe.keep();
    if (!stored) return fail(stored.error());
    return Value();
}

Result<Value> b_delattr(const Args& args) {
    QV_TRY(check({"delattr", 2, 2, Wording::Expected}, args));
    const Value& object = args.positional[0];
    NameProbe probe(*QV_TRY(attribute_name(args.positional[1])), object, {SYM___delattr__});
    QV_TRY(delete_attribute(object, probe.name()));
    return Value();
}

// vars(x): an instance's or a function's attribute dict (the same dict each time, its changes
// the object's), a read-only view of a class's namespace, or a new dict of an exception's own
// attributes, in the order the names were first bound. The sandbox has no local scope to show, so
// vars() is refused.
Result<Value> b_vars(const Args& args) {
    QV_TRY(check({"vars", 0, 1, Wording::Expected}, args));
    if (args.positional.empty())
        return fail(error::ErrorKind::TypeError,
                    "vars() with no arguments is not supported in the sandboxed interpreter "
                    "(locals() is blocked)");
    const Value& v = args.positional[0];
    // Instances of classes that all declare __slots__ have no __dict__.
    if (v.is(Kind::Instance) &&
        !v.as<value::InstanceObject>()->cls.as<value::ClassObject>()->has_slots)
        return value::instance_vars(*v.as<value::InstanceObject>());
    if (v.is(Kind::Function) || v.is(Kind::Lambda))
        return value::function_vars(*v.as<value::FunctionObject>());
    auto* cls = v.is(Kind::Class) ? v.as<value::ClassObject>() : nullptr;
    if (cls && !cls->vars_dict.is_none())
        return modules::collections::make_mappingproxy(cls->vars_dict);
    const value::AttrMap* attrs = nullptr;
    if (cls) attrs = &cls->dict;
    if (v.is(Kind::Exception)) attrs = &value::exception_object(v)->attrs;
    if (!attrs) return raise_error(Exc::TypeError, "vars() argument must have __dict__ attribute");
    Value dict = QV_TRY(value::make_dict());
    for (const auto& [name, value] : attrs->entries()) {
        Value key = QV_TRY(value::make_str(symbol_text(name)));
        QV_TRY(value::dict_set(*value::dict_body(dict), std::move(key), value));
    }
    if (!cls) return dict;
    // A class's namespace is a read-only view, which later changes of the class reach, as
    // CPython's mappingproxy.
    cls->vars_dict = dict;
    return modules::collections::make_mappingproxy(dict);
}

Result<Value> b_memoryview(const Args& args) {
    static constexpr Signature MEMORYVIEW{"memoryview", "object", Wording::Keywords};
    const Bound<1> a = QV_TRY(bind<1>(MEMORYVIEW, args));
    const Value& v = classes::without_body(*a[0]);
    if (v.is(Kind::MemoryView)) return types::copy_view(v);
    if (!v.is(Kind::Bytes) && !v.is(Kind::ByteArray) && !v.is(Kind::Array))
        return raise_error(
            Exc::TypeError,
            fill("memoryview: a bytes-like object is required, not '{}'", type_name(*a[0])));
    return value::make_memoryview(v);
}

} // namespace quorvane::eval::functions
