#include "objects/class_object.hpp"

#include <algorithm>
#include <atomic>

#include "objects/counted_names.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/slots.hpp"
#include "objects/str_object.hpp"
#include "objects/vars_dict.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

std::uint64_t symbol_length(Symbol s) {
    const Heap* h = current_heap();
    return h && h->symbols ? h->symbols->text(s).size() : 0;
}

} // namespace

Result<Value> make_class(std::string name, Symbol name_symbol) {
    ClassObject* c = QV_TRY(new_object<ClassObject>(CLASS_BASE + name.size()));
    c->qualname = name;
    c->name = std::move(name);
    c->name_symbol = name_symbol;
    c->version = fresh_class_version();
    c->dict.keep_positions(c);
    return Value::adopt(Kind::Class, c);
}

std::uint64_t fresh_class_version() {
    // Classes of every interpreter tag caches with it, hence atomic.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {

void unlink(std::vector<ClassObject*>& list, const ClassObject* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// Takes `c` out of a base's list of subclasses. The place it leaves holds a null, so the others
// keep their order without a shift; a search that passes more nulls than about the square root
// of the list's length drops them all. A base of many subclasses freed oldest first (as a list
// of them is) then costs each about that root, not the whole list; the newest, as a class made
// and dropped in a loop is, costs nothing.
void unlink_subclass(std::vector<ClassObject*>& list, const ClassObject* c) {
    if (!list.empty() && list.back() == c) {
        list.pop_back();
        while (!list.empty() && !list.back()) list.pop_back();
        return;
    }
    std::size_t nulls = 0, at = 0;
    for (; at < list.size() && list[at] != c; ++at) nulls += !list[at];
    if (at == list.size()) return;
    list[at] = nullptr;
    while (!list.empty() && !list.back()) list.pop_back();
    if (nulls * nulls > list.size() + 256) std::erase(list, nullptr);
}

} // namespace

void detach_class_links(ClassObject& c) {
    for (ClassObject* base : c.linked_bases) unlink_subclass(base->subclasses, &c);
    for (ClassObject* sub : c.subclasses)
        if (sub) unlink(sub->linked_bases, &c);
    c.linked_bases.clear();
    c.subclasses.clear();
}

ClassObject::~ClassObject() {
    detach_class_links(*this);
}

void class_namespace_changed(ClassObject& c) {
    if (c.linked_bases.empty()) {
        for (const Value& base : c.mro_rest) {
            auto* b = base.as<ClassObject>();
            b->subclasses.push_back(&c);
            c.linked_bases.push_back(b);
        }
    }
    c.version = fresh_class_version();
    for (ClassObject* sub : c.subclasses)
        if (sub) sub->version = fresh_class_version();
}

Result<Value> make_instance(const Value& cls, std::uint32_t attrs_room) {
    const auto* c = cls.as<ClassObject>();
    InstanceObject* inst = QV_TRY(
        new_object<InstanceObject>(INSTANCE_BASE + c->name.size() + attrs_room * INSTANCE_SLOT));
    inst->cls = cls;
    if (attrs_room) inst->attrs.entries().reserve(attrs_room);
    return Value::adopt(Kind::Instance, inst);
}

Result<Value> make_enum_member(const Value& cls, std::string name, Value value, EnumKind kind) {
    const auto* c = cls.as<ClassObject>();
    EnumMemberObject* m = QV_TRY(
        new_object<EnumMemberObject>(32 + c->name.size() + name.size() + inline_size(value)));
    m->cls = cls;
    m->name = std::move(name);
    m->value = std::move(value);
    m->enum_kind = kind;
    return Value::adopt(Kind::EnumMember, m);
}

namespace {

// What a map of `count` attributes in `room` places holds beside its entries: the places, and
// the index of a map past AttrMap's INDEX_FROM entries.
std::uint64_t storage_size(std::size_t count, std::size_t room) {
    return room * INSTANCE_SLOT + (count >= AttrMap::INDEX_FROM ? count * INSTANCE_INDEX : 0);
}

std::uint64_t storage_size(const AttrMap& m) {
    return storage_size(m.size(), m.capacity());
}

// The attribute changes themselves, without the vars() dict. An append into a full map doubles
// its places, as the vector holding them grows; the growth is charged before it is made.
Result<void> add_attr(InstanceObject& inst, Symbol name, Value v) {
    const std::size_t count = inst.attrs.size(), room = inst.attrs.capacity();
    const std::size_t grown = count < room ? room : count + std::max<std::size_t>(count, 1);
    QV_TRY(charge_object(&inst, inline_size(v) + symbol_length(name) +
                                    storage_size(count + 1, grown) - storage_size(count, room)));
    inst.attrs.append(name, std::move(v));
    hold_counted_name(inst, name);
    return {};
}

Result<void> set_attr(InstanceObject& inst, Symbol name, Value v) {
    if (Value* old = inst.attrs.find(name)) {
        // Rebinding: the value is replaced in place; the old one goes once the map holds the new.
        QV_TRY(recharge_object(&inst, static_cast<std::int64_t>(inline_size(v)) -
                                          static_cast<std::int64_t>(inline_size(*old))));
        Value previous = std::exchange(*old, std::move(v));
        return {};
    }
    return add_attr(inst, name, std::move(v));
}

bool remove_attr(InstanceObject& inst, Symbol name) {
    Value removed;
    const std::uint64_t storage = storage_size(inst.attrs);
    if (!inst.attrs.remove(name, &removed)) return false;
    credit_object(&inst,
                  symbol_length(name) + inline_size(removed) + storage - storage_size(inst.attrs));
    release_counted_name(inst, name);
    return true;
}

Result<void> change_vars(InstanceObject& inst, Symbol name, const Value* v) {
    return mirror_into_vars(*dict_body(inst.vars), name, v);
}

} // namespace

InstanceObject::~InstanceObject() {
    detach_vars(*this);
}

bool is_slot_name(const ClassObject& c, Symbol name) {
    // The first class along the MRO with an entry of the name decides: a class attribute that
    // shadows an inherited slot's member sends the name to the instance's __dict__.
    auto member = [name](const Value& entry) {
        return entry.is(Kind::Property) &&
               entry.as<PropertyObject>()->descriptor == DescriptorKind::Member &&
               entry.as<PropertyObject>()->name == name;
    };
    if (const Value* entry = c.dict.find(name)) return member(*entry);
    for (const Value& base : c.mro_rest) {
        if (const Value* entry = base.as<ClassObject>()->dict.find(name)) return member(*entry);
    }
    return false;
}

namespace {

// Whether a change of the attribute `name` reaches the instance's vars() dict.
bool in_vars(const InstanceObject& inst, Symbol name) {
    return !inst.vars.is_none() && !is_slot_name(*inst.cls.as<ClassObject>(), name);
}

} // namespace

Result<void> instance_set_attr(InstanceObject& inst, Symbol name, Value v) {
    if (in_vars(inst, name)) [[unlikely]] {
        const Value kept = v;
        QV_TRY(set_attr(inst, name, std::move(v)));
        return change_vars(inst, name, &kept);
    }
    return set_attr(inst, name, std::move(v));
}

Result<void> instance_add_attr(InstanceObject& inst, Symbol name, Value v) {
    if (in_vars(inst, name)) [[unlikely]] {
        const Value kept = v;
        QV_TRY(add_attr(inst, name, std::move(v)));
        return change_vars(inst, name, &kept);
    }
    return add_attr(inst, name, std::move(v));
}

bool instance_remove_attr(InstanceObject& inst, Symbol name) {
    if (!remove_attr(inst, name)) return false;
    if (in_vars(inst, name)) [[unlikely]]
        (void)change_vars(inst, name, nullptr);
    return true;
}

Result<Value> instance_vars(InstanceObject& inst) {
    if (!inst.vars.is_none()) return inst.vars;
    const Heap* h = current_heap();
    Value dict = QV_TRY(make_dict());
    DictBody& d = *dict_body(dict);
    const ClassObject& c = *inst.cls.as<ClassObject>();
    for (const auto& [name, v] : inst.attrs.entries()) {
        if (is_slot_name(c, name)) continue;
        Value key = QV_TRY(make_str(h && h->symbols ? h->symbols->text(name) : ""));
        QV_TRY(dict_set(d, std::move(key), v));
    }
    d.attrs_of = &inst;
    inst.vars = dict;
    return dict;
}

Result<void> instance_vars_changed(InstanceObject& inst, const Value& key, const Value* v) {
    Heap* h = current_heap();
    if (!key.is(Kind::String) || !h || !h->symbols) return {};
    const Symbol name = h->symbols->intern(str_view(key));
    // The dict's entry of a slot's name stands beside the slot, as in CPython.
    if (is_slot_name(*inst.cls.as<ClassObject>(), name)) return {};
    if (!v) {
        remove_attr(inst, name);
        return {};
    }
    return set_attr(inst, name, *v);
}

void detach_vars(InstanceObject& inst) {
    if (inst.vars.is(Kind::Dict)) dict_body(inst.vars)->attrs_of = nullptr;
}

const ClassObject* user_class_of(const Value& v) {
    switch (v.kind()) {
    case Kind::Instance: return v.as<InstanceObject>()->cls.as<ClassObject>();
    case Kind::EnumMember: return v.as<EnumMemberObject>()->cls.as<ClassObject>();
    case Kind::Exception: {
        const Value& t = v.as<ExceptionObject>()->type;
        return t.is(Kind::Class) ? t.as<ClassObject>() : nullptr;
    }
    default: return nullptr;
    }
}

} // namespace quorvane::value
