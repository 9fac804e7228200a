// The snapshot's value writer: every value kind in its tagged JSON form, dict keys in the key
// form, and the records of functions, instances, exceptions and the library kinds.
//
// Among the variables, a mutable body, instance, iterator or other object with running state
// met in several places is written once and referred to by its id elsewhere (`SharedBodies`);
// other shared bodies (those of the class table, of cache entries) are written in full wherever
// they occur, so the output can grow far beyond the values in memory: the writer stops once it
// passes the import limit, beyond which no interpreter would read it. A value met again inside
// itself is a cycle, and nesting deeper than any import reads is refused before it could exhaust
// the native stack.
#include "runtime/snapshot_write.hpp"
#include "objects/array_body.hpp"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "eval/functions/coroutines.hpp"
#include "eval/modules/module.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/deque_body.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/hash_digest.hpp"
#include "objects/iterator_object.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/lazy_proxy_object.hpp"
#include "objects/list_body.hpp"
#include "objects/name_pair.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/re_objects.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "runtime/snapshot.hpp"
#include "runtime/snapshot_functions.hpp"
#include "runtime/snapshot_json.hpp"
#include "runtime/snapshot_names.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "tools/resolver.hpp"
#include "types/array_items.hpp"

namespace quorvane::snapshot {

namespace {

constexpr std::uint32_t MAX_WRITE_DEPTH = MAX_JSON_DEPTH;

std::unexpected<EvalError> write_error(std::string message) {
    return fail(error::ErrorKind::RuntimeError, std::move(message));
}

// The bits of the NaN float('nan') and math.nan make, either sign.
constexpr std::uint64_t QUIET_NAN_BITS = 0x7ff8000000000000;

bool is_nan(const Value& v) {
    return v.is(Kind::Float) && std::isnan(v.float_value());
}

// The one NaN of math.nan and cmath.nan, which has no tag.
bool is_math_nan(const Value& v) {
    return is_nan(v) && v.aux32() == 0 && v.bits() == QUIET_NAN_BITS;
}

} // namespace

Result<void> ValueWriter::enter(const Value& v) {
    if (++depth_ > MAX_WRITE_DEPTH) return write_error("value nesting is too deep to serialize");
    if (written_before + out.size() > IMPORT_LIMIT)
        return write_error(
            fill("serialized state exceeds the import limit ({} bytes)", IMPORT_LIMIT));
    if (v.is_object()) {
        if (std::find(path_.begin(), path_.end(), v.object()) != path_.end())
            return write_error(fill("a value of kind {} contains itself", kind_name(v.kind())));
        path_.push_back(v.object());
    }
    return {};
}

void ValueWriter::leave(const Value& v) {
    --depth_;
    if (v.is_object()) path_.pop_back();
}

std::string ValueWriter::class_name(const Value& cls) const {
    // A class a library module defines goes by its dotted name, which no user class has.
    for (const auto& [dotted, c] : s.module_classes)
        if (c.same_payload(cls)) return dotted;
    // So does a predefined named tuple that its module offers by name (decimal.DecimalTuple).
    for (const Value& c : s.predefined_classes) {
        if (!c.same_payload(cls)) continue;
        const auto* k = c.as<value::ClassObject>();
        const std::string own = k->name.substr(k->name.rfind('.') + 1);
        const auto* m = eval::modules::find_module(k->module);
        if (!m || !m->constant) break;
        auto offered = m->constant(own);
        if (offered && *offered && (*offered)->same_payload(cls)) return k->module + "." + own;
        break;
    }
    const std::string& name = cls.as<value::ClassObject>()->name;
    if (!seen_classes) return name;
    SeenClasses& seen = *seen_classes;
    if (auto it = seen.keys.find(cls.object()); it != seen.keys.end()) return it->second;
    std::string key = name;
    if (name.find('.') != std::string::npos || seen.taken.contains(name)) {
        std::string base = name;
        std::replace(base.begin(), base.end(), '.', '_');
        std::size_t n = 2;
        do key = fill("{}@{}", base, n++);
        while (seen.taken.contains(key));
    }
    seen.taken.insert(key);
    seen.keys.emplace(cls.object(), key);
    seen.list.push_back(cls);
    return key;
}

namespace {

// The library module whose source defined `fn`, by its own namespace's `__name__` (not
// `fn.module`, which functools.wraps copies from the function wrapped); "" for the script's.
std::string_view library_module(const value::FunctionObject& fn) {
    const Value* name = fn.globals ? fn.globals->find(SYM___name__) : nullptr;
    return name && name->is(Kind::String) ? value::str_view(*name) : std::string_view();
}

// The function of a library module offered by that name, if it is `fn` itself or the one whose
// code holds `fn`'s code.
bool offered_as(const value::FunctionObject& fn, std::string_view name,
                const value::FunctionCode* code) {
    const auto* m = eval::modules::find_module(library_module(fn));
    if (!m) return false;
    const Result<Value> member =
        eval::modules::module_member(eval::modules::module_value(*m), name);
    return member && member->is(Kind::Function) &&
           member->as<value::FunctionObject>()->code == code;
}

// The function a library class holds under `name` (itself, or the one a staticmethod or
// classmethod wraps), if any.
const value::FunctionObject* class_member_function(const value::ClassObject& c, Symbol name) {
    const Value* member = c.dict.find(name);
    if (!member) return nullptr;
    const Value& fn =
        member->is(Kind::Property) ? member->as<value::PropertyObject>()->getter : *member;
    return fn.is(Kind::Function) ? fn.as<value::FunctionObject>() : nullptr;
}

// The dotted name of the library class whose body defined the function of `code` under
// `name` (a mixin method of a collections.abc class, a method of a class a library source
// makes); none for another function.
std::optional<std::string> library_class_of(const ValueWriter& w, std::string_view name,
                                            const value::FunctionCode* code) {
    const Symbol member_name = w.s.symbols.intern(name);
    for (const auto& [dotted, c] : w.s.module_classes) {
        if (!c.is(Kind::Class)) continue;
        const value::FunctionObject* member =
            class_member_function(*c.as<value::ClassObject>(), member_name);
        if (member && member->code == code) return dotted;
    }
    return std::nullopt;
}

// The last part of a qualified name: a method's own name.
std::string_view last_part(std::string_view qualname) {
    return qualname.substr(qualname.rfind('.') + 1);
}

// The keywords of the call of an offered library function (or of a library class's method)
// that returned `fn`, a closure of it over its parameters (lru_cache(maxsize=3) gives
// `decorating_function`, a ContextDecorator's __call__ its `inner`): its cells that hold
// parameters, a **kwargs parameter spread. Nothing for another function.
std::optional<std::vector<std::pair<std::string, Value>>>
library_call_of(const ValueWriter& w, const value::FunctionObject& fn) {
    const value::FunctionCode* outer = fn.code->outer;
    if (!fn.globals || !outer || outer->kind != eval::CodeKind::Function ||
        (!offered_as(fn, outer->name, outer) && !library_class_of(w, outer->name, outer)))
        return std::nullopt;
    // Parameters in CPython's order: positional, keyword-only, *args, **kwargs.
    const std::size_t vararg_at =
        outer->has_vararg ? outer->positional_count + outer->kwonly_count : SIZE_MAX;
    const std::size_t kwarg_at = outer->has_kwarg ? outer->params.size() - 1 : SIZE_MAX;
    std::vector<std::pair<std::string, Value>> keywords;
    for (std::size_t i = 0; i < fn.closure.size() && i < fn.code->free_names.size(); ++i) {
        const Symbol name = fn.code->free_names[i];
        const auto at = std::find(outer->params.begin(), outer->params.end(), name);
        // A cell of the library's own (a helper it was made with) is made again by the call.
        if (at == outer->params.end()) {
            if (std::find(outer->free_names.begin(), outer->free_names.end(), name) ==
                outer->free_names.end())
                return std::nullopt;
            continue;
        }
        if (!fn.closure[i] || !fn.closure[i]->bound) return std::nullopt;
        const Value& v = fn.closure[i]->value;
        const auto index = static_cast<std::size_t>(at - outer->params.begin());
        if (index == vararg_at) return std::nullopt;
        if (index != kwarg_at) {
            keywords.emplace_back(std::string(w.s.symbols.text(name)), v);
            continue;
        }
        if (!v.is(Kind::Dict)) return std::nullopt;
        std::size_t pos = 0;
        const value::DictEntry* e = nullptr;
        while (value::dict_next(*value::dict_body(v), pos, e)) {
            if (!e->key.is(Kind::String)) return std::nullopt;
            keywords.emplace_back(std::string(value::str_view(e->key)), e->value);
        }
    }
    return keywords;
}

} // namespace

void ValueWriter::tag(std::string_view name) {
    out += "{\"";
    out += name;
    out += "\":";
}

void ValueWriter::bigint(const Value& v) {
    if (v.is(Kind::Int)) {
        const std::int64_t i = v.int_value();
        const std::uint64_t mag =
            i < 0 ? ~static_cast<std::uint64_t>(i) + 1 : static_cast<std::uint64_t>(i);
        out += i < 0 ? "[-1,[" : i == 0 ? "[0,[" : "[1,[";
        if (mag != 0) {
            write_json_u64(out, mag & 0xffffffffu);
            if (mag >> 32) {
                out += ',';
                write_json_u64(out, mag >> 32);
            }
        }
        out += "]]";
        return;
    }
    const __mpz_struct* z = value::bigint_mpz(v);
    const int sign = mpz_sgn(z);
    out += sign < 0 ? "[-1,[" : sign == 0 ? "[0,[" : "[1,[";
    const std::size_t count = (mpz_sizeinbase(z, 2) + 31) / 32;
    std::vector<std::uint32_t> digits(count);
    std::size_t written = 0;
    mpz_export(digits.data(), &written, -1, sizeof(std::uint32_t), 0, 0, z);
    for (std::size_t i = 0; i < written; ++i) {
        if (i) out += ',';
        write_json_u64(out, digits[i]);
    }
    out += "]]";
}

void ValueWriter::decimal_text(const value::DecimalObject& d) {
    std::string digits = d.coefficient.is(Kind::Int) ? std::to_string(d.coefficient.int_value())
                                                     : value::bigint_to_string(d.coefficient);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (negative || d.decimal_kind == value::DecimalKind::NegZero) out += '-';
    const std::int64_t scale = d.scale;
    const auto n = static_cast<std::int64_t>(digits.size());
    if (scale >= 1 && scale - n > 5 && digits != "0") {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        write_json_i64(out, n - scale - 1);
    } else if (scale < 0) {
        // A positive exponent is written out: plain digits would read back with exponent 0
        // (Decimal('1E+5') as Decimal('100000')).
        out += digits;
        out += 'e';
        write_json_i64(out, -scale);
    } else if (scale >= 1) {
        if (n > scale) {
            out.append(digits, 0, n - scale);
            out += '.';
            out.append(digits, n - scale);
        } else {
            out += "0.";
            out.append(scale - n, '0');
            out += digits;
        }
    } else {
        out += digits;
    }
}

void ValueWriter::decimal_key_text(const value::DecimalObject& d) {
    // A key holds no kind beside its text: an infinity and a NaN (with its payload) are
    // written as Python writes them, which no finite decimal's text can be.
    using value::DecimalKind;
    const DecimalKind kind = d.decimal_kind;
    if (kind == DecimalKind::Normal || kind == DecimalKind::NegZero) return decimal_text(d);
    if (kind == DecimalKind::NegInf || kind == DecimalKind::NegNan || kind == DecimalKind::NegSNan)
        out += '-';
    if (kind == DecimalKind::PosInf || kind == DecimalKind::NegInf) {
        out += "Infinity";
        return;
    }
    out += kind == DecimalKind::SNan || kind == DecimalKind::NegSNan ? "sNaN" : "NaN";
    if (!(d.coefficient.is(Kind::Int) && d.coefficient.int_value() == 0)) decimal_text(d);
}

void ValueWriter::date_text(const Value& v) {
    value::write_date(out, value::date_of(v));
}

// The fields after the clock of a time or datetime record, and its closing brace. A zone
// object of a script's tzinfo class is written whole in "tzinfo", with no offset.
Result<void> ValueWriter::zone_fields(const Value& v) {
    out += ",\"tz_offset_secs\":";
    if (datetime_aware(v) && !holds_zone_object(v))
        offset_fields(datetime_offset_us(v));
    else
        out += "null";
    if (value_fold(v)) out += ",\"fold\":1";
    zone_name_field(zone_name(v));
    if (holds_zone_object(v)) {
        out += ",\"tzinfo\":";
        QV_TRY(value(tzinfo_of(v)));
        // The hash goes with it: no user code runs while a snapshot is read.
        out += ",\"hash\":";
        write_json_i64(out, QV_TRY(hash_value(v)));
    }
    out += '}';
    return {};
}

// A UTC offset after "tz_offset_secs": its whole seconds, rounded down, and its fraction of a
// second in "tz_offset_us" when it has one (a field blobs without such offsets never held).
void ValueWriter::offset_fields(std::int64_t offset_us) {
    std::int64_t seconds = offset_us / value::US_PER_SECOND;
    std::int64_t fraction = offset_us % value::US_PER_SECOND;
    if (fraction < 0) {
        fraction += value::US_PER_SECOND;
        --seconds;
    }
    write_json_i64(out, seconds);
    if (fraction == 0) return;
    out += ",\"tz_offset_us\":";
    write_json_i64(out, fraction);
}

void ValueWriter::zone_name_field(std::uint32_t name) {
    if (name == 0) return;
    out += ",\"tz_name\":";
    write_json_string(out, value::zone_name_text(name));
}

void ValueWriter::time_text(std::int64_t us_of_day) {
    char buf[32];
    const std::int64_t s = us_of_day / value::US_PER_SECOND;
    const std::int64_t frac = us_of_day % value::US_PER_SECOND;
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
    out += buf;
    if (frac == 0) return;
    if (frac % 1000 == 0)
        std::snprintf(buf, sizeof buf, ".%03d", int(frac / 1000));
    else
        std::snprintf(buf, sizeof buf, ".%06d", int(frac));
    out += buf;
}

Result<void> ValueWriter::values(std::span<const Value> items) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        QV_TRY(value(items[i]));
    }
    out += ']';
    return {};
}

Result<void> ValueWriter::dict_pairs(const value::DictBody& d) {
    out += '[';
    std::size_t pos = 0;
    const value::DictEntry* e;
    bool first = true;
    while (value::dict_next(d, pos, e)) {
        if (!first) out += ',';
        first = false;
        out += '[';
        QV_TRY(key(e->key, e->hash));
        out += ',';
        QV_TRY(value(e->value));
        out += ']';
    }
    out += ']';
    return {};
}

// An lru_cache's entries in its dict's form, least recently used first. An entry whose
// arguments or result cannot be written is left out: the cache computes it again.
Result<void> ValueWriter::cache_entries(const value::DictBody& d) {
    out += "{\"Dict\":[";
    std::size_t pos = 0;
    const value::DictEntry* e;
    bool first = true;
    std::string entry;
    while (value::dict_next(d, pos, e)) {
        entry.clear();
        ValueWriter part(s, entry);
        part.seen_classes = seen_classes;
        part.cell_ids = cell_ids;
        part.depth_ = depth_;
        part.written_before = written_before + out.size();
        entry += '[';
        if (!part.key(e->key, e->hash) || (entry += ',', !part.value(e->value))) continue;
        entry += ']';
        if (!first) out += ',';
        first = false;
        out += entry;
    }
    out += "]}";
    return {};
}

// A set's items as values, or in the key form when one may hold an instance: that form keeps
// the hash each was stored with, which a user __hash__ gave and the import may not ask again.
Result<void> ValueWriter::set_items(const value::SetBody& body) {
    const auto& table = body.table;
    // Where its slots are (deleted ones among them) decides the order of later additions and
    // of pop(): a table that inserting the items anew would not make again is written out.
    const bool layout = !table.rebuilt_alike() && table.layout_fits(table.capacity(), table.fill());
    std::size_t pos = 0;
    const Value* item;
    std::int64_t hash;
    bool keyed = layout;
    while (!keyed && table.next(pos, item, hash))
        keyed = item->is(Kind::Instance) || item->is(Kind::Tuple) || item->is(Kind::Frozenset);
    out += keyed ? "{\"keys\":[" : "[";
    pos = 0;
    bool first = true;
    while (table.next(pos, item, hash)) {
        if (!first) out += ',';
        first = false;
        QV_TRY(keyed ? key(*item, hash) : value(*item));
    }
    out += ']';
    if (layout) {
        out += ",\"table\":[";
        write_json_u64(out, table.capacity());
        out += ',';
        write_json_u64(out, table.finger());
        for (const bool dummies : {false, true}) {
            out += ",[";
            first = true;
            for (std::size_t i = 0; i < table.capacity(); ++i) {
                const auto& slot = table.slot(i);
                if (dummies ? !slot.dummy() : !slot.active()) continue;
                if (!first) out += ',';
                first = false;
                write_json_u64(out, i);
            }
            out += ']';
        }
        out += ']';
    }
    if (keyed) out += '}';
    return {};
}

std::uint64_t unfolded_size(const Value& v,
                            const std::unordered_map<const void*, std::uint64_t>& sizes) {
    std::uint64_t total = 1;
    auto add = [&](const Value& item) {
        const auto found = item.is_object() ? sizes.find(item.object()) : sizes.end();
        total += found == sizes.end() ? 1 : found->second;
    };
    if (v.is(Kind::Tuple)) {
        for (const Value& item : value::tuple_items(v)) add(item);
    } else {
        std::size_t pos = 0;
        const Value* item;
        while (value::set_next(*value::set_body(v), pos, item)) add(*item);
    }
    return total;
}

Result<void> ValueWriter::note_unfolded(const Value& v) {
    if (!shared || !v.is_object()) return {};
    const std::uint64_t total = unfolded_size(v, shared->unfolded);
    if (total > MAX_UNFOLDED_ITEMS)
        return write_error(fill("a {} holding more than {} values written out cannot be serialized",
                                kind_name(v.kind()), MAX_UNFOLDED_ITEMS));
    shared->unfolded[v.object()] = total;
    return {};
}

Result<void> ValueWriter::name_map(const std::vector<std::pair<std::string, Value>>& entries) {
    std::vector<const std::pair<std::string, Value>*> sorted;
    for (const auto& e : entries) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    out += '{';
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i) out += ',';
        write_json_string(out, sorted[i]->first);
        out += ':';
        QV_TRY(value(sorted[i]->second));
    }
    out += '}';
    return {};
}

// Attributes in the order they were set, which vars() and __dict__ show; the reader keeps the
// order it reads.
Result<void> ValueWriter::attr_map(const value::AttrMap& attrs) {
    std::vector<std::pair<Symbol, Value>> entries(attrs.entries().begin(), attrs.entries().end());
    out += '{';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        write_json_string(out, s.symbols.text(entries[i].first));
        out += ':';
        QV_TRY(value(entries[i].second));
    }
    out += '}';
    return {};
}

Result<void> ValueWriter::keyword_map(const std::vector<std::pair<Value, Value>>& entries) {
    out += '{';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        write_json_string(out, value::name_text(entries[i].first));
        out += ':';
        QV_TRY(value(entries[i].second));
    }
    out += '}';
    return {};
}

Result<void> ValueWriter::key(const Value& k, std::int64_t hash) {
    // A NaN, complex or Decimal key keeps its identity with the other places holding it, so
    // that d[x] finds the key x is.
    if (shared && is_shared_leaf(k) &&
        (k.is(Kind::Float) || k.is(Kind::Complex) || k.is(Kind::Decimal))) [[unlikely]]
        return shared_value(k, &hash);
    return key_form(k, hash);
}

Result<void> ValueWriter::key_form(const Value& k, std::int64_t hash) {
    switch (k.kind()) {
    case Kind::Float:
    case Kind::Complex:
    case Kind::Tuple:
    case Kind::Frozenset:
    case Kind::Decimal:
    case Kind::Instance: break;
    default: return value(k);
    }
    QV_TRY(enter(k));
    switch (k.kind()) {
    case Kind::Float: {
        tag("Float");
        if (is_math_nan(k))
            out += "\"math.nan\"";
        else
            write_json_u64(out, k.bits());
        out += '}';
        break;
    }
    case Kind::Complex: {
        const auto* c = k.as<value::ComplexObject>();
        std::uint64_t re, im;
        std::memcpy(&re, &c->real, 8);
        std::memcpy(&im, &c->imag, 8);
        tag("Complex");
        out += '[';
        write_json_u64(out, re);
        out += ',';
        write_json_u64(out, im);
        out += "]}";
        break;
    }
    case Kind::Tuple:
    case Kind::Frozenset: {
        tag(kind_name(k.kind()));
        out += '[';
        bool first = true;
        auto one = [&](const Value& item) -> Result<void> {
            if (!first) out += ',';
            first = false;
            return key(item, item.is(Kind::Instance) ? QV_TRY(hash_value(item)) : 0);
        };
        if (k.is(Kind::Tuple)) {
            for (const Value& item : value::tuple_items(k)) QV_TRY(one(item));
        } else {
            std::size_t pos = 0;
            const Value* item;
            while (value::set_next(*value::set_body(k), pos, item)) QV_TRY(one(*item));
        }
        out += "]}";
        break;
    }
    case Kind::Decimal: {
        tag("Decimal");
        out += '"';
        decimal_key_text(*k.as<value::DecimalObject>());
        out += "\"}";
        break;
    }
    case Kind::Instance: {
        tag("Instance");
        out += "{\"hash\":";
        write_json_i64(out, hash);
        out += ",\"value\":";
        // The instance itself, shared with the other places that hold it: it leaves the path
        // while the value writer enters it again.
        path_.pop_back();
        --depth_;
        Result<void> written = value(k);
        ++depth_;
        path_.push_back(k.object());
        QV_TRY(std::move(written));
        out += "}}";
        break;
    }
    default: break;
    }
    leave(k);
    return {};
}

namespace {

// The kind of the instance or function a vars() dict stands for.
Kind vars_owner_kind(const value::Object& owner) {
    if (owner.type == value::ObjType::Instance) return Kind::Instance;
    return static_cast<const value::FunctionObject&>(owner).lambda ? Kind::Lambda : Kind::Function;
}

// The shared kinds whose bodies the import makes before it reads their contents.
bool made_before_contents(const Value& v) {
    switch (v.kind()) {
    case Kind::List:
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::Instance: return true;
    default: return false;
    }
}

} // namespace

bool is_shared_leaf_kind(Kind kind) {
    switch (kind) {
    case Kind::Float:
    case Kind::BigInt:
    case Kind::Complex:
    case Kind::String:
    case Kind::Bytes:
    case Kind::Decimal:
    case Kind::Fraction:
    case Kind::Range:
    case Kind::Time:
    case Kind::DateTime:
    case Kind::TimeZone: return true;
    default: return false;
    }
}

bool is_shared_leaf(const Value& v) {
    if (!is_shared_leaf_kind(v.kind())) return false;
    if (v.is(Kind::Float)) return is_nan(v) && v.aux32() != 0;
    if (v.is(Kind::TimeZone)) return value::timezone_serial(v) != 0;
    return v.is_object();
}

bool is_shareable(const Value& v) {
    if (is_shared_leaf(v)) return true;
    switch (v.kind()) {
    case Kind::List:
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
    case Kind::Counter:
    case Kind::Set:
    case Kind::ByteArray:
    case Kind::Deque:
    case Kind::Instance:
    case Kind::Exception:
    case Kind::Function:
    case Kind::Lambda:
    // An iterator's position, a running hash, a cache or a registry moves for every holder.
    case Kind::BuiltinIter:
    case Kind::Lazy:
    case Kind::Generator:
    case Kind::AsyncGenerator:
    case Kind::Coroutine:
    case Kind::ChainMap:
    case Kind::StringIO:
    case Kind::Array:
    case Kind::MemoryView:
    case Kind::HashDigest:
    // Immutable containers: `is` tells them apart too. A slice is unhashable, so no import
    // walk meets it; a tuple or frozenset may not hold more than MAX_UNFOLDED_ITEMS values
    // written out (`note_unfolded`), which bounds the walks of hashing and comparing it.
    case Kind::Slice:
    case Kind::Tuple:
    case Kind::Frozenset:
    case Kind::Partial:
    case Kind::LruCache:
    case Kind::SingleDispatch: return true;
    default: return false;
    }
}

Result<void> ValueWriter::value(const Value& v) {
    // A pending tool result held anywhere is waited for and written as its value; every copy
    // shares the outcome, so each walk of the values writes the same.
    if (v.is(Kind::LazyProxy)) [[unlikely]] {
        auto resolved = tools::resolve_lazy(v);
        if (!resolved)
            return write_error(fill("the pending result of tool '{}' failed: {}",
                                    v.as<value::LazyProxyObject>()->tool_name,
                                    resolved.error().is_error()
                                        ? resolved.error().interpreter_error().message
                                        : std::string("it raised")));
        return value(*resolved);
    }
    if (shared && is_shareable(v)) [[unlikely]]
        return shared_value(v);
    QV_TRY(enter(v));
    QV_TRY(payload(v));
    leave(v);
    return {};
}

// A view's dict by its pairs, or as the dict value itself when the variables hold that dict
// in other places too, so that the view comes back viewing it.
Result<void> ValueWriter::view_dict(const Value& view) {
    value::DictBody* d = value::dict_body(view);
    if (!shared || value::dict_view_chain(view) || d->attrs_of) return dict_pairs(*d);
    SharedBodies& t = *shared;
    if (t.counting) {
        ++t.count[d];
        return dict_pairs(*d);
    }
    const auto counted = t.count.find(d);
    if (counted == t.count.end() || counted->second < 2) return dict_pairs(*d);
    const auto met = t.kinds.find(d);
    const Kind kind = met != t.kinds.end()                     ? met->second
                      : d->type == value::ObjType::DefaultDict ? Kind::DefaultDict
                      : value::dict_view_ordered(view)         ? Kind::OrderedDict
                                                               : Kind::Dict;
    // The view shares its dict's object: it leaves the path while the dict is written.
    path_.pop_back();
    Result<void> written = value(Value::share(kind, d));
    path_.push_back(d);
    return written;
}

namespace {

// What tells one object from another for sharing: the object, a NaN's tag or a timezone's
// serial (odd, so never an object's address).
const void* identity_of(const Value& v) {
    if (v.is_object()) return v.object();
    if (v.is(Kind::TimeZone))
        return reinterpret_cast<const void*>(std::uintptr_t{value::timezone_serial(v)} << 2 | 3);
    return reinterpret_cast<const void*>(std::uintptr_t{v.aux32()} << 2 | 1);
}

} // namespace

Result<void> ValueWriter::shared_value(const Value& v, const std::int64_t* key_hash) {
    // An instance's or a function's vars() dict is read again from its owner.
    if (value::Object* of = v.is(Kind::Dict) ? value::dict_body(v)->attrs_of : nullptr) {
        out += "{\"Vars\":";
        QV_TRY(value(Value::share(vars_owner_kind(*of), of)));
        out += '}';
        return {};
    }
    SharedBodies& t = *shared;
    const void* o = identity_of(v);
    auto body = [&]() -> Result<void> { return key_hash ? key_form(v, *key_hash) : payload(v); };
    // A list, dict or instance the import makes before its contents may hold itself: met
    // again inside itself, it is a reference to the body being written.
    if (made_before_contents(v) && std::find(path_.begin(), path_.end(), o) != path_.end()) {
        if (t.counting) {
            ++t.count[o];
            out += "null";
            return {};
        }
        out += "{\"Ref\":";
        write_json_u64(out, t.ids.at(o));
        out += '}';
        return {};
    }
    if (!key_hash) QV_TRY(enter(v));
    if (t.counting) {
        t.kinds.emplace(o, v.kind());
        ++t.count[o];
        // Met again: its contents were counted the first time.
        if (!t.counted.insert(o).second)
            out += "null";
        else
            QV_TRY(body());
        if (!key_hash) leave(v);
        return {};
    }
    const auto counted = t.count.find(o);
    if (counted == t.count.end() || counted->second < 2) {
        QV_TRY(body());
    } else if (const auto id = t.ids.find(o); id != t.ids.end()) {
        out += "{\"Ref\":";
        write_json_u64(out, id->second);
        out += '}';
    } else {
        const auto next = static_cast<std::uint32_t>(t.ids.size());
        t.ids.emplace(o, next);
        out += "{\"Shared\":[";
        write_json_u64(out, next);
        out += ',';
        QV_TRY(body());
        out += "]}";
    }
    if (!key_hash) leave(v);
    return {};
}

Result<void> ValueWriter::payload(const Value& v) {
    using namespace value;
    const Kind kind = v.kind();
    switch (kind) {
    case Kind::None:
    case Kind::NotImplemented:
    case Kind::Ellipsis:
        out += '"';
        out += kind_name(kind);
        out += '"';
        return {};
    case Kind::LazyProxy:
        return write_error("the enum variant Value::LazyProxy cannot be serialized");
    case Kind::Function: {
        // A function of a library module is written as the module's member, or as the call
        // of that member which returned it; the import reads it from the module again.
        const auto* fn = v.as<FunctionObject>();
        const std::string_view module = library_module(*fn);
        if (module.empty()) break;
        std::optional<std::vector<std::pair<std::string, Value>>> call;
        std::optional<std::string> owner;
        if (fn->qualname.view().find('.') != std::string_view::npos ||
            !offered_as(*fn, fn->qualname, fn->code)) {
            call = library_call_of(*this, *fn);
            if (call && !offered_as(*fn, fn->code->outer->name, fn->code->outer))
                owner = library_class_of(*this, fn->code->outer->name, fn->code->outer);
            else if (!call && fn->qualname.view().find('.') != std::string_view::npos)
                owner = library_class_of(*this, last_part(fn->qualname), fn->code);
            if (!call && !owner) break;
        }
        tag(kind_name(Kind::ModuleFunction));
        out += "{\"module\":";
        write_json_string(out, module);
        out += ",\"name\":";
        write_json_string(out,
                          call ? std::string_view(fn->code->outer->name) : fn->qualname.view());
        if (call) {
            out += ",\"call\":";
            QV_TRY(name_map(*call));
        }
        if (owner) {
            out += ",\"class\":";
            write_json_string(out, *owner);
        }
        out += "}}";
        return {};
    }
    default: break;
    }
    tag(kind_name(kind));
    switch (kind) {
    case Kind::Bool: out += v.bool_value() ? "true" : "false"; break;
    case Kind::Int: write_json_i64(out, v.int_value()); break;
    case Kind::BigInt: bigint(v); break;
    case Kind::Float: {
        // math.nan is one object, and a NaN's payload bits are seen by struct.pack.
        const std::uint64_t bits = v.bits() & ~(std::uint64_t{1} << 63);
        if (is_math_nan(v)) {
            out += "\"math.nan\"";
        } else if (is_nan(v) && bits != QUIET_NAN_BITS) {
            out += "\"bits:";
            write_json_u64(out, v.bits());
            out += '"';
        } else {
            write_json_float(out, v.float_value());
        }
        break;
    }
    case Kind::Complex: {
        const auto* c = v.as<ComplexObject>();
        out += '[';
        write_json_float(out, c->real);
        out += ',';
        write_json_float(out, c->imag);
        out += ']';
        break;
    }
    case Kind::String:
        // The script's own `__name__` object (every class's __module__ takes it) stands for the
        // importing interpreter's, so classes made before and after a resume share it.
        if (v.is_object()) {
            const Value* script_name = s.get_variable(SYM___name__);
            if (script_name && script_name->is_object() && script_name->object() == v.object()) {
                out += "{\"interned\":";
                write_json_string(out, name_text(v));
                out += ",\"script_name\":true}";
                break;
            }
        }
        // A constant text the interpreter interned is one object with the equal constants of
        // later sources: the import interns it again (a str of one character is one object
        // anyway).
        if (v.is_object() && (v.object()->flags & OBJ_INTERNED) && name_text(v).size() > 1) {
            out += "{\"interned\":";
            write_json_string(out, name_text(v));
            out += '}';
            break;
        }
        write_json_string(out, name_text(v));
        break;
    case Kind::Type:
    case Kind::Module:
    case Kind::BuiltinName:
    case Kind::ToolName:
    case Kind::ExceptionType: write_json_string(out, name_text(v)); break;
    case Kind::Bytes:
    case Kind::ByteArray: {
        const std::string_view bytes =
            kind == Kind::Bytes ? bytes_view(v) : std::string_view(v.as<ByteArrayBody>()->bytes);
        out += '[';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i) out += ',';
            write_json_u64(out, static_cast<unsigned char>(bytes[i]));
        }
        out += ']';
        break;
    }
    case Kind::MemoryView: QV_TRY(value(v.as<MemoryViewObject>()->viewed)); break;
    case Kind::StringIO: {
        const auto* b = v.as<StringIoBody>();
        out += "{\"buf\":";
        write_json_string(out, b->buf);
        out += ",\"pos\":";
        write_json_u64(out, b->pos);
        out += '}';
        break;
    }
    case Kind::List: {
        // A copy of the items: writing them may not see the list change under it.
        const std::vector<Value> items = list_body(v)->items;
        QV_TRY(values(items));
        break;
    }
    case Kind::Array: {
        const char code[2] = {array_typecode(v), 0};
        out += "{\"typecode\":";
        write_json_string(out, code);
        out += ",\"items\":";
        const ArrayBody& a = *array_body(v);
        std::vector<Value> items;
        items.reserve(a.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            items.push_back(QV_TRY(types::array_stored(a, i)));
        QV_TRY(values(items));
        out += '}';
        break;
    }
    case Kind::Tuple:
        QV_TRY(values(tuple_items(v)));
        QV_TRY(note_unfolded(v));
        break;
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter: QV_TRY(dict_pairs(*dict_body(v))); break;
    case Kind::DictView: {
        out += "{\"dict\":";
        QV_TRY(view_dict(v));
        out += ",\"kind\":\"";
        out += DICT_VIEW_KIND_NAMES[static_cast<int>(dict_view_kind(v))];
        out += "\"}";
        break;
    }
    case Kind::Set:
    case Kind::Frozenset:
        QV_TRY(set_items(*set_body(v)));
        if (kind == Kind::Frozenset) QV_TRY(note_unfolded(v));
        break;
    case Kind::DefaultDict: {
        const auto* d = v.as<DefaultDictBody>();
        out += "{\"items\":";
        QV_TRY(dict_pairs(*d));
        out += ",\"factory\":";
        QV_TRY(value(d->factory));
        out += '}';
        break;
    }
    case Kind::Range: {
        // Bounds beyond 64 bits are written as the int values they are.
        const auto* r = v.as<RangeObject>();
        static constexpr std::string_view FIELDS[] = {"{\"start\":", ",\"stop\":", ",\"step\":"};
        const std::int64_t narrow[] = {r->start, r->stop, r->step};
        for (int i = 0; i < 3; ++i) {
            out += FIELDS[i];
            if (r->wide)
                QV_TRY(value(r->wide_bounds[i]));
            else
                write_json_i64(out, narrow[i]);
        }
        out += '}';
        break;
    }
    case Kind::Slice: {
        const auto* sl = v.as<SliceObject>();
        out += "{\"start\":";
        QV_TRY(value(sl->start));
        out += ",\"stop\":";
        QV_TRY(value(sl->stop));
        out += ",\"step\":";
        QV_TRY(value(sl->step));
        out += '}';
        break;
    }
    case Kind::Lazy: {
        // The items not read yet: the imported iterator goes on where this one stands.
        const auto* l = v.as<LazyObject>();
        const std::size_t from = std::min<std::size_t>(l->position, l->items.size());
        out += "{\"items\":";
        QV_TRY(values(std::span<const Value>(l->items).subspan(from)));
        out += ",\"cursor_id\":0,\"kind\":\"";
        out += LAZY_KIND_NAMES[static_cast<int>(l->lazy_kind)];
        out += "\"}";
        break;
    }
    case Kind::ModuleFunction:
    case Kind::BuiltinTypeMethod: {
        std::string_view first, second;
        if (v.is_object()) {
            first = v.as<NamePairObject>()->first;
            second = v.as<NamePairObject>()->second;
        } else {
            first = v.static_names()->first;
            second = v.static_names()->second;
        }
        out += kind == Kind::ModuleFunction ? "{\"module\":" : "{\"type_name\":";
        write_json_string(out, first);
        out += kind == Kind::ModuleFunction ? ",\"name\":" : ",\"method\":";
        write_json_string(out, second);
        out += '}';
        break;
    }
    case Kind::Date:
        out += '"';
        date_text(v);
        out += '"';
        break;
    case Kind::Time:
        // A naive time without a fold is its text alone, as blobs have always held it.
        if (!datetime_aware(v) && !value_fold(v)) {
            out += '"';
            time_text(time_us(v));
            out += '"';
            break;
        }
        out += "{\"t\":\"";
        time_text(time_us(v));
        out += '"';
        QV_TRY(zone_fields(v));
        break;
    case Kind::DateTime: {
        out += "{\"dt\":\"";
        write_date(out, datetime_date(v));
        out += 'T';
        time_text(datetime_us(v));
        out += '"';
        QV_TRY(zone_fields(v));
        break;
    }
    case Kind::TimeDelta: write_json_i128(out, timedelta_us(v)); break;
    case Kind::TimeZone:
        // An unnamed zone of whole seconds is its offset alone, as blobs have always held it;
        // one a constructor made is an object of its own, which the import makes anew.
        if (zone_name(v) == 0 && timezone_us(v) % US_PER_SECOND == 0 && !timezone_serial(v)) {
            write_json_i64(out, timezone_us(v) / US_PER_SECOND);
            break;
        }
        out += "{\"tz_offset_secs\":";
        offset_fields(timezone_us(v));
        zone_name_field(zone_name(v));
        if (timezone_serial(v)) out += ",\"own\":true";
        out += '}';
        break;
    case Kind::HashDigest: {
        const auto* h = v.as<HashDigestBody>();
        // Past its kept length a digest holds its input only in its running hash.
        if (!h->kept)
            return write_error(fill("{} hash object of {} bytes of input cannot be serialized",
                                    h->algorithm, h->fed));
        out += "{\"algo\":";
        write_json_string(out, h->algorithm);
        out += ",\"bytes\":[";
        for (std::size_t i = 0; i < h->data.size(); ++i) {
            if (i) out += ',';
            write_json_u64(out, static_cast<unsigned char>(h->data[i]));
        }
        out += ']';
        if (!h->params.empty()) {
            out += ",\"params\":[";
            for (std::size_t i = 0; i < h->params.size(); ++i) {
                if (i) out += ',';
                write_json_u64(out, static_cast<unsigned char>(h->params[i]));
            }
            out += ']';
        }
        out += '}';
        break;
    }
    case Kind::Deque: {
        const auto* d = v.as<DequeBody>();
        const std::vector<Value> items(d->items.begin(), d->items.end());
        out += "{\"items\":";
        QV_TRY(values(items));
        out += ",\"maxlen\":";
        if (d->maxlen)
            write_json_u64(out, *d->maxlen);
        else
            out += "null";
        out += '}';
        break;
    }
    case Kind::ChainMap: QV_TRY(values(chain_maps(v))); break;
    case Kind::Decimal: {
        const auto* d = v.as<DecimalObject>();
        out += "[\"";
        decimal_text(*d);
        out += "\",\"";
        out += DECIMAL_KIND_NAMES[static_cast<int>(d->decimal_kind)];
        out += "\"]";
        break;
    }
    case Kind::Fraction: {
        const auto* f = v.as<FractionObject>();
        out += '[';
        bigint(f->numerator);
        out += ',';
        bigint(f->denominator);
        out += ']';
        break;
    }
    case Kind::Class: write_json_string(out, class_name(v)); break;
    case Kind::Function:
    case Kind::Lambda: QV_TRY(write_function_record(*this, *v.as<FunctionObject>())); break;
    case Kind::Instance: QV_TRY(instance_record(v)); break;
    case Kind::Exception: QV_TRY(exception_record(v)); break;
    case Kind::Partial: {
        const auto* p = v.as<PartialObject>();
        out += "{\"func\":";
        QV_TRY(value(p->function));
        out += ",\"args\":";
        QV_TRY(values(p->args));
        out += ",\"keywords\":";
        QV_TRY(keyword_map(p->keywords));
        if (!p->attrs.empty()) {
            out += ",\"attrs\":";
            QV_TRY(attr_map(p->attrs));
        }
        out += '}';
        break;
    }
    case Kind::EnumMember: {
        const auto* m = v.as<EnumMemberObject>();
        out += "{\"class_name\":";
        write_json_string(out, class_name(m->cls));
        out += ",\"member_name\":";
        write_json_string(out, m->name);
        out += ",\"value\":";
        QV_TRY(value(m->value));
        out += ",\"kind\":\"";
        out += ENUM_KIND_NAMES[static_cast<int>(m->enum_kind)];
        out += "\"}";
        break;
    }
    case Kind::Coroutine: {
        const auto* c = v.as<CoroutineObject>();
        if (!c->function.is(Kind::Function))
            return write_error("a coroutine of a builtin cannot be serialized");
        if (!c->body.is_none() && c->body.as<value::GeneratorObject>()->started &&
            c->body.as<value::GeneratorObject>()->frame != nullptr)
            return write_error("a suspended coroutine cannot be serialized");
        out += "{\"func\":";
        QV_TRY(enter(c->function));
        QV_TRY(write_function_record(*this, *c->function.as<FunctionObject>()));
        leave(c->function);
        out += ",\"args\":";
        QV_TRY(values(eval::functions::coroutine_arguments(*c)));
        out += ",\"kwargs\":";
        QV_TRY(keyword_map(c->kwargs));
        out += ",\"awaited\":";
        out += c->awaited || eval::functions::coroutine_started(*c) ? "true" : "false";
        out += '}';
        break;
    }
    case Kind::OperatorGetter: {
        const auto* g = v.as<OperatorGetterObject>();
        switch (g->getter) {
        case GetterKind::Item:
            tag("ItemGetter");
            QV_TRY(values(g->items));
            break;
        case GetterKind::Attr:
            tag("AttrGetter");
            out += '[';
            for (std::size_t i = 0; i < g->paths.size(); ++i) {
                if (i) out += ',';
                out += '[';
                for (std::size_t k = 0; k < g->paths[i].size(); ++k) {
                    if (k) out += ',';
                    write_json_string(out, g->paths[i][k]);
                }
                out += ']';
            }
            out += ']';
            break;
        case GetterKind::Method:
            tag("MethodCaller");
            out += "{\"name\":";
            write_json_string(out, g->method);
            out += ",\"args\":";
            QV_TRY(values(g->items));
            out += ",\"kwargs\":";
            QV_TRY(keyword_map(g->kwargs));
            out += '}';
            break;
        }
        out += '}';
        break;
    }
    case Kind::LruCache: {
        const auto* c = v.as<LruCacheObject>();
        out += "{\"func\":";
        QV_TRY(value(c->function));
        out += ",\"maxsize\":";
        if (c->maxsize)
            write_json_u64(out, *c->maxsize);
        else
            out += "null";
        out += ",\"typed\":";
        out += c->typed ? "true" : "false";
        if (c->decorated) out += ",\"decorated\":true";
        out += ",\"hits\":";
        write_json_u64(out, c->hits);
        out += ",\"misses\":";
        write_json_u64(out, c->misses);
        if (c->cache.is(Kind::Dict)) {
            out += ",\"cache\":";
            QV_TRY(cache_entries(*value::dict_body(c->cache)));
        }
        out += '}';
        break;
    }
    case Kind::SingleDispatch: {
        const auto* d = v.as<SingleDispatchObject>();
        out += "{\"name\":";
        write_json_string(out, d->name);
        out += ",\"default\":";
        QV_TRY(value(d->default_function));
        out += ",\"registry\":{";
        for (std::size_t i = 0; i < d->registry.size(); ++i) {
            if (i) out += ',';
            const Value& type = d->registry[i].first;
            if (type.is(Kind::Class))
                write_json_string(out, class_name(type));
            else if (type.is(Kind::Type) || type.is(Kind::BuiltinName) ||
                     type.is(Kind::ExceptionType))
                write_json_string(out, name_text(type));
            else
                return write_error("a single-dispatch registry entry cannot be serialized");
            out += ':';
            QV_TRY(value(d->registry[i].second));
        }
        out += "}}";
        break;
    }
    case Kind::ExceptionMethod: {
        const auto* m = v.as<ExceptionMethodObject>();
        if (!m->exception.is(Kind::Exception))
            return write_error("an exception method of a non-exception cannot be serialized");
        out += "{\"method\":";
        write_json_string(out, m->method);
        out += ",\"exception\":";
        QV_TRY(enter(m->exception));
        QV_TRY(exception_record(m->exception));
        leave(m->exception);
        out += '}';
        break;
    }
    case Kind::BoundMethod: {
        // The receiver as a detached value; a user method also carries its function.
        const auto* m = v.as<BoundMethodObject>();
        out += "{\"receiver\":{\"Snapshot\":";
        QV_TRY(value(m->receiver));
        out += "},\"method\":";
        write_json_string(out, m->method);
        if (!m->function.is_none()) {
            out += ",\"function\":";
            QV_TRY(value(m->function));
        }
        out += '}';
        break;
    }
    case Kind::UnboundClassMethod: {
        const auto* m = v.as<UnboundClassMethodObject>();
        out += "{\"class\":";
        write_json_string(out, class_name(m->cls));
        out += ",\"method\":";
        write_json_string(out, m->method);
        out += ",\"function\":";
        QV_TRY(value(m->function));
        out += '}';
        break;
    }
    case Kind::Super: {
        const auto* sp = v.as<SuperObject>();
        out += "{\"defining_class\":";
        write_json_string(out, class_name(sp->defining_class));
        out += ",\"instance\":";
        if (!sp->receiver.is(Kind::Instance))
            return write_error("super() of a non-instance cannot be serialized");
        QV_TRY(enter(sp->receiver));
        QV_TRY(instance_record(sp->receiver));
        leave(sp->receiver);
        out += '}';
        break;
    }
    case Kind::SuperClass: {
        const auto* sp = v.as<SuperObject>();
        out += "{\"defining_class\":";
        write_json_string(out, class_name(sp->defining_class));
        out += ",\"class_name\":";
        write_json_string(out, class_name(sp->receiver));
        out += '}';
        break;
    }
    case Kind::RePattern: {
        const auto* p = v.as<RePatternObject>();
        if (!p->pattern.is(Kind::String))
            return write_error("a bytes pattern cannot be serialized");
        // The source alone for the default flags; with others, the flags beside it.
        if (p->flags == DEFAULT_RE_FLAGS) {
            write_json_string(out, name_text(p->pattern));
        } else {
            out += "{\"pattern\":";
            write_json_string(out, name_text(p->pattern));
            out += ",\"flags\":";
            write_json_u64(out, p->flags);
            out += '}';
        }
        break;
    }
    case Kind::ReMatch: {
        const auto* m = v.as<ReMatchObject>();
        out += "{\"groups\":[";
        for (std::size_t i = 0; i < m->groups.size(); ++i) {
            if (i) out += ',';
            if (!m->groups[i]) {
                out += "null";
                continue;
            }
            out += "{\"text\":";
            write_json_string(out, m->groups[i]->text);
            out += ",\"start\":";
            write_json_u64(out, m->groups[i]->start);
            out += ",\"end\":";
            write_json_u64(out, m->groups[i]->end);
            out += '}';
        }
        out += "],\"named\":{";
        const value::GroupNames& named = *m->named;
        for (std::size_t i = 0; i < named.size(); ++i) {
            if (i) out += ',';
            write_json_string(out, named[i].first);
            out += ':';
            write_json_u64(out, named[i].second);
        }
        out += "},\"string\":";
        QV_TRY(value(m->string));
        out += ",\"pattern\":";
        QV_TRY(value(m->pattern));
        out += ",\"pos\":";
        write_json_u64(out, m->pos);
        out += ",\"endpos\":";
        write_json_u64(out, m->endpos);
        out += '}';
        break;
    }
    case Kind::BuiltinIter: QV_TRY(builtin_iterator_record(v)); break;
    case Kind::Generator:
    case Kind::AsyncGenerator: {
        // An async generator is its body's record.
        const auto* g = kind == Kind::Generator
                            ? v.as<GeneratorObject>()
                            : v.as<value::AsyncGeneratorObject>()->body.as<GeneratorObject>();
        out += "{\"id\":";
        write_json_u64(out, g->id);
        out += ",\"qualname\":";
        write_json_string(out, g->qualname());
        // A body that has not ended cannot come back: it is marked, so the import tells it
        // from one that has.
        if (g->frame || g->lost) out += ",\"suspended\":true";
        out += '}';
        break;
    }
    case Kind::AsyncGenStep: {
        // What it steps and how; it comes back as one already awaited.
        const auto* st = v.as<value::AsyncGenStepObject>();
        out += "{\"awaited\":";
        QV_TRY(value(st->generator));
        out += ",\"mode\":";
        write_json_u64(out, static_cast<std::uint64_t>(st->mode));
        out += ",\"args\":";
        QV_TRY(values(st->args));
        out += '}';
        break;
    }
    case Kind::Property: {
        // A method a class runtime generates is its class and name, and so is a slot's
        // member; properties and method wrappers of other callables than def functions (which
        // class records hold) carry their accessors besides.
        const auto* p = v.as<PropertyObject>();
        static constexpr std::string_view DESCRIPTORS[] = {"Property", "StaticMethod",
                                                           "ClassMethod", "Generated", "Member"};
        out += "{\"class_name\":";
        write_json_string(out, p->owner.is(Kind::Class) ? class_name(p->owner) : std::string());
        out += ",\"name\":";
        write_json_string(out, s.symbols.text(p->name));
        if (p->descriptor == DescriptorKind::Generated) {
            if (!p->owner.is(Kind::Class))
                return write_error("a generated method without its class cannot be serialized");
        } else if (p->descriptor == DescriptorKind::Member) {
            out += ",\"descriptor\":\"";
            out += DESCRIPTORS[static_cast<int>(p->descriptor)];
            out += '"';
        } else {
            out += ",\"descriptor\":\"";
            out += DESCRIPTORS[static_cast<int>(p->descriptor)];
            out += "\",\"getter\":";
            QV_TRY(value(p->getter));
            out += ",\"setter\":";
            QV_TRY(value(p->setter));
            out += ",\"deleter\":";
            QV_TRY(value(p->deleter));
            out += ",\"cached\":";
            out += p->cached ? "true" : "false";
        }
        out += '}';
        break;
    }
    default: return write_error(fill("the value kind {} cannot be serialized", kind_name(kind)));
    }
    out += '}';
    return {};
}

Result<void> ValueWriter::instance_record(const Value& v) {
    const auto* inst = v.as<value::InstanceObject>();
    out += "{\"class_name\":";
    write_json_string(out, class_name(inst->cls));
    out += ",\"fields\":";
    QV_TRY(attr_map(inst->attrs));
    if (!inst->body.is_none()) {
        out += ",\"body\":";
        QV_TRY(value(inst->body));
    }
    out += '}';
    return {};
}

Result<void> ValueWriter::exception_record(const Value& v) {
    using namespace value;
    const auto& x = *exception_object(v);
    out += "{\"type_name\":";
    if (x.type.is(Kind::Class))
        write_json_string(out, class_name(x.type));
    else
        write_json_string(out, exception_type_name(x));
    out += ",\"message\":";
    const std::string message = QV_TRY(exception_message(v));
    write_json_string(out, message);
    out += ",\"cause\":";
    if (x.cause.is(Kind::Exception)) {
        QV_TRY(enter(x.cause));
        QV_TRY(exception_record(x.cause));
        leave(x.cause);
    } else {
        out += "null";
    }
    out += ",\"args\":";
    if (x.args.is(Kind::Tuple))
        QV_TRY(values(tuple_items(x.args)));
    else
        out += "[]";
    out += ",\"stamped_line\":";
    if (x.stamped_line)
        write_json_u64(out, x.stamped_line);
    else
        out += "null";
    out += ",\"exceptions\":";
    if (x.exceptions.is(Kind::Tuple)) {
        out += '[';
        bool first = true;
        for (const Value& m : tuple_items(x.exceptions)) {
            if (!first) out += ',';
            first = false;
            if (!m.is(Kind::Exception))
                return write_error("an exception group holds a non-exception");
            QV_TRY(enter(m));
            QV_TRY(exception_record(m));
            leave(m);
        }
        out += ']';
    } else {
        out += "null";
    }
    out += ",\"fields\":";
    QV_TRY(attr_map(x.attrs));
    // What older blobs left out: the context (often the cause itself), whether it shows, and
    // the notes; each only when it is not what a reader of such a blob assumes.
    if (x.context.is(Kind::Exception)) {
        if (x.context.same_payload(x.cause)) {
            out += ",\"context_is_cause\":true";
        } else {
            out += ",\"context\":";
            QV_TRY(value(x.context));
        }
    }
    if (x.suppress_context != x.cause.is(Kind::Exception))
        out += x.suppress_context ? ",\"suppress_context\":true" : ",\"suppress_context\":false";
    if (!x.notes.is_none()) {
        out += ",\"notes\":";
        QV_TRY(value(x.notes));
    }
    out += '}';
    return {};
}

} // namespace quorvane::snapshot
