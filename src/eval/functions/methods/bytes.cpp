// The methods of bytes and bytearray: one implementation over the bytes of either, the result
// of the receiver's kind; the mutating bytearray methods change the shared body, charging
// growth first. Case and classification are ASCII-only, as in CPython.
#include <algorithm>
#include <cstring>
#include <vector>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/methods/bytes_hex.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/split_parts.hpp"
#include "eval/functions/methods/str_text.hpp"
#include "objects/bulk_copy.hpp"
#include "objects/bytes_object.hpp"
#include "objects/list_body.hpp"
#include "objects/spare_room.hpp"
#include "objects/tuple.hpp"
#include "runtime/check_point.hpp"
#include "runtime/symbol_names.hpp"
#include "text/search.hpp"
#include "types/memoryview.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

constexpr std::initializer_list<Kind> BYTES_KINDS = {Kind::Bytes, Kind::ByteArray};

// The value must be a bytearray, as a bytes value holds a BytesObject instead. The reference is to
// the shared body, so a change made through it shows in whatever else refers to that bytearray.
value::ByteArrayBody& body_of(const Value& v) {
    return *v.as<value::ByteArrayBody>();
}

// The bytes of a bytes-like value.
std::string_view data_of(const Value& v) {
    // The result is dereferenced without a test, so `v` must be known to be bytes-like. The view
    // owns nothing: once a bytearray behind it is resized, the view may dangle and has to be taken
    // again.
    return *types::buffer_bytes(v);
}

// A method's dotted name in argument errors: CPython names the receiver's own type.
std::string qualified(const Value& self, std::string_view name) {
    return std::string(self.is(Kind::Bytes) ? "bytes." : "bytearray.") + std::string(name);
}

// A result of the receiver's kind.
Result<Value> same_kind(const Value& self, std::string_view bytes) {
    // Room is asked for before the copy is made, so a result that does not fit the memory account
    // is refused before its buffer exists.
    QV_TRY(value::check_room(bytes.size() + value::STR_BASE));
    if (self.is(Kind::Bytes)) return value::make_bytes(bytes);
    return value::make_bytearray_copy(bytes);
}

// A result of the receiver's kind of `size` bytes, which `write(char*)` fills before anything
// else sees it.
template <typename Write>
Result<Value> build_same_kind(const Value& self, std::size_t size, Write write) {
    // `write` must produce exactly `size` bytes, because the buffer is not trimmed afterwards.
    // When it fails, QV_TRY returns the error and the half-written value is dropped with `out`.
    QV_TRY(value::check_room(size + value::STR_BASE));
    if (self.is(Kind::Bytes)) {
        Value out = QV_TRY(value::make_bytes_for_writing(size));
        QV_TRY(write(out.as<value::BytesObject>()->data()));
        return out;
    }
    Value out = QV_TRY(value::make_bytearray_for_writing(size));
    QV_TRY(write(out.as<value::ByteArrayBody>()->bytes.data()));
    return out;
}

Result<std::uint8_t> byte_value(const Value& v) {
    // The range is tested on the wide integer. Narrowing first would turn 256 into 0 and -1 into
    // 255, and both would pass as good bytes.
    std::int64_t x = QV_TRY(index_arg(v, true));
    if (x < 0 || x > 255) return raise_error(Exc::ValueError, "byte must be in range(0, 256)");
    return static_cast<std::uint8_t>(x);
}

// The range from tab to carriage return is codes 9 to 13, which takes in newline, vertical tab and
// form feed. The unsigned parameter keeps bytes from 0x80 up from comparing as negative numbers.
bool is_space(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_lower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}
bool is_upper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_alpha(unsigned char c) {
    return is_lower(c) || is_upper(c);
}
bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Null stands for an argument that was not given; slice_position gets it together with the default
// to use.
const Value* arg_at(const Args& args, std::size_t i) {
    return i < args.positional.size() ? &args.positional[i] : nullptr;
}

// The needle of find and its kin: bytes-like or one byte as an int.
Result<std::string> needle_of(const Value& v) {
    // The result is a string of its own rather than a view, because an integer needle has no bytes
    // to point at: 65 becomes the one-byte string b'A'.
    if (bytes_like(v)) return std::string(data_of(v));
    const Value& data = classes::without_body(v);
    // Bool is accepted as a number, so True searches for the byte 1. A number outside 0 to 255
    // fails in byte_value with ValueError.
    if (data.is(Kind::Int) || data.is(Kind::Bool) || data.is(Kind::BigInt))
        return std::string(1, static_cast<char>(QV_TRY(byte_value(data))));
    // If without_body returned `v` itself, the bytes-like test above has already refused it, so
    // the second test is for a different object alone.
    if (&data != &v && bytes_like(data)) return std::string(data_of(data));
    return raise_error(
        Exc::TypeError,
        fill("argument should be integer or bytes-like object, not '{}'", value::type_name(v)));
}

// The shared search behind find, rfind, index, rindex and count. It gives a position in the whole
// data or -1, or with `count` the number of matches. For b'abcabc'.find(b'c', 3) the window is
// b'abc', the match lies at 2 in it, and 3 + 2 = 5 is returned.
Result<std::int64_t> find_impl(const Value& self, const Args& args, std::string_view qualname,
                               bool reverse, bool count) {
    QV_TRY(check({qualname, 1, 3, Wording::Takes}, args));
    std::string_view data = data_of(self);
    std::int64_t len = static_cast<std::int64_t>(data.size());
    // As CPython parses them, the window's bounds are read before the needle.
    std::int64_t start = QV_TRY(slice_position(arg_at(args, 1), len, 0));
    // The end is cut to the length but the start is not, so that the test below can tell a start
    // beyond the data from one exactly at its end. b'abc'.count(b'', 3) is 1, and with a start of
    // 4 it is 0.
    std::int64_t end = std::min(QV_TRY(slice_position(arg_at(args, 2), len, len)), len);
    std::string needle = QV_TRY(needle_of(args.positional[0]));
    std::int64_t n = static_cast<std::int64_t>(needle.size());
    // This also guards the substr below: a start past the length would throw, and a negative
    // window size would become a huge unsigned count.
    if (start > len || end - start < n) return count ? 0 : -1;
    std::string_view hay = data.substr(start, end - start);
    if (count) {
        // An empty needle matches before each byte and once at the end, so a window of 3 bytes
        // counts 4. It must be answered here, since the loop below advances by the needle's size
        // and would stay in place.
        if (n == 0) return end - start + 1;
        value::ChunkWork work;
        std::int64_t k = 0;
        if (n == 1) {
            // One byte is counted a block at a time.
            for (std::size_t p = 0; p < hay.size(); p += value::WORK_CHUNK) {
                QV_TRY(work.at(p));
                const std::string_view block = hay.substr(p, value::WORK_CHUNK);
                k += std::count(block.begin(), block.end(), needle[0]);
            }
            return k;
        }
        // The search goes on after the whole match, so matches do not overlap:
        // b'aaaa'.count(b'aa') is 2. The position is reported to `work` at each match, and an
        // error from it ends the count.
        for (std::size_t p = QV_TRY(text::find(hay, needle)); p != std::string_view::npos;
             p = QV_TRY(text::find(hay, needle, p + needle.size()))) {
            QV_TRY(work.at(p));
            ++k;
        }
        return k;
    }
    std::size_t p = reverse ? QV_TRY(text::rfind(hay, needle)) : QV_TRY(text::find(hay, needle));
    return p == std::string_view::npos ? -1 : start + static_cast<std::int64_t>(p);
}

Result<Value> b_find(const Value& s, const Args& a) {
    return Value::from_int(QV_TRY(find_impl(s, a, qualified(s, "find"), false, false)));
}
Result<Value> b_rfind(const Value& s, const Args& a) {
    return Value::from_int(QV_TRY(find_impl(s, a, qualified(s, "rfind"), true, false)));
}
Result<Value> b_count(const Value& s, const Args& a) {
    return Value::from_int(QV_TRY(find_impl(s, a, qualified(s, "count"), false, true)));
}
// index and rindex run the same search as find and rfind and merely turn -1 into a ValueError.
Result<Value> b_index(const Value& s, const Args& a) {
    std::int64_t i = QV_TRY(find_impl(s, a, qualified(s, "index"), false, false));
    if (i < 0) return raise_error(Exc::ValueError, "subsection not found");
    return Value::from_int(i);
}
Result<Value> b_rindex(const Value& s, const Args& a) {
    std::int64_t i = QV_TRY(find_impl(s, a, qualified(s, "rindex"), true, false));
    if (i < 0) return raise_error(Exc::ValueError, "subsection not found");
    return Value::from_int(i);
}

Result<Value> tail_match(const Value& self, const Args& args, std::string_view qualname,
                         bool suffix) {
    QV_TRY(check({qualname, 1, 3, Wording::Takes}, args));
    // The message below wants the bare method name, so "bytes.startswith" is cut after its dot.
    const std::string_view name = qualname.substr(qualname.find('.') + 1);
    std::string_view data = data_of(self);
    std::int64_t len = static_cast<std::int64_t>(data.size());
    std::int64_t start = QV_TRY(slice_position(arg_at(args, 1), len, 0));
    std::int64_t end = std::min(QV_TRY(slice_position(arg_at(args, 2), len, len)), len);
    // Compares one candidate at the edge of the window. The signed test first refuses a candidate
    // longer than the window, which also keeps the offset within the data. For
    // b'hello'.endswith(b'lo') the end is 5 and the size 2, so the comparison begins at 3. An
    // empty candidate matches unless the start lies past the end.
    auto one = [&](std::string_view c) {
        std::int64_t n = static_cast<std::int64_t>(c.size());
        if (end - n < start) return false;
        return value::text_equal(
            data.substr(static_cast<std::size_t>(suffix ? end - n : start), c.size()), c);
    };
    const Value& what = classes::without_body(args.positional[0]);
    if (bytes_like(what)) return Value::from_bool(one(data_of(what)));
    if (what.is(Kind::Tuple)) {
        // Items are converted as they are reached and the first match returns, so an item of a
        // wrong type raises an error when it stands before the match but goes unnoticed after it.
        for (const Value& item : value::tuple_items(what)) {
            std::string_view c = QV_TRY(bytes_arg(item));
            if (one(c)) return Value::from_bool(true);
        }
        return Value::from_bool(false);
    }
    return raise_error(Exc::TypeError,
                       fill("{} first arg must be bytes or a tuple of bytes, not {}", name,
                            value::type_name(what)));
}

Result<Value> b_startswith(const Value& s, const Args& a) {
    return tail_match(s, a, qualified(s, "startswith"), false);
}
Result<Value> b_endswith(const Value& s, const Args& a) {
    return tail_match(s, a, qualified(s, "endswith"), true);
}

// Turns views of the receiver into a list of separate values. The slots and the fixed cost of the
// parts are checked together up front, which stops a split into very many tiny parts before any is
// built; same_kind then checks the bytes of each.
Result<Value> parts_list(const Value& self, std::span<const std::string_view> parts) {
    QV_TRY(value::check_room(parts.size() * (value::LIST_SLOT + value::STR_BASE)));
    std::vector<Value> items;
    for (std::string_view p : parts) items.push_back(QV_TRY(same_kind(self, p)));
    return value::make_list(std::move(items));
}

Result<Value> split_impl(const Value& self, const Args& args, std::string_view qualname,
                         bool reverse) {
    // Both directions share this signature, and renamed puts the called method's own name into
    // argument errors.
    static constexpr Signature SPLIT{"bytes.split", "sep=None, maxsplit=-1", Wording::Keywords};
    const Bound<2> bound = QV_TRY(bind<2>(SPLIT.renamed(qualname), args));
    std::int64_t maxsplit = bound[1] ? QV_TRY(index_arg(*bound[1])) : -1;
    // A negative maxsplit means no limit. Mapping it to the largest integer lets `limit` be a
    // single comparison.
    if (maxsplit < 0) maxsplit = INT64_MAX;
    std::string_view text = data_of(self);
    SplitParts parts;
    // The parts already finished equal the splits already made, so at the limit the rest goes in
    // as one last part. With maxsplit 1, b'a b c' stores b'a', reaches the limit and adds b'b c'.
    auto limit = [&] { return static_cast<std::int64_t>(parts.size()) >= maxsplit; };
    if (!bound[0] || bound[0]->is_none()) {
        value::ChunkWork work;
        const std::size_t n = text.size();
        if (!reverse) {
            std::size_t i = 0;
            while (true) {
                // Spaces are skipped before a part is begun, and the loop ends if nothing follows
                // them. Whitespace splitting therefore yields no empty parts, and b'   ' gives an
                // empty list.
                for (; i < n && is_space(text[i]); ++i) QV_TRY(work.at(i));
                if (i == n) break;
                if (limit()) {
                    // The remainder has lost its leading spaces but keeps its trailing ones: b' a
                    // b '.split(None, 0) gives [b'a b '].
                    parts.push_back(text.substr(i));
                    break;
                }
                std::size_t j = i;
                for (; j < n && !is_space(text[j]); ++j) QV_TRY(work.at(j));
                parts.push_back(text.substr(i, j - i));
                i = j;
            }
        } else {
            // The mirror image of the forward walk: `i` is the end of the text not yet handled.
            // Here the remainder keeps its leading spaces, so b' a b c'.rsplit(None, 1) gives [b'
            // a b', b'c'].
            std::size_t i = n;
            while (true) {
                for (; i > 0 && is_space(text[i - 1]); --i) QV_TRY(work.at(n - i));
                if (i == 0) break;
                if (limit()) {
                    parts.push_back(text.substr(0, i));
                    break;
                }
                std::size_t j = i;
                for (; j > 0 && !is_space(text[j - 1]); --j) QV_TRY(work.at(n - j));
                parts.push_back(text.substr(j, i - j));
                i = j;
            }
            // The parts were collected from right to left and are put back into text order.
            std::ranges::reverse(parts.view());
        }
        return parts_list(self, QV_TRY(parts.checked()));
    }
    std::string_view sep = QV_TRY(bytes_arg(*bound[0]));
    // An empty separator has to be refused before the loops, because a match of no bytes would not
    // move `pos` or `end` on.
    if (sep.empty()) return raise_error(Exc::ValueError, "empty separator");
    if (!reverse) {
        std::size_t pos = 0;
        while (!limit()) {
            std::size_t at = QV_TRY(text::find(text, sep, pos));
            if (at == std::string_view::npos) break;
            parts.push_back(text.substr(pos, at - pos));
            pos = at + sep.size();
        }
        // What follows the last separator is added even if it is empty, so b'a,' split at b','
        // gives [b'a', b''] and empty data gives one empty part, unlike the whitespace form.
        parts.push_back(text.substr(pos));
    } else {
        std::size_t end = text.size();
        // The walk stops once the bytes left are too few to hold the separator. For
        // b'a,b,c'.rsplit(b',', 1) the match is at 3, b'c' is stored, `end` becomes 3 and the rest
        // is b'a,b'.
        while (!limit() && end >= sep.size()) {
            std::size_t at = QV_TRY(text::rfind(text.substr(0, end), sep));
            if (at == std::string_view::npos) break;
            parts.push_back(text.substr(at + sep.size(), end - at - sep.size()));
            end = at;
        }
        parts.push_back(text.substr(0, end));
        std::ranges::reverse(parts.view());
    }
    return parts_list(self, QV_TRY(parts.checked()));
}

Result<Value> b_split(const Value& s, const Args& a) {
    return split_impl(s, a, qualified(s, "split"), false);
}
Result<Value> b_rsplit(const Value& s, const Args& a) {
    return split_impl(s, a, qualified(s, "rsplit"), true);
}

Result<Value> b_splitlines(const Value& self, const Args& args) {
    static constexpr Signature SPLITLINES{"bytes.splitlines", "keepends=False", Wording::Keywords};
    const Bound<1> bound = QV_TRY(bind<1>(SPLITLINES, args));
    // keepends is read as a C integer, and any nonzero value counts as true.
    bool keep = bound[0] && QV_TRY(c_int_arg(*bound[0])) != 0;
    std::string_view text = data_of(self);
    SplitParts parts;
    value::ChunkWork work;
    // `j` ends up at the start of the next line and `eol` at the end of the part to store. The
    // loop stops with the text, so a final line break adds no empty part: b'a\n' gives [b'a'], and
    // empty data gives an empty list.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        for (; j < text.size() && text[j] != '\n' && text[j] != '\r'; ++j) QV_TRY(work.at(j));
        std::size_t eol = j;
        if (j < text.size()) {
            // A carriage return directly followed by a newline is one line end, so b'a\r\nb' gives
            // two parts and not three. The test of j + 1 keeps the look-ahead inside the text.
            j += (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? 2 : 1;
            if (keep) eol = j;
        }
        parts.push_back(text.substr(i, eol - i));
        i = j;
    }
    return parts_list(self, QV_TRY(parts.checked()));
}

Result<Value> b_join(const Value& self, const Args& args) {
    const Value& iterable = *QV_TRY(one({qualified(self, "join"), 1, 1, Wording::Exact}, args));
    std::vector<Value> items = QV_TRY(iterable_items(iterable, "can only join an iterable"));
    // The separator's view is taken after the iterable has been walked, because the walk can run
    // script code that resizes a bytearray receiver.
    std::string_view sep = data_of(self);
    // Separators go between items, so there is one fewer than the items; the empty case is split
    // off because size() - 1 would wrap around. Three items of 1, 2 and 3 bytes with a 2-byte
    // separator need 4 + 6 = 10 bytes.
    std::uint64_t size = items.empty() ? 0 : sep.size() * (items.size() - 1);
    for (Value& item : items) item = classes::without_body(item);
    // The first pass checks the types and adds up the sizes, so a bad item is refused before the
    // result is allocated. The writing pass below must produce exactly the bytes counted here.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!bytes_like(items[i]))
            return raise_error(Exc::TypeError,
                               fill("sequence item {}: expected a bytes-like object, {} found", i,
                                    value::type_name(items[i])));
        size += data_of(items[i]).size();
    }
    // The pieces are written straight into the result.
    return build_same_kind(self, size, [&](char* at) -> Result<void> {
        value::CheckedWriter writer(at);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) QV_TRY(writer.write(sep));
            QV_TRY(writer.write(data_of(items[i])));
        }
        return {};
    });
}

// `which` is a pair of bits: 1 strips the left end, 2 the right end and 3 both. An argument of
// None means whitespace, the same as no argument.
Result<Value> strip_impl(const Value& self, const Args& args, std::string_view qualname,
                         int which) {
    QV_TRY(check({qualname, 0, 1, Wording::Expected}, args));
    const Value* chars = arg_at(args, 0);
    std::string_view set;
    bool whitespace = !chars || chars->is_none();
    if (!whitespace) set = QV_TRY(bytes_arg(*chars));
    auto strip_it = [&](char c) {
        // The argument is a set of bytes and not a prefix or suffix, so b'xyabcx'.strip(b'xy')
        // gives b'abc'. An empty set strips nothing.
        return whitespace ? is_space(static_cast<unsigned char>(c))
                          : set.find(c) != std::string_view::npos;
    };
    std::string_view text = data_of(self);
    std::size_t i = 0, j = text.size();
    value::ChunkWork work;
    if (which & 1)
        for (; i < j && strip_it(text[i]); ++i) QV_TRY(work.at(i));
    // The right end moves no further than `i`, so data made up wholly of stripped bytes ends as an
    // empty range. The position given to `work` adds the bytes taken from both ends, so it carries
    // on from the first loop.
    if (which & 2)
        for (; j > i && strip_it(text[j - 1]); --j) QV_TRY(work.at(i + text.size() - j));
    // Unchanged bytes can be returned as the same object because they are immutable. A bytearray
    // is copied even then, or a later change to the result would alter the receiver.
    if (self.is(Kind::Bytes) && i == 0 && j == text.size()) return self;
    return same_kind(self, text.substr(i, j - i));
}

Result<Value> b_strip(const Value& s, const Args& a) {
    return strip_impl(s, a, qualified(s, "strip"), 3);
}
Result<Value> b_lstrip(const Value& s, const Args& a) {
    return strip_impl(s, a, qualified(s, "lstrip"), 1);
}
Result<Value> b_rstrip(const Value& s, const Args& a) {
    return strip_impl(s, a, qualified(s, "rstrip"), 2);
}

// translate(table, /, delete=b''): a 256-byte table or None, the deleted bytes first.
Result<Value> b_translate(const Value& self, const Args& args) {
    static constexpr Signature TRANSLATE{"bytes.translate", "table, /, delete=b''",
                                         Wording::Keywords};
    const auto [given_table, del] = QV_TRY(bind<2>(TRANSLATE, args));
    // `table` has no default in the signature, so it is present once bind has succeeded.
    const Value& table = *given_table;
    std::string_view map;
    if (!table.is_none()) {
        map = QV_TRY(bytes_arg(table));
        // With exactly 256 entries map[c] is in range for each byte value. It also means that an
        // empty `map` further down can stand for None alone, where bytes pass through unchanged.
        if (map.size() != 256)
            return raise_error(Exc::ValueError, "translation table must be 256 characters long");
    }
    const std::string_view drop = del ? QV_TRY(bytes_arg(*del)) : std::string_view();
    bool deleted[256] = {};
    for (unsigned char c : drop) deleted[c] = true;
    const std::string_view text = data_of(self);
    value::ChunkWork work;
    // The surviving bytes are counted first so that the result is allocated once at its final
    // size. Without deletions the whole length is kept and the counting pass is skipped.
    std::size_t kept = text.size();
    if (!drop.empty()) {
        kept = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            QV_TRY(work.at(i));
            kept += !deleted[static_cast<unsigned char>(text[i])];
        }
    }
    return build_same_kind(self, kept, [&](char* at) -> Result<void> {
        value::ChunkWork writing;
        for (std::size_t i = 0; i < text.size(); ++i) {
            QV_TRY(writing.at(i));
            const auto c = static_cast<unsigned char>(text[i]);
            // Deletion looks at the original byte, before the mapping. With a table that maps a to
            // b and b'b' deleted, b'abc' becomes b'bc': the mapped b stays and the original one
            // goes.
            if (deleted[c]) continue;
            *at++ = map.empty() ? static_cast<char>(c) : map[c];
        }
        return {};
    });
}

// maketrans(from, to): the identity table with each byte of `from` mapped to the one of `to`.
Result<Value> b_maketrans(const Value& self, const Args& args) {
    QV_TRY(check({qualified(self, "maketrans"), 2, 2, Wording::Expected}, args));
    const std::string_view from = QV_TRY(bytes_arg(args.positional[0]));
    const std::string_view to = QV_TRY(bytes_arg(args.positional[1]));
    if (from.size() != to.size())
        return raise_error(Exc::ValueError, "maketrans arguments must have same length");
    std::string table(256, '\0');
    for (int i = 0; i < 256; ++i) table[i] = static_cast<char>(i);
    // The pairs are applied in order, so a repeated byte takes its last mapping: maketrans(b'aa',
    // b'xy') maps a to y.
    for (std::size_t i = 0; i < from.size(); ++i)
        table[static_cast<unsigned char>(from[i])] = to[i];
    // The table is bytes even when called on a bytearray; the receiver serves only for the name in
    // argument errors.
    return value::make_bytes(table);
}

Result<Value> b_replace(const Value& self, const Args& args) {
    QV_TRY(check({qualified(self, "replace"), 2, 3, Wording::Expected}, args));
    std::string_view old_s = QV_TRY(bytes_arg(args.positional[0]));
    std::string_view new_s = QV_TRY(bytes_arg(args.positional[1]));
    // A count left out is passed on as -1, the same as an explicit -1. It is read after both byte
    // arguments, so an error in those is raised first.
    const std::int64_t count =
        args.positional.size() > 2 ? QV_TRY(index_arg(args.positional[2])) : -1;
    std::string_view text = data_of(self);
    std::optional<std::string> out = QV_TRY(replace_text(text, old_s, new_s, count, false));
    if (out) return same_kind(self, *out);
    // Nothing matched: a copy of the same kind.
    QV_TRY(value::check_room(text.size() + value::STR_BASE));
    return same_kind(self, text);
}

// Shared by ljust, rjust and center. A negative `where` puts all padding on the right, a positive
// one puts it on the left, and zero divides it.
Result<Value> justify(const Value& self, const Args& args, std::string_view name, int where) {
    QV_TRY(check({name, 1, 2, Wording::Expected}, args));
    std::int64_t width = QV_TRY(index_arg(args.positional[0]));
    char fillc = ' ';
    if (const Value* f = arg_at(args, 1)) {
        const Value& data = classes::without_body(*f);
        if (!bytes_like(data) || data_of(data).size() != 1)
            return raise_error(Exc::TypeError,
                               fill("{}() argument 2 must be a byte string of length 1, not {}",
                                    name.substr(name.find('.') + 1), value::type_name(*f)));
        fillc = data_of(data)[0];
    }
    std::string_view text = data_of(self);
    std::int64_t len = static_cast<std::int64_t>(text.size());
    // This takes in negative widths too, and it makes sure that `total` below is positive. As in
    // strip, bytes come back as the same object and a bytearray as a copy.
    if (width <= len) return self.is(Kind::Bytes) ? self : same_kind(self, text);
    std::int64_t total = width - len;
    // When the padding is odd, the spare byte goes left if the width is odd and right if it is
    // even. b'ab' in width 5 has total 3, so left is 1 + 1 = 2 and right is 1. b'abc' in width 6
    // also has total 3, but left is 1 and right is 2.
    std::int64_t left = where < 0 ? 0 : where > 0 ? total : total / 2 + (total & width & 1);
    return build_same_kind(self, static_cast<std::size_t>(width), [&](char* at) -> Result<void> {
        value::CheckedWriter writer(at);
        QV_TRY(writer.fill(static_cast<std::size_t>(left), fillc));
        QV_TRY(writer.write(text));
        return writer.fill(static_cast<std::size_t>(total - left), fillc);
    });
}

Result<Value> b_ljust(const Value& s, const Args& a) {
    return justify(s, a, qualified(s, "ljust"), -1);
}
Result<Value> b_rjust(const Value& s, const Args& a) {
    return justify(s, a, qualified(s, "rjust"), 1);
}
Result<Value> b_center(const Value& s, const Args& a) {
    return justify(s, a, qualified(s, "center"), 0);
}

Result<Value> b_zfill(const Value& self, const Args& args) {
    std::int64_t width =
        QV_TRY(index_arg(*QV_TRY(one({qualified(self, "zfill"), 1, 1, Wording::Exact}, args))));
    std::string_view text = data_of(self);
    std::int64_t len = static_cast<std::int64_t>(text.size());
    if (width <= len) return self.is(Kind::Bytes) ? self : same_kind(self, text);
    // A leading sign stays in front of the zeros: b'-42' in width 5 is written as b'-', then two
    // zeros, then b'42'. The rest is not checked for digits, so b'ab' in width 4 becomes b'00ab'.
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const auto pad = static_cast<std::size_t>(width - len);
    return build_same_kind(self, static_cast<std::size_t>(width), [&](char* at) -> Result<void> {
        value::CheckedWriter writer(at);
        QV_TRY(writer.write(text.substr(0, sign)));
        QV_TRY(writer.fill(pad, '0'));
        return writer.write(text.substr(sign));
    });
}

// Splits at the first separator, or with `reverse` at the last: b'a=b=c'.rpartition(b'=') gives
// b'a=b', b'=' and b'c'. The result is a tuple of three on each successful path.
Result<Value> partition_impl(const Value& self, const Args& args, std::string_view qualname,
                             bool reverse) {
    std::string_view sep = QV_TRY(bytes_arg(*QV_TRY(one({qualname, 1, 1, Wording::Exact}, args))));
    if (sep.empty()) return raise_error(Exc::ValueError, "empty separator");
    std::string_view text = data_of(self);
    std::size_t at = reverse ? QV_TRY(text::rfind(text, sep)) : QV_TRY(text::find(text, sep));
    if (at == std::string_view::npos) {
        Value whole = QV_TRY(same_kind(self, text));
        // Two empty values are made rather than one used twice, so that in the bytearray case a
        // change to one does not show in the other. The whole text comes first for partition and
        // last for rpartition.
        Value e1 = QV_TRY(same_kind(self, "")), e2 = QV_TRY(same_kind(self, ""));
        return reverse ? value::make_tuple({e1, e2, whole}) : value::make_tuple({whole, e1, e2});
    }
    Value head = QV_TRY(same_kind(self, text.substr(0, at)));
    // bytes hands back the separator object it was given; bytearray a new bytearray.
    Value mid = self.is(Kind::Bytes) ? args.positional[0] : QV_TRY(same_kind(self, sep));
    Value tail = QV_TRY(same_kind(self, text.substr(at + sep.size())));
    return value::make_tuple({head, mid, tail});
}

Result<Value> b_partition(const Value& s, const Args& a) {
    return partition_impl(s, a, qualified(s, "partition"), false);
}
Result<Value> b_rpartition(const Value& s, const Args& a) {
    return partition_impl(s, a, qualified(s, "rpartition"), true);
}

Result<Value> affix(const Value& self, const Args& args, std::string_view qualname, bool suffix) {
    std::string_view a = QV_TRY(bytes_arg(*QV_TRY(one({qualname, 1, 1, Wording::Exact}, args))));
    std::string_view text = data_of(self);
    // The affix is removed once at most, so b'aab'.removeprefix(b'a') gives b'ab'. An empty affix
    // is sent to the unchanged path, where bytes return themselves instead of a copy.
    if (!a.empty() && (suffix ? text.ends_with(a) : text.starts_with(a)))
        return same_kind(self,
                         suffix ? text.substr(0, text.size() - a.size()) : text.substr(a.size()));
    return self.is(Kind::Bytes) ? self : same_kind(self, text);
}

Result<Value> b_removeprefix(const Value& s, const Args& a) {
    return affix(s, a, qualified(s, "removeprefix"), false);
}
Result<Value> b_removesuffix(const Value& s, const Args& a) {
    return affix(s, a, qualified(s, "removesuffix"), true);
}

enum class Case { Upper, Lower, Swap, Title, Capitalize };

// Changes ASCII letters alone and keeps the length, so the result can be allocated before the
// loop. The switch sets the wanted direction for a byte, and the two tests after it apply that
// direction only to a letter of the other case.
Result<Value> convert(const Value& self, const Args& args, std::string_view qualname, Case how) {
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    const std::string_view text = data_of(self);
    return build_same_kind(self, text.size(), [&](char* out) -> Result<void> {
        bool previous_cased = false;
        value::ChunkWork work;
        for (std::size_t i = 0; i < text.size(); ++i) {
            QV_TRY(work.at(i));
            unsigned char c = static_cast<unsigned char>(text[i]);
            out[i] = static_cast<char>(c);
            bool up = false, down = false;
            switch (how) {
            case Case::Upper: up = true; break;
            case Case::Lower: down = true; break;
            case Case::Swap: up = is_lower(c), down = is_upper(c); break;
            case Case::Title:
                // A letter is raised at the start of a run of letters and lowered within it. Any
                // other byte ends the run, an apostrophe included, so b"it's" becomes b"It'S".
                up = !previous_cased, down = previous_cased;
                previous_cased = is_alpha(c);
                break;
            // Position 0 is the one raised even if it holds no letter, so b'1aB' becomes b'1ab'.
            case Case::Capitalize: up = i == 0, down = i != 0; break;
            }
            // ASCII capitals and small letters lie 32 apart, as with 65 and 97 for A and a. Both
            // tests read the original `c` and not out[i], so the second cannot undo what the first
            // did in swapcase.
            if (up && is_lower(c)) out[i] = static_cast<char>(c - 32);
            if (down && is_upper(c)) out[i] = static_cast<char>(c + 32);
        }
        return {};
    });
}

Result<Value> b_upper(const Value& s, const Args& a) {
    return convert(s, a, qualified(s, "upper"), Case::Upper);
}
Result<Value> b_lower(const Value& s, const Args& a) {
    return convert(s, a, qualified(s, "lower"), Case::Lower);
}
Result<Value> b_swapcase(const Value& s, const Args& a) {
    return convert(s, a, qualified(s, "swapcase"), Case::Swap);
}
Result<Value> b_title(const Value& s, const Args& a) {
    return convert(s, a, qualified(s, "title"), Case::Title);
}
Result<Value> b_capitalize(const Value& s, const Args& a) {
    return convert(s, a, qualified(s, "capitalize"), Case::Capitalize);
}

bool is_alnum(unsigned char c) {
    return is_alpha(c) || is_digit(c);
}

// The test is a template argument, so the loop is compiled once for each predicate. Empty data
// gives false, which has to be said outright because a loop over nothing would fall through to
// true.
template <bool (*TEST)(unsigned char)>
Result<Value> every(const Value& self, const Args& args, std::string_view qualname) {
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    std::string_view text = data_of(self);
    if (text.empty()) return Value::from_bool(false);
    value::ChunkWork work;
    for (std::size_t i = 0; i < text.size(); ++i) {
        QV_TRY(work.at(i));
        if (!TEST(static_cast<unsigned char>(text[i]))) return Value::from_bool(false);
    }
    return Value::from_bool(true);
}
Result<Value> b_isalpha(const Value& s, const Args& a) {
    return every<is_alpha>(s, a, qualified(s, "isalpha"));
}
Result<Value> b_isdigit(const Value& s, const Args& a) {
    return every<is_digit>(s, a, qualified(s, "isdigit"));
}
Result<Value> b_isalnum(const Value& s, const Args& a) {
    return every<is_alnum>(s, a, qualified(s, "isalnum"));
}
Result<Value> b_isspace(const Value& s, const Args& a) {
    return every<is_space>(s, a, qualified(s, "isspace"));
}

// isascii does not go through `every`, because empty data counts as ASCII here and gives true.
Result<Value> b_isascii(const Value& self, const Args& args) {
    QV_TRY(check({qualified(self, "isascii"), 0, 0, Wording::Exact}, args));
    const std::string_view text = data_of(self);
    value::ChunkWork work;
    for (std::size_t i = 0; i < text.size(); ++i) {
        QV_TRY(work.at(i));
        if (static_cast<unsigned char>(text[i]) >= 0x80) return Value::from_bool(false);
    }
    return Value::from_bool(true);
}

// One letter of the wrong case settles the answer at once, and bytes that are not letters are
// passed over. At least one cased letter is still required, so b'A1'.isupper() is true and
// b'12'.isupper() is false.
Result<Value> case_test(const Value& self, const Args& args, bool upper) {
    QV_TRY(check({qualified(self, upper ? "isupper" : "islower"), 0, 0, Wording::Exact}, args));
    bool cased = false;
    const std::string_view text = data_of(self);
    value::ChunkWork work;
    for (std::size_t i = 0; i < text.size(); ++i) {
        QV_TRY(work.at(i));
        const auto c = static_cast<unsigned char>(text[i]);
        if (upper ? is_lower(c) : is_upper(c)) return Value::from_bool(false);
        if (upper ? is_upper(c) : is_lower(c)) cased = true;
    }
    return Value::from_bool(cased);
}
Result<Value> b_isupper(const Value& s, const Args& a) {
    return case_test(s, a, true);
}
Result<Value> b_islower(const Value& s, const Args& a) {
    return case_test(s, a, false);
}

Result<Value> b_istitle(const Value& self, const Args& args) {
    QV_TRY(check({qualified(self, "istitle"), 0, 0, Wording::Exact}, args));
    // `previous` says that the byte before was a letter, and `cased` that a letter has been seen
    // at all. A capital must start a run and a small letter must continue one: b'Ab Cd' passes,
    // b'AB' fails at B, b'ab' fails at a, and b'12' is false for want of a letter.
    bool cased = false, previous = false;
    const std::string_view text = data_of(self);
    value::ChunkWork work;
    for (std::size_t i = 0; i < text.size(); ++i) {
        QV_TRY(work.at(i));
        const auto c = static_cast<unsigned char>(text[i]);
        if (is_upper(c)) {
            if (previous) return Value::from_bool(false);
            previous = cased = true;
        } else if (is_lower(c)) {
            if (!previous) return Value::from_bool(false);
            previous = cased = true;
        } else {
            previous = false;
        }
    }
    return Value::from_bool(cased);
}

Result<Value> b_decode(const Value& self, const Args& args) {
    static constexpr Signature DECODE{"bytes.decode", "encoding='utf-8', errors='strict'",
                                      Wording::Keywords};
    Bound<2> bound = QV_TRY(bind<2>(DECODE, args));
    // encoding is checked in full before errors, so with two bad arguments the message is about
    // encoding. An argument that was left out stays null and takes its default in the final call.
    for (int i = 0; i < 2; ++i) {
        if (!bound[i]) continue;
        // The pointer is replaced by the one to the underlying value, so the string checks here
        // and the str_view calls below read the same object.
        bound[i] = &classes::without_body(*bound[i]);
        if (!bound[i]->is(Kind::String))
            return raise_error(Exc::TypeError,
                               fill("decode() argument '{}' must be str, not {}",
                                    std::string_view(i == 0 ? "encoding" : "errors"),
                                    argument_type_name(*bound[i])));
        if (value::str_view(*bound[i]).find('\0') != std::string_view::npos)
            return raise_error(Exc::ValueError, "embedded null character");
    }
    return decode_bytes(data_of(self), bound[0] ? value::str_view(*bound[0]) : "utf-8",
                        bound[1] ? value::str_view(*bound[1]) : "strict");
}

Result<Value> b_hex(const Value& self, const Args& args) {
    return hex_of_bytes(data_of(self), args, qualified(self, "hex"));
}

// bytes.fromhex is a class method: the receiver gives the kind of the result.
Result<Value> b_fromhex(const Value& self, const Args& args) {
    const Value& given = *QV_TRY(one({qualified(self, "fromhex"), 1, 1, Wording::Exact}, args));
    const Value& s = classes::without_body(given);
    if (!s.is(Kind::String))
        return raise_error(Exc::TypeError, fill("fromhex() argument must be str, not {}",
                                                argument_type_name(given)));
    std::string_view text = value::str_view(s);
    // Two digits make one byte, so half the text is an upper bound for the output; spaces only
    // make it smaller.
    QV_TRY(value::check_room(text.size() / 2 + value::STR_BASE));
    std::string out;
    out.reserve(text.size() / 2);
    value::ChunkWork work;
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Whitespace is skipped between pairs but not inside one. 'ab cd' gives two bytes, while 'a b'
    // fails because the second digit of its first pair is a space.
    for (std::size_t i = 0; i < text.size();) {
        QV_TRY(work.at(i));
        if (is_space(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        int hi = hex(text[i]);
        // A digit without a partner at the end of the text counts as an invalid second digit. For
        // 'abc' the failing pair starts at 2 and the position reported is 3, one past the last
        // character.
        int lo = i + 1 < text.size() ? hex(text[i + 1]) : -1;
        if (hi < 0 || lo < 0)
            return raise_error(Exc::ValueError,
                               fill("non-hexadecimal number found in fromhex() arg at position {}",
                                    hi < 0 ? i : i + 1));
        // The first digit is the high half: 'f0' gives 15 * 16 + 0 = 240. The step of 2 below
        // passes over the whole pair.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return same_kind(self, out);
}

Result<Value> b_expandtabs(const Value& self, const Args& args) {
    static constexpr Signature EXPANDTABS{"bytes.expandtabs", "tabsize=8", Wording::Keywords};
    const Bound<1> bound = QV_TRY(bind<1>(EXPANDTABS, args));
    std::int64_t tab = bound[0] ? QV_TRY(c_int_arg(*bound[0])) : 8;
    std::string out;
    std::uint64_t column = 0;
    const std::string_view text = data_of(self);
    // This room covers the text without its tabs widened; the space that a tab adds is checked
    // where it is written.
    QV_TRY(value::check_room(text.size() + value::STR_BASE));
    out.reserve(text.size());
    value::ChunkWork work;
    for (std::size_t i = 0; i < text.size(); ++i) {
        QV_TRY(work.at(i));
        const char c = text[i];
        if (c == '\t') {
            // With a tab size of zero or less the tab is dropped and the column stays put. The
            // test also keeps the remainder below from dividing by zero.
            if (tab > 0) {
                // Fills up to the next tab stop and gives at least one space. With a tab size of
                // 4, column 2 needs 4 - 2 = 2 spaces, and column 4, already on a stop, needs a
                // full 4.
                std::uint64_t n = tab - column % tab;
                QV_TRY(value::check_room(out.size() + n + value::STR_BASE));
                out.append(n, ' ');
                column += n;
            }
        } else {
            out.push_back(c);
            // The column counts from the last line break and not from the start of the data, so
            // tab stops begin anew on each line.
            column = (c == '\n' || c == '\r') ? 0 : column + 1;
        }
    }
    return same_kind(self, out);
}

// The bytearray's own, mutating methods. A live memoryview pins the size.
Result<void> check_resizable(const value::ByteArrayBody& b) {
    if (b.exports == 0) return {};
    return raise_error(Exc::BufferError, "Existing exports of data: object cannot be re-sized");
}

// To be called before the bytes are added: it refuses or charges the growth, and on an error the
// caller returns with the data untouched. Adding nothing succeeds even while a view is live, since
// the size does not change.
Result<void> grow(value::ByteArrayBody& b, std::size_t added) {
    if (added == 0) return {};
    QV_TRY(check_resizable(b));
    return value::charge_object(&b, added);
}

// After the bytes were removed.
void shrink(value::ByteArrayBody& b, std::size_t removed) {
    // `removed` must be the number of bytes actually taken out. A different number would leave the
    // memory account out of step with what grow charged.
    value::credit_object(&b, removed);
    value::give_back_room(b.bytes);
}

Result<Value> ba_append(const Value& self, const Args& args) {
    std::uint8_t x =
        QV_TRY(byte_value(*QV_TRY(one({"bytearray.append", 1, 1, Wording::Exact}, args))));
    // The argument is converted and range-checked first, so a bad value is reported without any
    // charge being made.
    value::ByteArrayBody& b = body_of(self);
    QV_TRY(grow(b, 1));
    b.bytes.push_back(static_cast<char>(x));
    return Value::none();
}

Result<Value> ba_extend(const Value& self, const Args& args) {
    const Value& it = *QV_TRY(one({"bytearray.extend", 1, 1, Wording::Exact}, args));
    std::string add;
    if (bytes_like(it)) {
        // Another object's bytes are appended in place; the bytearray's own are copied first.
        value::ByteArrayBody& b = body_of(self);
        const std::string_view more = data_of(it);
        if (it.is(Kind::ByteArray) && &body_of(it) == &b) {
            add = std::string(more);
        } else {
            // grow comes before the append, so a live memoryview of this same bytearray is refused
            // while `more` still points at valid bytes.
            QV_TRY(grow(b, more.size()));
            b.bytes += more;
            return Value::none();
        }
    } else {
        const std::string refusal = fill("can't extend bytearray with {}", value::type_name(it));
        // All items are converted into `add` before the bytearray is touched, so extend([1, 300])
        // raises ValueError and adds nothing, not even the 1.
        for (const Value& v : QV_TRY(iterable_items(it, refusal)))
            add.push_back(static_cast<char>(QV_TRY(byte_value(v))));
    }
    value::ByteArrayBody& b = body_of(self);
    QV_TRY(grow(b, add.size()));
    b.bytes += add;
    return Value::none();
}

Result<Value> ba_insert(const Value& self, const Args& args) {
    QV_TRY(check({"bytearray.insert", 2, 2, Wording::Expected}, args));
    std::int64_t i = QV_TRY(index_arg(args.positional[0]));
    std::uint8_t x = QV_TRY(byte_value(args.positional[1]));
    value::ByteArrayBody& b = body_of(self);
    // The size is read after both arguments have been converted, because a conversion that runs
    // script code could change it.
    std::int64_t n = static_cast<std::int64_t>(b.bytes.size());
    // Positions outside the data are clamped and not refused. With 3 bytes, -1 becomes 2 and
    // inserts before the last byte, -10 becomes 0, and 10 becomes 3, which appends.
    if (i < 0) i = std::max<std::int64_t>(0, i + n);
    if (i > n) i = n;
    QV_TRY(grow(b, 1));
    b.bytes.insert(b.bytes.begin() + i, static_cast<char>(x));
    return Value::none();
}

Result<Value> ba_pop(const Value& self, const Args& args) {
    QV_TRY(check({"bytearray.pop", 0, 1, Wording::Expected}, args));
    std::int64_t i = args.positional.empty() ? -1 : QV_TRY(index_arg(args.positional[0]));
    value::ByteArrayBody& b = body_of(self);
    // The check for live views comes before the check for emptiness, so an empty bytearray with a
    // view raises BufferError and not IndexError.
    QV_TRY(check_resizable(b));
    std::int64_t n = static_cast<std::int64_t>(b.bytes.size());
    if (n == 0) return raise_error(Exc::IndexError, "pop from empty bytearray");
    // Counts a negative index from the end once: with 3 bytes the default -1 becomes 2. An index
    // of -4 becomes -1 and is refused below, for pop does not clamp as insert does.
    if (i < 0) i += n;
    if (i < 0 || i >= n) return raise_error(Exc::IndexError, "pop index out of range");
    // The byte goes through unsigned char so that 0xFF is returned as 255 and not as a negative
    // number. It must be read before erase moves the later bytes down.
    unsigned char c = static_cast<unsigned char>(b.bytes[i]);
    b.bytes.erase(b.bytes.begin() + i);
    shrink(b, 1);
    return Value::from_int(c);
}

Result<Value> ba_remove(const Value& self, const Args& args) {
    std::uint8_t x =
        QV_TRY(byte_value(*QV_TRY(one({"bytearray.remove", 1, 1, Wording::Exact}, args))));
    value::ByteArrayBody& b = body_of(self);
    QV_TRY(check_resizable(b));
    // Just the first match is removed. The search uses the same conversion to char as the stored
    // bytes, so values from 128 up compare equal too.
    std::size_t at = b.bytes.find(static_cast<char>(x));
    if (at == std::string::npos)
        return raise_error(Exc::ValueError, "value not found in bytearray");
    b.bytes.erase(at, 1);
    shrink(b, 1);
    return Value::none();
}

Result<Value> ba_clear(const Value& self, const Args& args) {
    QV_TRY(check({"bytearray.clear", 0, 0, Wording::Exact}, args));
    value::ByteArrayBody& b = body_of(self);
    // Unlike grow, this refuses whenever a view is live, even if there is nothing to remove.
    QV_TRY(check_resizable(b));
    // The size is saved here because shrink needs the number of bytes removed and clear() leaves
    // it at zero.
    const std::size_t removed = b.bytes.size();
    b.bytes.clear();
    shrink(b, removed);
    return Value::none();
}

Result<Value> ba_copy(const Value& self, const Args& args) {
    QV_TRY(check({"bytearray.copy", 0, 0, Wording::Exact}, args));
    return value::make_bytearray_copy(body_of(self).bytes);
}

Result<Value> ba_reverse(const Value& self, const Args& args) {
    QV_TRY(check({"bytearray.reverse", 0, 0, Wording::Exact}, args));
    std::string& bytes = body_of(self).bytes;
    // Reversing keeps the size, so live views do not forbid it and no memory is charged; such a
    // view simply sees the new order.
    QV_TRY(value::reverse_in_blocks(
        bytes.size(), [&](std::size_t i, std::size_t j) { std::swap(bytes[i], bytes[j]); }));
    return Value::none();
}

// bytes.__bytes__(): the bytes themselves, as bytes() of them gives.
Result<Value> b_bytes_of(const Value& self, const Args& args) {
    QV_TRY(check({"bytes.__bytes__", 0, 0, Wording::Exact}, args));
    return self;
}

} // namespace

// Fills the rows of both kinds in the shared method table. This registration is what ties a
// function to a kind of receiver: the functions take the kind for granted, so a ba_ function
// entered for Bytes would read the wrong body type through body_of.
void add_bytes_methods(MethodTable& t) {
    t.add(Kind::Bytes, SYM___bytes__, b_bytes_of);
    t.add(BYTES_KINDS, SYM_find, b_find);
    t.add(BYTES_KINDS, SYM_rfind, b_rfind);
    t.add(BYTES_KINDS, SYM_index, b_index);
    t.add(BYTES_KINDS, SYM_rindex, b_rindex);
    t.add(BYTES_KINDS, SYM_count, b_count);
    t.add(BYTES_KINDS, SYM_startswith, b_startswith);
    t.add(BYTES_KINDS, SYM_endswith, b_endswith);
    t.add(BYTES_KINDS, SYM_split, b_split);
    t.add(BYTES_KINDS, SYM_rsplit, b_rsplit);
    t.add(BYTES_KINDS, SYM_splitlines, b_splitlines);
    t.add(BYTES_KINDS, SYM_join, b_join);
    t.add(BYTES_KINDS, SYM_strip, b_strip);
    t.add(BYTES_KINDS, SYM_lstrip, b_lstrip);
    t.add(BYTES_KINDS, SYM_rstrip, b_rstrip);
    t.add(BYTES_KINDS, SYM_replace, b_replace);
    t.add(BYTES_KINDS, SYM_translate, b_translate);
    t.add(BYTES_KINDS, SYM_maketrans, b_maketrans);
    t.add(BYTES_KINDS, SYM_ljust, b_ljust);
    t.add(BYTES_KINDS, SYM_rjust, b_rjust);
    t.add(BYTES_KINDS, SYM_center, b_center);
    t.add(BYTES_KINDS, SYM_zfill, b_zfill);
    t.add(BYTES_KINDS, SYM_partition, b_partition);
    t.add(BYTES_KINDS, SYM_rpartition, b_rpartition);
    t.add(BYTES_KINDS, SYM_removeprefix, b_removeprefix);
    t.add(BYTES_KINDS, SYM_removesuffix, b_removesuffix);
    t.add(BYTES_KINDS, SYM_upper, b_upper);
    t.add(BYTES_KINDS, SYM_lower, b_lower);
    t.add(BYTES_KINDS, SYM_swapcase, b_swapcase);
    t.add(BYTES_KINDS, SYM_title, b_title);
    t.add(BYTES_KINDS, SYM_capitalize, b_capitalize);
    t.add(BYTES_KINDS, SYM_isalpha, b_isalpha);
    t.add(BYTES_KINDS, SYM_isdigit, b_isdigit);
    t.add(BYTES_KINDS, SYM_isalnum, b_isalnum);
    t.add(BYTES_KINDS, SYM_isspace, b_isspace);
    t.add(BYTES_KINDS, SYM_isascii, b_isascii);
    t.add(BYTES_KINDS, SYM_isupper, b_isupper);
    t.add(BYTES_KINDS, SYM_islower, b_islower);
    t.add(BYTES_KINDS, SYM_istitle, b_istitle);
    t.add(BYTES_KINDS, SYM_decode, b_decode);
    t.add(BYTES_KINDS, SYM_hex, b_hex);
    t.add(BYTES_KINDS, SYM_fromhex, b_fromhex);
    t.add(BYTES_KINDS, SYM_expandtabs, b_expandtabs);
    // The methods from here on are entered for bytearray alone. A lookup of append on bytes
    // therefore finds no function in the table.
    t.add(Kind::ByteArray, SYM_append, ba_append);
    t.add(Kind::ByteArray, SYM_extend, ba_extend);
    t.add(Kind::ByteArray, SYM_insert, ba_insert);
    t.add(Kind::ByteArray, SYM_pop, ba_pop);
    t.add(Kind::ByteArray, SYM_remove, ba_remove);
    t.add(Kind::ByteArray, SYM_clear, ba_clear);
    t.add(Kind::ByteArray, SYM_copy, ba_copy);
    t.add(Kind::ByteArray, SYM_reverse, ba_reverse);
}

} // namespace quorvane::eval::functions::methods
