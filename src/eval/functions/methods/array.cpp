// array.array methods: the items live in a shared array body in the machine form of the type
// code; every stored item is checked against the range of the code first, with CPython's
// OverflowError texts.
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "eval/iterate.hpp"
#include "objects/array_body.hpp"
#include "objects/bulk_copy.hpp"
#include "objects/bytes_object.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/unicode.hpp"
#include "types/array_items.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

value::ArrayBody& items_of(const Value& v) {
    return *value::array_body(v);
}

Result<Value> ar_append(const Value& self, const Args& args) {
    const Value& v = *QV_TRY(one({"array.append", 1, 1, Wording::Exact}, args));
    value::ArrayBody& body = items_of(self);
    QV_TRY(value::array_append_bits(body, QV_TRY(types::array_item_bits(body.code, v))));
    return Value::none();
}

// The room for `n` more items, kept ahead when the memory account has it: an initializer of
// known length then fills one buffer of its size.
void reserve_items(value::ArrayBody& body, std::int64_t n) {
    if (n <= 0 || n > INT64_MAX / 8) return;
    const auto more = static_cast<std::uint64_t>(n) * body.itemsize;
    if (value::check_room(more)) value::reserve_more(body.bytes, more);
}

// Items are appended in order, as CPython does: those before a refused item stay.
Result<Value> ar_extend(const Value& self, const Args& args) {
    // CPython's takes its one argument through the keyword parser.
    static constexpr Signature EXTEND{"extend", "bb, /", Wording::Keywords};
    const Value& it = *QV_TRY(one(EXTEND, args));
    value::ArrayBody& body = items_of(self);
    const char code = body.code;
    if (it.is(Kind::Array) && value::array_typecode(it) != code)
        return raise_error(Exc::TypeError, "can only extend with array of same kind");
    // An array of the same kind gives its items as they are stored.
    if (it.is(Kind::Array)) {
        const std::string items = items_of(it).bytes;
        QV_TRY(value::array_append_bytes(body, items));
        return Value::none();
    }
    if (it.is(Kind::List) || it.is(Kind::Tuple) || it.is(Kind::Range)) {
        // A range too long for a length leaves the limit to stop the walk.
        if (const Result<std::int64_t> n = types::len(it)) reserve_items(body, *n);
    }
    // Each item is checked and stored as the walk gives it, as CPython's extend does: a long
    // iterable is never held whole, and the items before a refused one stay.
    QV_TRY(each_walked(it, [&](const Value& v) -> Result<bool> {
        QV_TRY(value::array_append_bits(body, QV_TRY(types::array_item_bits(code, v))));
        return true;
    }));
    return Value::none();
}

Result<Value> ar_insert(const Value& self, const Args& args) {
    QV_TRY(check({"array.insert", 2, 2, Wording::Expected}, args));
    std::int64_t i = QV_TRY(index_arg(args.positional[0], true));
    value::ArrayBody& body = items_of(self);
    const std::uint64_t bits = QV_TRY(types::array_item_bits(body.code, args.positional[1]));
    const auto n = static_cast<std::int64_t>(body.size());
    if (i < 0) i = std::max<std::int64_t>(0, i + n);
    if (i > n) i = n;
    QV_TRY(value::array_insert_bits(body, static_cast<std::size_t>(i), bits));
    return Value::none();
}

Result<Value> ar_pop(const Value& self, const Args& args) {
    QV_TRY(check({"array.pop", 0, 1, Wording::Expected}, args));
    std::int64_t i = args.positional.empty() ? -1 : QV_TRY(index_arg(args.positional[0]));
    value::ArrayBody& body = items_of(self);
    const auto n = static_cast<std::int64_t>(body.size());
    if (n == 0) return raise_error(Exc::IndexError, "pop from empty array");
    if (i < 0) i += n;
    if (i < 0 || i >= n) return raise_error(Exc::IndexError, "pop index out of range");
    const auto at = static_cast<std::size_t>(i);
    Value item = QV_TRY(types::array_read(body, at));
    QV_TRY(value::array_splice(body, at, at + 1, {}));
    return item;
}

// The first item at or after `from` and before `to` equal to `x`, or -1. The size is read
// again at each step: an __eq__ of `x` may change the array. The items are new values at each
// read, so none is `x` itself: a NaN is found nowhere.
Result<std::int64_t> find(const Value& self, const Value& x, std::int64_t from = 0,
                          std::int64_t to = INT64_MAX) {
    const value::ArrayBody& body = items_of(self);
    for (std::int64_t i = from; i < to && i < static_cast<std::int64_t>(body.size()); ++i) {
        const Value item = QV_TRY(types::array_read(body, static_cast<std::size_t>(i)));
        if (QV_TRY(value::values_equal(item, x))) return i;
    }
    return -1;
}

Result<Value> ar_remove(const Value& self, const Args& args) {
    std::int64_t i = QV_TRY(find(self, *QV_TRY(one({"array.remove", 1, 1, Wording::Exact}, args))));
    if (i < 0) return raise_error(Exc::ValueError, "array.remove(x): x not in array");
    const auto at = static_cast<std::size_t>(i);
    QV_TRY(value::array_splice(items_of(self), at, at + 1, {}));
    return Value::none();
}

// index(x[, start[, stop]]): the first equal item within the slice bounds.
Result<Value> ar_index(const Value& self, const Args& args) {
    QV_TRY(check({"array.index", 1, 3, Wording::Expected}, args));
    const auto n = static_cast<std::int64_t>(items_of(self).size());
    const Value* start = args.positional.size() > 1 ? &args.positional[1] : nullptr;
    const Value* stop = args.positional.size() > 2 ? &args.positional[2] : nullptr;
    const std::int64_t from = QV_TRY(index_position(start, n, 0));
    const std::int64_t to = QV_TRY(index_position(stop, n, n));
    const std::int64_t i = QV_TRY(find(self, args.positional[0], from, to));
    if (i >= 0) return Value::from_int(i);
    return raise_error(Exc::ValueError, "array.index(x): x not in array");
}

Result<Value> ar_count(const Value& self, const Args& args) {
    const Value& x = *QV_TRY(one({"array.count", 1, 1, Wording::Exact}, args));
    std::int64_t n = 0;
    const value::ArrayBody& body = items_of(self);
    for (std::size_t i = 0; i < body.size(); ++i) {
        const Value item = QV_TRY(types::array_read(body, i));
        if (QV_TRY(value::values_equal(item, x))) ++n;
    }
    return Value::from_int(n);
}

Result<Value> ar_reverse(const Value& self, const Args& args) {
    QV_TRY(check({"array.reverse", 0, 0, Wording::Exact}, args));
    value::ArrayBody& body = items_of(self);
    // Items swap as their bytes.
    const std::size_t size = body.itemsize;
    char* bytes = body.bytes.data();
    QV_TRY(value::reverse_in_blocks(body.size(), [&](std::size_t i, std::size_t j) {
        std::swap_ranges(bytes + i * size, bytes + (i + 1) * size, bytes + j * size);
    }));
    return Value::none();
}

Result<Value> ar_fromlist(const Value& self, const Args& args) {
    const Value& list = *QV_TRY(one({"array.fromlist", 1, 1, Wording::Exact}, args));
    if (!list.is(Kind::List)) return raise_error(Exc::TypeError, "arg must be list");
    // All or nothing: a refused item leaves the array as it was.
    const std::vector<Value> items = value::list_body(list)->items;
    value::ArrayBody& body = items_of(self);
    // As CPython, which makes the room before it converts the items.
    if (!items.empty()) QV_TRY(value::array_check_resizable(body));
    QV_TRY(value::check_room(items.size() * body.itemsize));
    std::string bytes;
    bytes.reserve(items.size() * body.itemsize);
    for (const Value& item : items) {
        const std::uint64_t bits = QV_TRY(types::array_item_bits(body.code, item));
        bytes.append(reinterpret_cast<const char*>(&bits), body.itemsize);
    }
    QV_TRY(value::array_append_bytes(body, bytes));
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
    const value::ArrayBody& body = items_of(self);
    QV_TRY(value::check_room(value::STR_BASE + body.bytes.size()));
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::uint64_t unit = value::array_bits(body, i);
        if (unit > 0x10FFFF) return fail(types::not_a_character(unit));
        unicode::append_utf8(text, static_cast<char32_t>(unit));
    }
    return value::make_str_sized(text, body.size());
}

// The address of the items and their count; the address is the array's id, as no script can
// reach memory through it.
Result<Value> ar_buffer_info(const Value& self, const Args& args) {
    QV_TRY(check({"array.buffer_info", 0, 0, Wording::Exact}, args));
    const auto address = static_cast<std::int64_t>(value::identity_number(self) & INT64_MAX);
    return value::make_tuple({Value::from_int(address),
                              Value::from_int(static_cast<std::int64_t>(items_of(self).size()))});
}

Result<Value> ar_tolist(const Value& self, const Args& args) {
    QV_TRY(check({"array.tolist", 0, 0, Wording::Exact}, args));
    const value::ArrayBody& body = items_of(self);
    QV_TRY(value::check_room(value::LIST_BASE + value::LIST_SLOT * body.size()));
    std::vector<Value> items;
    items.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i)
        items.push_back(QV_TRY(types::array_read(body, i)));
    return value::make_list(std::move(items));
}

Result<Value> ar_tobytes(const Value& self, const Args& args) {
    QV_TRY(check({"array.tobytes", 0, 0, Wording::Exact}, args));
    const std::string& bytes = items_of(self).bytes;
    QV_TRY(value::check_room(bytes.size()));
    return value::make_bytes(bytes);
}

// The items are added whole: a failing call adds nothing. CPython takes only a buffer of single
// bytes.
Result<Value> ar_frombytes(const Value& self, const Args& args) {
    const Value& buffer = *QV_TRY(one({"array.frombytes", 1, 1, Wording::Exact}, args));
    std::string bytes;
    std::uint8_t itemsize = 1;
    if (buffer.is(Kind::Bytes)) {
        bytes = value::bytes_view(buffer);
    } else if (buffer.is(Kind::ByteArray)) {
        bytes = buffer.as<value::ByteArrayBody>()->bytes;
    } else if (buffer.is(Kind::MemoryView)) {
        bytes = QV_TRY(viewed_bytes(buffer));
        itemsize = buffer.as<value::MemoryViewObject>()->itemsize;
    } else if (buffer.is(Kind::Array)) {
        bytes = items_of(buffer).bytes;
        itemsize = items_of(buffer).itemsize;
    } else {
        return raise_error(Exc::TypeError, fill("a bytes-like object is required, not '{}'",
                                                value::type_name(buffer)));
    }
    if (itemsize != 1) return raise_error(Exc::TypeError, "a bytes-like object is required");
    value::ArrayBody& body = items_of(self);
    if (bytes.size() % body.itemsize != 0)
        return raise_error(Exc::ValueError, "bytes length not a multiple of item size");
    // The export CPython holds for the call: an array reading itself cannot grow.
    const bool itself = buffer.is(Kind::Array) && &items_of(buffer) == &body;
    if (itself) ++body.exports;
    Result<void> added = value::array_append_bytes(body, bytes);
    if (itself) --body.exports;
    QV_TRY(std::move(added));
    return Value::none();
}

Result<Value> ar_byteswap(const Value& self, const Args& args) {
    QV_TRY(check({"array.byteswap", 0, 0, Wording::Exact}, args));
    value::ArrayBody& body = items_of(self);
    const std::size_t size = body.itemsize;
    QV_TRY(value::charge_work(body.bytes.size() / value::WORK_CHUNK));
    for (std::size_t at = 0; at < body.bytes.size(); at += size)
        std::reverse(body.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     body.bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    return Value::none();
}

// __copy__() and __deepcopy__(memo): a new array of the same items, which hold no references.
Result<Value> ar_copy(const Value& self, const Args& args) {
    QV_TRY(check({"array.__copy__", 0, 0, Wording::Exact}, args));
    return value::make_array(value::array_typecode(self), items_of(self).bytes);
}

Result<Value> ar_deepcopy(const Value& self, const Args& args) {
    QV_TRY(check({"array.__deepcopy__", 1, 1, Wording::Exact}, args));
    return value::make_array(value::array_typecode(self), items_of(self).bytes);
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
    t.add(Kind::Array, SYM___copy__, ar_copy);
    t.add(Kind::Array, SYM___deepcopy__, ar_deepcopy);
}

} // namespace quorvane::eval::functions::methods
