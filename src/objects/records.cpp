/*
 * Builds the runtime's heap records, from bytes and classes to deques and bound methods, and keeps
 * their memory charges in step as deques and instance attributes change. A maker works out its
 * cost while its arguments are still intact, allocates, moves the arguments in, and gives the
 * pointer to an owning handle. Later changes go through charge, recharge and credit calls on the
 * owning object, so whatever adds a size must be matched by what removes it. Charges that can fail
 * come before the mutation, which leaves the object unchanged on error.
 */
#include "objects/records.hpp"

#include <atomic>
#include <new>

#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

// Yields 0 when the thread has no heap or symbol table, so an attribute's name is then neither
// charged nor credited.
std::uint64_t symbol_length(Symbol s) {
    const Heap* h = current_heap();
    return h && h->symbols ? h->symbols->text(s).size() : 0;
}

} // namespace

Result<Value> make_complex(double real, double imag) {
    ComplexObject* c = QV_TRY(new_object<ComplexObject>(COMPLEX_COST, real, imag));
    return Value::adopt(Kind::Complex, c);
}

// The header and payload share one allocation, which is why this bypasses new_object and does the
// charge, placement construction and recording itself. For 3 bytes it charges STR_BASE + 3 but
// allocates sizeof(BytesObject) + 4, the extra byte being the terminator.
Result<Value> make_bytes(std::string_view bytes) {
    const std::uint64_t cost = STR_BASE + bytes.size();
    QV_TRY(charge_new(cost));
    void* raw = ::operator new(sizeof(BytesObject) + bytes.size() + 1);
    auto* b = new (raw) BytesObject(bytes.size());
    // An empty view may carry a null pointer, which memcpy must not receive even for a zero
    // length.
    if (!bytes.empty()) std::memcpy(b->data(), bytes.data(), bytes.size());
    b->data()[bytes.size()] = '\0';
    record_new(b, cost);
    return Value::adopt(Kind::Bytes, b);
}

Result<Value> make_bytearray(std::string bytes) {
    ByteArrayBody* b = QV_TRY(new_object<ByteArrayBody>(STR_BASE + bytes.size()));
    b->bytes = std::move(bytes);
    return Value::adopt(Kind::ByteArray, b);
}

Result<Value> make_range(std::int64_t start, std::int64_t stop, std::int64_t step) {
    RangeObject* r = QV_TRY(new_object<RangeObject>(RANGE_COST, start, stop, step));
    return Value::adopt(Kind::Range, r);
}

Result<Value> make_slice(Value start, Value stop, Value step) {
    SliceObject* s = QV_TRY(new_object<SliceObject>(SLICE_COST));
    s->start = std::move(start);
    s->stop = std::move(stop);
    s->step = std::move(step);
    return Value::adopt(Kind::Slice, s);
}

Result<Value> make_function(Kind kind) {
    FunctionObject* f = QV_TRY(new_object<FunctionObject>(FUNCTION_COST));
    // Without a current heap the serial keeps its default.
    if (Heap* h = current_heap()) f->serial = h->next_serial();
    return Value::adopt(kind, f);
}

Result<Value> make_class(std::string name, Symbol name_symbol) {
    ClassObject* c = QV_TRY(new_object<ClassObject>(8 + name.size()));
    // Copied before the next line moves the string away; swapping the two would leave qualname
    // without the text.
    c->qualname = name;
    c->name = std::move(name);
    c->name_symbol = name_symbol;
    // One counter serves the whole process, across threads. Relaxed order is enough because only
    // the uniqueness of the number matters, not its order against other memory writes.
    static std::atomic<std::uint64_t> next_serial{1};
    c->serial = next_serial.fetch_add(1, std::memory_order_relaxed);
    return Value::adopt(Kind::Class, c);
}

// The argument must already be a class, since it is read as a ClassObject unchecked. The charge
// grows with the class name's length, and the instance keeps its own handle to the class.
Result<Value> make_instance(const Value& cls) {
    const auto* c = cls.as<ClassObject>();
    InstanceObject* inst = QV_TRY(new_object<InstanceObject>(INSTANCE_BASE + c->name.size()));
    inst->cls = cls;
    return Value::adopt(Kind::Instance, inst);
}

Result<Ref<CellObject>> make_cell(Value v, bool bound) {
    CellObject* c = QV_TRY(new_object<CellObject>(inline_size(v)));
    c->value = std::move(v);
    c->bound = bound;
    return Ref<CellObject>::adopt(c);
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

Result<Value> make_decimal(Value coefficient, std::int64_t scale, DecimalKind kind) {
    DecimalObject* d = QV_TRY(new_object<DecimalObject>(DECIMAL_COST));
    d->coefficient = std::move(coefficient);
    d->scale = scale;
    d->decimal_kind = kind;
    return Value::adopt(Kind::Decimal, d);
}

// Both parts are stored as given: no reduction, sign handling or zero check happens here.
Result<Value> make_fraction(Value numerator, Value denominator) {
    FractionObject* f = QV_TRY(new_object<FractionObject>(FRACTION_COST));
    f->numerator = std::move(numerator);
    f->denominator = std::move(denominator);
    return Value::adopt(Kind::Fraction, f);
}

Result<Value> make_name_pair(Kind kind, std::string first, std::string second) {
    NamePairObject* p = QV_TRY(new_object<NamePairObject>(16 + first.size() + second.size()));
    p->first = std::move(first);
    p->second = std::move(second);
    return Value::adopt(kind, p);
}

Result<Value> make_memoryview(Value viewed) {
    MemoryViewObject* m = QV_TRY(new_object<MemoryViewObject>(16));
    if (viewed.is(Kind::ByteArray)) {
        auto* body = viewed.as<ByteArrayBody>();
        // Counted only after the view's allocation has succeeded, so a failed make leaves the
        // bytearray's export count untouched.
        ++body->exports;
        m->count = static_cast<std::int64_t>(body->bytes.size());
        m->readonly = false;
    } else {
        // Anything that is not a ByteArray is read as a BytesObject, so callers must pass one of
        // these two kinds.
        m->count = static_cast<std::int64_t>(viewed.as<BytesObject>()->size);
    }
    m->viewed = std::move(viewed);
    return Value::adopt(Kind::MemoryView, m);
}

Result<Value> make_stringio(std::string initial) {
    StringIoBody* b = QV_TRY(new_object<StringIoBody>(STR_BASE + initial.size()));
    b->buf = std::move(initial);
    return Value::adopt(Kind::StringIO, b);
}

// An overlong input keeps its tail: 5 items with a maxlen of 3 give skip = 2, so the last three
// stay. Only those are charged; the skipped ones die with the parameter.
Result<Value> make_deque(std::vector<Value> items, std::optional<std::uint64_t> maxlen) {
    std::size_t skip = 0;
    if (maxlen && items.size() > *maxlen) skip = items.size() - *maxlen;
    const std::span<const Value> kept(items.data() + skip, items.size() - skip);
    DequeBody* d = QV_TRY(new_object<DequeBody>(sequence_cost(kept)));
    d->items.assign(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(skip)),
                    std::make_move_iterator(items.end()));
    d->maxlen = maxlen;
    return Value::adopt(Kind::Deque, d);
}

Result<void> deque_push(DequeBody& d, Value item, bool front) {
    // A zero-length deque drops the item and succeeds, with no charge.
    if (d.maxlen && *d.maxlen == 0) return {};
    QV_TRY(charge_object(&d, LIST_SLOT + inline_size(item)));
    if (front)
        d.items.push_front(std::move(item));
    else
        d.items.push_back(std::move(item));
    // Evicts from the opposite end: pushing 4 at the back of [1, 2, 3] with maxlen 3 leaves [2, 3,
    // 4]. The new item is charged before the old one is credited, so the account must briefly have
    // room for both.
    if (d.maxlen && d.items.size() > *d.maxlen) deque_pop(d, !front);
    return {};
}

std::optional<Value> deque_pop(DequeBody& d, bool front) {
    if (d.items.empty()) return std::nullopt;
    Value out;
    if (front) {
        out = std::move(d.items.front());
        d.items.pop_front();
    } else {
        out = std::move(d.items.back());
        d.items.pop_back();
    }
    // Must mirror the charge in deque_push, or the deque's account drifts with each push and pop.
    credit_object(&d, LIST_SLOT + inline_size(out));
    return out;
}

Result<Value> make_chainmap(std::vector<Value> maps) {
    Value list = QV_TRY(make_list(std::move(maps)));
    ChainMapBody* c = QV_TRY(new_object<ChainMapBody>(24));
    c->maps = std::move(list);
    return Value::adopt(Kind::ChainMap, c);
}

// Returns a copy of the handles, so a caller can walk it while the chain's own list changes.
std::vector<Value> chain_maps(const Value& chain) {
    return list_body(chain.as<ChainMapBody>()->maps)->items;
}

Result<Value> make_lazy(LazyKind kind, std::vector<Value> items) {
    std::uint64_t cost = 24;
    for (const Value& v : items) cost += inline_size(v);
    LazyObject* l = QV_TRY(new_object<LazyObject>(cost));
    l->items = std::move(items);
    l->lazy_kind = kind;
    return Value::adopt(Kind::Lazy, l);
}

// Stores the algorithm name and the input data; nothing is hashed at this point.
Result<Value> make_hash_digest(std::string algorithm, std::string data) {
    HashDigestBody* h = QV_TRY(new_object<HashDigestBody>(16 + algorithm.size() + data.size()));
    h->algorithm = std::move(algorithm);
    h->data = std::move(data);
    return Value::adopt(Kind::HashDigest, h);
}

Result<Value> make_property(Value getter, Value setter, Value deleter, Value doc) {
    PropertyObject* p = QV_TRY(new_object<PropertyObject>(16));
    p->getter = std::move(getter);
    p->setter = std::move(setter);
    p->deleter = std::move(deleter);
    p->doc = std::move(doc);
    return Value::adopt(Kind::Property, p);
}

// Shares PropertyObject with plain properties and method wrappers, so readers must check
// descriptor before trusting the other fields. Here owner and name are set and the accessors stay
// at their defaults.
Result<Value> make_generated_method(Value owner, Symbol name) {
    PropertyObject* p = QV_TRY(new_object<PropertyObject>(16));
    p->descriptor = DescriptorKind::Generated;
    p->owner = std::move(owner);
    p->name = name;
    return Value::adopt(Kind::Property, p);
}

Result<Value> make_method_wrapper(DescriptorKind kind, Value function) {
    PropertyObject* p = QV_TRY(new_object<PropertyObject>(16));
    p->descriptor = kind;
    // The wrapped function sits in the getter slot.
    p->getter = std::move(function);
    return Value::adopt(Kind::Property, p);
}

Result<Value> make_bound_method(Value receiver, Value function, std::string method) {
    BoundMethodObject* m =
        QV_TRY(new_object<BoundMethodObject>(16 + method.size() + inline_size(receiver)));
    m->receiver = std::move(receiver);
    m->function = std::move(function);
    m->method = std::move(method);
    return Value::adopt(Kind::BoundMethod, m);
}

Result<Value> make_super(Kind kind, Value defining_class, Value receiver) {
    // Any kind other than Super gets the SuperClass object type.
    const ObjType type = kind == Kind::Super ? ObjType::Super : ObjType::SuperClass;
    SuperObject* s = QV_TRY(new_object<SuperObject>(16, type));
    s->defining_class = std::move(defining_class);
    s->receiver = std::move(receiver);
    return Value::adopt(kind, s);
}

Result<Value> make_partial(Value function, std::vector<Value> args,
                           std::vector<std::pair<Value, Value>> keywords) {
    std::uint64_t cost = 16 + inline_size(function);
    for (const Value& a : args) cost += inline_size(a);
    // Only the keyword values count towards the cost; their keys add nothing.
    for (const auto& kw : keywords) cost += inline_size(kw.second);
    PartialObject* p = QV_TRY(new_object<PartialObject>(cost));
    p->function = std::move(function);
    p->args = std::move(args);
    p->keywords = std::move(keywords);
    return Value::adopt(Kind::Partial, p);
}

Result<void> instance_set_attr(InstanceObject& inst, Symbol name, Value v) {
    // The sizes are cast to signed because the change may be negative: going from 40 to 16 must
    // give -24, where unsigned subtraction would wrap.
    if (Value* old = inst.attrs.find(name)) {
        // Rebinding: the value is replaced in place; the old one goes once the map holds the new.
        QV_TRY(recharge_object(&inst, static_cast<std::int64_t>(inline_size(v)) -
                                          static_cast<std::int64_t>(inline_size(*old))));
        Value previous = std::exchange(*old, std::move(v));
        return {};
    }
    QV_TRY(recharge_object(&inst, static_cast<std::int64_t>(inline_size(v) + symbol_length(name))));
    Value previous = inst.attrs.set(name, std::move(v));
    return {};
}

bool instance_remove_attr(InstanceObject& inst, Symbol name) {
    Value removed;
    if (!inst.attrs.remove(name, &removed)) return false;
    // Credits the name plus the value's present size, which matches what instance_set_attr built
    // up. A 5-byte name with a value of size 16 charges 21, rebinding to size 24 adds 8, and
    // removal returns 29.
    credit_object(&inst, symbol_length(name) + inline_size(removed));
    return true;
}

// The pointer is borrowed and takes no reference, so the class must be kept alive by the value or
// another owner while it is used.
const ClassObject* user_class_of(const Value& v) {
    switch (v.kind()) {
    case Kind::Instance: return v.as<InstanceObject>()->cls.as<ClassObject>();
    case Kind::EnumMember: return v.as<EnumMemberObject>()->cls.as<ClassObject>();
    case Kind::Exception: {
        const Value& t = v.as<ExceptionObject>()->type;
        // An exception's type need not be a class value; such exceptions give null, like kinds
        // with no user class.
        return t.is(Kind::Class) ? t.as<ClassObject>() : nullptr;
    }
    default: return nullptr;
    }
}

} // namespace quorvane::value
