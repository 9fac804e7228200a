// Builtin iterators in the snapshot: each is written with the state of its walk, and read back
// resuming where it was. A snapshot shares no body between values, so the iterable an iterator
// walks comes back as a copy of its own: a dict walk keeps its place as the count of entries
// already given (the copy has no holes), a set walk keeps the items it has still to give (the
// copy's table may order them otherwise), and a walk that had already failed on a change of
// its container fails again. A record from a blob is checked against the iterator's kind, so no
// walk reads outside what it walks.
#include <iterator>

#include "objects/chainmap_view.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/iterator_object.hpp"
#include "objects/list_body.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/snapshot_json.hpp"
#include "runtime/snapshot_names.hpp"
#include "runtime/snapshot_read.hpp"
#include "runtime/snapshot_write.hpp"
#include "text/fill.hpp"
#include "types/types.hpp"

namespace quorvane::snapshot {

using value::BuiltinIterName;
using value::IteratorObject;

namespace {

// The walks of a dict body (forwards, or backwards with `reverse` or by name), whose place is
// an index into its entries.
bool walks_dict_entries(const IteratorObject& it) {
    switch (it.name) {
    case BuiltinIterName::DictKeyIterator:
    case BuiltinIterName::DictValueIterator:
    case BuiltinIterName::DictItemIterator:
    case BuiltinIterName::DictReverseKeyIterator:
    case BuiltinIterName::DictReverseValueIterator:
    case BuiltinIterName::DictReverseItemIterator:
    case BuiltinIterName::OdictIterator: return true;
    default: return false;
    }
}

// The walks that tell a change of their container by `expected_size` (types::walk_stamp).
bool checks_changes(const IteratorObject& it) {
    return walks_dict_entries(it) || it.name == BuiltinIterName::SetIterator ||
           it.name == BuiltinIterName::DequeIterator ||
           it.name == BuiltinIterName::DequeReverseIterator;
}

bool dict_like(const Value& v) {
    return value::is_dict_kind(v.kind()) || (v.is(Kind::DictView) && !value::dict_view_chain(v));
}

std::int64_t live_entries_before(const value::DictBody& d, std::int64_t position) {
    std::int64_t n = 0;
    const auto end = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int64_t>(position, 0)), d.entries.size());
    for (std::size_t i = 0; i < end; ++i) n += d.entries[i].hash != value::DELETED_HASH;
    return n;
}

// Whether the fields read for `it` fit its kind, so that every step stays inside what it
// walks.
bool fits(const IteratorObject& it) {
    const Value& src = it.source;
    auto sized = [&](std::size_t n) { return it.position >= -1 && it.position <= std::int64_t(n); };
    switch (it.name) {
    case BuiltinIterName::ListIterator:
    case BuiltinIterName::ListReverseIterator: return src.is(Kind::List);
    case BuiltinIterName::TupleIterator: return src.is(Kind::Tuple);
    case BuiltinIterName::BytearrayIterator: return src.is(Kind::ByteArray);
    case BuiltinIterName::BytesIterator: return src.is(Kind::Bytes);
    case BuiltinIterName::ArrayIterator: return src.is(Kind::Array);
    case BuiltinIterName::MemoryIterator: return src.is(Kind::MemoryView) && it.position >= 0;
    case BuiltinIterName::RangeIterator: return src.is(Kind::Range) && it.position >= 0;
    case BuiltinIterName::StrAsciiIterator:
    case BuiltinIterName::StrIterator: {
        if (!src.is(Kind::String)) return false;
        // A place inside a character's bytes would cut it.
        const std::string_view text = value::str_object(src)->view();
        if (it.position < 0 || static_cast<std::uint64_t>(it.position) > text.size()) return false;
        return static_cast<std::size_t>(it.position) == text.size() ||
               (static_cast<unsigned char>(text[static_cast<std::size_t>(it.position)]) & 0xC0) !=
                   0x80;
    }
    case BuiltinIterName::SetIterator: return src.is(Kind::Set) || src.is(Kind::Frozenset);
    case BuiltinIterName::DictKeyIterator:
    case BuiltinIterName::DictValueIterator:
    case BuiltinIterName::DictItemIterator:
    case BuiltinIterName::DictReverseKeyIterator:
    case BuiltinIterName::DictReverseValueIterator:
    case BuiltinIterName::DictReverseItemIterator:
    case BuiltinIterName::OdictIterator:
        return dict_like(src) && sized(value::dict_body(src)->entries.size());
    case BuiltinIterName::DequeIterator: return src.is(Kind::Deque);
    case BuiltinIterName::DequeReverseIterator:
        return src.is(Kind::Deque) && it.position >= -1 &&
               it.position < static_cast<std::int64_t>(src.as<value::DequeBody>()->items.size());
    case BuiltinIterName::Filter:
    case BuiltinIterName::Enumerate: return it.parts.size() == 1;
    case BuiltinIterName::Map: return !it.parts.empty();
    case BuiltinIterName::Cycle:
        return it.position >= 0 &&
               (it.parts.empty() ? it.position == 0
                                 : it.position < static_cast<std::int64_t>(it.parts.size()));
    case BuiltinIterName::Repeat: return it.expected_size >= -1;
    default: return true;
    }
}

} // namespace

Result<void> ValueWriter::builtin_iterator_record(const Value& v) {
    const auto& it = *v.as<IteratorObject>();
    out += "{\"id\":0,\"kind\":\"";
    out += BUILTIN_ITER_NAMES[static_cast<int>(it.name)];
    out += "\",\"exhausted\":";
    out += it.exhausted ? "true" : "false";
    if (it.exhausted) {
        out += '}';
        return {};
    }
    if (it.strict) out += ",\"strict\":true";
    if (it.reverse) out += ",\"reverse\":true";
    std::int64_t position = it.position;
    if (checks_changes(it)) {
        out += ",\"changed\":";
        out += types::walk_stamp(it.source) != it.expected_size ? "true" : "false";
    } else {
        out += ",\"expected\":";
        write_json_i64(out, it.expected_size);
    }
    out += ",\"source\":";
    if (it.name == BuiltinIterName::SetIterator) {
        // The items still to come, as the set the walk goes on over.
        const value::SetBody& body = *value::set_body(it.source);
        std::size_t pos = static_cast<std::size_t>(position);
        std::vector<Value> rest;
        const Value* item;
        while (value::set_next(body, pos, item)) rest.push_back(*item);
        out += "{\"Set\":";
        QV_TRY(values(rest));
        out += '}';
        position = 0;
    } else if (it.name != BuiltinIterName::Zip && it.name != BuiltinIterName::Enumerate) {
        // Zip and enumerate keep only their last result tuple there.
        QV_TRY(value(it.source));
    } else {
        out += "\"None\"";
    }
    if (walks_dict_entries(it))
        position = live_entries_before(*value::dict_body(it.source), position);
    out += ",\"function\":";
    QV_TRY(value(it.function));
    out += ",\"parts\":";
    QV_TRY(values(it.parts));
    out += ",\"position\":";
    write_json_i64(out, position);
    if (it.left != -1) {
        out += ",\"left\":";
        write_json_i64(out, it.left);
    }
    out += '}';
    return {};
}

Result<Value> ValueReader::builtin_iterator_record() {
    static constexpr std::string_view FIELDS[] = {"id",       "kind",    "exhausted", "strict",
                                                  "reverse",  "changed", "expected",  "source",
                                                  "function", "parts",   "position",  "left"};
    static constexpr bool REQUIRED[] = {true,  true,  false, false, false, false,
                                        false, false, false, false, false, false};
    bool seen[12] = {};
    std::optional<std::size_t> name;
    bool exhausted = true, strict = false, reverse = false, changed = false;
    std::int64_t expected = -1, position = 0, left = -1;
    Value source, function;
    std::vector<Value> parts;
    QV_TRY(j.record(
        "struct BuiltinIter with 2 elements", FIELDS, REQUIRED, 2,
        [&](std::size_t i) -> Result<void> {
            switch (i) {
            case 0: QV_TRY(j.u64()); break;
            case 1: {
                const std::string k = QV_TRY(j.string());
                name = name_index(BUILTIN_ITER_NAMES, k);
                if (!name) return read_error(fill("unknown variant `{}`", k));
                break;
            }
            case 2: exhausted = QV_TRY(j.boolean()); break;
            case 3: strict = QV_TRY(j.boolean()); break;
            case 4: reverse = QV_TRY(j.boolean()); break;
            case 5: changed = QV_TRY(j.boolean()); break;
            case 6: expected = QV_TRY(j.i64()); break;
            case 7: source = QV_TRY(value()); break;
            case 8: function = QV_TRY(value()); break;
            case 9: parts = QV_TRY(values()); break;
            case 10: position = QV_TRY(j.i64()); break;
            default: left = QV_TRY(j.i64()); break;
            }
            return {};
        },
        seen));
    IteratorObject* it = QV_TRY(value::new_iterator(static_cast<BuiltinIterName>(*name)));
    Value out = value::iterator_value(it);
    // A record without its walk (an older blob's) is an exhausted iterator.
    if (exhausted) {
        it->exhausted = true;
        return out;
    }
    it->strict = strict;
    it->reverse = reverse && (it->name == BuiltinIterName::OdictIterator ||
                              it->name == BuiltinIterName::RangeIterator);
    it->source = std::move(source);
    it->function = std::move(function);
    it->parts.assign(std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
    it->position = position;
    it->expected_size = expected;
    it->left = walks_dict_entries(*it) && left >= types::Iteration::ENDED ? left : -1;
    QV_TRY(value::charge_object(it, value::ITERATOR_PART * it->parts.size()));
    if (!fits(*it))
        return read_error(
            fill("invalid value: a {} whose walk does not fit it", BUILTIN_ITER_NAMES[*name]));
    if (checks_changes(*it)) it->expected_size = changed ? -1 : types::walk_stamp(it->source);
    return out;
}

} // namespace quorvane::snapshot
