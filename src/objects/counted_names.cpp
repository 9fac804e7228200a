/*
 * Balances the holds that attribute maps and class records have on counted names in a heap's
 * symbol table. Adding a counted name takes a hold and flags the owner; the releasing functions
 * test that flag before they look for a heap. Releases go to the heap found from the owner, not to
 * the current one. Entries must still be in the map when a release walks it, since they tell which
 * names to let go.
 */
#include "objects/counted_names.hpp"

#include <algorithm>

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
        // An owner tagged for another heap takes no hold here, because its release would go
        // through its own heap.
        if (h->tag() != owner.heap_tag) return;
        h->symbols->hold(name);
        owner.flags |= OBJ_COUNTED_NAMES;
    }
}

void hold_class_record_name(ClassObject& owner, Symbol name) {
    if (Heap* h = current_heap(); h && h->symbols && h->symbols->counted(name)) {
        // A class of no heap or of another lives on its own terms: the name stays.
        if (h->tag() != owner.heap_tag) return h->symbols->pin(name);
        h->symbols->hold(name);
        owner.held_names.push_back(name);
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
    // Cleared before the walk, so a second call returns at once and gives no hold back twice.
    owner.flags &= ~OBJ_COUNTED_NAMES;
    AttrMap* map = counting_map(owner);
    Heap* h = heap_of(&owner);
    if (!map || !h || !h->symbols) return;
    for (const auto& entry : map->entries()) h->symbols->release(entry.first);
    if (owner.type == ObjType::Class) {
        auto& c = static_cast<ClassObject&>(owner);
        h->symbols->release(c.name_symbol);
        for (Symbol name : c.held_names) h->symbols->release(name);
        c.held_names.clear();
    }
}

void drop_counted_entries(Object& owner, AttrMap& map, std::size_t n) {
    auto& entries = map.entries();
    // Keeps the start index from wrapping: with 10 entries, 4 releases indexes 6 to 9, and 25
    // becomes 10.
    n = std::min(n, entries.size());
    if (owner.flags & OBJ_COUNTED_NAMES)
        if (Heap* h = heap_of(&owner); h && h->symbols)
            for (std::size_t i = entries.size() - n; i < entries.size(); ++i)
                h->symbols->release(entries[i].first);
    entries.erase(entries.end() - static_cast<std::ptrdiff_t>(n), entries.end());
}

} // namespace quorvane::value
