// Filling the slots of a class's DunderTable.
#include "eval/protocol/protocol_table.hpp"

#include <memory>

#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::protocol {

using value::ClassObject;
using value::DunderTable;

const Value UNHASHABLE;

namespace {

// The method each slot names, in the order of value::Dunder.
constexpr Symbol NAMES[] = {
    SYM___add__,       SYM___sub__,     SYM___mul__,      SYM___matmul__,    SYM___truediv__,
    SYM___mod__,       SYM___pow__,     SYM___lshift__,   SYM___rshift__,    SYM___or__,
    SYM___xor__,       SYM___and__,     SYM___floordiv__, SYM___radd__,      SYM___rsub__,
    SYM___rmul__,      SYM___rmatmul__, SYM___rtruediv__, SYM___rmod__,      SYM___rpow__,
    SYM___rlshift__,   SYM___rrshift__, SYM___ror__,      SYM___rxor__,      SYM___rand__,
    SYM___rfloordiv__, SYM___iadd__,    SYM___isub__,     SYM___imul__,      SYM___imatmul__,
    SYM___itruediv__,  SYM___imod__,    SYM___ipow__,     SYM___ilshift__,   SYM___irshift__,
    SYM___ior__,       SYM___ixor__,    SYM___iand__,     SYM___ifloordiv__, SYM___eq__,
    SYM___ne__,        SYM___lt__,      SYM___le__,       SYM___gt__,        SYM___ge__,
    SYM___neg__,       SYM___pos__,     SYM___invert__,   SYM___bool__,      SYM___len__,
    SYM___getitem__,   SYM___setitem__, SYM___delitem__,  SYM___contains__,  SYM___iter__,
    SYM___next__,      SYM___repr__,    SYM___str__,      SYM___format__,    SYM___index__,
    SYM___divmod__,    SYM___rdivmod__, SYM___hash__};
static_assert(std::size(NAMES) == value::DUNDER_COUNT);

const Value* walk(const ClassObject& c, Symbol name) {
    if (const Value* v = c.dict.find(name)) return v;
    for (const Value& base : c.mro_rest) {
        if (const Value* v = base.as<ClassObject>()->dict.find(name)) return v;
    }
    return nullptr;
}

// The __hash__ hashing finds: the first class of the MRO that sets __hash__ decides, and one
// that sets it to None disables hashing. A class body that defines __eq__ without __hash__ has
// set it to None; an __eq__ given to a class once made leaves its __hash__ as it was.
const Value* hash_entry(const ClassObject& c) {
    auto own = [](const ClassObject& k) -> const Value* {
        const Value* m = k.dict.find(SYM___hash__);
        if (!m) return nullptr;
        return m->is_none() ? &UNHASHABLE : m;
    };
    if (const Value* m = own(c)) return m;
    for (const Value& base : c.mro_rest) {
        if (const Value* m = own(*base.as<ClassObject>())) return m;
    }
    return nullptr;
}

} // namespace

const Value* find_class_dunder(ClassObject& c, Dunder d) {
    if (!c.dunders) c.dunders = std::make_unique<DunderTable>();
    DunderTable& t = *c.dunders;
    if (t.version != c.version) {
        t.known = 0;
        t.version = c.version;
    }
    const Value* entry = d == value::DUNDER_HASH ? hash_entry(c) : walk(c, NAMES[d]);
    t.entry[d] = entry;
    t.known |= std::uint64_t(1) << d;
    return entry;
}

ClassObject* other_dunder_class(const Value& v) {
    switch (v.kind()) {
    case Kind::Instance: return v.as<value::InstanceObject>()->cls.as<ClassObject>();
    case Kind::EnumMember: return v.as<value::EnumMemberObject>()->cls.as<ClassObject>();
    case Kind::Exception: {
        const Value& t = value::exception_object(v)->type;
        return t.is(Kind::Class) ? t.as<ClassObject>() : nullptr;
    }
    case Kind::Class: {
        const Value& meta = v.as<ClassObject>()->metaclass;
        return meta.is(Kind::Class) ? meta.as<ClassObject>() : nullptr;
    }
    default: return nullptr;
    }
}

} // namespace quorvane::eval::protocol
