#include "objects/counted_names.hpp"

#include "objects/class_object.hpp"
#include "objects/function_object.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

AttrMap* counting_map(Object& owner) {
    switch (owner.type) {
    case ObjType::Instance: return &static_cast<InstanceObject&>(owner).attrs;
    case ObjType::Class: return &static_cast<ClassObject&>(owner).dict;
    case ObjType::Function: return &static_cast<FunctionObject&>(owner).attrs;
    default: return nullptr;
    }
}

} // namespace

void hold_counted_name(Object& owner, Symbol name) {
    if (Heap* h = current_heap(); h && h->symbols && h->symbols->counted(name)) [[unlikely]] {
        if (h->tag() != owner.heap_tag) return;
        h->symbols->hold(name);
        owner.flags |= OBJ_COUNTED_NAMES;
    }
}

void release_counted_name(Object& owner, Symbol name) {
    if (owner.flags & OBJ_COUNTED_NAMES)
        if (Heap* h = heap_of(&owner); h && h->symbols) h->symbols->release(name);
}

// The heap that made the object outlives its symbol table's use: once it is gone the names
// are left as they are.
void release_counted_names(Object& owner) {
    if (!(owner.flags & OBJ_COUNTED_NAMES)) return;
    owner.flags &= ~OBJ_COUNTED_NAMES;
    AttrMap* map = counting_map(owner);
    Heap* h = heap_of(&owner);
    if (!map || !h || !h->symbols) return;
    for (const auto& entry : map->entries()) h->symbols->release(entry.first);
    if (owner.type == ObjType::Class)
        h->symbols->release(static_cast<ClassObject&>(owner).name_symbol);
}

} // namespace quorvane::value
