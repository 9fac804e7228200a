// Members of Flag and IntFlag enums combined with |, & and ^, inverted with ~, tested with
// `in` and iterated, as CPython 3.11's enum module does: a result whose value is a member's
// is that member; any other value is a pseudo-member of the class, made once, named by the
// single-bit members it holds in ascending order ("X|R"), an IntFlag's other bits appended
// as a number ("A|4"), and without a name when no member's bit is in it.
#include <algorithm>

#include "eval/protocol.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "records.hpp"
#include "value_text.hpp"

namespace quorvane::eval {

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

// The single-bit members of the class whose bits are in `v`, in ascending order of value.
std::vector<Value> canonical_members(const ClassObject& c, std::int64_t v) {
    std::vector<Value> out;
    for (const Value& m : c.enum_members) {
        const std::int64_t b = bits(m);
        if (single_bit(b) && (v & b) == b) out.push_back(m);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Value& x, const Value& y) { return bits(x) < bits(y); });
    return out;
}

// Every bit the class's members use.
std::int64_t mask_of(const ClassObject& c) {
    std::int64_t mask = 0;
    for (const Value& m : c.enum_members) {
        if (flag_of(m)) mask |= bits(m);
    }
    return mask;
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
    for (const Value& m : c->enum_members) {
        if (bits(m) == v) return m;
    }
    for (const Value& m : c->flag_pseudo_members) {
        if (bits(m) == v) return m;
    }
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
    c->flag_pseudo_members.push_back(member);
    return member;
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
    const std::int64_t mask = mask_of(*m->cls.as<ClassObject>());
    return QV_TRY(flag_member(m->cls, mask & ~m->value.int_value()));
}

bool is_flag(const Value& v) {
    return flag_of(v) != nullptr;
}

Result<bool> flag_contains(const Value& container, const Value& needle) {
    const EnumMemberObject* c = flag_of(container);
    const EnumMemberObject* n = flag_of(needle);
    if (!n || !n->cls.same_payload(c->cls))
        return value::raise_error("TypeError",
                                  fill("unsupported operand type(s) for 'in': '{}' and '{}'",
                                       value::type_name(needle), value::type_name(container)));
    const std::int64_t x = n->value.int_value();
    return (x & c->value.int_value()) == x;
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

} // namespace quorvane::eval
