// Members of Flag and IntFlag enums combined with |, & and ^, inverted with ~, tested with
// `in` and iterated, as CPython 3.11's enum module does: a result whose value is a member's
// is that member; any other value is a pseudo-member of the class, made once, named by the
// single-bit members it holds in definition order ("R|X"), other bits a KEEP boundary lets
// through appended as a number ("A|4"), and without a name when no member's bit is in it.
// A value with bits no member has is refused (STRICT, Flag's default), cut to the members'
// bits (CONFORM), left a plain int (EJECT) or kept (KEEP, IntFlag's default).
#include <algorithm>
#include <bit>

#include "eval/classes/class_lookup.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::protocol {

using value::ClassObject;
using value::EnumKind;
using value::EnumMemberObject;

namespace {

const EnumMemberObject* flag_of(const Value& v) {
    if (!v.is(Kind::EnumMember)) return nullptr;
    const auto* m = v.as<EnumMemberObject>();
    if (m->enum_kind != EnumKind::Flag && m->enum_kind != EnumKind::IntFlag) return nullptr;
    if (!m->value.is(Kind::Int) || m->value.int_value() < 0) return nullptr;
    return m;
}

std::int64_t bits(const Value& member) {
    return member.as<EnumMemberObject>()->value.int_value();
}

bool single_bit(std::int64_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// The single-bit members of the class whose bits are in `v`, in definition order (which is
// ascending order of value unless the class defines them otherwise, as CPython keeps it).
std::vector<Value> canonical_members(const ClassObject& c, std::int64_t v) {
    std::vector<Value> out;
    for (const Value& m : c.enum_members) {
        const std::int64_t b = bits(m);
        if (single_bit(b) && (v & b) == b) out.push_back(m);
    }
    return out;
}

// The integer an IntFlag operand stands for; nothing for any other value.
std::optional<std::int64_t> int_operand(const Value& v) {
    if (v.is(Kind::Int) && v.int_value() >= 0) return v.int_value();
    if (v.is(Kind::Bool)) return std::int64_t(v.bool_value());
    if (const EnumMemberObject* m = flag_of(v); m && m->enum_kind == EnumKind::IntFlag)
        return m->value.int_value();
    return std::nullopt;
}

} // namespace

Result<Value> flag_member(const Value& cls, std::int64_t v) {
    auto* c = cls.as<ClassObject>();
    if (c->enum_index.is_none()) c->enum_index = QV_TRY(value::make_dict());
    value::DictBody& index = *value::dict_body(c->enum_index);
    const Value key = Value::from_int(v);
    if (const value::DictEntry* found = QV_TRY(value::dict_find(index, key))) return found->value;
    std::string name;
    std::int64_t covered = 0;
    for (const Value& m : canonical_members(*c, v)) {
        if (!name.empty()) name += '|';
        name += m.as<EnumMemberObject>()->name;
        covered |= bits(m);
    }
    if (!name.empty() && covered != v) name += fill("|{}", v & ~covered);
    Value member =
        QV_TRY(value::make_enum_member(cls, std::move(name), Value::from_int(v), *c->enum_kind));
    QV_TRY(value::dict_set(index, key, member));
    return member;
}

namespace {

// enum's bin(): the sign and the digits apart, the digits padded to `width` ("0b0 0111").
std::string flag_bits_text(std::int64_t v, int width) {
    const int length = 64 - std::countl_zero(static_cast<std::uint64_t>(v));
    std::string digits;
    for (int i = std::max(length, width) - 1; i >= 0; --i) digits += (v >> i) & 1 ? '1' : '0';
    return "0b0 " + digits;
}

int bit_length(std::int64_t v) {
    return 64 - std::countl_zero(static_cast<std::uint64_t>(v < 0 ? ~v : v));
}

// The boundary the class was made with ("strict", "conform", "eject", "keep").
std::string boundary_of(const Value& cls) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (const Value* b =
            classes::lookup_in_mro(cls, state::current().symbols.intern("_boundary_"))) {
        const Value& text = b->is(Kind::EnumMember) ? b->as<EnumMemberObject>()->value : *b;
        if (text.is(Kind::String)) return std::string(value::str_view(text));
    }
    return c.enum_kind == EnumKind::IntFlag ? "keep" : "strict";
}

} // namespace

Result<Value> flag_lookup(const Value& cls, const Value& v) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (!v.is(Kind::Int))
        return value::raise_error(Exc::ValueError,
                                  fill("{} is not a valid {}", QV_TRY(value::repr(v)), c.qualname));
    std::int64_t x = v.int_value();
    const std::int64_t mask = c.flag_mask;
    const std::int64_t all_bits = (std::int64_t(1) << bit_length(mask)) - 1;
    if (x < ~all_bits || x > all_bits || (x & (all_bits ^ mask)) != 0) {
        const std::string boundary = boundary_of(cls);
        if (boundary == "strict") {
            const int width = std::max(bit_length(x), bit_length(mask));
            return value::raise_error(
                Exc::ValueError,
                fill("<flag '{}'> invalid value {}\n    given {}\n  allowed {}", c.name, x,
                     flag_bits_text(x, width), flag_bits_text(mask, width)));
        }
        if (boundary == "conform") x &= mask;
        if (boundary == "eject") return v;
        if (boundary == "keep" && x < 0)
            x = std::max(all_bits + 1, std::int64_t(1) << bit_length(x)) + x;
    }
    if (x < 0) x = all_bits + 1 + x;
    return flag_member(cls, x);
}

Result<std::optional<Value>> flag_binary_op(ast::Operator op, const Value& a, const Value& b) {
    if (op != ast::Operator::BitOr && op != ast::Operator::BitAnd && op != ast::Operator::BitXor)
        return std::nullopt;
    const EnumMemberObject* fa = flag_of(a);
    const EnumMemberObject* fb = flag_of(b);
    const EnumMemberObject* owner = fa ? fa : fb;
    if (!owner) return std::nullopt;
    std::optional<std::int64_t> x, y;
    if (fa && fb && fa->cls.same_payload(fb->cls)) {
        x = fa->value.int_value();
        y = fb->value.int_value();
    } else if (owner->enum_kind == EnumKind::IntFlag) {
        x = int_operand(a);
        y = int_operand(b);
        if (fa && fb && fa->enum_kind != EnumKind::IntFlag) owner = fb;
    }
    if (!x || !y) return std::nullopt;
    const std::int64_t v = op == ast::Operator::BitOr    ? (*x | *y)
                           : op == ast::Operator::BitAnd ? (*x & *y)
                                                         : (*x ^ *y);
    return QV_TRY(flag_member(owner->cls, v));
}

Result<std::optional<Value>> flag_invert(const Value& v) {
    const EnumMemberObject* m = flag_of(v);
    if (!m) return std::nullopt;
    std::int64_t mask = m->cls.as<ClassObject>()->flag_mask;
    // An IntFlag keeps the bits it has no member for: it inverts within all the bits up to its
    // highest member's.
    if (m->enum_kind == EnumKind::IntFlag)
        mask = static_cast<std::int64_t>(
            (std::uint64_t{1} << std::bit_width(static_cast<std::uint64_t>(mask))) - 1);
    return QV_TRY(flag_member(m->cls, mask & ~m->value.int_value()));
}

bool is_flag(const Value& v) {
    return flag_of(v) != nullptr;
}

Result<bool> flag_contains(const Value& container, const Value& needle) {
    const EnumMemberObject* c = flag_of(container);
    const EnumMemberObject* n = flag_of(needle);
    if (!n || !n->cls.same_payload(c->cls))
        return value::raise_error(Exc::TypeError,
                                  fill("unsupported operand type(s) for 'in': '{}' and '{}'",
                                       value::type_name(needle), value::type_name(container)));
    const std::int64_t x = n->value.int_value();
    return (x & c->value.int_value()) == x;
}

std::int64_t flag_mask_of(const ClassObject& c) {
    std::int64_t mask = 0;
    for (const Value& m : c.enum_members) {
        if (flag_of(m)) mask |= bits(m);
    }
    return mask;
}

std::vector<Value> flag_class_members(const Value& cls) {
    std::vector<Value> out;
    for (const Value& m : cls.as<ClassObject>()->enum_members) {
        if (!flag_of(m) || single_bit(bits(m))) out.push_back(m);
    }
    return out;
}

std::vector<Value> flag_items(const Value& member) {
    const auto* m = member.as<EnumMemberObject>();
    return canonical_members(*m->cls.as<ClassObject>(), m->value.int_value());
}

} // namespace quorvane::eval::protocol
