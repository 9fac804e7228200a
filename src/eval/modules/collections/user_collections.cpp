// collections.UserDict, UserList and UserString, and the read-only mappingproxy: classes
// written in the sandboxed language.
#include "eval/modules/collections/user_collections.hpp"

#include "eval/functions/call.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/module.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules::collections {

namespace {

// Serves classes whose behaviour is written as Python source held in C++ strings. A request for a
// collection class is matched by name in a table, and the library loader turns the matching source
// into the class. The mapping proxy takes a longer road: its source defines a maker function,
// which is called with two native helpers and returns the class, and that class is then kept in
// the interpreter state. The helpers store and fetch the wrapped mapping on the instance, so the
// Python methods reach it through them. Each proxy must be bound by its __init__ before its other
// methods can read it.
struct UserClass {
    // The full name, from which the library key of the class is made. It has to differ between
    // entries, since it is what tells their keys apart.
    std::string_view dotted;
    // The short name, used twice: callers' requests are compared with it, and it is the definition
    // looked up in the source. It must therefore match the class statement there.
    std::string_view name;
    // The Python text that defines the class. It may hold statements beside the class, such as the
    // loop after UserDict that rewrites the __qualname__ of its inherited-style methods.
    library::LibrarySource source;
};

// Each class wraps a plain built-in value in `data`, and its operators unwrap an operand of the
// same class before they use it. UserDict's update, pop and setdefault go through self[key], so a
// subclass that overrides __getitem__ or __setitem__ is respected there, while |= works on `data`
// directly. UserString wraps transformed text in type(self), so upper() keeps a subclass, but
// split, partition, join and format give plain results. A new entry is picked up by both lookups
// at the end of the file without further changes.
const UserClass USER_CLASSES[] = {
    {"collections.UserDict", "UserDict", R"(
class UserDict:
    def __init__(self, dict=None, /, **kwargs):
        self.data = {}
        if dict is not None:
            self.update(dict)
        if kwargs:
            self.update(kwargs)
    def __len__(self):
        return len(self.data)
    def __iter__(self):
        for item in self.data:
            yield item
    def __contains__(self, key):
        return key in self.data
    def __repr__(self):
        return repr(self.data)
    def __getitem__(self, key):
        if key in self.data:
            return self.data[key]
        if hasattr(type(self), "__missing__"):
            return type(self).__missing__(self, key)
        raise KeyError(key)
    def __setitem__(self, key, item):
        self.data[key] = item
    def __delitem__(self, key):
        del self.data[key]
    def __eq__(self, other):
        if isinstance(other, UserDict):
            return self.data == other.data
        return self.data == other
    def __or__(self, other):
        if isinstance(other, UserDict):
            return type(self)(self.data | other.data)
        if isinstance(other, dict):
            return type(self)(self.data | other)
        return NotImplemented
    def __ror__(self, other):
        if isinstance(other, UserDict):
            return type(self)(other.data | self.data)
        if isinstance(other, dict):
            return type(self)(other | self.data)
        return NotImplemented
    def __ior__(self, other):
        if isinstance(other, UserDict):
            self.data |= other.data
        else:
            self.data |= other
        return self
    @classmethod
    def fromkeys(cls, iterable, value=None):
        d = cls()
        for key in iterable:
            d[key] = value
        return d
    # The methods UserDict inherits from Mapping and MutableMapping, as they write them.
    def keys(self):
        from collections.abc import KeysView
        return KeysView(self)
    def values(self):
        from collections.abc import ValuesView
        return ValuesView(self)
    def items(self):
        from collections.abc import ItemsView
        return ItemsView(self)
    def get(self, key, default=None):
        try:
            return self[key]
        except KeyError:
            return default
    def pop(self, key, *default):
        if len(default) > 1:
            raise TypeError(f'MutableMapping.pop() takes from 2 to 3 positional arguments but {len(default) + 2} were given')
        try:
            value = self[key]
        except KeyError:
            if not default:
                raise
            return default[0]
        del self[key]
        return value
    def popitem(self):
        try:
            key = next(iter(self))
        except StopIteration:
            raise KeyError from None
        value = self[key]
        del self[key]
        return key, value
    def setdefault(self, key, default=None):
        try:
            return self[key]
        except KeyError:
            self[key] = default
        return default
    def clear(self):
        try:
            while True:
                self.popitem()
        except KeyError:
            pass
    def update(self, other=(), /, **kwargs):
        if isinstance(other, UserDict):
            other = other.data
        if hasattr(other, "keys"):
            for key in other.keys():
                self[key] = other[key]
        else:
            for key, value in other:
                self[key] = value
        for key, value in kwargs.items():
            self[key] = value
    def copy(self):
        return type(self)(self.data.copy())
for _name, _owner in (('keys', 'Mapping'), ('values', 'Mapping'), ('items', 'Mapping'),
                      ('get', 'Mapping'), ('pop', 'MutableMapping'),
                      ('popitem', 'MutableMapping'), ('setdefault', 'MutableMapping'),
                      ('clear', 'MutableMapping'), ('update', 'MutableMapping')):
    getattr(UserDict, _name).__qualname__ = _owner + '.' + _name
)"},
    {"collections.UserList", "UserList", R"(
class UserList:
    def __init__(self, initlist=None):
        self.data = []
        if initlist is not None:
            if isinstance(initlist, UserList):
                self.data[:] = initlist.data[:]
            elif isinstance(initlist, list):
                self.data[:] = initlist
            else:
                self.data = list(initlist)
    def __repr__(self):
        return repr(self.data)
    def __lt__(self, other):
        return self.data < self.__cast(other)
    def __le__(self, other):
        return self.data <= self.__cast(other)
    def __eq__(self, other):
        return self.data == self.__cast(other)
    def __gt__(self, other):
        return self.data > self.__cast(other)
    def __ge__(self, other):
        return self.data >= self.__cast(other)
    def __cast(self, other):
        return other.data if isinstance(other, UserList) else other
    def __contains__(self, item):
        return item in self.data
    def __len__(self):
        return len(self.data)
    def __iter__(self):
        for item in self.data:
            yield item
    def __getitem__(self, i):
        if isinstance(i, slice):
            return type(self)(self.data[i])
        return self.data[i]
    def __setitem__(self, i, item):
        self.data[i] = item
    def __delitem__(self, i):
        del self.data[i]
    def __add__(self, other):
        if isinstance(other, UserList):
            return type(self)(self.data + other.data)
        if isinstance(other, list):
            return type(self)(self.data + other)
        return type(self)(self.data + list(other))
    def __radd__(self, other):
        if isinstance(other, UserList):
            return type(self)(other.data + self.data)
        if isinstance(other, list):
            return type(self)(other + self.data)
        return type(self)(list(other) + self.data)
    def __iadd__(self, other):
        if isinstance(other, UserList):
            self.data += other.data
        else:
            self.data += list(other)
        return self
    def __mul__(self, n):
        return type(self)(self.data * n)
    __rmul__ = __mul__
    def __imul__(self, n):
        self.data *= n
        return self
    def __reversed__(self):
        for i in range(len(self.data) - 1, -1, -1):
            yield self.data[i]
    def append(self, item):
        self.data.append(item)
    def insert(self, i, item):
        self.data.insert(i, item)
    def pop(self, i=-1):
        return self.data.pop(i)
    def remove(self, item):
        self.data.remove(item)
    def clear(self):
        self.data.clear()
    def copy(self):
        return type(self)(self)
    def count(self, item):
        return self.data.count(item)
    def index(self, item, *args):
        return self.data.index(item, *args)
    def reverse(self):
        self.data.reverse()
    def sort(self, /, *args, **kwds):
        self.data.sort(*args, **kwds)
    def extend(self, other):
        if isinstance(other, UserList):
            self.data.extend(other.data)
        else:
            self.data.extend(other)
)"},
    {"collections.UserString", "UserString", R"(
class UserString:
    def __init__(self, seq):
        if isinstance(seq, str):
            self.data = seq
        elif isinstance(seq, UserString):
            self.data = seq.data[:]
        else:
            self.data = str(seq)
    def __str__(self):
        return str(self.data)
    def __repr__(self):
        return repr(self.data)
    def __int__(self):
        return int(self.data)
    def __float__(self):
        return float(self.data)
    def __complex__(self):
        return complex(self.data)
    def __getnewargs__(self):
        return (self.data[:],)
    def __hash__(self):
        return hash(self.data)
    def __eq__(self, string):
        if isinstance(string, UserString):
            return self.data == string.data
        return self.data == string
    def __lt__(self, string):
        if isinstance(string, UserString):
            return self.data < string.data
        return self.data < string
    def __le__(self, string):
        if isinstance(string, UserString):
            return self.data <= string.data
        return self.data <= string
    def __gt__(self, string):
        if isinstance(string, UserString):
            return self.data > string.data
        return self.data > string
    def __ge__(self, string):
        if isinstance(string, UserString):
            return self.data >= string.data
        return self.data >= string
    def __contains__(self, char):
        if isinstance(char, UserString):
            char = char.data
        return char in self.data
    def __len__(self):
        return len(self.data)
    def __iter__(self):
        for item in self.data:
            yield item
    def __getitem__(self, index):
        return type(self)(self.data[index])
    def __add__(self, other):
        if isinstance(other, UserString):
            return type(self)(self.data + other.data)
        if isinstance(other, str):
            return type(self)(self.data + other)
        return type(self)(self.data + str(other))
    def __radd__(self, other):
        if isinstance(other, str):
            return type(self)(other + self.data)
        return type(self)(str(other) + self.data)
    def __mul__(self, n):
        return type(self)(self.data * n)
    __rmul__ = __mul__
    def __mod__(self, args):
        return type(self)(self.data % args)
    def __rmod__(self, template):
        return type(self)(str(template) % self)
    def __reversed__(self):
        for i in range(len(self.data) - 1, -1, -1):
            yield self.data[i]
    def capitalize(self):
        return type(self)(self.data.capitalize())
    def casefold(self):
        return type(self)(self.data.casefold())
    def center(self, width, *args):
        return type(self)(self.data.center(width, *args))
    def count(self, sub, start=0, end=None):
        if isinstance(sub, UserString):
            sub = sub.data
        return self.data.count(sub, start, len(self.data) if end is None else end)
    def encode(self, encoding="utf-8", errors="strict"):
        encoding = "utf-8" if encoding is None else encoding
        errors = "strict" if errors is None else errors
        return self.data.encode(encoding, errors)
    def endswith(self, suffix, start=0, end=None):
        return self.data.endswith(suffix, start, len(self.data) if end is None else end)
    def expandtabs(self, tabsize=8):
        return type(self)(self.data.expandtabs(tabsize))
    def find(self, sub, start=0, end=None):
        if isinstance(sub, UserString):
            sub = sub.data
        return self.data.find(sub, start, len(self.data) if end is None else end)
    def format(self, /, *args, **kwds):
        return self.data.format(*args, **kwds)
    def format_map(self, mapping):
        return self.data.format_map(mapping)
    def index(self, sub, start=0, end=None):
        if isinstance(sub, UserString):
            sub = sub.data
        return self.data.index(sub, start, len(self.data) if end is None else end)
    def isalpha(self):
        return self.data.isalpha()
    def isalnum(self):
        return self.data.isalnum()
    def isascii(self):
        return self.data.isascii()
    def isdecimal(self):
        return self.data.isdecimal()
    def isdigit(self):
        return self.data.isdigit()
    def isidentifier(self):
        return self.data.isidentifier()
    def islower(self):
        return self.data.islower()
    def isnumeric(self):
        return self.data.isnumeric()
    def isprintable(self):
        return self.data.isprintable()
    def isspace(self):
        return self.data.isspace()
    def istitle(self):
        return self.data.istitle()
    def isupper(self):
        return self.data.isupper()
    def join(self, seq):
        return self.data.join(seq)
    def ljust(self, width, *args):
        return type(self)(self.data.ljust(width, *args))
    def lower(self):
        return type(self)(self.data.lower())
    def lstrip(self, chars=None):
        return type(self)(self.data.lstrip(chars))
    maketrans = staticmethod(str.maketrans)
    def partition(self, sep):
        return self.data.partition(sep)
    def removeprefix(self, prefix, /):
        if isinstance(prefix, UserString):
            prefix = prefix.data
        return type(self)(self.data.removeprefix(prefix))
    def removesuffix(self, suffix, /):
        if isinstance(suffix, UserString):
            suffix = suffix.data
        return type(self)(self.data.removesuffix(suffix))
    def replace(self, old, new, maxsplit=-1):
        if isinstance(old, UserString):
            old = old.data
        if isinstance(new, UserString):
            new = new.data
        return type(self)(self.data.replace(old, new, maxsplit))
    def rfind(self, sub, start=0, end=None):
        if isinstance(sub, UserString):
            sub = sub.data
        return self.data.rfind(sub, start, len(self.data) if end is None else end)
    def rindex(self, sub, start=0, end=None):
        if isinstance(sub, UserString):
            sub = sub.data
        return self.data.rindex(sub, start, len(self.data) if end is None else end)
    def rjust(self, width, *args):
        return type(self)(self.data.rjust(width, *args))
    def rpartition(self, sep):
        return self.data.rpartition(sep)
    def rstrip(self, chars=None):
        return type(self)(self.data.rstrip(chars))
    def split(self, sep=None, maxsplit=-1):
        return self.data.split(sep, maxsplit)
    def rsplit(self, sep=None, maxsplit=-1):
        return self.data.rsplit(sep, maxsplit)
    def splitlines(self, keepends=False):
        return self.data.splitlines(keepends)
    def startswith(self, prefix, start=0, end=None):
        return self.data.startswith(prefix, start, len(self.data) if end is None else end)
    def strip(self, chars=None):
        return type(self)(self.data.strip(chars))
    def swapcase(self):
        return type(self)(self.data.swapcase())
    def title(self):
        return type(self)(self.data.title())
    def translate(self, *args):
        return type(self)(self.data.translate(*args))
    def upper(self):
        return type(self)(self.data.upper())
    def zfill(self, width):
        return type(self)(self.data.zfill(width))
)"},
};

// The read-only view of a mapping that vars() of a class, Enum.__members__ and Field.metadata
// give. The mapping is out of the script's reach: `target` and `bind` keep it on the instance
// under a name every attribute road refuses, and the class has no slots of its own.
const library::LibrarySource MAPPINGPROXY = R"(
def make_mappingproxy(target, bind):
    class mappingproxy:
        __slots__ = ()

        def __init__(self, mapping):
            if isinstance(mapping, (list, tuple)) or not hasattr(type(mapping), '__getitem__'):
                raise TypeError(f'mappingproxy() argument must be a mapping, not '
                                f'{type(mapping).__name__}')
            bind(self, mapping)

        def __getitem__(self, key):
            return target(self)[key]

        def __iter__(self):
            return iter(target(self))

        def __reversed__(self):
            return reversed(target(self))

        def __len__(self):
            return len(target(self))

        def __contains__(self, key):
            return key in target(self)

        # Comparisons and unions are the mapping's own, but the other operand, whose reflected
        # method may run, is given a copy: the mapping itself never leaves the view.
        def __eq__(self, other):
            return target(self).copy() == other

        def __ne__(self, other):
            return target(self).copy() != other

        def __lt__(self, other):
            return target(self).copy() < other

        def __le__(self, other):
            return target(self).copy() <= other

        def __gt__(self, other):
            return target(self).copy() > other

        def __ge__(self, other):
            return target(self).copy() >= other

        __hash__ = None

        def __or__(self, other):
            if isinstance(other, mappingproxy):
                other = target(other)
            return target(self).copy() | other

        def __ror__(self, other):
            if isinstance(other, mappingproxy):
                other = target(other)
            return other | target(self).copy()

        def __ior__(self, other):
            raise TypeError("'|=' is not supported by mappingproxy; use '|' instead")

        def get(self, *args):
            if not 1 <= len(args) <= 2:
                raise TypeError(f'get expected {"at least 1" if not args else "at most 2"} '
                                f'argument{"s" if args else ""}, got {len(args)}')
            return target(self).get(*args)

        def keys(self):
            return target(self).keys()

        def values(self):
            return target(self).values()

        def items(self):
            return target(self).items()

        def copy(self):
            return target(self).copy()

        def __repr__(self):
            return f'mappingproxy({target(self)!r})'

        def __str__(self):
            return str(target(self))

        def __reduce_ex__(self, protocol):
            raise TypeError("cannot pickle 'mappingproxy' object")

    mappingproxy.__module__ = 'builtins'
    return {'mappingproxy': mappingproxy}
)";

// The name under which the finished class is kept in the interpreter state. It names the class
// itself, whereas the loader is given "types.make_mappingproxy", the function that makes it.
constexpr std::string_view PROXY_KEY = "types.mappingproxy";

// The mapping is kept under `__dict__`, a name every attribute road refuses: only these two
// helpers, which the class's methods alone hold, reach it.
Result<Value> proxy_target(const Args& args) {
    // The argument count is not tested here: the class's methods call target(self), or
    // target(other) for another proxy, with exactly one argument.
    const Value& proxy = args.positional[0];
    // The kind has to be settled before the value is read as an InstanceObject.
    if (proxy.is(Kind::Instance)) {
        // An instance whose __init__ has not run, or was refused its argument, has no entry here.
        // The lookup then gives null and control falls to the error below, so the methods raise a
        // TypeError instead of working on a missing mapping.
        if (const Value* mapping = proxy.as<value::InstanceObject>()->attrs.find(SYM___dict__))
            return *mapping;
    }
    return value::raise_error(Exc::TypeError, "mappingproxy() must be given a mapping");
}

// A proxy made once keeps its mapping: a second __init__ leaves it as it is.
Result<Value> proxy_bind(const Args& args) {
    // Called from __init__ as bind(self, mapping): position 0 is the proxy and position 1 the
    // mapping. The Python side has already refused lists, tuples and values whose type has no
    // __getitem__.
    const Value& proxy = args.positional[0];
    // A value that is no instance has no attributes to hold a mapping, so nothing is stored and no
    // error is raised.
    if (!proxy.is(Kind::Instance)) return Value();
    value::InstanceObject& inst = *proxy.as<value::InstanceObject>();
    // A null result means that the proxy is not bound yet. After p = mappingproxy({'a': 1}),
    // calling p.__init__({'b': 2}) finds the entry and p still shows {'a': 1}. The argument is
    // stored as it came, with no copy made at this point; the comparison methods make their own
    // copies when they hand the contents to another operand.
    if (!inst.attrs.find(SYM___dict__))
        QV_TRY(value::instance_set_attr(inst, SYM___dict__, args.positional[1]));
    // The result carries nothing: __init__ ignores what bind returns.
    return Value();
}

// Used by position, not by name: entry 0 becomes the maker's `target` parameter and entry 1 its
// `bind`. Swapping the rows would make every method call the wrong helper.
constexpr Function PROXY_HELPERS[] = {
    {{"builtins", "mappingproxy_target"}, proxy_target},
    {{"builtins", "mappingproxy_bind"}, proxy_bind},
};

} // namespace

// Gives the one proxy class of the current interpreter state, making it on the first request. One
// class per state matters because the maker runs a class statement, so each call of it would give
// a distinct class. Proxies of an earlier class would then fail the isinstance tests in __or__ and
// __ror__, and the class comparison in make_mappingproxy.
Result<Value> mappingproxy_class() {
    state::InterpreterState& s = state::current();
    // A plain scan of name and class pairs. On a hit the stored class is returned and none of the
    // steps below run.
    for (const auto& [name, value] : s.module_classes) {
        if (name == PROXY_KEY) return value;
    }
    // This yields the function make_mappingproxy, not the class, because the source defines just
    // that function at its top level.
    const Value maker = QV_TRY(
        library::library_definition("types.make_mappingproxy", "make_mappingproxy", MAPPINGPROXY));
    // The helpers are handed over as arguments, so the methods hold them as closure variables and
    // the source has no global name for them.
    const Value helpers[] = {function_value(PROXY_HELPERS[0]), function_value(PROXY_HELPERS[1])};
    // Runs the maker, whose result is a dict with the single entry 'mappingproxy'.
    const Value names = QV_TRY(functions::call_value(maker, Args{helpers, {}}));
    library::own_library_names(names, "make_mappingproxy");
    const Value key = QV_TRY(value::make_str("mappingproxy"));
    // The entry is used without a null test because the maker's return statement always puts this
    // key in the dict. The pointer leads into that dict, so `names` has to stay alive until the
    // class has been returned.
    const value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(names), key));
    // Stored as the last step, so a failure further up leaves nothing behind and the next request
    // starts afresh. The scan above is over by now, so growing the list disturbs no loop.
    s.module_classes.emplace_back(std::string(PROXY_KEY), e->value);
    // Read from the dict entry and not from the list, so it does not matter whether the list moved
    // its elements when it grew.
    return e->value;
}

// Wraps a mapping for native callers by the same road as a script's own call of the class, so both
// get the same checks.
Result<Value> make_mappingproxy(const Value& mapping) {
    // Needed before the test below, which compares class objects by address. The first call pays
    // for making the class, and later ones find it in the state.
    const Value cls = QV_TRY(mappingproxy_class());
    // A value that is already a proxy comes back unchanged, so wrapping twice adds no second
    // layer. The match is on the exact class.
    if (value::user_class_of(mapping) == cls.as<value::ClassObject>()) return mapping;
    // The single value is passed as a span of length 1 over the caller's reference. The call runs
    // __init__, so an unsuitable argument such as a list comes back as a TypeError in the result.
    return functions::call_value(cls, Args{{&mapping, 1}, {}});
}

// Tells whether user_collection can serve a name, without loading a class. The module's constant
// hook asks this first, so an unknown name can be reported as absent and not as an empty value.
bool is_user_collection(std::string_view name) {
    for (const UserClass& c : USER_CLASSES) {
        // The short name must match exactly: "UserDict" is found, "collections.UserDict" and
        // "userdict" are not.
        if (c.name == name) return true;
    }
    return false;
}

// Gives the class for a short name, with the table position linking each entry to its prepared
// key. Errors from loading the source go to the caller unchanged.
Result<Value> user_collection(std::string_view name) {
    // Each class is kept by its number too: a later read is an index.
    static const std::vector<library::LibraryKey> keys = [] {
        // Built on the first call and kept for the life of the process. The language guarantees
        // that this initialisation runs once even if several threads arrive together.
        std::vector<library::LibraryKey> out;
        // The keys are added in table order, which is what makes keys[i] belong to
        // USER_CLASSES[i].
        for (const UserClass& c : USER_CLASSES) out.emplace_back(c.dotted);
        return out;
    }();
    // Counts by index because the position selects both the entry and its key.
    for (std::size_t i = 0; i < std::size(USER_CLASSES); ++i) {
        const UserClass& c = USER_CLASSES[i];
        // For "UserList" the match is at i = 1, so the key made from "collections.UserList" is
        // used with that entry's name and source.
        if (c.name == name) return library::library_definition(keys[i], c.name, c.source);
    }
    // An unknown name gives an empty Value and no error, so callers have to ask is_user_collection
    // first if they need to tell the two apart.
    return Value();
}

} // namespace quorvane::eval::modules::collections
