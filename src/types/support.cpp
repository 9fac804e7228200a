/*
 * Turns a value into an index, a small integer, a double or the text of an enum member. Each
 * conversion passes its argument through `unwrap_enum` first and then chooses by kind, so an int
 * enum member takes the same path as the int it holds. An unsuitable kind gives an empty or null
 * result rather than an error.
 */
#include "types/support.hpp"

#include <cmath>

#include "numeric/bigint.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "text/value_text.hpp"

namespace quorvane::types {

Result<std::optional<Value>> index_int(const Value& v) {
    const Value& u = detail::unwrap_enum(v);
    switch (u.kind()) {
    case Kind::Int:
    case Kind::BigInt: return u;
    // True becomes the Int 1, so a builtin kind gives only an Int or a BigInt.
    case Kind::Bool: return Value::from_int(u.bool_value());
    case Kind::Instance: {
        const value::Heap* h = value::current_heap();
        // An instance's index comes only from the heap's hook; with no heap or no hook it has
        // none.
        if (h && h->hooks && h->hooks->user_index) return h->hooks->user_index(u);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace quorvane::types

namespace quorvane::types::detail {

// Follows nested members until a value that is no member, or a member of another enum kind, which
// stands for itself. The reference may point into a member's stored value, so it must not outlive
// `v`.
const Value& unwrap_enum(const Value& v) {
    const Value* p = &v;
    while (p->is(Kind::EnumMember)) {
        const auto* m = p->as<value::EnumMemberObject>();
        if (m->enum_kind != value::EnumKind::Int && m->enum_kind != value::EnumKind::Str &&
            m->enum_kind != value::EnumKind::IntFlag && m->enum_kind != value::EnumKind::Float)
            break;
        p = &m->value;
    }
    return *p;
}

const Value* enum_text(const Value& v) {
    if (!v.is(Kind::EnumMember)) return nullptr;
    const Value& data = unwrap_enum(v);
    return data.is(Kind::String) ? &data : nullptr;
}

bool is_int_like(const Value& v) {
    const Value& u = unwrap_enum(v);
    return u.is(Kind::Bool) || u.is(Kind::Int) || u.is(Kind::BigInt);
}

std::optional<std::int64_t> small_int(const Value& v) {
    const Value& u = unwrap_enum(v);
    if (u.is(Kind::Bool)) return u.bool_value() ? 1 : 0;
    if (u.is(Kind::Int)) return u.int_value();
    return std::nullopt;
}

Result<std::optional<double>> real_to_double(const Value& v0) {
    const Value& v = unwrap_enum(v0);
    switch (v.kind()) {
    case Kind::Bool: return v.bool_value() ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(v.int_value());
    case Kind::Float: return v.float_value();
    case Kind::BigInt: {
        const double d = value::bigint_to_double(v);
        // Only an int can overflow to infinity here; an infinite Float has already been returned
        // unchanged.
        if (std::isinf(d))
            return value::raise_error(Exc::OverflowError, "int too large to convert to float");
        return d;
    }
    default: return std::optional<double>();
    }
}

std::uint64_t max_int_bits() {
    const value::Heap* h = value::current_heap();
    return h ? h->max_int_bits : 1'048'576;
}

} // namespace quorvane::types::detail
