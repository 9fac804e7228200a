// The 67 value kinds in their fixed order, and the small enumerations that payloads carry.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::value {

// The numbering is fixed: the state snapshot and the host binding switch on it.
enum class Kind : std::uint8_t {
    None,
    NotImplemented,
    Ellipsis,
    Bool,
    Int,
    BigInt,
    Float,
    Complex,
    String,
    Bytes,
    ByteArray,
    MemoryView,
    StringIO,
    List,
    Array,
    Tuple,
    Dict,
    OrderedDict,
    DictView,
    Set,
    Frozenset,
    Function,
    Coroutine,
    Lambda,
    Range,
    Slice,
    Exception,
    ExceptionMethod,
    LazyProxy,
    Lazy,
    Generator,
    BuiltinIter,
    Type,
    Class,
    Module,
    Instance,
    Partial,
    OperatorGetter,
    LruCache,
    SingleDispatch,
    ModuleFunction,
    Date,
    DateTime,
    Time,
    TimeDelta,
    TimeZone,
    HashDigest,
    Deque,
    DefaultDict,
    ChainMap,
    EnumMember,
    ReMatch,
    RePattern,
    Super,
    SuperClass,
    Property,
    Counter,
    Decimal,
    Fraction,
    BoundMethod,
    BuiltinTypeMethod,
    BuiltinName,
    ToolName,
    ExceptionType,
    UnboundClassMethod,
    AsyncGenerator,
    AsyncGenStep,
};

inline constexpr int KIND_COUNT = 67;
static_assert(KIND_COUNT == static_cast<int>(Kind::AsyncGenStep) + 1);

// The kind's name as the snapshot writes it ("Int", "LazyProxy", ...).
std::string_view kind_name(Kind kind);

enum class DictViewKind : std::uint8_t { Keys, Values, Items };
enum class EnumKind : std::uint8_t { Plain, Int, Str, Flag, IntFlag, Float };
// The NaN kinds carry their payload as the coefficient (0 or more); a signalling NaN is sNaN.
enum class DecimalKind : std::uint8_t {
    Normal,
    NegZero,
    PosInf,
    NegInf,
    Nan,
    NegNan,
    SNan,
    NegSNan
};
inline bool is_nan_kind(DecimalKind k) {
    return k >= DecimalKind::Nan;
}
// The builtin iterators, one per Python type: the walks of the builtin iterables, the reverse
// walks, the lazy builtins and the counters of itertools.
enum class BuiltinIterName : std::uint8_t {
    Count,
    Cycle,
    Repeat,
    ListIterator,
    BytearrayIterator,
    TupleIterator,
    StrAsciiIterator,
    StrIterator,
    BytesIterator,
    RangeIterator,
    SetIterator,
    DictKeyIterator,
    DictValueIterator,
    DictItemIterator,
    DequeIterator,
    ArrayIterator,
    MemoryIterator,
    OdictIterator,
    SeqIterator,
    ListReverseIterator,
    Reversed,
    DictReverseKeyIterator,
    DictReverseValueIterator,
    DictReverseItemIterator,
    DequeReverseIterator,
    Map,
    Filter,
    Zip,
    Enumerate,
    CallableIterator,
};

// Which builtin produced an eagerly computed iterator; it decides the type name.
enum class LazyKind : std::uint8_t {
    Generator,
    Map,
    Filter,
    Zip,
    Enumerate,
    Chain,
    Islice,
    Groupby,
    Accumulate,
    Combinations,
    CombinationsWithReplacement,
    Permutations,
    Product,
    Starmap,
    Takewhile,
    Dropwhile,
    Filterfalse,
    Compress,
    Pairwise,
    Tee,
    ZipLongest,
    Batched,
    TupleIterator,
    StrAsciiIterator,
    StrIterator,
    SetIterator,
    DictKeyIterator,
    DictValueIterator,
    DictItemIterator,
    RangeIterator,
    BytesIterator,
    ListReverseIterator,
    DictReverseKeyIterator,
    DictReverseValueIterator,
    DictReverseItemIterator,
    Reversed,
    CallableIterator, // re.finditer's matches
    UnpackIterator,   // struct.iter_unpack's records
};

// The type name of the iterator as CPython's messages write it ("map", "itertools.chain", ...).
std::string_view lazy_type_name(LazyKind kind);
std::string_view builtin_iter_type_name(BuiltinIterName name);

} // namespace quorvane::value
