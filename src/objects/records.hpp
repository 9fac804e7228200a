// The records behind functions, classes, instances, properties, methods and the other kinds
// held on the heap. They are plain data; the evaluator builds and uses them. Kinds that name a
// class hold the class object itself, never a name to look up, so two classes of one name stay
// distinct.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objects/attr_map.hpp"
#include "objects/error.hpp"
#include "objects/exception_kind.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::ast {
struct Tree;
struct Stmt;
struct Expr;
struct Arguments;
} // namespace quorvane::ast

namespace quorvane::state {
class InterpreterState;
class Variables;
} // namespace quorvane::state

namespace quorvane::value {

// Defined by the code that analyses function bodies (slots of locals, cells, ...); shared by
// every function object made from one definition.
struct FunctionCode;

// A closure cell: a variable shared between a function and the functions defined in it.
struct CellObject : Object {
    Value value;
    bool bound = false;
    CellObject() : Object(ObjType::Cell) {}
};

// A function made by a def statement or a lambda expression (kinds `Function`, `Lambda`).
struct FunctionObject : Object {
    Symbol name; // "<lambda>" for lambdas
    std::string qualname;
    std::string module = "__main__";
    // The definition: a def statement or a lambda expression of `tree`, which it keeps alive.
    const ast::Stmt* def = nullptr;
    const ast::Expr* lambda = nullptr;
    std::shared_ptr<const ast::Tree> tree;
    std::shared_ptr<const FunctionCode> code;
    std::string source;          // the source text of the definition (for the state snapshot)
    std::vector<Value> defaults; // positional defaults, for the last parameters
    Value kw_defaults;           // keyword-only defaults by name: a Dict, or None
    std::vector<Ref<CellObject>> closure;
    // The module namespace the function reads its globals in: null for the script's variables,
    // else a library module's own (owned by the state).
    state::Variables* globals = nullptr;
    Value doc;                // __doc__
    Value annotations;        // __annotations__: a Dict, or None until asked for
    Value wrapped;            // __wrapped__ set by functools.wraps
    AttrMap attrs;            // attributes assigned to the function
    std::uint64_t serial = 0; // unique for the life of the interpreter (lambda and body keys)
    bool is_generator = false;
    bool is_async = false;

    FunctionObject() : Object(ObjType::Function) {}
};

struct PropertyObject;

// A dataclass field.
struct DataclassField {
    Symbol name;
    Value default_value; // meaningful when has_default
    Value default_factory;
    Value metadata; // the mapping given to field(); None without one
    bool has_default = false;
    bool has_factory = false;
    bool init = true;
    bool repr = true;
    bool compare = true;
    bool hash_field = true;
    bool kw_only = false;
    bool init_only = false; // an InitVar
};

// The lookups along a class's MRO answered so far, direct-mapped by symbol id (see
// eval/class_lookup): `entry` points into the namespace of the class itself (`owner` -1) or
// of its MRO entry `owner`, or is null for a name no class defines. Valid while `epoch`
// equals the epoch of class namespaces, which every change of one advances.
struct MroCache {
    struct Slot {
        std::uint32_t key = 0; // the symbol id plus one; 0 for an empty slot
        std::int32_t owner = -1;
        const Value* entry = nullptr;
    };
    static constexpr std::uint32_t SLOTS = 64;
    std::uint64_t epoch = 0;
    Slot slots[SLOTS];
};

// A user class (kind `Class`).
struct ClassObject : Object {
    std::string name;
    Symbol name_symbol;
    std::string qualname;
    std::string module = "__main__";
    std::vector<Value> bases; // Class values (builtin bases by `builtin_base`)
    // The method resolution order after the class itself (Class values): the class does not
    // hold a reference to itself.
    std::vector<Value> mro_rest;
    // The class namespace in definition order: functions, property, staticmethod and
    // classmethod objects and every other class attribute, as CPython's class __dict__.
    AttrMap dict;
    Value metaclass; // None, or a Class deriving from type
    // The builtin type the class derives from ("Exception", "int", "dict", ...); empty when
    // none.
    std::string builtin_base;
    // The builtin exception classes along the MRO when the bases join more than one line of
    // them (class E(ValueError, KeyError)); empty when they are `builtin_base` and its own.
    std::vector<Exc> exception_mro;
    // The abstract base classes of collections.abc and typing named among the bases.
    std::vector<std::string> abc_bases;
    // The builtin type (list, int, collections.deque, ...) whose values its instances extend,
    // None when they extend none: a BuiltinName or a ModuleFunction.
    Value body_type;
    std::optional<EnumKind> enum_kind;
    std::vector<Value> enum_members; // EnumMember values in definition order
    // Flag combinations that are no member, made once each so that equal ones are identical.
    std::vector<Value> flag_pseudo_members;
    std::vector<Symbol> annotations; // annotated class-level names in order
    std::optional<std::vector<DataclassField>> dataclass_fields;
    std::vector<Symbol> slot_names;
    std::vector<Symbol> abstract_methods;
    bool has_slots = false;
    bool frozen = false;
    bool order = false;
    bool total_ordering = false;
    bool is_generic = false;
    bool named_tuple = false; // a typing.NamedTuple class: `dataclass_fields` are its fields
    bool enum_mixin = false;  // an enum deriving from str or int besides Enum
    std::unique_ptr<MroCache> mro_cache; // made by the first lookup
    // Unique among the classes of the process, so caches can name a class that may be gone.
    std::uint64_t serial = 0;

    ClassObject() : Object(ObjType::Class) {}
};

// An instance of a user class. Its attribute map is its identity.
struct InstanceObject : Object {
    Value cls; // a Class
    AttrMap attrs;
    // The builtin value it extends when its class derives from a builtin type (see
    // `ClassObject::body_type`); None otherwise.
    Value body;
    InstanceObject() : Object(ObjType::Instance) {}
};

// What a Property value is: a property, the staticmethod or classmethod wrapper of a callable
// (held in `getter`), or a method the class runtime provides for a dataclass (its name in
// `name`, its class in `owner`).
enum class DescriptorKind : std::uint8_t { Property, StaticMethod, ClassMethod, Generated };

// A property object: the accessor functions; `owner` and `name` are set when the class
// statement binds it.
struct PropertyObject : Object {
    DescriptorKind descriptor = DescriptorKind::Property;
    Value getter;
    Value setter;
    Value deleter;
    Value doc;
    Value owner; // the Class, or None
    Symbol name;
    bool cached = false; // functools.cached_property
    PropertyObject() : Object(ObjType::Property) {}
};

// A method bound to its receiver: a builtin method by name (`xs.append`), or a user function
// with its instance or class (`function` set).
struct BoundMethodObject : Object {
    Value receiver;
    Value function; // None for builtin methods
    std::string method;
    // The interned `method` of a builtin method read as an attribute, so calls need not
    // intern it again; absent (id 0 with `method_interned` false) elsewhere.
    Symbol method_symbol;
    bool method_interned = false;
    BoundMethodObject() : Object(ObjType::BoundMethod) {}
};

// A function taken from a user class by attribute (`C.method`).
struct UnboundClassMethodObject : Object {
    Value cls;
    Value function;
    std::string method;
    UnboundClassMethodObject() : Object(ObjType::UnboundClassMethod) {}
};

// super() in a method: the class after which the receiver's class's MRO is searched.
struct SuperObject : Object {
    Value defining_class; // a Class
    Value receiver;       // the instance (Super) or the class (SuperClass)
    explicit SuperObject(ObjType t) : Object(t) {}
};

// A member of a user enum class.
struct EnumMemberObject : Object {
    Value cls;
    std::string name;
    Value value;
    AttrMap attrs; // what the class's __init__ or later code set on the member
    EnumKind enum_kind = EnumKind::Plain;
    EnumMemberObject() : Object(ObjType::EnumMember) {}
};

// Two texts on the heap: `ModuleFunction` (module, function) and `BuiltinTypeMethod` (type,
// method) when not held as static names.
struct NamePairObject : Object {
    std::string first;
    std::string second;
    NamePairObject() : Object(ObjType::NamePair) {}
};

struct ComplexObject : Object {
    double real;
    double imag;
    ComplexObject(double r, double i) : Object(ObjType::Complex), real(r), imag(i) {}
};

struct BytesObject : Object {
    std::uint64_t size;
    std::int64_t hash = 0; // valid with OBJ_HASHED
    explicit BytesObject(std::uint64_t n) : Object(ObjType::Bytes), size(n) {}
    char* data() { return reinterpret_cast<char*>(this + 1); }
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view view() const { return {data(), size}; }
};

struct ByteArrayBody : Object {
    std::string bytes;
    std::uint32_t exports = 0; // live memoryviews, which forbid resizing
    ByteArrayBody() : Object(ObjType::ByteArray) {}
};

// A one-dimensional view of the bytes of a bytes or bytearray value: `count` items of
// `itemsize` bytes in `format` (a struct code), the first at byte `start`, each `stride` bytes
// after the one before (negative for a reversed slice). A view of a bytearray is one of its
// exports while it lives unreleased.
struct MemoryViewObject : Object {
    Value viewed; // Bytes or ByteArray: the view's obj
    std::int64_t start = 0;
    std::int64_t count = 0;
    std::int64_t stride = 1;
    std::uint8_t itemsize = 1;
    char format = 'B';
    bool readonly = true;
    bool released = false;
    std::string gathered; // the bytes of a strided view, gathered on demand
    MemoryViewObject() : Object(ObjType::MemoryView) {}
    ~MemoryViewObject() { release(); }
    // Ends the export; the view shows nothing from then on.
    void release() {
        if (!released && viewed.is(Kind::ByteArray)) {
            auto* body = viewed.as<ByteArrayBody>();
            if (body->exports) --body->exports;
        }
        released = true;
    }
};

struct StringIoBody : Object {
    std::string buf;
    std::uint64_t pos = 0; // in code points, as io.StringIO counts
    bool closed = false;
    // The newline argument: lines end at it ("" ends them at \r, \r\n or \n); written "\n"
    // becomes it. `translate` (newline None) makes every \r\n and \r written a "\n".
    std::string newline = "\n";
    bool translate = false;
    StringIoBody() : Object(ObjType::StringIO) {}
};

// A range whose bounds all fit 64 bits keeps them inline. A wide one (some bound beyond 64
// bits) holds them as ints in `wide_bounds` (start, stop, step), and the inline fields are 0.
struct RangeObject : Object {
    std::int64_t start;
    std::int64_t stop;
    std::int64_t step;
    bool wide = false;
    Value wide_bounds[3];
    RangeObject(std::int64_t a, std::int64_t b, std::int64_t s)
        : Object(ObjType::Range), start(a), stop(b), step(s) {}
};

struct SliceObject : Object {
    Value start;
    Value stop;
    Value step;
    SliceObject() : Object(ObjType::Slice) {}
};

// `Coroutine`: the result of calling an async function. Its body is a generator whose yields
// (at awaits of futures) suspend whoever drives it with send.
struct CoroutineObject : Object {
    Value function;
    Value body; // the Generator running the body, its arguments bound
    // The call's arguments as given, which the snapshot keeps to bind a body anew.
    std::vector<Value> args;
    std::vector<std::pair<Value, Value>> kwargs; // (name str, value) in order
    bool awaited = false;                        // awaited or closed: nothing may drive it again
    CoroutineObject() : Object(ObjType::Coroutine) {}
};

// Defined by the evaluator: the body of a generator, its frame and the stack it runs on.
struct GeneratorFrame;

// `Generator`: a generator function's call or a generator expression. `id` keys it in the
// interpreter state's table of live generators; ids are never reused. The frame is dropped as
// soon as the body ends, so a finished generator holds nothing but its name.
struct GeneratorObject : Object {
    std::uint64_t id = 0;
    std::string qualname;
    GeneratorFrame* frame = nullptr;          // owned; null once the body has ended
    state::InterpreterState* owner = nullptr; // whose table lists it; null once it is gone
    bool started = false;
    GeneratorObject() : Object(ObjType::Generator) {}
};

// Frees a generator whose last reference is gone. One suspended in its body is handed to its
// interpreter to be closed (its finally blocks run) before it is freed.
void destroy_generator(GeneratorObject* g) noexcept;
// Ends a generator's body without running any more of its code and leaves its interpreter's
// table: the interpreter is going away.
void abandon_generator(GeneratorObject* g) noexcept;

// Defined by the tool dispatch: the pending result a LazyProxy waits for.
struct PendingResult;

struct LazyProxyObject : Object {
    std::string tool_name;
    std::shared_ptr<PendingResult> pending;
    LazyProxyObject() : Object(ObjType::LazyProxy) {}
};

// An eagerly computed iterator: its items and read position; every copy of the value reads
// from the same position.
struct LazyObject : Object {
    std::vector<Value> items;
    std::uint64_t position = 0;
    LazyKind lazy_kind = LazyKind::Generator;
    LazyObject() : Object(ObjType::Lazy) {}
};

struct PartialObject : Object {
    Value function;
    std::vector<Value> args;
    std::vector<std::pair<Value, Value>> keywords; // (name str, value) in order
    PartialObject() : Object(ObjType::Partial) {}
};

enum class GetterKind : std::uint8_t { Item, Attr, Method };

struct OperatorGetterObject : Object {
    GetterKind getter = GetterKind::Item;
    std::vector<Value> items;                    // Item: the keys; Method: the arguments
    std::vector<std::vector<std::string>> paths; // Attr: each dotted name split at its dots
    std::string method;                          // Method: the name
    std::vector<std::pair<Value, Value>> kwargs; // Method: keyword arguments
    OperatorGetterObject() : Object(ObjType::OperatorGetter) {}
};

struct LruCacheObject : Object {
    Value function;
    std::optional<std::uint64_t> maxsize; // none: unbounded
    Value cache;                          // a Dict from argument tuples to results
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    bool typed = false;
    LruCacheObject() : Object(ObjType::LruCache) {}
};

struct SingleDispatchObject : Object {
    std::string name;
    Value default_function;
    std::vector<std::pair<Value, Value>> registry; // (type, implementation) in order
    SingleDispatchObject() : Object(ObjType::SingleDispatch) {}
};

struct HashDigestBody : Object {
    std::string algorithm;
    std::string data; // all input fed so far
    HashDigestBody() : Object(ObjType::HashDigest) {}
};

struct DequeBody : Object {
    std::deque<Value> items;
    std::optional<std::uint64_t> maxlen;
    DequeBody() : Object(ObjType::Deque) {}
};

// The maps of a ChainMap, first first: a List, the one `ChainMap.maps` gives, so changes made
// through it are the chain's; the maps keep their own bodies.
struct ChainMapBody : Object {
    Value maps;
    ChainMapBody() : Object(ObjType::ChainMap) {}
};

struct MatchGroup {
    std::string text;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

struct ReMatchObject : Object {
    std::vector<std::optional<MatchGroup>> groups;            // group 0 (the whole match) first
    std::vector<std::pair<std::string, std::uint32_t>> named; // name, group number, in order
    Value string;                                             // the searched string
    Value pattern;                                            // the RePattern
    std::uint64_t pos = 0;
    std::uint64_t endpos = 0;
    ReMatchObject() : Object(ObjType::ReMatch) {}
};

// Defined by the regular-expression module: the compiled program.
struct CompiledPattern;

struct RePatternObject : Object {
    Value pattern; // the source: a String or Bytes
    std::uint32_t flags = 0;
    std::shared_ptr<CompiledPattern> compiled;
    RePatternObject() : Object(ObjType::RePattern) {}
};

// A Decimal: coefficient × 10^-scale, or one of the special kinds (whose coefficient is 0).
struct DecimalObject : Object {
    Value coefficient; // an Int or BigInt; its sign is the number's (NegZero marks -0)
    std::int64_t scale = 0;
    DecimalKind decimal_kind = DecimalKind::Normal;
    DecimalObject() : Object(ObjType::Decimal) {}
};

// A Fraction in lowest terms with a positive denominator.
struct FractionObject : Object {
    Value numerator;   // Int or BigInt
    Value denominator; // Int or BigInt, > 0
    FractionObject() : Object(ObjType::Fraction) {}
};

// The exception and method name of a bound exception method (`e.add_note`).
struct ExceptionMethodObject : Object {
    Value exception;
    std::string method;
    ExceptionMethodObject() : Object(ObjType::ExceptionMethod) {}
};

// The fixed charges of the record kinds.
inline constexpr std::uint64_t FUNCTION_COST = 64;
inline constexpr std::uint64_t COMPLEX_COST = 16;
inline constexpr std::uint64_t RANGE_COST = 24;
inline constexpr std::uint64_t SLICE_COST = 32;
inline constexpr std::uint64_t DECIMAL_COST = 48;
inline constexpr std::uint64_t FRACTION_COST = 48;

// Makers of the values of these records; each charges the memory account first.
Result<Value> make_complex(double real, double imag);
Result<Value> make_bytes(std::string_view bytes);
Result<Value> make_bytearray(std::string bytes = {});
Result<Value> make_range(std::int64_t start, std::int64_t stop, std::int64_t step);
Result<Value> make_slice(Value start, Value stop, Value step);
Result<Value> make_function(Kind kind = Kind::Function); // an empty record to fill
Result<Value> make_class(std::string name, Symbol name_symbol);
Result<Value> make_instance(const Value& cls);
Result<Ref<CellObject>> make_cell(Value v = Value(), bool bound = false);
Result<Value> make_enum_member(const Value& cls, std::string name, Value value, EnumKind kind);
Result<Value> make_decimal(Value coefficient, std::int64_t scale, DecimalKind kind);
// `numerator` / `denominator` already in lowest terms, denominator > 0.
Result<Value> make_fraction(Value numerator, Value denominator);
Result<Value> make_name_pair(Kind kind, std::string first, std::string second);

Result<Value> make_memoryview(Value viewed);
Result<Value> make_stringio(std::string initial = {});
// A deque of the items; a bounded one keeps the last `maxlen` of them.
Result<Value> make_deque(std::vector<Value> items, std::optional<std::uint64_t> maxlen);
// Appends at one end; a full bounded deque drops an item from the other end.
Result<void> deque_push(DequeBody& d, Value item, bool front);
std::optional<Value> deque_pop(DequeBody& d, bool front);
Result<Value> make_chainmap(std::vector<Value> maps);
// The maps of a ChainMap as they are now. A copy: user code run while they are used may change
// the list.
std::vector<Value> chain_maps(const Value& chain);
Result<Value> make_lazy(LazyKind kind, std::vector<Value> items);
Result<Value> make_hash_digest(std::string algorithm, std::string data);
Result<Value> make_property(Value getter, Value setter, Value deleter, Value doc);
// staticmethod(f) or classmethod(f).
Result<Value> make_method_wrapper(DescriptorKind kind, Value function);
// A generated method `name` of class `owner`.
Result<Value> make_generated_method(Value owner, Symbol name);
// A builtin method (`function` None) or a user function bound to `receiver`.
Result<Value> make_bound_method(Value receiver, Value function, std::string method);
// Kind Super (receiver an instance) or SuperClass (receiver a class).
Result<Value> make_super(Kind kind, Value defining_class, Value receiver);
Result<Value> make_partial(Value function, std::vector<Value> args,
                           std::vector<std::pair<Value, Value>> keywords);

inline std::string_view bytes_view(const Value& v) {
    return v.as<BytesObject>()->view();
}

// Sets or removes an instance attribute, keeping the charge: the attribute name's length plus
// the inline size of the value.
Result<void> instance_set_attr(InstanceObject& inst, Symbol name, Value v);
bool instance_remove_attr(InstanceObject& inst, Symbol name);

// The class of an Instance, EnumMember or user Exception (null for other values).
const ClassObject* user_class_of(const Value& v);

} // namespace quorvane::value
