// The str methods of searching, splitting, trimming, padding and joining. Positions count
// code points; searches run on the UTF-8 bytes, which is exact because UTF-8 never matches
// inside a character.
#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/format/format.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/split_parts.hpp"
#include "eval/functions/methods/str_text.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/lines.hpp"
#include "text/search.hpp"
#include "text/unicode.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;
using value::str_length;
using value::str_view;

// Gives a pointer to the str inside `v`, not a copy, so the caller must keep `v` alive while using
// it. The error names the type of `v` as it was given, before any unwrapping, and `prefix` goes in
// front of "must be str".
Result<const Value*> str_arg(const Value& v, std::string_view prefix) {
    if (const Value& text = classes::without_body(v); text.is(Kind::String)) return &text;
    return raise_error(Exc::TypeError, fill("{}must be str, not {}", prefix, value::type_name(v)));
}

namespace {

// Null means the argument was not given, which callers keep apart from a given None.
const Value* arg_at(const Args& args, std::size_t i) {
    return i < args.positional.size() ? &args.positional[i] : nullptr;
}

// `part` must be a piece of the text of `s`: the ASCII flag of the whole holds for each of its
// pieces, and then the byte count is the answer with no walk.
std::int64_t cp_count(const Value& s, std::string_view part) {
    return value::str_object(s)->ascii ? static_cast<std::int64_t>(part.size())
                                       : static_cast<std::int64_t>(value::utf8_length(part));
}

// The code-point range of a search from its optional start and end arguments; `ok` is false
// when CPython answers "not found" before looking (start past the end, or too short a range).
struct Window {
    // Both ends are in code points, while `hay` is the same range as bytes; find_in adds `start`
    // back to turn a place in `hay` into a place in the whole string.
    std::int64_t start;
    std::int64_t end;
    // Left empty when `ok` is false, so callers test `ok` before they search.
    std::string_view hay;
    bool ok;
};

// Turns code-point bounds into a byte range. `needle_length` is in code points as well, so a range
// too short for the needle is turned down without walking the text.
Result<Window> search_window(const Value& self, const Value* start_arg, const Value* end_arg,
                             std::int64_t needle_length) {
    std::int64_t len = static_cast<std::int64_t>(str_length(self));
    Window w;
    if (!start_arg && !end_arg) // the whole string
        return Window{0, len, str_view(self), len >= needle_length};
    // The end is capped at the length but the start is not, and the test below depends on that: in
    // "abc" an empty needle is found from start 3, but from start 4 `ok` is false and find gives
    // -1.
    w.start = QV_TRY(slice_position(start_arg, len, 0));
    w.end = std::min(QV_TRY(slice_position(end_arg, len, len)), len);
    w.ok = w.start <= len && w.end - w.start >= needle_length;
    if (w.ok) {
        // `ok` already implies start <= end, as a needle's length is not negative, so the walk is
        // asked for its offsets in rising order and the subtraction of `bs` cannot wrap.
        text::CodePointWalk walk(str_view(self), str_length(self));
        const std::size_t bs = QV_TRY(walk.offset(static_cast<std::uint64_t>(w.start)));
        const std::size_t be = QV_TRY(walk.offset(static_cast<std::uint64_t>(w.end)));
        w.hay = str_view(self).substr(bs, be - bs);
    }
    return w;
}

// A search's start and end as CPython parses them, once and before it looks at the substring:
// each as an int (its __index__ run) or None, or absent.
struct WindowArgs {
    // Holds its own Values, since an __index__ result belongs to no argument. at() points into
    // this object, so it must outlive the search that uses the pointers.
    Value bounds[2];
    bool given[2] = {false, false};
    const Value* at(int i) const { return given[i] ? &bounds[i] : nullptr; }
};

// Argument 0 is the substring, so bound `i` is positional argument `i` + 1. Running each __index__
// here means it runs once, however often the bounds are read later.
Result<WindowArgs> window_args(const Args& args) {
    WindowArgs w;
    for (int i = 0; i < 2; ++i) {
        const Value* v = arg_at(args, static_cast<std::size_t>(i) + 1);
        if (!v) continue;
        w.given[i] = true;
        w.bounds[i] = *v;
        if (v->is_none() || v->is(Kind::Int) || v->is(Kind::Bool) || v->is(Kind::BigInt)) continue;
        auto index = QV_TRY(types::index_int(*v));
        // Called for the error it raises on a value that has no integer index; the line after it
        // reads `*index` and relies on that.
        if (!index) QV_TRY(slice_position(v, 0, 0));
        w.bounds[i] = std::move(*index);
    }
    return w;
}

// The shared body of find, rfind, index and rindex: a code-point position, or -1 when there is no
// match, which the index methods turn into an error. The bounds are converted before the
// substring's type is checked, so a bad bound is reported first.
Result<std::int64_t> find_in(const Value& self, const Args& args, std::string_view qualname,
                             bool reverse) {
    QV_TRY(check({qualname, 1, 3, Wording::Takes}, args));
    const WindowArgs bounds = QV_TRY(window_args(args));
    const Value& sub = *QV_TRY(str_arg(args.positional[0], ""));
    Window w = QV_TRY(search_window(self, bounds.at(0), bounds.at(1),
                                    static_cast<std::int64_t>(str_length(sub))));
    if (!w.ok) return -1;
    std::size_t pos = reverse ? QV_TRY(text::rfind(w.hay, str_view(sub)))
                              : QV_TRY(text::find(w.hay, str_view(sub)));
    if (pos == std::string_view::npos) return -1;
    // The search gives a byte offset in the window, so the characters before it are counted. For
    // "l" in "héllo" from start 1, the window is "éllo", the offset is 2 bytes, which is 1
    // character, and 1 + 1 gives 2.
    return w.start + cp_count(self, w.hay.substr(0, pos));
}

Result<Value> str_find(const Value& self, const Args& args) {
    return Value::from_int(QV_TRY(find_in(self, args, "str.find", false)));
}
Result<Value> str_rfind(const Value& self, const Args& args) {
    return Value::from_int(QV_TRY(find_in(self, args, "str.rfind", true)));
}
Result<Value> str_index(const Value& self, const Args& args) {
    std::int64_t i = QV_TRY(find_in(self, args, "str.index", false));
    // find_in has no error for a miss, only -1; the ValueError is made here so that find and index
    // can share the search.
    if (i < 0) return raise_error(Exc::ValueError, "substring not found");
    return Value::from_int(i);
}
Result<Value> str_rindex(const Value& self, const Args& args) {
    std::int64_t i = QV_TRY(find_in(self, args, "str.rindex", true));
    if (i < 0) return raise_error(Exc::ValueError, "substring not found");
    return Value::from_int(i);
}

// The occurrences of one code point's UTF-8 bytes in UTF-8 text, compared at every byte in
// blocks the compiler widens: no lead byte is a continuation byte, so matches cannot overlap
// and no other character's bytes hold them.
Result<std::int64_t> count_code_point(std::string_view hay, std::string_view needle,
                                      value::ChunkWork& work) {
    // `needle` must hold exactly one code point, so `m` is 1 to 4; an empty needle would make
    // front() and back() invalid.
    const std::size_t m = needle.size();
    if (hay.size() < m) return 0;
    const auto* h = reinterpret_cast<const unsigned char*>(hay.data());
    const auto first = static_cast<unsigned char>(needle.front());
    const auto last = static_cast<unsigned char>(needle.back());
    // The number of places where the needle still fits, which keeps h[i + m - 1] inside the text:
    // 5 bytes and a 2-byte needle give 4 starts, and the last one reads byte 4. The size test
    // above keeps the subtraction from wrapping.
    const std::size_t starts = hay.size() - m + 1;
    std::int64_t n = 0;
    // Work is charged once a block rather than once a byte, which leaves the inner loops free of
    // calls that can fail.
    for (std::size_t block = 0; block < starts; block += value::WORK_CHUNK) {
        QV_TRY(work.at(block));
        const std::size_t end = std::min(starts, block + value::WORK_CHUNK);
        std::size_t found = 0;
        // The first and last byte are the whole needle here, and with one byte both tests read the
        // same place. The plain `&` avoids a branch for each byte.
        if (m <= 2) {
            for (std::size_t i = block; i < end; ++i)
                found += (h[i] == first) & (h[i + m - 1] == last);
        } else {
            // Three or four bytes: once both ends agree, memcmp looks at the m - 2 bytes between
            // them.
            for (std::size_t i = block; i < end; ++i)
                found += h[i] == first && h[i + m - 1] == last &&
                         std::memcmp(h + i + 1, needle.data() + 1, m - 2) == 0;
        }
        n += static_cast<std::int64_t>(found);
    }
    return n;
}

Result<Value> str_count(const Value& self, const Args& args) {
    QV_TRY(check({"str.count", 1, 3, Wording::Takes}, args));
    const WindowArgs bounds = QV_TRY(window_args(args));
    const Value& sub = *QV_TRY(str_arg(args.positional[0], ""));
    std::int64_t sub_len = static_cast<std::int64_t>(str_length(sub));
    Window w = QV_TRY(search_window(self, bounds.at(0), bounds.at(1), sub_len));
    if (!w.ok) return Value::from_int(0);
    // An empty needle matches before each character and at the end of the window, so a window of 3
    // characters gives 4. It must be answered here, as the search loop below would not move
    // forward by an empty needle.
    if (sub_len == 0) return Value::from_int(w.end - w.start + 1);
    std::string_view needle = str_view(sub);
    value::ChunkWork work;
    if (sub_len == 1) return Value::from_int(QV_TRY(count_code_point(w.hay, needle, work)));
    std::int64_t n = 0;
    // Each search starts after the whole of the last match, so overlapping copies are not counted:
    // "aa" is found twice in "aaaa", at 0 and 2.
    for (std::size_t pos = QV_TRY(text::find(w.hay, needle)); pos != std::string_view::npos;
         pos = QV_TRY(text::find(w.hay, needle, pos + needle.size()))) {
        QV_TRY(work.at(pos));
        ++n;
    }
    return Value::from_int(n);
}

// startswith / endswith with a str or a tuple of str.
Result<Value> tail_match(const Value& self, const Args& args, std::string_view qualname,
                         bool suffix) {
    QV_TRY(check({qualname, 1, 3, Wording::Takes}, args));
    // Drops the leading "str." so that error messages show the bare method name.
    std::string_view name = qualname.substr(4);
    const Value& what = classes::without_body(args.positional[0]);
    // The window is read before the affix is examined, as CPython parses its arguments.
    const std::int64_t len = static_cast<std::int64_t>(str_length(self));
    const std::int64_t start = QV_TRY(slice_position(arg_at(args, 1), len, 0));
    const std::int64_t end = std::min(QV_TRY(slice_position(arg_at(args, 2), len, len)), len);
    // One walk serves all the candidates of a tuple, so the text is not set up again for each of
    // them.
    text::CodePointWalk walk(str_view(self), str_length(self));
    auto one = [&](const Value& candidate) -> Result<bool> {
        std::int64_t n = static_cast<std::int64_t>(str_length(candidate));
        // Covers both an affix longer than the window and a start past the end. For "abc" with an
        // empty affix and start 4, 3 - 0 < 4 gives false, though an empty affix matches anywhere
        // inside the text.
        if (end - n < start) return false;
        std::int64_t at = suffix ? end - n : start;
        const std::size_t b = QV_TRY(walk.offset(static_cast<std::uint64_t>(at)));
        // `rest` runs to the end of the text, not to `end`. That is enough, because the affix's
        // `n` characters were shown to fit in the window, so equal bytes end within it. The byte
        // sizes are still compared, as the same number of characters can take more bytes in the
        // affix than in the text.
        const std::string_view rest = str_view(self).substr(b), affix = str_view(candidate);
        return rest.size() >= affix.size() &&
               value::text_equal(rest.substr(0, affix.size()), affix);
    };
    if (what.is(Kind::String)) return Value::from_bool(QV_TRY(one(what)));
    if (what.is(Kind::Tuple)) {
        // Items are checked one at a time and the first match ends the walk, so a wrong type after
        // it is not reported: "ab".startswith(("a", 1)) is True, while ("x", 1) raises. An empty
        // tuple gives False.
        for (const Value& entry : value::tuple_items(what)) {
            const Value& item = classes::without_body(entry);
            if (!item.is(Kind::String))
                return raise_error(Exc::TypeError,
                                   fill("tuple for {} must only contain str, not {}", name,
                                        value::type_name(entry)));
            if (QV_TRY(one(item))) return Value::from_bool(true);
        }
        return Value::from_bool(false);
    }
    return raise_error(Exc::TypeError, fill("{} first arg must be str or a tuple of str, not {}",
                                            name, value::type_name(args.positional[0])));
}

Result<Value> str_startswith(const Value& self, const Args& args) {
    return tail_match(self, args, "str.startswith", false);
}
Result<Value> str_endswith(const Value& self, const Args& args) {
    return tail_match(self, args, "str.endswith", true);
}

// The list of the parts of the text of `self`, each made in its place in the list: the parts
// of ASCII text are as long as their size.
Result<Value> make_str_list(const Value& self, std::span<const std::string_view> parts) {
    // Room for all the slots and string headers is checked before the list exists, so a huge split
    // fails here and not halfway through making its strings.
    QV_TRY(value::check_room(parts.size() * (value::LIST_SLOT + value::STR_BASE)));
    Value list = QV_TRY(value::make_list_of_objects(parts.size()));
    Value* items = value::list_body(list)->items.data();
    // The flag belongs to the whole text and so holds for each part, which lets the strings be
    // made in one call without scanning them again.
    if (value::str_object(self)->ascii) {
        QV_TRY(value::make_ascii_strs(parts, items));
        return list;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) items[i] = QV_TRY(new_str(parts[i]));
    return list;
}

// An absent argument gives -1, and split_impl turns any negative value into INT64_MAX, so the
// splitters need no special case for "no limit".
Result<std::int64_t> maxsplit_of(const Value* v) {
    if (!v) return -1;
    return index_arg(*v);
}

// The parts of `text` between runs of whitespace, at most `maxsplit` splits from the left (or
// from the right when `reverse`), walked by code point over the UTF-8 bytes and charged as they
// go; in ASCII text each byte is a code point.
[[gnu::noinline]] Result<SplitParts> split_whitespace(std::string_view text, bool ascii,
                                                      std::int64_t maxsplit, bool reverse) {
    const std::size_t n = text.size();
    value::ChunkWork work;
    // Whether the code point starting at byte `i` is whitespace; `next` is set past it.
    auto space_at = [&](std::size_t i, std::size_t& next) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (ascii || byte < 0x80) {
            next = i + 1;
            return unicode::is_ascii_space(byte);
        }
        next = i;
        return unicode::is_space(unicode::decode(text, next));
    };
    // The byte where the code point ending at byte `j` starts.
    auto lead_before = [&](std::size_t j) {
        // Steps back over UTF-8 continuation bytes, those of the form 10xxxxxx: from the end of
        // "é" it passes the second byte and stops at the first. `j` must be above 0.
        std::size_t lead = j - 1;
        if (!ascii)
            while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
        return lead;
    };
    SplitParts parts;
    std::size_t next = 0;
    if (!reverse) {
        std::size_t i = 0;
        while (true) {
            // Whitespace is skipped before the test for the end and before the limit, so runs of
            // it make no empty parts, and a text of whitespace alone gives no parts.
            for (; i < n && space_at(i, next); i = next) QV_TRY(work.at(i));
            if (i == n) break;
            // With the splits used up, the rest goes in whole, trailing whitespace included: " a b
            // c " with maxsplit 1 gives "a" and "b c ".
            if (static_cast<std::int64_t>(parts.size()) == maxsplit) {
                parts.push_back(text.substr(i));
                break;
            }
            std::size_t j = i;
            for (; j < n && !space_at(j, next); j = next) QV_TRY(work.at(j));
            parts.push_back(text.substr(i, j - i));
            i = j;
        }
        return parts;
    }
    // Here `i` is the end of the text not yet split. Work is charged by the distance from the
    // right end, `n - i`, so that the positions given to `work` rise as they do in the forward
    // walk.
    std::size_t i = n;
    while (true) {
        for (; i > 0 && space_at(lead_before(i), next); i = lead_before(i)) QV_TRY(work.at(n - i));
        if (i == 0) break;
        // The mirror of the forward limit: leading whitespace stays in the last part found, so " a
        // b c " with maxsplit 1 gives " a b" and "c".
        if (static_cast<std::int64_t>(parts.size()) == maxsplit) {
            parts.push_back(text.substr(0, i));
            break;
        }
        std::size_t j = i;
        for (; j > 0 && !space_at(lead_before(j), next); j = lead_before(j)) QV_TRY(work.at(n - j));
        parts.push_back(text.substr(j, i - j));
        i = j;
    }
    // The parts were found from right to left. If they went past the memory limit, the view is
    // empty and nothing is reversed, but checked() still returns the refusal.
    std::ranges::reverse(parts.view());
    return parts;
}

// The first byte at or after `i` of ASCII `text` that is whitespace, or the text's size. Every
// ASCII whitespace byte is at most 0x20: eight bytes are looked at a time for the first one that
// small, which is whitespace but for the rarer control characters.
[[gnu::always_inline]] inline std::size_t ascii_space_from(std::string_view text, std::size_t i) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    const char* p = text.data();
    const std::size_t n = text.size();
    auto space = [p](std::size_t k) {
        return unicode::is_ascii_space(static_cast<unsigned char>(p[k]));
    };
    // Eight bytes are read only while eight remain before `n`, so the load stays inside the view;
    // the loop at the end takes the last few one by one.
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        // A lane's top bit is set where a byte is below 0x21, exactly in the lowest such lane
        // (bytes below 0x80 borrow into higher lanes only).
        const std::uint64_t small = (w - ONES * 0x21) & ~w & ONES * 0x80;
        if (small == 0) {
            i += 8;
            continue;
        }
        // On a little-endian machine the lowest lane is the first byte in memory. A hit in the
        // fourth byte sets bit 31, and 31 / 8 gives 3.
        const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(small)) / 8;
        if (space(k)) return k;
        // The byte was small but not whitespace. Scanning goes on right after it, not after the
        // whole word, as a real space may follow within the same eight bytes.
        i = k + 1;
    }
    for (; i < n; ++i)
        if (space(i)) return i;
    return n;
}

// The end of the run from `i` of whitespace bytes (or of other bytes) of ASCII `text`, the walk
// charged to `work` at the run's end and after each WORK_PIECE bytes of a longer run, as
// charging it byte by byte charges it.
template <bool SPACE>
[[gnu::always_inline]] inline Result<std::size_t>
ascii_run_end(std::string_view text, std::size_t i, value::ChunkWork& work) {
    const std::size_t n = text.size();
    while (true) {
        // A long run is cut into pieces, so that work is charged, and a stop can be noticed,
        // before the run's end is reached.
        const std::size_t stop = std::min(n, i + value::WORK_PIECE);
        const std::size_t from = i;
        if constexpr (SPACE) {
            while (i < stop && unicode::is_ascii_space(static_cast<unsigned char>(text[i]))) ++i;
        } else {
            i = ascii_space_from(text.substr(0, stop), i);
        }
        // Charged at the last byte walked, and skipped when nothing was: a run that ends exactly
        // at a piece's edge comes round once more with `i` still equal to `from`.
        if (i > from) QV_TRY(work.at(i - 1));
        // Stopping short of `stop` means the run ended, and `i == n` means the text did. Otherwise
        // the piece was filled and the run may go on.
        if (i < stop || i == n) return i;
    }
}

// str.split() of ASCII text from the left, straight into the list. The parts are counted
// first, so a list past the memory limit is refused before any part is made.
[[gnu::noinline]] Result<Value> split_ascii_whitespace(const Value& self, std::int64_t maxsplit) {
    const std::string_view text = str_view(self);
    const std::size_t n = text.size();
    // The greatest number of parts, one more than the splits. `maxsplit` must not be negative
    // here; INT64_MAX + 1 still fits, as the sum is unsigned.
    const std::uint64_t most = static_cast<std::uint64_t>(maxsplit) + 1;
    std::uint64_t count = 0;
    value::ChunkWork counting;
    // Counts the parts and keeps nothing. The walk stops as soon as `most` is reached, since what
    // is left belongs to the last part whatever it holds.
    for (std::size_t i = 0; count < most;) {
        i = QV_TRY(ascii_run_end<true>(text, i, counting));
        if (i == n) break;
        ++count;
        i = QV_TRY(ascii_run_end<false>(text, i, counting));
    }
    QV_TRY(value::check_room(count * (value::LIST_SLOT + value::STR_BASE)));
    // Sized to the exact count, so `items.data()` stays in place while the batches below are
    // written into it.
    std::vector<Value> items(count);
    // The parts are made a few at a time as they are found, with no array of them all.
    constexpr std::size_t FEW = 64;
    std::string_view parts[FEW];
    std::size_t made = 0, found = 0;
    value::ChunkWork making;
    // The second walk finds the same parts as the first, so while made + found < count there is
    // another part ahead and `i` cannot reach the end after the whitespace is skipped.
    for (std::size_t i = 0; made + found < count;) {
        i = QV_TRY(ascii_run_end<true>(text, i, making));
        std::size_t j = n;
        // The last part allowed keeps `j` at the end of the text and so takes the rest unsplit: "a
        // b c" with maxsplit 1 has `most` 2 and gives "a" and "b c".
        if (made + found + 1 < most) j = QV_TRY(ascii_run_end<false>(text, i, making));
        parts[found++] = std::string_view(text.data() + i, j - i);
        i = j;
        // A batch is made when the array is full or the last part has been found. Without the
        // second test, a final batch of fewer than FEW parts would be lost.
        if (found == FEW || made + found == count) {
            QV_TRY(value::make_ascii_strs(std::span(parts, found), items.data() + made));
            made += found;
            found = 0;
        }
    }
    return value::make_list(std::move(items));
}

// The parts of `text` between copies of `sep` (not empty), at most `maxsplit` splits from the
// left (or from the right when `reverse`), found by the searches that meet check points.
[[gnu::noinline]] Result<SplitParts> split_at(std::string_view text, std::string_view sep,
                                              std::int64_t maxsplit, bool reverse) {
    SplitParts parts;
    if (!reverse) {
        std::size_t pos = 0;
        // `pos` is where the current part begins. When the loop ends the rest is added even if it
        // is empty, so there is one part more than there were splits: "a," gives "a" and "".
        while (static_cast<std::int64_t>(parts.size()) < maxsplit) {
            std::size_t at = QV_TRY(text::find(text, sep, pos));
            if (at == std::string_view::npos) break;
            parts.push_back(text.substr(pos, at - pos));
            pos = at + sep.size();
        }
        parts.push_back(text.substr(pos));
        return parts;
    }
    std::size_t end = text.size();
    while (static_cast<std::int64_t>(parts.size()) < maxsplit && end >= sep.size()) {
        // Searching only the text before `end` keeps a match from overlapping one already used.
        // "aaa" split from the right at "aa" with one split matches at 1 and gives "a" and "",
        // where from the left it gives "" and "a".
        std::size_t at = QV_TRY(text::rfind(text.substr(0, end), sep));
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(at + sep.size(), end - at - sep.size()));
        end = at;
    }
    parts.push_back(text.substr(0, end));
    std::ranges::reverse(parts.view());
    return parts;
}

Result<Value> split_impl(const Value& self, const Args& args, std::string_view qualname,
                         bool reverse) {
    static constexpr Signature SPLIT{"str.split", "sep=None, maxsplit=-1", Wording::Keywords};
    const Bound<2> bound = QV_TRY(bind<2>(SPLIT.renamed(qualname), args));
    // The limit is converted before the separator is examined, so a bad maxsplit is reported ahead
    // of a bad separator.
    std::int64_t maxsplit = QV_TRY(maxsplit_of(bound[1]));
    if (maxsplit < 0) maxsplit = INT64_MAX;
    std::string_view text = str_view(self);
    if (!bound[0] || bound[0]->is_none()) {
        // The commonest form has its own path, which makes the strings as it finds them. Text that
        // is not ASCII, and splits from the right, collect views first.
        if (value::str_object(self)->ascii && !reverse)
            return split_ascii_whitespace(self, maxsplit);
        SplitParts parts =
            QV_TRY(split_whitespace(text, value::str_object(self)->ascii, maxsplit, reverse));
        return make_str_list(self, QV_TRY(parts.checked()));
    }
    const Value& separator = classes::without_body(*bound[0]);
    if (!separator.is(Kind::String))
        return raise_error(Exc::TypeError,
                           fill("must be str or None, not {}", value::type_name(*bound[0])));
    std::string_view sep = str_view(separator);
    if (sep.empty()) return raise_error(Exc::ValueError, "empty separator");
    // The loop further down has no check points and only goes forward with a one-byte separator,
    // so a long text, a longer separator or a split from the right goes to split_at.
    if (reverse || sep.size() != 1 || text.size() >= value::WORK_CHUNK) {
        SplitParts found = QV_TRY(split_at(text, sep, maxsplit, reverse));
        return make_str_list(self, QV_TRY(found.checked()));
    }
    // A text too short for the search to reach a check point: each part ends at the next copy
    // of the separator's byte.
    SplitParts parts;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (static_cast<std::int64_t>(parts.size()) < maxsplit) {
        // A one-byte separator is an ASCII character, which is never part of a longer UTF-8
        // character, so a plain byte search is exact. After a final separator `at` equals `end`,
        // the search covers no bytes, and an empty last part is added.
        const void* found = std::memchr(at, sep[0], static_cast<std::size_t>(end - at));
        if (!found) break;
        const char* stop = static_cast<const char*>(found);
        parts.push_back(std::string_view(at, static_cast<std::size_t>(stop - at)));
        at = stop + 1;
    }
    parts.push_back(std::string_view(at, static_cast<std::size_t>(end - at)));
    return make_str_list(self, QV_TRY(parts.checked()));
}

Result<Value> str_split(const Value& self, const Args& args) {
    return split_impl(self, args, "str.split", false);
}
Result<Value> str_rsplit(const Value& self, const Args& args) {
    return split_impl(self, args, "str.rsplit", true);
}

Result<Value> str_splitlines(const Value& self, const Args& args) {
    static constexpr Signature SPLITLINES{"str.splitlines", "keepends=False", Wording::Keywords};
    const Bound<1> bound = QV_TRY(bind<1>(SPLITLINES, args));
    bool keep = bound[0] && QV_TRY(c_int_arg(*bound[0])) != 0;
    std::string_view text = str_view(self);
    SplitParts parts;
    value::ChunkWork work;
    // The loop ends when the text does, so a final line break adds no empty line: "a\n" gives only
    // "a", and an empty text gives an empty list. `keep` decides whether a part stops before its
    // line break or after it.
    for (std::size_t pos = 0; pos < text.size();) {
        const text::LineSpan line = QV_TRY(text::line_at(text, pos, work));
        parts.push_back(text.substr(pos, (keep ? line.next : line.text_end) - pos));
        pos = line.next;
    }
    return make_str_list(self, QV_TRY(parts.checked()));
}

Result<Value> str_join(const Value& self, const Args& args) {
    const Value& iterable = *QV_TRY(one({"str.join", 1, 1, Wording::Exact}, args));
    // A list or a tuple is read in place: nothing here runs code that could change it.
    std::vector<Value> gathered;
    // A view of either the caller's own items or of `gathered`, which must therefore live until
    // the last piece has been written.
    std::span<const Value> items;
    if (iterable.is(Kind::List) || iterable.is(Kind::Tuple)) {
        items = iterable.is(Kind::List) ? std::span<const Value>(list_body(iterable)->items)
                                        : value::tuple_items(iterable);
        QV_TRY(charge_items(items.size()));
    } else {
        gathered = QV_TRY(iterable_items(iterable, "can only join an iterable"));
        items = gathered;
    }
    const std::string_view sep = str_view(self);
    // Starts with the separators, one fewer than the items; the test for no items keeps `size() -
    // 1` from wrapping. `size` counts bytes and `length` code points: ", " joining "a" and "é"
    // gives 2 + 1 + 2 = 5 bytes and 2 + 1 + 1 = 4 characters.
    std::uint64_t size = items.empty() ? 0 : sep.size() * (items.size() - 1);
    std::uint64_t length = items.empty() ? 0 : str_length(self) * (items.size() - 1);
    auto text_of = [](const Value& item) -> const Value& { return classes::without_body(item); };
    // Checks the type of each item before anything is written, so a bad item is reported by its
    // index and no half-built string is left.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Value& text = text_of(items[i]);
        if (!text.is(Kind::String))
            return raise_error(Exc::TypeError,
                               fill("sequence item {}: expected str instance, {} found", i,
                                    value::type_name(items[i])));
        size += str_view(text).size();
        length += str_length(text);
    }
    // A single item needs no separator and is returned as its plain str, without a copy. This
    // comes after the type check, so a single item that is not a str still raises.
    if (items.size() == 1) return text_of(items[0]);
    QV_TRY(value::check_room(size + value::STR_BASE));
    // The pieces are written straight into the new string.
    Value out = QV_TRY(value::make_str_for_writing(size, length));
    value::CheckedWriter writer(const_cast<value::StrObject*>(value::str_object(out))->data());
    // This walk must write exactly the `size` bytes summed above, as the string was made to that
    // size.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) QV_TRY(writer.write(sep));
        QV_TRY(writer.write(str_view(text_of(items[i]))));
    }
    return out;
}

// strip of text that is not ASCII or characters that are not: walked by code point from each
// end, charged as it goes. `chars` is a str, or null for whitespace.
[[gnu::noinline]] Result<Value> strip_code_points(const Value& self, const Value* chars,
                                                  int which) {
    const std::string_view text = str_view(self);
    // The characters are decoded once, so that each test compares whole code points; comparing
    // bytes could strip half a character.
    std::vector<char32_t> set;
    if (chars) {
        const std::string_view given = str_view(*chars);
        for (std::size_t pos = 0; pos < given.size();) set.push_back(unicode::decode(given, pos));
    }
    auto strip_it = [&](char32_t c) {
        return !chars ? unicode::is_space(c) : std::find(set.begin(), set.end(), c) != set.end();
    };
    std::size_t i = 0, j = text.size();
    value::ChunkWork work;
    if (which & 1)
        for (std::size_t next = 0; i < j; i = next) {
            QV_TRY(work.at(i));
            if (!strip_it(unicode::decode(text, next))) break;
        }
    if (which & 2)
        while (j > i) {
            // The bytes taken from both ends so far, so the charge carries on from the left walk
            // instead of starting again at 0.
            QV_TRY(work.at(i + text.size() - j));
            std::size_t lead = j - 1;
            while (lead > i && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
            // decode() moves its position forward, so it gets a copy, and `lead` can still become
            // the new end.
            std::size_t at = lead;
            if (!strip_it(unicode::decode(text, at))) break;
            j = lead;
        }
    // Nothing was stripped, so the receiver itself is returned instead of an equal copy.
    if (i == 0 && j == text.size()) return self;
    return new_str(text.substr(i, j - i));
}

// strip, lstrip, rstrip: `which` 1 left, 2 right, 3 both.
Result<Value> strip_impl(const Value& self, const Args& args, std::string_view qualname,
                         int which) {
    QV_TRY(check({qualname, 0, 1, Wording::Expected}, args));
    const Value* chars = arg_at(args, 0);
    if (chars) chars = &classes::without_body(*chars);
    // None and an absent argument both mean whitespace. An empty str does not: it is an empty set
    // of characters and strips nothing.
    const bool whitespace = !chars || chars->is_none();
    if (!whitespace && !chars->is(Kind::String))
        return raise_error(Exc::TypeError, fill("{} arg must be None or str", qualname.substr(4)));
    // Both texts must be ASCII for the byte walk. One character outside ASCII in either of them
    // sends the call to the code-point walk.
    if (!value::str_object(self)->ascii || (!whitespace && !value::str_object(*chars)->ascii))
        return strip_code_points(self, whitespace ? nullptr : chars, which);
    // ASCII text and characters: bytes are code points.
    const std::string_view text = str_view(self);
    const std::string_view strip_set = whitespace ? std::string_view() : str_view(*chars);
    // The set is a few characters: looked through in place, without a search call.
    auto strip_byte = [&](char c) {
        if (whitespace) return unicode::is_space(static_cast<unsigned char>(c));
        for (const char s : strip_set)
            if (s == c) return true;
        return false;
    };
    std::size_t i = 0, j = text.size();
    value::ChunkWork work;
    // The left end goes first and the right walk stops at `i`, so a text made only of stripped
    // characters ends with i == j and gives an empty string. "xxabcxx" stripped of "x" ends with
    // `i` 2 and `j` 5.
    if (which & 1)
        for (; i < j && strip_byte(text[i]); ++i) QV_TRY(work.at(i));
    if (which & 2)
        for (; j > i && strip_byte(text[j - 1]); --j) QV_TRY(work.at(i + text.size() - j));
    if (i == 0 && j == text.size()) return self;
    return value::make_str_sized(text.substr(i, j - i), j - i);
}

Result<Value> str_strip(const Value& self, const Args& args) {
    return strip_impl(self, args, "str.strip", 3);
}
Result<Value> str_lstrip(const Value& self, const Args& args) {
    return strip_impl(self, args, "str.lstrip", 1);
}
Result<Value> str_rstrip(const Value& self, const Args& args) {
    return strip_impl(self, args, "str.rstrip", 2);
}

Result<Value> str_replace(const Value& self, const Args& args) {
    QV_TRY(check({"str.replace", 2, 3, Wording::Expected}, args));
    const Value& old_v = *QV_TRY(str_arg(args.positional[0], "replace() argument 1 "));
    const Value& new_v = *QV_TRY(str_arg(args.positional[1], "replace() argument 2 "));
    const std::int64_t count =
        args.positional.size() > 2 ? QV_TRY(index_arg(args.positional[2])) : -1;
    // The final `true` makes an empty `old` match between characters and not between the bytes of
    // one, which would break the UTF-8. A count of -1 means all matches.
    std::optional<std::string> out =
        QV_TRY(replace_text(str_view(self), str_view(old_v), str_view(new_v), count, true));
    // No match, so the receiver itself is returned and nothing is copied.
    if (!out) return self;
    return new_str(*out);
}

// The fill character of center, ljust and rjust.
Result<std::string_view> fill_char(const Value* v) {
    // The result is a view, either of a literal or of the argument's own text, so the argument
    // must outlive its use in pad().
    if (!v) return std::string_view(" ");
    const Value* given = v;
    v = &classes::without_body(*v);
    if (!v->is(Kind::String))
        return raise_error(Exc::TypeError,
                           fill("The fill character must be a unicode character, not {}",
                                value::type_name(*given)));
    // Measured in characters: the fill may still be up to four bytes long, which pad() allows for.
    if (str_length(*v) != 1)
        return raise_error(Exc::TypeError, "The fill character must be exactly one character long");
    return str_view(*v);
}

// `left` and `right` count characters and must not be negative; justify() ensures that by
// returning early when the width is no more than the length.
Result<Value> pad(const Value& self, std::int64_t left, std::int64_t right,
                  std::string_view fillc) {
    // Each fill character takes fillc.size() bytes: two of a 3-byte fill around "ab" need 2 + 2 *
    // 3 = 8 bytes, though the result is 4 characters long.
    std::uint64_t size = str_view(self).size() + (left + right) * fillc.size();
    QV_TRY(value::check_room(size + value::STR_BASE));
    std::string out;
    out.reserve(size);
    // A one-byte fill is set in one call; a longer one is appended character by character.
    value::ChunkWork work;
    auto append_fill = [&](std::int64_t n) -> Result<void> {
        if (fillc.size() == 1)
            return value::append_fill_checked(out, static_cast<std::size_t>(n), fillc.front());
        for (std::int64_t i = 0; i < n; ++i) {
            QV_TRY(work.at(out.size()));
            out += fillc;
        }
        return {};
    };
    QV_TRY(append_fill(left));
    QV_TRY(value::append_text_checked(out, str_view(self)));
    QV_TRY(append_fill(right));
    // The length in characters is already known from the parts, so it is passed on and not counted
    // from the bytes.
    return value::make_str_sized(out, str_length(self) + left + right);
}

// ljust (-1), center (0), rjust (1).
Result<Value> justify(const Value& self, const Args& args, std::string_view qualname, int where) {
    QV_TRY(check({qualname, 1, 2, Wording::Expected}, args));
    std::int64_t width = QV_TRY(index_arg(args.positional[0]));
    std::string_view fillc = QV_TRY(fill_char(arg_at(args, 1)));
    std::int64_t len = static_cast<std::int64_t>(str_length(self));
    // Also takes in zero and negative widths, so `total` below is at least 1.
    if (width <= len) return self;
    std::int64_t total = width - len;
    // When the padding is odd, the spare character goes left only if the width is odd too. "ab" in
    // width 5 has total 3 and gets 2 on the left and 1 on the right; "abc" in width 6 also has
    // total 3, but gets 1 and 2.
    std::int64_t left = where < 0 ? 0 : where > 0 ? total : total / 2 + (total & width & 1);
    return pad(self, left, total - left, fillc);
}

Result<Value> str_ljust(const Value& self, const Args& args) {
    return justify(self, args, "str.ljust", -1);
}
Result<Value> str_rjust(const Value& self, const Args& args) {
    return justify(self, args, "str.rjust", 1);
}
Result<Value> str_center(const Value& self, const Args& args) {
    return justify(self, args, "str.center", 0);
}

Result<Value> str_zfill(const Value& self, const Args& args) {
    std::int64_t width = QV_TRY(index_arg(*QV_TRY(one({"str.zfill", 1, 1, Wording::Exact}, args))));
    std::int64_t len = static_cast<std::int64_t>(str_length(self));
    if (width <= len) return self;
    std::string_view text = str_view(self);
    std::uint64_t zeros = static_cast<std::uint64_t>(width - len);
    QV_TRY(value::check_room(text.size() + zeros + value::STR_BASE));
    // A leading sign stays in front of the zeros: "-5" to width 4 writes "-", two zeros and "5".
    // Without a sign this is 0, the first write is empty and the zeros come first.
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Written straight into the new str.
    Value out =
        QV_TRY(value::make_str_for_writing(text.size() + zeros, static_cast<std::uint64_t>(width)));
    value::CheckedWriter writer(out.as<value::StrObject>()->data());
    QV_TRY(writer.write(text.substr(0, sign)));
    QV_TRY(writer.fill(zeros, '0'));
    QV_TRY(writer.write(text.substr(sign)));
    return out;
}

Result<Value> str_expandtabs(const Value& self, const Args& args) {
    static constexpr Signature EXPANDTABS{"str.expandtabs", "tabsize=8", Wording::Keywords};
    const Bound<1> bound = QV_TRY(bind<1>(EXPANDTABS, args));
    std::int64_t tab = bound[0] ? QV_TRY(c_int_arg(*bound[0])) : 8;
    std::string_view text = str_view(self);
    // The result's length, counted before it is built; both walks are charged.
    std::uint64_t size = 0, column = 0;
    value::ChunkWork work;
    // `size` grows in bytes and `column` in characters, because tab stops go by characters. A line
    // feed or a carriage return puts the column back to 0.
    for (std::size_t pos = 0; pos < text.size();) {
        QV_TRY(work.at(pos));
        std::size_t start = pos;
        char32_t c = unicode::decode(text, pos);
        if (c == '\t') {
            if (tab > 0) {
                // The distance to the next tab stop, from 1 to `tab`: with tab 8, column 2 gives 6
                // spaces and column 8 gives a full 8. A tab size of 0 or less skips this, and the
                // tab disappears.
                std::uint64_t n = tab - column % tab;
                size += n, column += n;
            }
        } else {
            size += pos - start;
            column = (c == '\n' || c == '\r') ? 0 : column + 1;
        }
        // Stops the count well before the 64-bit sum could wrap; the huge size is then left to
        // check_room.
        if (size > (std::uint64_t{1} << 62)) break;
    }
    QV_TRY(value::check_room(size + value::STR_BASE));
    std::string out;
    out.reserve(size);
    column = 0;
    // Must follow the same column rules as the count above, or the reserved size would not match
    // what is appended.
    for (std::size_t pos = 0; pos < text.size();) {
        // Adds the text's size to the position, so the charge for this walk goes on from where the
        // first one ended.
        QV_TRY(work.at(text.size() + pos));
        std::size_t start = pos;
        char32_t c = unicode::decode(text, pos);
        if (c == '\t') {
            if (tab > 0) {
                std::uint64_t n = tab - column % tab;
                out.append(n, ' ');
                column += n;
            }
        } else {
            out.append(text.substr(start, pos - start));
            column = (c == '\n' || c == '\r') ? 0 : column + 1;
        }
    }
    return new_str(out);
}

Result<Value> partition_impl(const Value& self, const Args& args, std::string_view qualname,
                             bool reverse) {
    const Value& given = *QV_TRY(one({qualname, 1, 1, Wording::Exact}, args));
    const Value& sep = *QV_TRY(str_arg(given, ""));
    std::string_view text = str_view(self), s = str_view(sep);
    if (s.empty()) return raise_error(Exc::ValueError, "empty separator");
    std::size_t at = reverse ? QV_TRY(text::rfind(text, s)) : QV_TRY(text::find(text, s));
    Value empty = QV_TRY(new_str(""));
    // With no match the whole text goes to the side the search ended on: first for partition, last
    // for rpartition. The receiver itself is used, not a copy.
    if (at == std::string_view::npos)
        return reverse ? value::make_tuple({empty, empty, self})
                       : value::make_tuple({self, empty, empty});
    // Cuts around the one match found: "a.b.c" gives "a" and "b.c" from the left, but "a.b" and
    // "c" from the right.
    Value head = QV_TRY(new_str(text.substr(0, at)));
    Value tail = QV_TRY(new_str(text.substr(at + s.size())));
    // The separator found is the one given, of its own class, as in CPython.
    return value::make_tuple({head, given, tail});
}

Result<Value> str_partition(const Value& self, const Args& args) {
    return partition_impl(self, args, "str.partition", false);
}
Result<Value> str_rpartition(const Value& self, const Args& args) {
    return partition_impl(self, args, "str.rpartition", true);
}

Result<Value> affix_impl(const Value& self, const Args& args, std::string_view qualname,
                         bool suffix) {
    const Value& given = *QV_TRY(one({qualname, 1, 1, Wording::Exact}, args));
    const Value& a = classes::without_body(given);
    if (!a.is(Kind::String))
        return raise_error(Exc::TypeError, fill("{}() argument must be str, not {}",
                                                qualname.substr(4), argument_type_name(given)));
    std::string_view text = str_view(self), s = str_view(a);
    if (s.empty()) return self;
    // The sizes are compared first, as `text.size() - s.size()` would wrap for a longer affix. At
    // most one copy is removed: "aab" without the prefix "a" is "ab".
    if (s.size() <= text.size() &&
        value::text_equal(suffix ? text.substr(text.size() - s.size()) : text.substr(0, s.size()),
                          s))
        return new_str(suffix ? text.substr(0, text.size() - s.size()) : text.substr(s.size()));
    return self;
}

Result<Value> str_removeprefix(const Value& self, const Args& args) {
    return affix_impl(self, args, "str.removeprefix", false);
}
Result<Value> str_removesuffix(const Value& self, const Args& args) {
    return affix_impl(self, args, "str.removesuffix", true);
}

Result<Value> str_encode(const Value& self, const Args& args) {
    static constexpr Signature ENCODE{"str.encode", "encoding='utf-8', errors='strict'",
                                      Wording::Keywords};
    Bound<2> bound = QV_TRY(bind<2>(ENCODE, args));
    // Replaces each argument given by its plain str, so the call below can read its text directly;
    // one left out stays null and takes its default there.
    for (int i = 0; i < 2; ++i) {
        if (!bound[i]) continue;
        bound[i] = &classes::without_body(*bound[i]);
        if (!bound[i]->is(Kind::String))
            return raise_error(Exc::TypeError,
                               fill("encode() argument '{}' must be str, not {}",
                                    std::string_view(i == 0 ? "encoding" : "errors"),
                                    argument_type_name(*bound[i])));
        if (value::str_view(*bound[i]).find('\0') != std::string_view::npos)
            return raise_error(Exc::ValueError, "embedded null character");
    }
    return encode_text(str_view(self), bound[0] ? str_view(*bound[0]) : "utf-8",
                       bound[1] ? str_view(*bound[1]) : "strict");
}

// What a translation table gives for a code point: nothing when the key is missing.
Result<std::optional<Value>> table_lookup(const Value& table, char32_t c) {
    // An empty optional and None mean different things to str_translate: the first keeps the
    // character as it is, the second deletes it.
    Value key = Value::from_int(c);
    switch (table.kind()) {
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict: {
        value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(table), key));
        if (!e) return std::optional<Value>();
        return std::optional<Value>(e->value);
    }
    case Kind::List:
    case Kind::Tuple: {
        std::span<const Value> items = table.is(Kind::List)
                                           ? std::span<const Value>(value::list_body(table)->items)
                                           : value::tuple_items(table);
        // The code point is used as an index, so a list or tuple covers only the characters below
        // its length, and any beyond it count as missing.
        if (c >= items.size()) return std::optional<Value>();
        return std::optional<Value>(items[c]);
    }
    default: {
        auto r = protocol::user_getitem(table, key);
        if (r) return std::optional<Value>(std::move(*r));
        // LookupError is the base of both KeyError and IndexError, so a table like a dict or like
        // a list can say "no entry" in its own way. Other errors end the translation.
        if (protocol::is_raised(r.error(), Exc::LookupError)) return std::optional<Value>();
        return std::unexpected(std::move(r).error());
    }
    }
}

Result<Value> str_translate(const Value& self, const Args& args) {
    const Value& table = *QV_TRY(one({"str.translate", 1, 1, Wording::Exact}, args));
    std::string_view text = str_view(self);
    std::string out;
    value::ChunkWork work;
    for (std::size_t pos = 0; pos < text.size();) {
        QV_TRY(work.at(pos));
        // A code point is at most four bytes: the buffer grows only as the limit allows.
        QV_TRY(value::keep_room(out, 4, value::STR_BASE));
        std::size_t start = pos;
        char32_t c = unicode::decode(text, pos);
        auto mapped = QV_TRY(table_lookup(table, c));
        // The original bytes are copied, with no need to encode the character again. With a table
        // of 97 to None and 98 to "xy", "abc" gives "xyc": a is dropped, b replaced and c kept.
        if (!mapped) {
            out.append(text.substr(start, pos - start));
            continue;
        }
        const Value& m = classes::without_body(*mapped);
        if (m.is_none()) continue;
        if (m.is(Kind::String)) {
            // Room is made before the buffer grows, as far as the limit allows.
            QV_TRY(value::reserve_checked(out, out.size() + str_view(m).size(), value::STR_BASE));
            out.append(str_view(m));
        } else if (m.is(Kind::Int) || m.is(Kind::Bool) || m.is(Kind::BigInt)) {
            // An int too large for 64 bits is outside the range anyway, so it becomes -1 and gets
            // the same ValueError as other bad code points, not a conversion error.
            std::int64_t cp = m.is(Kind::BigInt) ? -1 : QV_TRY(index_arg(m));
            if (cp < 0 || cp > 0x10FFFF)
                return raise_error(Exc::ValueError, "character mapping must be in range(0x110000)");
            unicode::append_utf8(out, static_cast<char32_t>(cp));
        } else {
            return raise_error(Exc::TypeError,
                               "character mapping must return integer, None or str");
        }
        QV_TRY(value::check_room(out.size() + value::STR_BASE));
    }
    return new_str(out);
}

// str.maketrans(x[, y[, z]]): a static method, so the receiver is not used.
Result<Value> str_maketrans(const Value&, const Args& args) {
    QV_TRY(check({"str.maketrans", 1, 3, Wording::Expected}, args));
    Value result = QV_TRY(value::make_dict());
    value::DictBody& d = *value::dict_body(result);
    const Value& x = args.positional[0];
    if (args.positional.size() == 1) {
        // Only a dict itself: CPython refuses its subclasses (OrderedDict, Counter, ...) too.
        if (!x.is(Kind::Dict))
            return raise_error(Exc::TypeError,
                               "if you give only one argument to maketrans it must be a dict");
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(x), pos, e)) {
            // String keys become their code points, as str_translate looks characters up by
            // number: {"a": 1} becomes {97: 1}. Integer keys go in unchanged, with no check of
            // their range.
            if (e->key.is(Kind::String)) {
                if (str_length(e->key) != 1)
                    return raise_error(Exc::ValueError,
                                       "string keys in translate table must be of length 1");
                std::size_t p = 0;
                QV_TRY(value::dict_set(d, Value::from_int(unicode::decode(str_view(e->key), p)),
                                       e->value));
            } else if (e->key.is(Kind::Int) || e->key.is(Kind::Bool) || e->key.is(Kind::BigInt)) {
                QV_TRY(value::dict_set(d, e->key, e->value));
            } else {
                return raise_error(Exc::TypeError,
                                   "keys in translate table must be strings or integers");
            }
        }
        return result;
    }
    const Value& y = classes::without_body(args.positional[1]);
    const Value* z =
        args.positional.size() == 3 ? &classes::without_body(args.positional[2]) : nullptr;
    // The second and third arguments are parsed before the first is examined.
    if (!y.is(Kind::String))
        return raise_error(Exc::TypeError, fill("maketrans() argument 2 must be str, not {}",
                                                argument_type_name(args.positional[1])));
    if (z && !z->is(Kind::String))
        return raise_error(Exc::TypeError, fill("maketrans() argument 3 must be str, not {}",
                                                argument_type_name(args.positional[2])));
    if (!classes::without_body(x).is(Kind::String))
        return raise_error(
            Exc::TypeError,
            "first maketrans argument must be a string if there is a second argument");
    if (str_length(classes::without_body(x)) != str_length(y))
        return raise_error(Exc::ValueError,
                           "the first two maketrans arguments must have equal length");
    std::string_view xs = str_view(classes::without_body(x)), ys = str_view(y);
    // Each character is an entry of the table: charged as the items of a walk.
    QV_TRY(value::charge_work((xs.size() + (z ? str_view(*z).size() : 0)) / value::WORK_ITEMS));
    // The two texts have separate byte positions, since paired characters may differ in size. The
    // equal lengths checked above mean `ys` cannot run out first. If a character is repeated in
    // `xs`, its last pairing wins.
    for (std::size_t i = 0, j = 0; i < xs.size();) {
        char32_t a = unicode::decode(xs, i), b = unicode::decode(ys, j);
        QV_TRY(value::dict_set(d, Value::from_int(a), Value::from_int(b)));
    }
    // Entered after the pairs, so a character in both the first and third arguments is deleted:
    // maketrans("ab", "xy", "a") gives {97: None, 98: 121}.
    if (args.positional.size() == 3) {
        std::string_view zs = str_view(*z);
        for (std::size_t i = 0; i < zs.size();)
            QV_TRY(value::dict_set(d, Value::from_int(unicode::decode(zs, i)), Value::none()));
    }
    return result;
}

Result<Value> str_isascii(const Value& self, const Args& args) {
    QV_TRY(check({"str.isascii", 0, 0, Wording::Exact}, args));
    // Reads the flag stored with the string, so the text is not scanned.
    return Value::from_bool(value::str_object(self)->ascii);
}

} // namespace

// This and str_format_map are outside the unnamed namespace and so have external linkage, unlike
// the other methods registered below. The template and its arguments go straight to the formatter,
// which does the checking.
Result<Value> str_format(const Value& self, const Args& args) {
    return format::str_format(str_view(self), args);
}

Result<Value> str_format_map(const Value& self, const Args& args) {
    const Value& mapping = *QV_TRY(one({"str.format_map", 1, 1, Wording::Exact}, args));
    return format::str_format_map(str_view(self), mapping);
}

// A method can be called on a str only once it is entered here under its symbol. The case methods
// are added by add_str_case_methods, called at the end with the same table.
void add_str_methods(MethodTable& t) {
    t.add(Kind::String, SYM_format, str_format);
    t.add(Kind::String, SYM_format_map, str_format_map);
    t.add(Kind::String, SYM_find, str_find);
    t.add(Kind::String, SYM_rfind, str_rfind);
    t.add(Kind::String, SYM_index, str_index);
    t.add(Kind::String, SYM_rindex, str_rindex);
    t.add(Kind::String, SYM_count, str_count);
    t.add(Kind::String, SYM_startswith, str_startswith);
    t.add(Kind::String, SYM_endswith, str_endswith);
    t.add(Kind::String, SYM_split, str_split);
    t.add(Kind::String, SYM_rsplit, str_rsplit);
    t.add(Kind::String, SYM_splitlines, str_splitlines);
    t.add(Kind::String, SYM_join, str_join);
    t.add(Kind::String, SYM_strip, str_strip);
    t.add(Kind::String, SYM_lstrip, str_lstrip);
    t.add(Kind::String, SYM_rstrip, str_rstrip);
    t.add(Kind::String, SYM_replace, str_replace);
    t.add(Kind::String, SYM_ljust, str_ljust);
    t.add(Kind::String, SYM_rjust, str_rjust);
    t.add(Kind::String, SYM_center, str_center);
    t.add(Kind::String, SYM_zfill, str_zfill);
    t.add(Kind::String, SYM_expandtabs, str_expandtabs);
    t.add(Kind::String, SYM_partition, str_partition);
    t.add(Kind::String, SYM_rpartition, str_rpartition);
    t.add(Kind::String, SYM_removeprefix, str_removeprefix);
    t.add(Kind::String, SYM_removesuffix, str_removesuffix);
    t.add(Kind::String, SYM_encode, str_encode);
    t.add(Kind::String, SYM_translate, str_translate);
    t.add(Kind::String, SYM_maketrans, str_maketrans);
    t.add(Kind::String, SYM_isascii, str_isascii);
    add_str_case_methods(t);
}

} // namespace quorvane::eval::functions::methods
