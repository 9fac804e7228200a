// isinstance and issubclass against builtin types and the abstract base classes of
// collections.abc and typing, for values of builtin kinds.
#include <array>

#include "objects/dict_body.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"

namespace quorvane::types {

using namespace detail;

namespace {

// The builtin classes a kind's values belong to, most derived first ("object" implied); the
// entries left over are empty. Held in place: isinstance asks on every call.
using KindClasses = std::array<std::string_view, 2>;
// Int and BigInt share one name, so the size of an int never shows in a type test. A kind with no
// entry gives two empty names, which callers must check for before they compare or look up.
KindClasses classes_of(Kind k) {
    switch (k) {
    case Kind::None: return {"NoneType"};
    // The second name is what makes isinstance(True, int) hold; `abcs_of_value` reads only the
    // first.
    case Kind::Bool: return {"bool", "int"};
    case Kind::Int:
    case Kind::BigInt: return {"int"};
    case Kind::Float: return {"float"};
    case Kind::Complex: return {"complex"};
    case Kind::String: return {"str"};
    case Kind::Bytes: return {"bytes"};
    case Kind::ByteArray: return {"bytearray"};
    case Kind::MemoryView: return {"memoryview"};
    case Kind::List: return {"list"};
    case Kind::Tuple: return {"tuple"};
    case Kind::Dict: return {"dict"};
    case Kind::OrderedDict: return {"OrderedDict", "dict"};
    case Kind::Counter: return {"Counter", "dict"};
    case Kind::DefaultDict: return {"defaultdict", "dict"};
    case Kind::Set: return {"set"};
    case Kind::Frozenset: return {"frozenset"};
    case Kind::Range: return {"range"};
    case Kind::Slice: return {"slice"};
    case Kind::Deque: return {"deque"};
    case Kind::RePattern: return {"re.Pattern"};
    case Kind::ReMatch: return {"re.Match"};
    case Kind::ChainMap: return {"ChainMap"};
    case Kind::Array: return {"array"};
    case Kind::Decimal: return {"Decimal"};
    case Kind::Fraction: return {"Fraction"};
    case Kind::Date: return {"date"};
    case Kind::DateTime: return {"datetime", "date"};
    case Kind::Time: return {"time"};
    case Kind::TimeDelta: return {"timedelta"};
    case Kind::TimeZone: return {"timezone", "tzinfo"};
    case Kind::Type:
    case Kind::Class:
    case Kind::ExceptionType: return {"type"};
    default: return {};
    }
}

// One bit for each abstract base class, so that a type's whole set fits in an unsigned and a test
// is a single `&`. The values must stay distinct powers of two.
enum Abc : unsigned {
    HASHABLE = 1 << 0,
    ITERABLE = 1 << 1,
    ITERATOR = 1 << 2,
    SIZED = 1 << 3,
    CONTAINER = 1 << 4,
    COLLECTION = 1 << 5,
    REVERSIBLE = 1 << 6,
    SEQUENCE = 1 << 7,
    MUTABLE_SEQUENCE = 1 << 8,
    SET = 1 << 9,
    MUTABLE_SET = 1 << 10,
    MAPPING = 1 << 11,
    MUTABLE_MAPPING = 1 << 12,
    MAPPING_VIEW = 1 << 13,
    KEYS_VIEW = 1 << 14,
    ITEMS_VIEW = 1 << 15,
    VALUES_VIEW = 1 << 16,
    CALLABLE = 1 << 17,
    BYTE_STRING = 1 << 18,
    GENERATOR = 1 << 19,
    AWAITABLE = 1 << 20,
    COROUTINE = 1 << 21,
    ASYNC_ITERABLE = 1 << 22,
    ASYNC_ITERATOR = 1 << 23,
    ASYNC_GENERATOR = 1 << 24,
};

// These masks already include the base classes, since a test looks at one bit and never climbs a
// hierarchy. A mask with SEQUENCE but without ITERABLE would make a list fail the Iterable test.
constexpr unsigned COLL = ITERABLE | SIZED | CONTAINER | COLLECTION;
constexpr unsigned SEQ = COLL | REVERSIBLE | SEQUENCE;
// REVERSIBLE is left out because a Mapping need not be reversible; the dict types add it for
// themselves in `abcs_of_type`.
constexpr unsigned MAP = COLL | MAPPING;

struct AbcName {
    std::string_view name;
    unsigned bit;
};
// Names stand here without a module, as `abc_bit` strips the prefix before it searches. A new bit
// needs an entry here and, if it derives from others, a case in `abc_closure`.
constexpr std::array<AbcName, 25> ABC_NAMES = {{
    {"Hashable", HASHABLE},
    {"Iterable", ITERABLE},
    {"Iterator", ITERATOR},
    {"Sized", SIZED},
    {"Container", CONTAINER},
    {"Collection", COLLECTION},
    {"Reversible", REVERSIBLE},
    {"Sequence", SEQUENCE},
    {"MutableSequence", MUTABLE_SEQUENCE},
    {"Set", SET},
    {"MutableSet", MUTABLE_SET},
    {"Mapping", MAPPING},
    {"MutableMapping", MUTABLE_MAPPING},
    {"MappingView", MAPPING_VIEW},
    {"KeysView", KEYS_VIEW},
    {"ItemsView", ITEMS_VIEW},
    {"ValuesView", VALUES_VIEW},
    {"Callable", CALLABLE},
    {"ByteString", BYTE_STRING},
    {"Generator", GENERATOR},
    {"Awaitable", AWAITABLE},
    {"Coroutine", COROUTINE},
    {"AsyncIterable", ASYNC_ITERABLE},
    {"AsyncIterator", ASYNC_ITERATOR},
    {"AsyncGenerator", ASYNC_GENERATOR},
}};

// typing's aliases of builtin classes ("typing.List" is list, "typing.Set" is set) and of
// the collections (typing.Deque is deque).
std::string_view unalias(std::string_view name) {
    // Names without the prefix leave at once, which spares the common builtin names the search
    // below.
    if (!name.starts_with("typing.")) return name;
    static constexpr std::pair<std::string_view, std::string_view> ALIASES[] = {
        {"typing.List", "list"},
        {"typing.Dict", "dict"},
        {"typing.Set", "set"},
        {"typing.FrozenSet", "frozenset"},
        {"typing.Tuple", "tuple"},
        {"typing.Type", "type"},
        {"typing.DefaultDict", "defaultdict"},
        {"typing.OrderedDict", "OrderedDict"},
        {"typing.Counter", "Counter"},
        {"typing.Deque", "deque"},
        {"typing.ChainMap", "ChainMap"},
    };
    for (const auto& [alias, target] : ALIASES)
        if (alias == name) return target;
    // A typing name that is no alias, such as "typing.Iterable", keeps its prefix, and `abc_bit`
    // deals with it.
    return name;
}

// Gives the class's own bit, without its bases. For "collections.abc.Sized" the last dot is at 15,
// so `last` is "Sized", the module is "collections.abc" and the result is SIZED. Aliases are
// resolved first, so "typing.Set" becomes "set" and gives none, while "collections.abc.Set" gives
// SET.
std::optional<unsigned> abc_bit(std::string_view name) {
    name = unalias(name);
    const std::size_t dot = name.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? name : name.substr(dot + 1);
    // Every abstract base class is named with a capital; builtin classes are not.
    if (last.empty() || last[0] < 'A' || last[0] > 'Z') return std::nullopt;
    // A bare name is accepted as it is, but a qualified one must come from one of these two
    // modules, so a class of the same name in another module is not mistaken for the abstract one.
    if (dot != std::string_view::npos) {
        const std::string_view module = name.substr(0, dot);
        if (module != "collections.abc" && module != "typing") return std::nullopt;
    }
    for (const AbcName& a : ABC_NAMES)
        if (a.name == last) return a.bit;
    return std::nullopt;
}

// An abstract base class with the ones it derives from.
unsigned abc_closure(unsigned bit) {
    // Expects exactly one bit; a combined mask would match no case and come back without its
    // bases.
    switch (bit) {
    case ITERATOR: return ITERATOR | ITERABLE;
    case GENERATOR: return GENERATOR | ITERATOR | ITERABLE;
    case COROUTINE: return COROUTINE | AWAITABLE;
    case ASYNC_ITERATOR: return ASYNC_ITERATOR | ASYNC_ITERABLE;
    case ASYNC_GENERATOR: return ASYNC_GENERATOR | ASYNC_ITERATOR | ASYNC_ITERABLE;
    case REVERSIBLE: return REVERSIBLE | ITERABLE;
    case COLLECTION: return COLL;
    case SEQUENCE: return SEQ;
    case MUTABLE_SEQUENCE: return SEQ | MUTABLE_SEQUENCE;
    case BYTE_STRING: return SEQ | BYTE_STRING;
    case SET: return COLL | SET;
    case MUTABLE_SET: return COLL | SET | MUTABLE_SET;
    case MAPPING: return MAP;
    case MUTABLE_MAPPING: return MAP | MUTABLE_MAPPING;
    case MAPPING_VIEW: return SIZED | MAPPING_VIEW;
    case KEYS_VIEW: return COLL | SET | MAPPING_VIEW | KEYS_VIEW;
    case ITEMS_VIEW: return COLL | SET | MAPPING_VIEW | ITEMS_VIEW;
    case VALUES_VIEW: return COLL | MAPPING_VIEW | VALUES_VIEW;
    // Classes with no base among these bits, such as Hashable and Sized, stand alone.
    default: return bit;
    }
}

// The abstract base classes each builtin type is registered with; an abstract base class
// itself gives those it derives from.
unsigned abcs_of_type(std::string_view t) {
    // This lets issubclass take an abstract class on its left: "Sequence" gives SEQ, which holds
    // ITERABLE, so it is a subclass of "Iterable" but not of "MutableSequence".
    if (const auto bit = abc_bit(t)) return abc_closure(*bit);
    if (t == "str") return SEQ | HASHABLE;
    if (t == "bytes") return SEQ | HASHABLE | BYTE_STRING;
    if (t == "bytearray") return SEQ | MUTABLE_SEQUENCE | BYTE_STRING;
    if (t == "memoryview") return SEQ | HASHABLE;
    if (t == "list") return SEQ | MUTABLE_SEQUENCE;
    if (t == "tuple" || t == "range") return SEQ | HASHABLE;
    if (t == "deque") return SEQ | MUTABLE_SEQUENCE;
    if (t == "array") return SEQ | MUTABLE_SEQUENCE;
    if (t == "dict" || t == "OrderedDict" || t == "defaultdict" || t == "Counter")
        return MAP | MUTABLE_MAPPING | REVERSIBLE;
    if (t == "ChainMap") return MAP | MUTABLE_MAPPING;
    // A set lacks HASHABLE because it is mutable, and the same holds for lists, dicts and
    // bytearrays; frozenset has it in place of MUTABLE_SET.
    if (t == "set") return COLL | SET | MUTABLE_SET;
    if (t == "frozenset") return COLL | SET | HASHABLE;
    if (t == "dict_keys") return COLL | SET | MAPPING_VIEW | KEYS_VIEW | REVERSIBLE;
    if (t == "dict_items") return COLL | SET | MAPPING_VIEW | ITEMS_VIEW | REVERSIBLE;
    // Unlike the keys and items views, the values view is no Set and compares by identity, so it
    // keeps HASHABLE.
    if (t == "dict_values") return COLL | MAPPING_VIEW | VALUES_VIEW | REVERSIBLE | HASHABLE;
    if (t == "type") return CALLABLE | HASHABLE;
    if (t == "generator" || t == "coroutine_wrapper")
        return ITERABLE | ITERATOR | GENERATOR | HASHABLE;
    if (t == "coroutine") return AWAITABLE | COROUTINE | HASHABLE;
    if (t == "async_generator") return ASYNC_ITERABLE | ASYNC_ITERATOR | ASYNC_GENERATOR | HASHABLE;
    // An async generator's awaitables have every method of a generator and of a coroutine.
    if (t == "async_generator_asend" || t == "async_generator_athrow" || t == "anext_awaitable")
        return ITERABLE | ITERATOR | GENERATOR | AWAITABLE | COROUTINE | HASHABLE;
    // The iterator classes of itertools, and the callables of functools and operator.
    if (t == "count" || t == "cycle" || t == "repeat" || t == "product" || t == "permutations" ||
        t == "combinations" || t == "combinations_with_replacement")
        return ITERABLE | ITERATOR | HASHABLE;
    if (t == "partial" || t == "itemgetter" || t == "attrgetter" || t == "methodcaller")
        return CALLABLE | HASHABLE;
    if (t == "object" || t == "NoneType" || t == "int" || t == "bool" || t == "float" ||
        t == "complex" || t == "Decimal" || t == "Fraction" || t == "date" || t == "datetime" ||
        t == "time" || t == "timedelta" || t == "timezone")
        return HASHABLE;
    // Zero means that the name is not listed. Callers use a nonzero mask as the sign of a known
    // builtin, so they must name apart the known types that end up here, such as "slice".
    return 0;
}

// Kinds that `classes_of` does not list are settled here, by a fixed mask or by a type name; the
// others go through their most derived class.
unsigned abcs_of_value(const Value& v) {
    switch (v.kind()) {
    case Kind::DictView:
        // One kind covers all three dict views, so the view's own kind has to choose the type
        // name.
        switch (value::dict_view_kind(v)) {
        case value::DictViewKind::Keys: return abcs_of_type("dict_keys");
        case value::DictViewKind::Items: return abcs_of_type("dict_items");
        case value::DictViewKind::Values: return abcs_of_type("dict_values");
        }
        return 0;
    case Kind::Lazy:
    case Kind::BuiltinIter: return ITERABLE | ITERATOR | HASHABLE;
    case Kind::Generator:
    case Kind::Coroutine:
    case Kind::AsyncGenerator:
    // These kinds depend on `type_name` giving a spelling listed in `abcs_of_type`; any other
    // spelling would yield 0 and fail every abstract test.
    case Kind::AsyncGenStep: return abcs_of_type(value::type_name(v));
    case Kind::Function:
    case Kind::Lambda:
    case Kind::BoundMethod:
    case Kind::BuiltinName:
    case Kind::BuiltinTypeMethod:
    case Kind::ModuleFunction:
    case Kind::Partial:
    case Kind::OperatorGetter:
    case Kind::LruCache:
    case Kind::SingleDispatch:
    case Kind::ToolName: return CALLABLE | HASHABLE;
    case Kind::Slice: return 0;
    default: {
        const KindClasses classes = classes_of(v.kind());
        // A kind without a listed class counts as hashable and nothing more.
        if (classes[0].empty()) return HASHABLE;
        return abcs_of_type(classes[0]);
    }
    }
}

// Kinds whose class may be defined by the user. The tables here cannot answer for them, so
// `isinstance_builtin` declines on them for every name but "object".
bool is_user_valued(const Value& v) {
    return v.is(Kind::Instance) || v.is(Kind::Exception) || v.is(Kind::EnumMember);
}

} // namespace

bool is_abc_name(std::string_view name) {
    return abc_bit(name).has_value();
}

// Goes from the cheapest certain answer to the least certain: the value's listed classes, then the
// abstract classes, then its own type name. None leaves the decision to the caller, so false is
// given only where these tables can tell.
std::optional<bool> isinstance_builtin(const Value& v, std::string_view name) {
    name = unalias(name);
    // A builtin type such as `int` is itself a value of kind BuiltinName, which `classes_of` does
    // not list. The name check is needed because that kind alone does not prove the value is a
    // type.
    if (name == "type" && v.is(Kind::BuiltinName) &&
        value::is_builtin_type_name(value::name_text(v)))
        return true;
    // This stands before the checks for user values, since even an instance of a user class is an
    // object.
    if (name == "object") return true;
    // The value's own classes first: no builtin class is named as an abstract base class.
    if (!is_user_valued(v)) {
        // For a DateTime the names are "datetime" and "date", so both tests hold; the empty check
        // skips the unused slot of a kind with one class.
        for (std::string_view c : classes_of(v.kind()))
            if (!c.empty() && c == name) return true;
    }
    if (const auto bit = abc_bit(name)) {
        if (is_user_valued(v)) return std::nullopt;
        // A List tested for "Iterable" takes the mask of "list", SEQ with MUTABLE_SEQUENCE, and
        // its ITERABLE bit makes the answer true; "Hashable" finds no bit and gives false.
        return (abcs_of_value(v) & *bit) != 0;
    }
    if (is_user_valued(v)) return std::nullopt;
    // A value of a type the kinds' classes do not list (a generator, a dict view) is of its own.
    if (abcs_of_type(name) != 0 || name == "slice" || name == "tzinfo" || name == "ChainMap")
        return value::type_name(v) == name;
    return std::nullopt;
}

// Works on names alone. Both sides are unaliased first, so "typing.List" and "list" compare equal.
std::optional<bool> issubclass_builtin(std::string_view a, std::string_view b) {
    a = unalias(a);
    b = unalias(b);
    if (b == "object" || a == b) return true;
    // Only the bit of `b` is tested, as the mask of `a` already carries the base classes.
    if (const auto bit = abc_bit(b)) return (abcs_of_type(a) & *bit) != 0;
    // These four are the builtin classes with builtin subclasses in `classes_of`. Equal names have
    // already returned true, so only the derived ones are listed.
    if (b == "dict") return a == "OrderedDict" || a == "Counter" || a == "defaultdict";
    if (b == "int") return a == "bool";
    if (b == "date") return a == "datetime";
    if (b == "tzinfo") return a == "timezone";
    // Here `b` is no base of another builtin, so a known `a` is surely no subclass: "str" against
    // "list" gives false. An unlisted `a` gives none.
    if (abcs_of_type(a) != 0 || a == "slice") return false;
    return std::nullopt;
}

} // namespace quorvane::types
