// array.array methods: the items live in a shared list body; every stored item is checked
// against the range of the type code first, with CPython's OverflowError texts.
#include <algorithm>
#include <bit>
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "eval/iterate.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/unicode.hpp"
#include "types/array_items.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

value::ListBody& items_of(const Value& v) {
    return *value::list_body(v);
}

Result<Value> ar_append(const Value& self, const Args& args) {
    const Value& v = *QV_TRY(one({"array.append", 1, 1, Wording::Exact}, args));
    QV_TRY(value::list_append(items_of(self),
                              QV_TRY(types::array_item(value::array_typecode(self), v))));
    return Value::none();
}

// Items are appended in order, as CPython does: those before a refused item stay.
Result<Value> ar_extend(const Value& self, const Args& args) {
    // CPython's takes its one argument through the keyword parser.
    static constexpr Signature EXTEND{"extend", "bb, /", Wording::Keywords};
    const Value& it = *QV_TRY(one(EXTEND, args));
    char code = value::array_typecode(self);
    if (it.is(Kind::Array) && value::array_typecode(it) != code)
        return raise_error(Exc::TypeError, "can only extend with array of same kind");
    // An array of the same kind gives its items as they are stored.
    if (it.is(Kind::Array)) {
        const std::vector<Value> items = items_of(it).items;
        QV_TRY(value::list_extend(items_of(self), items));
        return Value::none();
    }
    // Each item is checked and stored as the walk gives it, as CPython's extend does: a long
    // iterable is never held whole, and the items before a refused one stay.
    value::ListBody& body = items_of(self);
    QV_TRY(each_walked(it, [&](const Value& v) -> Result<bool> {
        QV_TRY(value::list_append(body, QV_TRY(types::array_item(code, v))));
        return true;
    }));
    return Value::none();
}

Result<Value> ar_insert(const Value& self, const Args& args) {
    QV_TRY(check({"array.insert", 2, 2, Wording::Expected}, args));
    std::int64_t i = QV_TRY(index_arg(args.positional[0], true));
    Value v = QV_TRY(types::array_item(value::array_typecode(self), args.positional[1]));
    value::ListBody& body = items_of(self);
    std::int64_t n = static_cast<std::int64_t>(body.items.size());
    if (i < 0) i = std::max<std::int64_t>(0, i + n);
    if (i > n) i = n;
    QV_TRY(value::list_insert(body, static_cast<std::size_t>(i), std::move(v)));
    return Value::none();
}

Result<Value> ar_pop(const Value& self, const Args& args) {
    QV_TRY(check({"array.pop", 0, 1, Wording::Expected}, args));
    std::int64_t i = args.positional.empty() ? -1 : QV_TRY(index_arg(args.positional[0]));
    value::ListBody& body = items_of(self);
    std::int64_t n = static_cast<std::int64_t>(body.items.size());
    if (n == 0) return raise_error(Exc::IndexError, "pop from empty array");
    if (i < 0) i += n;
    if (i < 0 || i >= n) return raise_error(Exc::IndexError, "pop index out of range");
    QV_TRY(types::array_read(value::array_typecode(self), body.items[static_cast<std::size_t>(i)]));
    return value::list_pop(body, static_cast<std::size_t>(i));
}

Result<std::int64_t> find(const Value& self, const Value& x) {
    value::ListBody& body = items_of(self);
    for (std::size_t i = 0; i < body.items.size(); ++i) {
        Value item = QV_TRY(types::array_read(value::array_typecode(self), body.items[i]));
        if (QV_TRY(same_or_equal(item, x))) return static_cast<std::int64_t>(i);
    }
    return -1;
}

Result<Value> ar_remove(const Value& self, const Args& args) {
    std::int64_t i = QV_TRY(find(self, *QV_TRY(one({"array.remove", 1, 1, Wording::Exact}, args))));
    if (i < 0) return raise_error(Exc::ValueError, "array.remove(x): x not in array");
    value::list_pop(items_of(self), static_cast<std::size_t>(i));
    return Value::none();
}

// index(x[, start[, stop]]): the first equal item within the slice bounds.
Result<Value> ar_index(const Value& self, const Args& args) {
    QV_TRY(check({"array.index", 1, 3, Wording::Expected}, args));
    const value::ListBody& body = items_of(self);
    const auto n = static_cast<std::int64_t>(body.items.size());
    const Value* start = args.positional.size() > 1 ? &args.positional[1] : nullptr;
    const Value* stop = args.positional.size() > 2 ? &args.positional[2] : nullptr;
    const std::int64_t from = QV_TRY(index_position(start, n, 0));
    const std::int64_t to = QV_TRY(index_position(stop, n, n));
    for (std::int64_t i = from; i < to && i < static_cast<std::int64_t>(body.items.size()); ++i) {
        Value item = QV_TRY(types::array_read(value::array_typecode(self),
                                              body.items[static_cast<std::size_t>(i)]));
        if (QV_TRY(same_or_equal(item, args.positional[0]))) return Value::from_int(i);
    }
    return raise_error(Exc::ValueError, "array.index(x): x not in array");
}

Result<Value> ar_count(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"array.count", 1, 1, Wording::Exact}, args));
    std::int64_t n = 0;
    value::ListBody& body = items_of(self);
    for (std::size_t i = 0; i < body.items.size(); ++i) {
        Value item = QV_TRY(types::array_read(value::array_typecode(self), body.items[i]));
        if (QV_TRY(same_or_equal(item, x))) ++n;
    }
    return Value::from_int(n);
}

Result<Value> ar_reverse(const Value& self, const Args& args) {
    QV_TRY(check({"array.reverse", 0, 0, Wording::Exact}, args));
    auto& items = value::list_items_for_reorder(items_of(self));
    std::reverse(items.begin(), items.end());
    return Value::none();
}

Result<Value> ar_fromlist(const Value& self, const Args& args) {
    const Value& list = *QV_TRY(one({"array.fromlist", 1, 1, Wording::Exact}, args));
    if (!list.is(Kind::List)) return raise_error(Exc::TypeError, "arg must be list");
    // All or nothing: a refused item leaves the array as it was.
    std::vector<Value> items = value::list_body(list)->items;
    const char code = value::array_typecode(self);
    for (Value& item : items) item = QV_TRY(types::array_item(code, item));
    QV_TRY(value::list_extend(items_of(self), items));
    return Value::none();
}

Result<Value> ar_fromunicode(const Value& self, const Args& args) {
    const Value& text = *QV_TRY(one({"array.fromunicode", 1, 1, Wording::Exact}, args));
    if (!text.is(Kind::String))
        return raise_error(Exc::TypeError, fill("fromunicode() argument must be str, not {}",
                                                argument_type_name(text)));
    if (value::array_typecode(self) != 'u')
        return raise_error(Exc::ValueError,
                           "fromunicode() may only be called on unicode type arrays");
    return ar_extend(self, args);
}

Result<Value> ar_tounicode(const Value& self, const Args& args) {
    QV_TRY(check({"array.tounicode", 0, 0, Wording::Exact}, args));
    if (value::array_typecode(self) != 'u')
        return raise_error(Exc::ValueError,
                           "tounicode() may only be called on unicode type arrays");
    std::string text;
    for (const Value& v : items_of(self).items) {
        if (v.is(Kind::Int))
            return fail(types::not_a_character(static_cast<std::uint64_t>(v.int_value())));
        text += value::str_view(v);
    }
    return value::make_str_sized(text, items_of(self).items.size());
}

// The address of the items and their count; the address is the array's id, as no script can
// reach memory through it.
Result<Value> ar_buffer_info(const Value& self, const Args& args) {
    QV_TRY(check({"array.buffer_info", 0, 0, Wording::Exact}, args));
    const auto address = static_cast<std::int64_t>(value::identity_number(self) & INT64_MAX);
    return value::make_tuple({Value::from_int(address), Value::from_int(static_cast<std::int64_t>(
                                                            items_of(self).items.size()))});
}

Result<Value> ar_tolist(const Value& self, const Args& args) {
    QV_TRY(check({"array.tolist", 0, 0, Wording::Exact}, args));
    for (const Value& v : items_of(self).items)
        QV_TRY(types::array_read(value::array_typecode(self), v));
    return value::make_list(items_of(self).items);
}

} // namespace

// The machine form of items, as CPython stores them on this platform: little-endian, 'u' as
// 4-byte code points, 'l' and 'L' as 8 bytes, 'f' as a 4-byte float.
std::size_t array_item_size(char code) {
    switch (code) {
    case 'b':
    case 'B': return 1;
    case 'h':
    case 'H': return 2;
    case 'i':
    case 'I':
    case 'u':
    case 'f': return 4;
    default: return 8;
    }
}

namespace {

std::uint64_t item_bits(char code, const Value& v) {
    switch (code) {
    case 'f': return std::bit_cast<std::uint32_t>(static_cast<float>(v.float_value()));
    case 'd': return std::bit_cast<std::uint64_t>(v.float_value());
    case 'u': {
        if (v.is(Kind::Int)) return static_cast<std::uint64_t>(v.int_value());
        std::size_t pos = 0;
        return unicode::decode(value::str_view(v), pos);
    }
    default:
        if (v.is(Kind::BigInt)) {
            value::Mpz z;
            value::value_to_mpz(v, z.z);
            return mpz_get_ui(z.z);
        }
        return static_cast<std::uint64_t>(v.is(Kind::Bool) ? v.bool_value() : v.int_value());
    }
}

Result<Value> item_of_bits(char code, std::uint64_t bits) {
    const std::size_t size = array_item_size(code);
    switch (code) {
    case 'f': return Value::from_float(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    case 'd': return Value::from_float(std::bit_cast<double>(bits));
    case 'u': {
        // A unit that is no character stays the unit (see array_read).
        if (bits > 0x10FFFF) return Value::from_int(static_cast<std::int64_t>(bits));
        std::string text;
        unicode::append_utf8(text, static_cast<char32_t>(bits));
        return value::make_str_sized(text, 1);
    }
    case 'b':
    case 'h':
    case 'i':
    case 'l':
    case 'q': {
        // Sign-extend from the item's width.
        const int shift = static_cast<int>(64 - 8 * size);
        return Value::from_int(static_cast<std::int64_t>(bits << shift) >> shift);
    }
    default: {
        if (bits <= static_cast<std::uint64_t>(INT64_MAX))
            return Value::from_int(static_cast<std::int64_t>(bits));
        value::Mpz z;
        mpz_set_ui(z.z, bits);
        return value::int_from_mpz(z.z);
    }
    }
}

Result<Value> ar_tobytes(const Value& self, const Args& args) {
    QV_TRY(check({"array.tobytes", 0, 0, Wording::Exact}, args));
    const char code = value::array_typecode(self);
    const std::size_t size = array_item_size(code);
    const std::vector<Value>& items = items_of(self).items;
    QV_TRY(value::check_room(items.size() * size));
    std::string out;
    out.reserve(items.size() * size);
    for (const Value& v : items) {
        const std::uint64_t bits = item_bits(code, v);
        for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
    }
    return value::make_bytes(out);
}

std::uint64_t read_item(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < size; ++i)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return bits;
}

// Every item is decoded before any is stored: a failing call adds nothing.
Result<Value> ar_frombytes(const Value& self, const Args& args) {
    const Value& buffer = *QV_TRY(one({"array.frombytes", 1, 1, Wording::Exact}, args));
    std::string_view bytes;
    if (buffer.is(Kind::Bytes))
        bytes = value::bytes_view(buffer);
    else if (buffer.is(Kind::ByteArray))
        bytes = buffer.as<value::ByteArrayBody>()->bytes;
    else if (buffer.is(Kind::MemoryView))
        bytes = QV_TRY(viewed_bytes(buffer));
    else
        return raise_error(Exc::TypeError, fill("a bytes-like object is required, not '{}'",
                                                value::type_name(buffer)));
    const char code = value::array_typecode(self);
    const std::size_t size = array_item_size(code);
    if (bytes.size() % size != 0)
        return raise_error(Exc::ValueError, "bytes length not a multiple of item size");
    // The items are refused before they are decoded when the array could not hold them.
    QV_TRY(value::check_room(value::LIST_SLOT * (bytes.size() / size)));
    std::vector<Value> items;
    items.reserve(bytes.size() / size);
    for (std::size_t at = 0; at < bytes.size(); at += size)
        items.push_back(QV_TRY(item_of_bits(code, read_item(bytes, at, size))));
    QV_TRY(value::list_extend(items_of(self), items));
    return Value::none();
}

Result<Value> ar_byteswap(const Value& self, const Args& args) {
    QV_TRY(check({"array.byteswap", 0, 0, Wording::Exact}, args));
    const char code = value::array_typecode(self);
    const std::size_t size = array_item_size(code);
    if (size == 1) return Value::none();
    std::vector<Value> swapped = items_of(self).items;
    for (Value& v : swapped) {
        const std::uint64_t bits = item_bits(code, v);
        std::uint64_t r = 0;
        for (std::size_t i = 0; i < size; ++i) r = r << 8 | (bits >> (8 * i) & 0xFF);
        v = QV_TRY(item_of_bits(code, r));
    }
    value::list_items_for_reorder(items_of(self)).swap(swapped);
    return Value::none();
}

} // namespace

void add_array_methods(MethodTable& t) {
    t.add(Kind::Array, SYM_append, ar_append);
    t.add(Kind::Array, SYM_extend, ar_extend);
    t.add(Kind::Array, SYM_fromlist, ar_fromlist);
    t.add(Kind::Array, SYM_buffer_info, ar_buffer_info);
    t.add(Kind::Array, SYM_fromunicode, ar_fromunicode);
    t.add(Kind::Array, SYM_tounicode, ar_tounicode);
    t.add(Kind::Array, SYM_insert, ar_insert);
    t.add(Kind::Array, SYM_pop, ar_pop);
    t.add(Kind::Array, SYM_remove, ar_remove);
    t.add(Kind::Array, SYM_index, ar_index);
    t.add(Kind::Array, SYM_count, ar_count);
    t.add(Kind::Array, SYM_reverse, ar_reverse);
    t.add(Kind::Array, SYM_tolist, ar_tolist);
    t.add(Kind::Array, SYM_tobytes, ar_tobytes);
    t.add(Kind::Array, SYM_frombytes, ar_frombytes);
    t.add(Kind::Array, SYM_byteswap, ar_byteswap);
}

} // namespace quorvane::eval::functions::methods
