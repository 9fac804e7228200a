// The methods of the smaller builtin kinds: complex, range, slice, memoryview, ChainMap and
// io.StringIO.
#include <algorithm>
#include <cmath>

#include "bigint.hpp"
#include "chainmap_view.hpp"
#include "dict_body.hpp"
#include "eval/functions/methods/method_args.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "list_body.hpp"
#include "memory.hpp"
#include "records.hpp"
#include "str_object.hpp"
#include "stringio_body.hpp"
#include "tuple.hpp"
#include "types.hpp"
#include "unicode.hpp"
#include "value_equal.hpp"
#include "value_text.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

std::unexpected<EvalError> raise_key_error(const Value& key);
Result<Value> copy_dict(const Value& self);

namespace {

// Negating the imaginary part flips the sign of a zero too, so an imaginary part of 0.0 becomes
// -0.0.
Result<Value> complex_conjugate(const Value& self, Args args) {
    QV_TRY(no_args("complex.conjugate", args));
    const auto* c = self.as<value::ComplexObject>();
    return value::make_complex(c->real, -c->imag);
}

// std::hypot avoids the overflow that squaring the parts would cause: 3+4j gives 5.0, and parts
// near 1e200 still give a finite result although 1e200 squared does not fit a double.
Result<Value> complex_abs(const Value& self, Args args) {
    QV_TRY(no_args("complex.__abs__", args));
    const auto* c = self.as<value::ComplexObject>();
    const double r = std::hypot(c->real, c->imag);
    // An infinite result is an error when both parts are finite: 1.5e308 in each would give about
    // 2.1e308, above the largest double. A part that is itself infinite is no overflow, and inf is
    // returned.
    if (std::isinf(r) && std::isfinite(c->real) && std::isfinite(c->imag))
        return raise_error("OverflowError", "absolute value too large");
    return Value::from_float(r);
}

// How range.count and range.index look for `x`: ints and floats by arithmetic, values that
// may equal an int in their own way by walking the range as CPython does, and every other kind
// is never an element.
enum class RangeSearch { Arithmetic, Walk, Absent };

// The kind alone decides. Walk may cost one comparison per element, while Absent skips the range
// altogether, so a str is answered at once even for a huge range.
RangeSearch range_search(const Value& x) {
    switch (x.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float: return RangeSearch::Arithmetic;
    case Kind::Instance:
    case Kind::EnumMember:
    case Kind::Complex:
    case Kind::Decimal:
    case Kind::Fraction: return RangeSearch::Walk;
    default: return RangeSearch::Absent;
    }
}

// The first position at which the range holds a value equal to `x`, walking it.
Result<std::optional<Value>> range_walk(const value::RangeObject& r, const Value& x,
                                        std::int64_t& matches, bool first_only) {
    // The counter is 128 bits wide because a range from -2**63 up to 2**63 has 2**64 elements, one
    // more than an unsigned 64-bit integer can hold.
    const unsigned __int128 n = types::range_size(r);
    std::optional<Value> first;
    for (unsigned __int128 i = 0; i < n; ++i) {
        // The comparison can fail, for example in a user's __eq__; the walk then ends and the
        // error goes to the caller.
        if (!QV_TRY(value::values_equal(QV_TRY(types::range_element(r, i)), x))) continue;
        // The caller's counter is added to, not reset, so it has to start at zero.
        ++matches;
        if (!first) first = QV_TRY(value::int_from_i128(static_cast<__int128>(i)));
        // range_index stops here at the first match. range_count goes on, since an instance with
        // its own equality may match several elements.
        if (first_only) break;
    }
    return first;
}

Result<Value> range_count(const Value& self, Args args) {
    const Value& x = *QV_TRY(one_arg("range.count", args));
    const auto& r = *self.as<value::RangeObject>();
    std::int64_t n = 0;
    switch (range_search(x)) {
    // The elements of a range are distinct, so a number occurs at most once and has_value() is the
    // count: range(0, 10, 3) gives 1 for 6 and 0 for 7.
    case RangeSearch::Arithmetic: n = QV_TRY(types::range_find(r, x)).has_value(); break;
    // The returned position is dropped here; the count arrives through n.
    case RangeSearch::Walk: QV_TRY(range_walk(r, x, n, false)); break;
    case RangeSearch::Absent: break;
    }
    return Value::from_int(n);
}

Result<Value> range_index(const Value& self, Args args) {
    const Value& x = *QV_TRY(one_arg("range.index", args));
    const auto& r = *self.as<value::RangeObject>();
    // range_walk needs a counter to write to; its value is not used for the index.
    std::int64_t n = 0;
    std::optional<Value> i;
    switch (range_search(x)) {
    case RangeSearch::Arithmetic: i = QV_TRY(types::range_find(r, x)); break;
    case RangeSearch::Walk: i = QV_TRY(range_walk(r, x, n, true)); break;
    case RangeSearch::Absent: break;
    }
    if (i) return *i;
    // Integers are named in the message and other kinds get the fixed text: for range(3), 5 gives
    // "5 is not in range", while 5.0 gives the general wording.
    if (x.is(Kind::Int) || x.is(Kind::Bool) || x.is(Kind::BigInt))
        return raise_error("ValueError", fill("{} is not in range", QV_TRY(value::repr(x))));
    return raise_error("ValueError", "sequence.index(x): x not in sequence");
}

// slice.indices(length): CPython's clamping of start, stop and step.
Result<Value> slice_indices(const Value& self, Args args) {
    std::int64_t length = QV_TRY(int_arg(*QV_TRY(one_arg("slice.indices", args))));
    if (length < 0) return raise_error("ValueError", "length should not be negative");
    const auto* s = self.as<value::SliceObject>();
    auto index_of = [](const Value& v) -> Result<std::int64_t> {
        if (!(v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt)))
            return raise_error("TypeError", "slice indices must be integers or None or have an "
                                            "__index__ method");
        return int_arg(v, true);
    };
    // The step is settled before start and stop, because its sign picks both their defaults and
    // the limits they are clamped to.
    std::int64_t step = s->step.is_none() ? 1 : QV_TRY(index_of(s->step));
    if (step == 0) return raise_error("ValueError", "slice step cannot be zero");
    bool back = step < 0;
    // Gives a bound as a position after clamping. With length 5, -2 becomes 3; -9 becomes 0 going
    // forward and -1 going back; 9 becomes 5 going forward and 4 going back. None takes dflt
    // unchanged.
    auto clamp = [&](const Value& v, std::int64_t dflt) -> Result<std::int64_t> {
        if (v.is_none()) return dflt;
        std::int64_t i = QV_TRY(index_of(v));
        if (i < 0) {
            i = i < -length ? (back ? -1 : 0) : i + length;
        } else if (i >= length) {
            i = back ? length - 1 : length;
        }
        return i;
    };
    // For length 5 and step -1, two None bounds give start 4 and stop -1. That -1 means the place
    // before index 0, so it must not go through the negative-index adjustment, which would turn it
    // into 4.
    std::int64_t start = QV_TRY(clamp(s->start, back ? length - 1 : 0));
    std::int64_t stop = QV_TRY(clamp(s->stop, back ? -1 : length));
    return value::make_tuple(
        {Value::from_int(start), Value::from_int(stop), Value::from_int(step)});
}

// The first map of a ChainMap, the one its writes go to.
Result<Value> first_of(const Value& self) {
    // The maps are held in a list value, which may be empty, so front() needs the check below.
    const std::vector<Value>& maps = value::list_body(self.as<value::ChainMapBody>()->maps)->items;
    if (maps.empty()) return raise_error("IndexError", "list index out of range");
    return maps.front();
}

// The methods that change a dict directly get their target here, so a first map of another kind is
// a TypeError before anything is changed. The pointer does not own the map: use it while the chain
// still holds that map.
Result<value::DictBody*> first_map(const Value& self) {
    const Value m = QV_TRY(first_of(self));
    if (!(m.is(Kind::Dict) || m.is(Kind::OrderedDict) || m.is(Kind::DefaultDict) ||
          m.is(Kind::Counter)))
        return raise_error("TypeError",
                           fill("'{}' object is not a mutable mapping", value::type_name(m)));
    return value::dict_body(m);
}

// Mapping.get: the lookup only when some map holds the key.
Result<Value> cm_get(const Value& self, Args args) {
    QV_TRY(positional("ChainMap.get", args, 1, 2));
    // Asking contains first lets a missing key end in the default instead of a lookup error. Both
    // calls can fail, and such an error is passed on rather than replaced by the default.
    if (QV_TRY(types::contains(self, args.positional[0])))
        return types::getitem(self, args.positional[0]);
    return args.positional.size() > 1 ? args.positional[1] : Value::none();
}

// keys(), values() and items(): live views of the merged maps. They are the methods of
// Python's Mapping, so their argument errors are a Python function's.
Result<Value> cm_view(const Value& self, Args args, std::string_view name,
                      value::DictViewKind kind) {
    // Keywords are checked before positional arguments, so a call with both reports the keyword.
    if (!args.keywords.empty())
        return raise_error("TypeError", fill("Mapping.{}() got an unexpected keyword argument '{}'",
                                             name, symbol_text(args.keywords.front().name)));
    // The count includes self, as for a function written in Python: one extra argument reads
    // "takes 1 positional argument but 2 were given".
    if (!args.positional.empty())
        return raise_error("TypeError",
                           fill("Mapping.{}() takes 1 positional argument but {} were given", name,
                                args.positional.size() + 1));
    return value::make_chainmap_view(self, kind);
}
Result<Value> cm_keys(const Value& self, Args args) {
    return cm_view(self, args, "keys", value::DictViewKind::Keys);
}
Result<Value> cm_values(const Value& self, Args args) {
    return cm_view(self, args, "values", value::DictViewKind::Values);
}
Result<Value> cm_items(const Value& self, Args args) {
    return cm_view(self, args, "items", value::DictViewKind::Items);
}

// Puts one map in front of the existing ones and keeps their order: a chain of a and b with m=c
// gives c, a, b. Without m, or with None, the front map is a new empty dict. The receiver's own
// list of maps is left as it was.
Result<Value> cm_new_child(const Value& self, Args args) {
    const Value* bound[1];
    QV_TRY(bind("ChainMap.new_child", args, {SYM_m}, 0, bound));
    Value first = bound[0] && !bound[0]->is_none() ? *bound[0] : QV_TRY(value::make_dict());
    std::vector<Value> maps{first};
    for (const Value& m : value::chain_maps(self)) maps.push_back(m);
    return value::make_chainmap(std::move(maps));
}

// Just the first map is copied, since writes go there; the later maps are passed on as they are.
// The vector is local, so replacing its first entry does not alter the receiver.
Result<Value> cm_copy(const Value& self, Args args) {
    QV_TRY(no_args("ChainMap.copy", args));
    std::vector<Value> maps = value::chain_maps(self);
    if (maps.empty()) return raise_error("IndexError", "list index out of range");
    maps[0] = QV_TRY(copy_dict(maps[0]));
    return value::make_chainmap(std::move(maps));
}

// Later maps are not searched: with {'a': 1} in front of {'b': 2}, popping 'b' gives the default,
// or a KeyError when there is none, although the chain does contain 'b'.
Result<Value> cm_pop(const Value& self, Args args) {
    QV_TRY(positional("ChainMap.pop", args, 1, 2));
    value::DictBody* d = QV_TRY(first_map(self));
    auto removed = QV_TRY(value::dict_remove(*d, args.positional[0]));
    if (removed) return removed->second;
    if (args.positional.size() > 1) return args.positional[1];
    return raise_error("KeyError", fill("Key not found in the first mapping: {}",
                                        QV_TRY(value::repr(args.positional[0]))));
}

Result<Value> cm_popitem(const Value& self, Args args) {
    QV_TRY(no_args("ChainMap.popitem", args));
    auto entry = value::dict_pop_end(*QV_TRY(first_map(self)));
    // An empty first map is an error even when later maps have entries.
    if (!entry) return raise_error("KeyError", "No keys found in the first mapping.");
    return value::make_tuple({entry->first, entry->second});
}

// A key found in any map stays; a new one goes into the first map.
Result<Value> cm_setdefault(const Value& self, Args args) {
    QV_TRY(positional("ChainMap.setdefault", args, 1, 2));
    if (QV_TRY(types::contains(self, args.positional[0])))
        return types::getitem(self, args.positional[0]);
    Value v = args.positional.size() > 1 ? args.positional[1] : Value::none();
    // The first map is looked up this late on purpose of order: a key that is already found needs
    // no writable first map, and its kind is checked when a new entry has to be stored.
    QV_TRY(value::dict_set(*QV_TRY(first_map(self)), args.positional[0], v));
    return v;
}

// The call goes to the first map's own update method with the arguments untouched, so that method
// decides which forms are accepted. Unlike pop or clear, it does not pass through first_map and
// its check of the kind.
Result<Value> cm_update(const Value& self, Args args) {
    return call_method(QV_TRY(first_of(self)), SYM_update, args);
}

// Keys of the later maps stay visible through the chain, including those the first map had been
// hiding.
Result<Value> cm_clear(const Value& self, Args args) {
    QV_TRY(no_args("ChainMap.clear", args));
    value::dict_clear(*QV_TRY(first_map(self)));
    return Value::none();
}

// io.StringIO. Positions count code points; the buffer stays UTF-8 and each call walks only
// to the byte offsets it needs.
value::StringIoBody& sio(const Value& v) {
    return *v.as<value::StringIoBody>();
}

// The size argument of read, readline, readlines and truncate: `fallback` when absent or None.
Result<std::int64_t> size_arg(Args args, std::int64_t fallback) {
    if (args.positional.empty() || args.positional[0].is_none()) return fallback;
    const Value& v = args.positional[0];
    // Booleans count as integers here, as they do in Python.
    if (!v.is(Kind::Int) && !v.is(Kind::Bool) && !v.is(Kind::BigInt))
        return raise_error(
            "TypeError", fill("argument should be integer or None, not '{}'", value::type_name(v)));
    return int_arg(v);
}

Result<void> check_open(const value::StringIoBody& b) {
    return value::stringio_check_open(b);
}

// Overwrites character for character from the current position and extends the text when it runs
// past the end. Work is done in three stages: measure, charge the memory, then change the buffer
// and the position.
Result<Value> sio_write(const Value& self, Args args) {
    const Value& s = *QV_TRY(one_arg("StringIO.write", args));
    value::StringIoBody& b = sio(self);
    // The open check precedes the type check, so a closed object reports that even when the
    // argument is not a str.
    QV_TRY(check_open(b));
    if (!s.is(Kind::String))
        return raise_error("TypeError",
                           fill("string argument expected, got '{}'", value::type_name(s)));
    const std::string stored = value::stringio_translate(b, value::str_view(s));
    std::string_view text = stored;
    // When translation leaves the byte size unchanged, the length of the argument is used;
    // otherwise the code points are counted again.
    std::uint64_t length = stored.size() == value::str_view(s).size()
                               ? value::str_length(s)
                               : unicode::code_point_count(stored);
    bool inside;
    std::size_t at = value::stringio_offset(b.buf, b.pos, inside);
    std::uint64_t pad = 0;
    // With the text "ab" and position 5, pad is 3, filling positions 2 to 4.
    if (!inside) pad = b.pos - value::utf8_length(b.buf); // past the end: NUL characters
    // How much of the old text the new one overwrites, in bytes.
    std::size_t end = at;
    // Old characters are counted, not bytes, because their widths may differ: writing "ab" at the
    // start of "héllo" replaces "hé", which is 3 bytes, with 2.
    for (std::uint64_t i = 0; i < length && end < b.buf.size(); ++i) unicode::decode(b.buf, end);
    std::size_t replaced = end - at;
    // The values are unsigned, so the subtraction is made only when the text grows; "ab" over "hé"
    // gives 0 rather than wrapping around.
    std::uint64_t growth = pad + text.size() > replaced ? pad + text.size() - replaced : 0;
    // Charging comes before the first change, so a refusal leaves both text and position as they
    // were.
    QV_TRY(value::charge_object(&b, growth));
    if (pad) b.buf.append(pad, '\0');
    // After padding, at + pad is the new end of the buffer and replaced is 0, so this appends.
    b.buf.replace(at + pad, replaced, text);
    if (text.size() < replaced) value::credit_object(&b, replaced - text.size());
    // The position moves by the translated length, while the result is the length of the argument.
    // If "\n" is stored as "\r\n", writing "a\n" moves by 3 and returns 2.
    b.pos += length;
    return Value::from_int(static_cast<std::int64_t>(value::str_length(s)));
}

Result<Value> sio_writelines(const Value& self, Args args) {
    const Value& lines = *QV_TRY(one_arg("StringIO.writelines", args));
    if (!lines.is(Kind::List) && !lines.is(Kind::Tuple))
        return raise_error("TypeError",
                           fill("'{}' object is not iterable", value::type_name(lines)));
    std::vector<Value> items = lines.is(Kind::List)
                                   ? value::list_body(lines)->items
                                   : std::vector<Value>(value::tuple_items(lines).begin(),
                                                        value::tuple_items(lines).end());
    // Items are written one at a time, so when a later one is not a str, the earlier ones stay
    // written and the position stays after them.
    for (const Value& line : items) QV_TRY(sio_write(self, Args{{&line, 1}, {}}));
    return Value::none();
}

Result<Value> sio_getvalue(const Value& self, Args args) {
    QV_TRY(no_args("StringIO.getvalue", args));
    QV_TRY(check_open(sio(self)));
    // The whole text is returned whatever the position, which does not move.
    return value::make_str(sio(self).buf);
}

Result<Value> sio_read(const Value& self, Args args) {
    QV_TRY(positional("StringIO.read", args, 0, 1));
    value::StringIoBody& b = sio(self);
    QV_TRY(check_open(b));
    std::int64_t n = QV_TRY(size_arg(args, -1));
    bool inside;
    std::size_t at = value::stringio_offset(b.buf, b.pos, inside);
    // A position past the end reads as an empty string and is kept, so a later write still pads
    // from it.
    if (!inside) return value::make_str("");
    std::size_t end = at;
    std::uint64_t taken = 0;
    // A negative n reads to the end and 0 reads nothing. For "héllo" at position 1, read(2) takes
    // bytes 1 up to 4, giving "él" and position 3.
    while (end < b.buf.size() && (n < 0 || taken < static_cast<std::uint64_t>(n))) {
        unicode::decode(b.buf, end);
        ++taken;
    }
    b.pos += taken;
    return value::make_str_sized(std::string_view(b.buf).substr(at, end - at), taken);
}

Result<Value> sio_readline(const Value& self, Args args) {
    QV_TRY(positional("StringIO.readline", args, 0, 1));
    std::int64_t n = QV_TRY(size_arg(args, -1));
    return value::stringio_readline(sio(self), n);
}

Result<Value> sio_readlines(const Value& self, Args args) {
    QV_TRY(positional("StringIO.readlines", args, 0, 1));
    // A positive hint stops the reading once more than that many characters have been read.
    const std::int64_t hint = QV_TRY(size_arg(args, -1));
    std::vector<Value> lines;
    std::uint64_t total = 0;
    // The total is tested before a line is read, so lines stay whole and the hint can be overshot:
    // with lines of 3 characters, a hint of 3 still reads a second line.
    while (hint <= 0 || total <= static_cast<std::uint64_t>(hint)) {
        Value line = QV_TRY(sio_readline(self, {}));
        // A blank line still carries its newline, so a length of zero means the end of the text.
        if (value::str_length(line) == 0) break;
        total += value::str_length(line);
        lines.push_back(std::move(line));
    }
    return value::make_list(std::move(lines));
}

Result<Value> sio_seek(const Value& self, Args args) {
    QV_TRY(positional("StringIO.seek", args, 1, 2));
    value::StringIoBody& b = sio(self);
    QV_TRY(check_open(b));
    std::int64_t pos = QV_TRY(int_arg(args.positional[0]));
    std::int64_t whence = args.positional.size() > 1 ? QV_TRY(int_arg(args.positional[1])) : 0;
    if (whence == 0) {
        if (pos < 0) return raise_error("ValueError", fill("Negative seek position {}", pos));
        // There is no upper limit: a position past the end is kept, and sio_write fills the gap.
        b.pos = static_cast<std::uint64_t>(pos);
    } else if (whence == 1 || whence == 2) {
        // Relative seeks accept just offset 0: whence 1 keeps the position and whence 2 goes to
        // the end.
        if (pos != 0) return raise_error("OSError", "Can't do nonzero cur-relative seeks");
        // The end is counted in code points, as positions are: for "é" it is 1, though the buffer
        // holds 2 bytes.
        if (whence == 2) b.pos = value::utf8_length(b.buf);
    } else {
        return raise_error("ValueError", fill("Invalid whence ({}, should be 0, 1 or 2)", whence));
    }
    return Value::from_int(static_cast<std::int64_t>(b.pos));
}

Result<Value> sio_tell(const Value& self, Args args) {
    QV_TRY(no_args("StringIO.tell", args));
    QV_TRY(check_open(sio(self)));
    return Value::from_int(static_cast<std::int64_t>(sio(self).pos));
}

// Cuts the text to a number of characters, by default up to the current position. The position
// does not move, even when it now lies past the end, and a size beyond the text adds nothing.
Result<Value> sio_truncate(const Value& self, Args args) {
    QV_TRY(positional("StringIO.truncate", args, 0, 1));
    value::StringIoBody& b = sio(self);
    QV_TRY(check_open(b));
    std::int64_t size = QV_TRY(size_arg(args, static_cast<std::int64_t>(b.pos)));
    if (size < 0) return raise_error("ValueError", fill("Negative size value {}", size));
    bool inside;
    std::size_t at = value::stringio_offset(b.buf, static_cast<std::uint64_t>(size), inside);
    if (at < b.buf.size()) {
        // The size of the cut must be taken before resize. Cutting "héllo" to 2 characters keeps 3
        // bytes and credits the other 3.
        value::credit_object(&b, b.buf.size() - at);
        b.buf.resize(at);
    }
    return Value::from_int(size);
}

// Sets the flag without looking at it first, so closing twice is not an error. The buffer is not
// emptied here.
Result<Value> sio_close(const Value& self, Args args) {
    QV_TRY(no_args("StringIO.close", args));
    sio(self).closed = true;
    return Value::none();
}

// The answer is fixed when the template is instantiated, but the object must still pass the open
// check before it is given.
template <bool ANSWER>
Result<Value> sio_answer(const Value& self, Args args) {
    QV_TRY(no_args("StringIO.readable", args));
    QV_TRY(check_open(sio(self)));
    return Value::from_bool(ANSWER);
}

} // namespace

// The functions above are local to their namespace, so a method can be reached by a script once it
// has an entry here under its kind and symbol.
void add_misc_methods(MethodTable& t) {
    t.add(Kind::Complex, SYM_conjugate, complex_conjugate);
    t.add(Kind::Complex, SYM___abs__, complex_abs);
    t.add(Kind::Range, SYM_count, range_count);
    t.add(Kind::Range, SYM_index, range_index);
    t.add(Kind::Slice, SYM_indices, slice_indices);
    t.add(Kind::ChainMap, SYM_get, cm_get);
    t.add(Kind::ChainMap, SYM_keys, cm_keys);
    t.add(Kind::ChainMap, SYM_values, cm_values);
    t.add(Kind::ChainMap, SYM_items, cm_items);
    t.add(Kind::ChainMap, SYM_new_child, cm_new_child);
    t.add(Kind::ChainMap, SYM_copy, cm_copy);
    t.add(Kind::ChainMap, SYM_pop, cm_pop);
    t.add(Kind::ChainMap, SYM_clear, cm_clear);
    t.add(Kind::ChainMap, SYM_popitem, cm_popitem);
    t.add(Kind::ChainMap, SYM_setdefault, cm_setdefault);
    t.add(Kind::ChainMap, SYM_update, cm_update);
    t.add(Kind::StringIO, SYM_write, sio_write);
    t.add(Kind::StringIO, SYM_writelines, sio_writelines);
    t.add(Kind::StringIO, SYM_getvalue, sio_getvalue);
    t.add(Kind::StringIO, SYM_read, sio_read);
    t.add(Kind::StringIO, SYM_readline, sio_readline);
    t.add(Kind::StringIO, SYM_readlines, sio_readlines);
    t.add(Kind::StringIO, SYM_seek, sio_seek);
    t.add(Kind::StringIO, SYM_tell, sio_tell);
    t.add(Kind::StringIO, SYM_truncate, sio_truncate);
    t.add(Kind::StringIO, SYM_close, sio_close);
    t.add(Kind::StringIO, SYM_readable, sio_answer<true>);
    t.add(Kind::StringIO, SYM_writable, sio_answer<true>);
    t.add(Kind::StringIO, SYM_seekable, sio_answer<true>);
}

} // namespace quorvane::eval::functions::methods
