// The cycle collector. Reference counting frees everything but reference cycles (a list that
// holds itself, an enum class and its members, a closure that calls itself); the collector
// finds the objects that nothing outside the registry refers to, as CPython's collector does:
//  1. every registered object starts with its reference count;
//  2. each reference from one registered object to another takes one from the target;
//  3. objects left above zero are referred to from outside (a variable, a frame, a C++ local):
//     they and everything they reach are live;
//  4. the rest is garbage: each is kept alive by one extra reference while its contents are
//     cleared, which breaks the cycles, and dropping the extra references frees it.
// The references of the heap's weak table (the classes by name) are taken off in step 2 as if
// a registered object held them, so they make no root; its entries for garbage are dropped.
// Only references held in Values and Refs are followed; a reference the collector does not see
// keeps its target alive, so missing one is safe and following an uncounted one never happens.
#include <type_traits>
#include <vector>

#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/counted_names.hpp"
#include "objects/deque_body.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/iterator_object.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/re_objects.hpp"
#include "objects/set_body.hpp"
#include "objects/tuple.hpp"
#include "objects/zone_objects.hpp"
#include "runtime/collected_closes.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

template <typename Visit>
void visit_attrs(const AttrMap& m, Visit& visit) {
    for (const auto& entry : m.entries()) visit(entry.second);
}

template <typename Visit>
void visit_pairs(const std::vector<std::pair<Value, Value>>& pairs, Visit& visit) {
    for (const auto& [a, b] : pairs) {
        visit(a);
        visit(b);
    }
}

// Calls `child` with every heap object the object holds a counted reference to.
template <typename Child>
void traverse(Object* o, Child&& child) {
    // A str holds no reference: it is stepped over without reading it.
    auto visit = [&](const Value& v) {
        if (v.is_object() && !v.is(Kind::String)) child(v.object());
    };
    switch (o->type) {
    case ObjType::List:
        for (const Value& v : static_cast<ListBody*>(o)->items) visit(v);
        return;
    case ObjType::Tuple:
        for (const Value& v : static_cast<TupleObject*>(o)->view()) visit(v);
        return;
    case ObjType::DefaultDict: visit(static_cast<DefaultDictBody*>(o)->factory); [[fallthrough]];
    case ObjType::Dict:
        for (const DictEntry& e : static_cast<DictBody*>(o)->entries) {
            visit(e.key);
            visit(e.value);
        }
        return;
    case ObjType::Set: {
        auto* s = static_cast<SetBody*>(o);
        for (std::size_t i = 0; i < s->table.capacity(); ++i) {
            if (s->table.slot(i).key) visit(*s->table.slot(i).key);
        }
        return;
    }
    case ObjType::MemoryView: visit(static_cast<MemoryViewObject*>(o)->viewed); return;
    case ObjType::Function: {
        auto* f = static_cast<FunctionObject*>(o);
        for (const Value& v : f->defaults) visit(v);
        visit(f->kw_defaults);
        visit(f->doc);
        visit(f->annotations);
        visit(f->vars);
        visit_attrs(f->attrs, visit);
        for (const Ref<CellObject>& c : f->closure) {
            if (c) child(c.get());
        }
        return;
    }
    case ObjType::Cell: visit(static_cast<CellObject*>(o)->value); return;
    case ObjType::ClockZone: visit(static_cast<ClockZoneObject*>(o)->tz); return;
    case ObjType::ChainView: visit(static_cast<ChainViewBody*>(o)->chain); return;
    case ObjType::Generator: {
        using C = std::remove_reference_t<Child>;
        generator_references(
            *static_cast<GeneratorObject*>(o),
            [](void* cx, Object* target) { (*static_cast<C*>(cx))(target); }, &child);
        return;
    }
    case ObjType::AsyncGenStep: {
        auto* st = static_cast<AsyncGenStepObject*>(o);
        visit(st->generator);
        for (const Value& v : st->args) visit(v);
        return;
    }
    case ObjType::Coroutine: {
        auto* c = static_cast<CoroutineObject*>(o);
        visit(c->function);
        visit(c->body);
        for (const Value& v : c->args) visit(v);
        visit_pairs(c->kwargs, visit);
        if (c->locals)
            for (std::uint32_t i = 0; i < c->local_count; ++i) visit(c->locals[i]);
        if (c->cells)
            for (std::uint32_t i = 0; i < c->cell_count; ++i)
                if (c->cells[i]) child(c->cells[i].get());
        return;
    }
    case ObjType::Slice: {
        auto* s = static_cast<SliceObject*>(o);
        visit(s->start);
        visit(s->stop);
        visit(s->step);
        return;
    }
    case ObjType::Exception: {
        auto* e = static_cast<ExceptionObject*>(o);
        visit(e->type);
        visit(e->args);
        visit(e->cause);
        visit(e->context);
        visit(e->exceptions);
        visit(e->notes);
        visit_attrs(e->attrs, visit);
        return;
    }
    case ObjType::ExceptionMethod: visit(static_cast<ExceptionMethodObject*>(o)->exception); return;
    case ObjType::Lazy:
        for (const Value& v : static_cast<LazyObject*>(o)->items) visit(v);
        return;
    case ObjType::Iterator: {
        auto* it = static_cast<IteratorObject*>(o);
        visit(it->source);
        visit(it->function);
        for (const Value& v : it->parts) visit(v);
        return;
    }
    case ObjType::Class: {
        auto* c = static_cast<ClassObject*>(o);
        for (const Value& v : c->bases) visit(v);
        for (const Value& v : c->mro_rest) visit(v);
        visit_attrs(c->dict, visit);
        visit(c->vars_dict);
        visit(c->fields_mapping);
        visit(c->metaclass);
        visit(c->body_type);
        for (const Value& v : c->enum_members) visit(v);
        visit(c->enum_index);
        visit(c->member_map);
        visit(c->member_names);
        visit(c->value_map);
        visit(c->abstract_set);
        visit(c->abc_index);
        if (c->dataclass_fields) {
            for (const DataclassField& f : *c->dataclass_fields) {
                visit(f.default_value);
                visit(f.default_factory);
                visit(f.metadata);
            }
        }
        return;
    }
    case ObjType::Instance: {
        auto* i = static_cast<InstanceObject*>(o);
        visit(i->cls);
        visit(i->body);
        visit(i->vars);
        visit_attrs(i->attrs, visit);
        return;
    }
    case ObjType::Partial: {
        auto* p = static_cast<PartialObject*>(o);
        visit(p->function);
        for (const Value& v : p->args) visit(v);
        visit_pairs(p->keywords, visit);
        visit_attrs(p->attrs, visit);
        return;
    }
    case ObjType::OperatorGetter: {
        auto* g = static_cast<OperatorGetterObject*>(o);
        for (const Value& v : g->items) visit(v);
        visit_pairs(g->kwargs, visit);
        return;
    }
    case ObjType::LruCache: {
        auto* c = static_cast<LruCacheObject*>(o);
        visit(c->function);
        visit(c->cache);
        return;
    }
    case ObjType::SingleDispatch: {
        auto* d = static_cast<SingleDispatchObject*>(o);
        visit(d->default_function);
        visit_pairs(d->registry, visit);
        visit(d->cache);
        visit(d->registry_places);
        return;
    }
    case ObjType::Deque:
        for (const Value& v : static_cast<DequeBody*>(o)->items) visit(v);
        return;
    case ObjType::ChainMap: visit(static_cast<ChainMapBody*>(o)->maps); return;
    case ObjType::EnumMember: {
        auto* m = static_cast<EnumMemberObject*>(o);
        visit(m->cls);
        visit(m->value);
        return;
    }
    case ObjType::ReMatch: {
        auto* m = static_cast<ReMatchObject*>(o);
        visit(m->string);
        visit(m->pattern);
        return;
    }
    case ObjType::RePattern: visit(static_cast<RePatternObject*>(o)->pattern); return;
    case ObjType::Super:
    case ObjType::SuperClass: {
        auto* s = static_cast<SuperObject*>(o);
        visit(s->defining_class);
        visit(s->receiver);
        return;
    }
    case ObjType::Property: {
        auto* p = static_cast<PropertyObject*>(o);
        visit(p->getter);
        visit(p->setter);
        visit(p->deleter);
        visit(p->doc);
        visit(p->owner);
        return;
    }
    case ObjType::BoundMethod: {
        auto* m = static_cast<BoundMethodObject*>(o);
        visit(m->receiver);
        visit(m->function);
        return;
    }
    case ObjType::UnboundClassMethod: {
        auto* m = static_cast<UnboundClassMethodObject*>(o);
        visit(m->cls);
        visit(m->function);
        return;
    }
    default: return;
    }
}

// How many slots `traverse` looks at: the size of the container's contents.
std::size_t traversal_length(Object* o) {
    switch (o->type) {
    case ObjType::List: return static_cast<ListBody*>(o)->items.size();
    case ObjType::Tuple: return static_cast<TupleObject*>(o)->size;
    case ObjType::Dict:
    case ObjType::DefaultDict: return 2 * static_cast<DictBody*>(o)->entries.size();
    case ObjType::Set: return static_cast<SetBody*>(o)->table.capacity();
    case ObjType::Deque: return static_cast<DequeBody*>(o)->items.size();
    case ObjType::Iterator: return 2 + static_cast<IteratorObject*>(o)->parts.size();
    default: return 8;
    }
}

// Drops every reference the object holds; what is dropped is released when `out` goes. A value
// that is no reference (None, a bool, an int, a float) is left where it is: most fields of a
// function or an instance are such, and nothing is released for them.
void clear(Object* o, std::vector<Value>& out) {
    auto take = [&](Value& v) {
        if (v.is_object()) out.push_back(std::move(v));
    };
    auto take_all = [&](auto& values) {
        for (auto& v : values) take(v);
        values.clear();
    };
    auto take_attrs = [&](AttrMap& m) {
        for (auto& entry : m.entries()) take(entry.second);
        m.clear();
    };
    auto take_pairs = [&](std::vector<std::pair<Value, Value>>& pairs) {
        for (auto& [a, b] : pairs) {
            take(a);
            take(b);
        }
        pairs.clear();
    };
    switch (o->type) {
    case ObjType::List: take_all(static_cast<ListBody*>(o)->items); return;
    case ObjType::Tuple: {
        auto* t = static_cast<TupleObject*>(o);
        for (std::uint64_t i = 0; i < t->size; ++i) take(t->items()[i]);
        return;
    }
    case ObjType::DefaultDict: take(static_cast<DefaultDictBody*>(o)->factory); [[fallthrough]];
    case ObjType::Dict: {
        auto* d = static_cast<DictBody*>(o);
        for (DictEntry& e : d->entries) {
            take(e.key);
            take(e.value);
        }
        d->entries.clear();
        d->index.clear();
        d->used = 0;
        d->fill = 0;
        d->first = 0;
        ++d->mutations;
        return;
    }
    case ObjType::Set: {
        auto* s = static_cast<SetBody*>(o);
        while (std::optional<Value> v = s->table.pop()) out.push_back(std::move(*v));
        return;
    }
    case ObjType::MemoryView: {
        // A view freed with its cycle gives its export back to a bytearray that may live on.
        auto* m = static_cast<MemoryViewObject*>(o);
        m->release();
        take(m->viewed);
        return;
    }
    case ObjType::Function: {
        auto* f = static_cast<FunctionObject*>(o);
        take_all(f->defaults);
        take(f->kw_defaults);
        take(f->doc);
        take(f->annotations);
        if (f->vars.is(Kind::Dict)) value::dict_body(f->vars)->attrs_of = nullptr;
        take(f->vars);
        release_counted_names(*f);
        take_attrs(f->attrs);
        // Cells are released after the other contents, when `closure` goes with the object.
        Closure cells = std::move(f->closure);
        f->closure.clear();
        for (Ref<CellObject>& c : cells) take(c->value);
        return;
    }
    case ObjType::Cell: take(static_cast<CellObject*>(o)->value); return;
    case ObjType::ClockZone: take(static_cast<ClockZoneObject*>(o)->tz); return;
    case ObjType::ChainView: take(static_cast<ChainViewBody*>(o)->chain); return;
    case ObjType::Generator: clear_generator(*static_cast<GeneratorObject*>(o)); return;
    case ObjType::AsyncGenStep: {
        auto* st = static_cast<AsyncGenStepObject*>(o);
        take(st->generator);
        take_all(st->args);
        return;
    }
    case ObjType::Coroutine: {
        auto* c = static_cast<CoroutineObject*>(o);
        take(c->function);
        take(c->body);
        take_all(c->args);
        take_pairs(c->kwargs);
        if (c->locals)
            for (std::uint32_t i = 0; i < c->local_count; ++i) take(c->locals[i]);
        if (c->cells)
            for (std::uint32_t i = 0; i < c->cell_count; ++i)
                if (c->cells[i]) take(c->cells[i]->value);
        return;
    }
    case ObjType::Slice: {
        auto* s = static_cast<SliceObject*>(o);
        take(s->start);
        take(s->stop);
        take(s->step);
        return;
    }
    case ObjType::Exception: {
        auto* e = static_cast<ExceptionObject*>(o);
        take(e->type);
        take(e->cause);
        take(e->context);
        take(e->exceptions);
        take(e->notes);
        take_attrs(e->attrs);
        // The args stay a tuple (empty once its items are cleared) so the object stays valid.
        return;
    }
    case ObjType::ExceptionMethod: take(static_cast<ExceptionMethodObject*>(o)->exception); return;
    case ObjType::Lazy: take_all(static_cast<LazyObject*>(o)->items); return;
    case ObjType::Iterator: {
        auto* it = static_cast<IteratorObject*>(o);
        take(it->source);
        take(it->function);
        take_all(it->parts);
        return;
    }
    case ObjType::Class: {
        auto* c = static_cast<ClassObject*>(o);
        take_all(c->bases);
        take_all(c->mro_rest);
        release_counted_names(*c);
        take_attrs(c->dict);
        take(c->vars_dict);
        take(c->fields_mapping);
        take(c->metaclass);
        take(c->body_type);
        take_all(c->enum_members);
        take(c->enum_index);
        take(c->member_map);
        take(c->member_names);
        take(c->value_map);
        take(c->abstract_set);
        take(c->abc_index);
        if (c->dataclass_fields) {
            for (DataclassField& f : *c->dataclass_fields) {
                take(f.default_value);
                take(f.default_factory);
                take(f.metadata);
            }
        }
        return;
    }
    case ObjType::Instance: {
        auto* i = static_cast<InstanceObject*>(o);
        take(i->body);
        detach_vars(*i);
        take(i->vars);
        release_counted_names(*i);
        take_attrs(i->attrs);
        return;
    }
    case ObjType::Partial: {
        auto* p = static_cast<PartialObject*>(o);
        take(p->function);
        take_all(p->args);
        take_pairs(p->keywords);
        take_attrs(p->attrs);
        return;
    }
    case ObjType::OperatorGetter: {
        auto* g = static_cast<OperatorGetterObject*>(o);
        take_all(g->items);
        take_pairs(g->kwargs);
        return;
    }
    case ObjType::LruCache: {
        auto* c = static_cast<LruCacheObject*>(o);
        take(c->function);
        take(c->cache);
        return;
    }
    case ObjType::SingleDispatch: {
        auto* d = static_cast<SingleDispatchObject*>(o);
        take(d->default_function);
        take_pairs(d->registry);
        take(d->cache);
        take(d->registry_places);
        return;
    }
    case ObjType::Deque: {
        auto& items = static_cast<DequeBody*>(o)->items;
        for (Value& v : items) take(v);
        items.clear();
        return;
    }
    case ObjType::ChainMap: take(static_cast<ChainMapBody*>(o)->maps); return;
    case ObjType::EnumMember: take(static_cast<EnumMemberObject*>(o)->value); return;
    case ObjType::ReMatch: {
        auto* m = static_cast<ReMatchObject*>(o);
        take(m->string);
        take(m->pattern);
        return;
    }
    case ObjType::RePattern: take(static_cast<RePatternObject*>(o)->pattern); return;
    case ObjType::Super:
    case ObjType::SuperClass: {
        auto* s = static_cast<SuperObject*>(o);
        take(s->defining_class);
        take(s->receiver);
        return;
    }
    case ObjType::Property: {
        auto* p = static_cast<PropertyObject*>(o);
        take(p->getter);
        take(p->setter);
        take(p->deleter);
        take(p->doc);
        take(p->owner);
        return;
    }
    case ObjType::BoundMethod: {
        auto* m = static_cast<BoundMethodObject*>(o);
        take(m->receiver);
        take(m->function);
        return;
    }
    case ObjType::UnboundClassMethod: {
        auto* m = static_cast<UnboundClassMethodObject*>(o);
        take(m->cls);
        take(m->function);
        return;
    }
    default: return;
    }
}

} // namespace

std::size_t Heap::collect() {
    if (collecting_) return 0;
    collecting_ = true;
    // Once most places are holes, they are closed, so that a collection costs what the live
    // objects do; the frees that made them paid for that.
    if (objects_.holes() * 2 > objects_.size())
        objects_.compact([](Object* o, std::size_t place) { o->set_registry_index(place); });
    const std::size_t n = objects_.size();
    std::vector<std::int64_t> outside(n);
    // Only the objects the collector looks into can be garbage: the others, and the holes,
    // are live without being read.
    for (std::size_t i = 0; i < n; ++i)
        if (const Object* o = objects_.traversed_at(i)) outside[i] = o->refs;
    auto mine = [&](const Object* o) { return o->heap_tag == tag_ && (o->flags & OBJ_TRAVERSED); };
    std::size_t work_done = n;
    for (std::size_t i = 0; i < n; ++i) {
        Object* o = objects_.traversed_at(i);
        if (!o) continue;
        work_done += traversal_length(o);
        traverse(o, [&](Object* target) {
            if (mine(target)) --outside[target->registry_index()];
        });
    }
    struct WeakPass {
        std::vector<std::int64_t>* outside;
        std::vector<bool>* live;
        std::uint16_t tag;
    };
    std::vector<bool> live(n, false);
    WeakPass weak{&outside, &live, tag_};
    if (weak_table) {
        sweep_weak(
            weak_table,
            [](void* cx, Object* o) {
                auto& w = *static_cast<WeakPass*>(cx);
                if (o->heap_tag == w.tag && (o->flags & OBJ_TRAVERSED))
                    --(*w.outside)[o->registry_index()];
                return false;
            },
            &weak);
    }
    // Everything reachable from an object referred to from outside is live.
    std::vector<Object*> work;
    for (std::size_t i = 0; i < n; ++i) {
        Object* o = objects_.traversed_at(i);
        if (!o || outside[i] > 0) {
            live[i] = true;
            if (o) work.push_back(o);
        }
    }
    // Marks live all that the objects on `work` reach, adding what they are charged to `held`.
    auto spread = [&](std::uint64_t& held) {
        while (!work.empty()) {
            Object* o = work.back();
            work.pop_back();
            traverse(o, [&](Object* target) {
                if (!mine(target) || live[target->registry_index()]) return;
                live[target->registry_index()] = true;
                held += target->charged();
                work.push_back(target);
            });
        }
    };
    std::uint64_t reached = 0;
    spread(reached);
    // A generator suspended in a try or with statement runs its finally blocks and __exit__
    // methods before it goes, as CPython finalizes one before clearing anything: its
    // interpreter closes it at the next statement, and until then it and all it reaches live.
    std::vector<GeneratorObject*> to_close;
    std::uint64_t closing_charge = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Object* o = objects_.traversed_at(i);
        if (live[i] || !o || o->type != ObjType::Generator) continue;
        auto* g = static_cast<GeneratorObject*>(o);
        if (!generator_needs_close(*g)) continue;
        live[i] = true;
        closing_charge += o->charged();
        work.push_back(o);
        to_close.push_back(g);
    }
    spread(closing_charge);
    if (!to_close.empty()) hold_for_close(this, closing_charge);
    for (GeneratorObject* g : to_close) close_collected_generator(*g);
    std::vector<Object*> garbage;
    for (std::size_t i = 0; i < n; ++i) {
        if (!live[i]) garbage.push_back(objects_.at(i));
    }
    for (Object* o : garbage) incref(o);
    if (weak_table && !garbage.empty()) {
        sweep_weak(
            weak_table,
            [](void* cx, Object* o) {
                auto& w = *static_cast<WeakPass*>(cx);
                return o->heap_tag == w.tag && (o->flags & OBJ_TRAVERSED) &&
                       !(*w.live)[o->registry_index()];
            },
            &weak);
    }
    {
        std::vector<Value> dropped;
        for (Object* o : garbage) clear(o, dropped);
    }
    for (Object* o : garbage) decref(o);
    enrolled_since_collect_ = 0;
    // The next automatic collection waits for as many new objects as this one had objects and
    // references to look at, so collecting costs a bounded amount per allocation even when a
    // few huge containers dominate the heap.
    collect_threshold_ = std::max<std::size_t>(10000, work_done);
    accounted_at_collect_ = accounted_;
    collecting_ = false;
    return garbage.size();
}

Heap::~Heap() {
    for (Object*& s : one_char_strs)
        if (s) decref(std::exchange(s, nullptr));
    {
        HeapScope scope(*this);
        while (free_dropped_piece(*this)) {}
        // The heap's owner has dropped every root, so what the registry holds is garbage: the
        // cycles and what they reach. No pass over the references has to tell garbage from
        // what lives, as a collection does: each object that may hold references is held by one
        // more while the contents of all are dropped, then let go. One still referenced from
        // elsewhere is left empty, and leaves the registry below.
        std::vector<Object*> held;
        held.reserve(objects_.live());
        std::size_t contents = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (Object* o = objects_.traversed_at(i)) {
                incref(o);
                held.push_back(o);
                contents += traversal_length(o);
            }
        }
        {
            std::vector<Value> taken;
            taken.reserve(contents);
            for (Object* o : held) clear(o, taken);
        }
        for (Object* o : held) decref(o);
        while (free_dropped_piece(*this)) {}
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_.at(i);
        if (!o) continue;
        o->heap_tag = 0;
        o->flags &= static_cast<std::uint8_t>(~OBJ_HAS_ID);
    }
    objects_.clear();
    release_tag();
}

} // namespace quorvane::value
