/*
 * Computes Python hashes and identity numbers, the two things a value needs to serve as a key.
 * hash_value_of_kind picks a rule by kind and goes back through hash_value for what a tuple, enum
 * member or pattern holds. Instances and exceptions can ask the evaluator's hook, with
 * identity_hash as the fallback. identity_number draws on the heap's counter for heap objects and
 * on content_id for values known by their content. Hashes of strs, bytes, frozensets and enum
 * names are stored in the object under OBJ_HASHED, so hashing writes to objects reached through a
 * const Value.
 */
#include "objects/value_key.hpp"

#include <vector>

#include "numeric/bigint.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/datetime_value.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/name_pair.hpp"
#include "objects/number_objects.hpp"
#include "objects/pyhash.hpp"
#include "objects/range_slice.hpp"
#include "objects/re_objects.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/union_text.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/memoryview.hpp"
#include "types/types.hpp"

namespace quorvane::value {

namespace {

// Identity numbers of values that are not heap objects, or whose identity is their content
// (a builtin function by name): a digest of the content in a range of its own.
constexpr std::uint64_t CONTENT_ID_BASE = 0x7e0000000000;

// The 0xff byte, which UTF-8 text never contains, keeps the pair "ab", "c" apart from "a", "bc".
// The mask leaves the low four bits zero, so the shift in pointer_hash loses nothing of the
// digest, and the highest result is 0x7efffffffff0.
std::uint64_t content_id(Kind kind, std::string_view a, std::string_view b = {}) {
    std::string bytes;
    bytes.reserve(2 + a.size() + b.size());
    bytes += static_cast<char>(kind);
    bytes.append(a);
    bytes += '\xff';
    bytes.append(b);
    return CONTENT_ID_BASE + (pyhash::siphash13(bytes) & 0xFFFFFFFFF0);
}

// The fields are copied one by one into a packed buffer, so no padding byte can reach the digest:
// two copies of one inline value give the same number.
std::uint64_t inline_id(const Value& v) {
    char raw[14];
    const std::uint64_t bits = v.bits();
    const std::uint16_t aux16 = v.aux16();
    const std::uint32_t aux32 = v.aux32();
    std::memcpy(raw, &bits, 8);
    std::memcpy(raw + 8, &aux16, 2);
    std::memcpy(raw + 10, &aux32, 4);
    return content_id(v.kind(), {raw, sizeof raw});
}

// The names sit either in a heap object or in a static pair. The views are borrowed, so use them
// while `v` is alive.
std::pair<std::string_view, std::string_view> pair_names(const Value& v) {
    if (v.is_object()) {
        const auto* p = v.as<NamePairObject>();
        return {p->first, p->second};
    }
    return {v.static_names()->first, v.static_names()->second};
}

std::int64_t pointer_hash(std::uint64_t id) {
    const auto h = static_cast<std::int64_t>(id >> 4);
    return h == -1 ? -2 : h;
}

// Runs under the depth guard hash_value_of_kind opens. The first item that fails to hash ends the
// walk with its error.
Result<std::int64_t> hash_tuple(std::span<const Value> items) {
    pyhash::TupleHasher h;
    for (const Value& item : items) h.add(QV_TRY(hash_value(item)));
    return h.finish();
}

// Works from the hashes the table already stores, so no user __hash__ runs and nothing here can
// fail. The result is kept for good, which holds only while the body's elements stay the same.
std::int64_t hash_frozenset_body(SetBody& s) {
    if (s.flags & OBJ_HASHED) return s.hash;
    std::vector<std::int64_t> hashes;
    hashes.reserve(s.table.size());
    std::size_t pos = 0;
    const Value* key;
    std::int64_t hash;
    while (s.table.next(pos, key, hash)) hashes.push_back(hash);
    s.hash = pyhash::hash_frozenset(hashes);
    s.flags |= OBJ_HASHED;
    return s.hash;
}

std::uint64_t residue_of(const Value& v) {
    if (v.is(Kind::BigInt)) return bigint_hash_residue(v);
    const std::int64_t i = v.int_value();
    // Negating as unsigned keeps the smallest int64 defined: it gives 2**63, where a signed
    // negation would overflow. The sign dropped here is supplied by is_negative.
    const std::uint64_t m = i < 0 ? -static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    return m % static_cast<std::uint64_t>(pyhash::HASH_MODULUS);
}

bool is_negative(const Value& v) {
    return v.is(Kind::BigInt) ? bigint_sign(v) < 0 : v.int_value() < 0;
}

Result<std::int64_t> hash_decimal_value(const Value& v) {
    const auto* d = v.as<DecimalObject>();
    switch (d->decimal_kind) {
    case DecimalKind::PosInf: return pyhash::HASH_INF;
    case DecimalKind::NegInf: return -pyhash::HASH_INF;
    case DecimalKind::Nan:
    case DecimalKind::NegNan: return identity_hash(v); // CPython hashes a NaN Decimal by identity
    case DecimalKind::SNan:
    case DecimalKind::NegSNan:
        return raise_error(Exc::TypeError, "Cannot hash a signaling NaN value");
    // -0 equals 0, so both must hash to 0.
    case DecimalKind::NegZero: return 0;
    case DecimalKind::Normal: break;
    }
    // The scale changes sign to become a power of ten: 1.5, held as 15 with scale 1, is hashed as
    // 15 with exponent -1.
    return pyhash::hash_decimal(is_negative(d->coefficient), residue_of(d->coefficient), -d->scale);
}

// True when the class's table of special methods already knows it has no __hash__ and the
// instance extends no builtin value: the hash is the identity's, as the hook would find.
bool hashed_by_identity(const InstanceObject& inst) {
    const auto* c = inst.cls.as<ClassObject>();
    const DunderTable* t = c->dunders.get();
    // An empty entry alone proves nothing, as it may not have been looked up yet; the `known` bit
    // tells the two apart. A table of an older class version may miss a __hash__ added since. A
    // false answer only sends the instance to the hook.
    return t && t->version == c->version && (t->known >> DUNDER_HASH & 1) &&
           !t->entry[DUNDER_HASH] && inst.body.is_none();
}

Result<std::int64_t> hash_user(const Value& v) {
    // An error from the hook, such as the TypeError of a class that disables hashing, is passed
    // on; only an empty answer, or having no hook, leads to the identity hash.
    if (const Heap* h = current_heap(); h && h->hooks && h->hooks->user_hash) {
        const std::optional<std::int64_t> r = QV_TRY(h->hooks->user_hash(v));
        if (r) return *r;
    }
    return identity_hash(v);
}

// A bound method hashes as its receiver's identity combined with its function, as CPython's.
Result<std::int64_t> hash_bound(const Value& receiver, const Value& function,
                                std::string_view method) {
    // The receiver itself is not hashed, so a method bound to an unhashable list still has a hash.
    const std::int64_t x = pointer_hash(identity_number(receiver));
    const std::int64_t y =
        function.is_none() ? pyhash::hash_str(method) : QV_TRY(hash_value(function));
    const std::int64_t h = x ^ y;
    // The xor can give -1 from two ordinary hashes, as 5 ^ -6 does, and CPython reserves -1 for
    // errors.
    return h == -1 ? -2 : h;
}

} // namespace

bool is_flat_tuple_key(const Value& v) {
    if (!v.is(Kind::Tuple) || cycle::detail::walk_depth != 0) return false;
    const std::span<const Value> items = tuple_items(v);
    // These limits must stay in step with what DepthGuard and the charged str hash count, because
    // flat_tuple_hash goes through neither.
    if (items.size() >= cycle::DepthGuard::SMALL_LEVEL) return false;
    // With a limit of 0 the full walk has to run, so that its depth guard gets to decide.
    if (const Heap* h = current_heap(); h && h->walk_depth_limit == 0) return false;
    for (const Value& item : items) {
        switch (item.kind()) {
        case Kind::Int:
        case Kind::Float:
        case Kind::None:
        case Kind::Bool: break;
        case Kind::String:
            if (str_view(item).size() >= WORK_CHUNK) return false;
            break;
        default: return false;
        }
    }
    return true;
}

// Call only after is_flat_tuple_key said yes: the item hashes are dereferenced unchecked. The
// result must match hash_tuple's, or a key stored by one route would be missed by the other.
std::int64_t flat_tuple_hash(const Value& v) {
    pyhash::TupleHasher h;
    for (const Value& item : tuple_items(v)) h.add(*hash_value(item));
    return h.finish();
}

EvalError unhashable(const Value& v) {
    return EvalError::error(error::ErrorKind::TypeError,
                            fill("unhashable type: '{}'", type_name(v)));
}

bool is_empty_singleton(const Value& v) {
    switch (v.kind()) {
    case Kind::Tuple: return tuple_items(v).empty();
    case Kind::String: return str_view(v).empty();
    case Kind::Bytes: return bytes_view(v).empty();
    default: return false;
    }
}

std::uint64_t identity_number(const Value& v) {
    if (v.is(Kind::Instance)) {
        // An instance keeps its number once it has one (made in a heap).
        if (const std::uint64_t id = v.as<InstanceObject>()->id) return id;
    }
    // Comes before the heap's counter is asked, which would number two empty tuples separately.
    if (is_empty_singleton(v)) return content_id(v.kind(), {});
    switch (v.kind()) {
    case Kind::Type:
    case Kind::Module:
    case Kind::BuiltinName:
    case Kind::ToolName:
    case Kind::ExceptionType: return content_id(v.kind(), name_text(v));
    case Kind::ModuleFunction: {
        auto [a, b] = pair_names(v);
        return content_id(v.kind(), a, b);
    }
    case Kind::BuiltinTypeMethod:
    case Kind::BoundMethod:
        // A builtin slot method is numbered under one kind whichever of the two kinds holds it.
        // Other bound methods go on to the numbering by object below.
        if (const auto slot = slot_identity(v))
            return content_id(Kind::BuiltinTypeMethod, slot->owner, slot->method);
        break;
    default: break;
    }
    if (!v.is_object()) return inline_id(v);
    Heap* h = heap_of(v.object());
    if (h && v.is(Kind::Instance)) {
        auto* inst = v.as<InstanceObject>();
        // Zero means no number yet. One is drawn at the first request and kept in the instance,
        // where the test at the top finds it next time.
        if (!inst->id) inst->id = h->fresh_id();
        return inst->id;
    }
    if (h && v.is(Kind::DictView)) {
        // A view shares its dict's body but is an object of its own.
        const std::uint64_t dict_id = h->object_id(v.object());
        // The dict's number is spelled out byte by byte, followed by the low byte of aux16, so
        // views of one dict that differ in that byte get different numbers.
        const char raw[9] = {static_cast<char>(dict_id),       static_cast<char>(dict_id >> 8),
                             static_cast<char>(dict_id >> 16), static_cast<char>(dict_id >> 24),
                             static_cast<char>(dict_id >> 32), static_cast<char>(dict_id >> 40),
                             static_cast<char>(dict_id >> 48), static_cast<char>(dict_id >> 56),
                             static_cast<char>(v.aux16())};
        return content_id(Kind::DictView, {raw, sizeof raw});
    }
    if (!h) {
        // An object made outside any interpreter has no counter: a digest, never the address.
        const auto address = reinterpret_cast<std::uintptr_t>(v.object());
        return content_id(v.kind(), {reinterpret_cast<const char*>(&address), sizeof address});
    }
    return h->object_id(v.object());
}

Result<Value> resolve_pending(const Value& v) {
    if (!v.is(Kind::LazyProxy)) return v;
    const Heap* h = current_heap();
    // With no hook to wait with, the proxy itself comes back, so a caller must check the kind
    // again before recursing.
    if (!h || !h->hooks || !h->hooks->resolve_pending) return v;
    return h->hooks->resolve_pending(v);
}

std::int64_t identity_hash(const Value& v) {
    return pointer_hash(identity_number(v));
}

Result<std::int64_t> hash_value_of_kind(const Value& v) {
    switch (v.kind()) {
    case Kind::LazyProxy: {
        const Value resolved = QV_TRY(resolve_pending(v));
        // Still a proxy: hashing it through hash_value would recurse without end.
        if (resolved.is(Kind::LazyProxy)) return identity_hash(v);
        return hash_value(resolved);
    }
    case Kind::None: return pyhash::NONE_HASH;
    // Numbers that compare equal must hash equal across kinds: True, 1, 1.0 and Fraction(1, 1) all
    // give 1.
    case Kind::Bool: return v.bool_value() ? 1 : 0;
    case Kind::Int: return pyhash::hash_int(v.int_value());
    case Kind::BigInt: return pyhash::hash_int_residue(bigint_sign(v) < 0, bigint_hash_residue(v));
    case Kind::Float: return pyhash::hash_double(v.float_value());
    case Kind::Complex: {
        const auto* c = v.as<ComplexObject>();
        return pyhash::hash_complex(c->real, c->imag);
    }
    case Kind::String: {
        auto* s = v.as<StrObject>();
        if (!(s->flags & OBJ_HASHED)) {
            // The charged hash can fail. The flag is set only after it succeeds, so a failed
            // attempt leaves the str unhashed and the next call starts again.
            s->hash = QV_TRY(pyhash::hash_str_charged(s->view(), s->length));
            s->flags |= OBJ_HASHED;
        }
        return s->hash;
    }
    case Kind::Bytes: {
        auto* b = v.as<BytesObject>();
        if (!(b->flags & OBJ_HASHED)) {
            b->hash = QV_TRY(pyhash::hash_bytes_charged(b->view()));
            b->flags |= OBJ_HASHED;
        }
        return b->hash;
    }
    case Kind::MemoryView: return types::view_hash(v);
    // A union hashes by its members in any order, as it compares.
    case Kind::Type: return pointer_hash(content_id(Kind::Type, union_key(name_text(v))));
    case Kind::Tuple: {
        // The guard has to live until the items are hashed, as nested tuples come back through
        // this case and count their depth with it. A tuple's hash is not stored, so each call
        // walks the items again.
        cycle::DepthGuard depth;
        if (!depth.ok())
            return raise_error(Exc::RecursionError, "maximum recursion depth exceeded");
        QV_TRY(depth.charge(tuple_items(v).size()));
        return grow_stack([&] { return hash_tuple(tuple_items(v)); });
    }
    case Kind::Frozenset: return hash_frozenset_body(*set_body(v));
    case Kind::Range: return types::range_hash(*v.as<RangeObject>());
    case Kind::Date: return hash_date(date_of(v));
    case Kind::Time: return hash_time(v);
    case Kind::DateTime: return hash_datetime(v);
    case Kind::TimeDelta: return hash_timedelta(timedelta_us(v));
    case Kind::TimeZone: return hash_timedelta(timezone_us(v));
    case Kind::Decimal: return hash_decimal_value(v);
    case Kind::Fraction: {
        const auto* f = v.as<FractionObject>();
        return pyhash::hash_rational(is_negative(f->numerator), residue_of(f->numerator),
                                     residue_of(f->denominator));
    }
    case Kind::EnumMember: {
        // A user __hash__ takes precedence over the rules for the enum's kind.
        if (const Heap* h = current_heap(); h && h->hooks && h->hooks->user_hash) {
            const std::optional<std::int64_t> r = QV_TRY(h->hooks->user_hash(v));
            if (r) return *r;
        }
        auto* m = v.as<EnumMemberObject>();
        // IntEnum, IntFlag, StrEnum and float enums hash as their value; Enum and Flag by the
        // member's name.
        switch (m->enum_kind) {
        case EnumKind::Float:
        case EnumKind::Int:
        case EnumKind::IntFlag:
        // A member that equals its plain value must be found under it in a dict, so it shares that
        // value's hash.
        case EnumKind::Str: return hash_value(m->value);
        case EnumKind::Plain:
        case EnumKind::Flag: break;
        }
        if (!(m->flags & OBJ_HASHED)) {
            // Only the name counts, so members of the same name in two enums collide and equality
            // tells them apart.
            m->name_hash = pyhash::hash_str(m->name);
            m->flags |= OBJ_HASHED;
        }
        return m->name_hash;
    }
    case Kind::Instance:
        if (hashed_by_identity(*v.as<InstanceObject>())) return identity_hash(v);
        return hash_user(v);
    case Kind::Exception: return hash_user(v);
    // A class whose metaclass is a class of the program hashes by the metaclass's __hash__.
    case Kind::Class:
        if (v.as<ClassObject>()->metaclass.is(Kind::Class)) return hash_user(v);
        return identity_hash(v);
    case Kind::BoundMethod: {
        if (slot_identity(v)) return identity_hash(v);
        const auto* m = v.as<BoundMethodObject>();
        return hash_bound(m->receiver, m->function, m->method);
    }
    case Kind::ExceptionMethod: {
        const auto* m = v.as<ExceptionMethodObject>();
        // No function is given, so hash_bound mixes in the hash of the method's name.
        return hash_bound(m->exception, Value(), m->method);
    }
    case Kind::List:
    case Kind::Array:
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Set:
    case Kind::ByteArray:
    case Kind::Slice:
    case Kind::Deque:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::ChainMap: return std::unexpected(unhashable(v));
    case Kind::DictView:
        // A values view compares by identity and can hash that way; keys and items views compare
        // like sets.
        if (dict_view_kind(v) == DictViewKind::Values) return identity_hash(v);
        return std::unexpected(unhashable(v));
    case Kind::RePattern: {
        const auto* p = v.as<RePatternObject>();
        const std::int64_t h = QV_TRY(hash_value(p->pattern)) ^ static_cast<std::int64_t>(p->flags);
        return h == -1 ? -2 : h;
    }
    // A kind added later that compares by content needs a case above, or equal values would hash
    // apart.
    default: return identity_hash(v);
    }
}

} // namespace quorvane::value
