// The collections.abc classes as the bases of user classes, written in the sandboxed language
// as CPython's collections.abc writes them: made by ABCMeta with their abstract methods, and
// the mixin methods (Mapping's get, keys, items, ...) on the abstract methods a subclass
// defines.
#include "eval/modules/abc/abc_mixins.hpp"

#include <vector>

#include "eval/functions/call.hpp"
#include "eval/modules/library/library_source.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::abc {

namespace {

// A script makes the collections.abc classes and returns them in a dict by bare name, with the
// four view classes in a nested dict under __views__. abc_mixin runs it on first use, keeps the
// dict in the interpreter's module_classes and looks names up in it. The mixin classes are listed
// ahead of the abstract bases, so their concrete methods win in the method order.
// call_abstract_class answers calls to the abstract types: it refuses those listed in
// ABSTRACT_METHODS and builds a view through abc_mixin. A change to the script's abstract methods
// has to be made in that table too.
const library::LibrarySource MAKE_MIXINS = R"py(
def make_abc_mixins():
    from abc import ABCMeta, abstractmethod
    import collections.abc as _abc

    class MappingView:
        def __init__(self, mapping):
            self._mapping = mapping

        def __len__(self):
            return len(self._mapping)

        def __repr__(self):
            return f'{type(self).__name__}({self._mapping!r})'

    class KeysView(MappingView):
        def __contains__(self, key):
            return key in self._mapping

        def __iter__(self):
            yield from self._mapping

    class ItemsView(MappingView):
        def __contains__(self, item):
            key, value = item
            try:
                v = self._mapping[key]
            except KeyError:
                return False
            return v is value or v == value

        def __iter__(self):
            for key in self._mapping:
                yield (key, self._mapping[key])

    class ValuesView(MappingView):
        def __contains__(self, value):
            for key in self._mapping:
                v = self._mapping[key]
                if v is value or v == value:
                    return True
            return False

        def __iter__(self):
            for key in self._mapping:
                yield self._mapping[key]

    class AsyncIterator:
        def __aiter__(self):
            return self

    class AsyncGenerator(AsyncIterator):
        async def __anext__(self):
            return await self.asend(None)

        async def aclose(self):
            try:
                await self.athrow(GeneratorExit)
            except (GeneratorExit, StopAsyncIteration):
                pass
            else:
                raise RuntimeError('asynchronous generator ignored GeneratorExit')

    class MappingMixin:
        def get(self, key, default=None):
            try:
                return self[key]
            except KeyError:
                return default

        def __contains__(self, key):
            try:
                self[key]
            except KeyError:
                return False
            return True

        def keys(self):
            return KeysView(self)

        def items(self):
            return ItemsView(self)

        def values(self):
            return ValuesView(self)

        def __eq__(self, other):
            if not isinstance(other, _abc.Mapping):
                return NotImplemented
            return dict(self.items()) == dict(other.items())

    missing = object()

    class MutableMappingMixin(MappingMixin):
        def pop(self, key, default=missing):
            try:
                value = self[key]
            except KeyError:
                if default is missing:
                    raise
                return default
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

        def clear(self):
            try:
                while True:
                    self.popitem()
            except KeyError:
                pass

        def update(self, other=(), /, **kwds):
            if isinstance(other, _abc.Mapping):
                for key in other:
                    self[key] = other[key]
            elif hasattr(other, 'keys'):
                for key in other.keys():
                    self[key] = other[key]
            else:
                for key, value in other:
                    self[key] = value
            for key, value in kwds.items():
                self[key] = value

        def setdefault(self, key, default=None):
            try:
                return self[key]
            except KeyError:
                self[key] = default
            return default

    class SequenceMixin:
        def __iter__(self):
            i = 0
            try:
                while True:
                    v = self[i]
                    yield v
                    i += 1
            except IndexError:
                return

        def __contains__(self, value):
            for v in self:
                if v is value or v == value:
                    return True
            return False

        def __reversed__(self):
            for i in reversed(range(len(self))):
                yield self[i]

        def index(self, value, start=0, stop=None):
            if start is not None and start < 0:
                start = max(len(self) + start, 0)
            if stop is not None and stop < 0:
                stop += len(self)
            i = start
            while stop is None or i < stop:
                try:
                    v = self[i]
                except IndexError:
                    break
                if v is value or v == value:
                    return i
                i += 1
            raise ValueError

        def count(self, value):
            return sum(1 for v in self if v is value or v == value)

    class MutableSequenceMixin(SequenceMixin):
        def append(self, value):
            self.insert(len(self), value)

        def clear(self):
            try:
                while True:
                    self.pop()
            except IndexError:
                pass

        def reverse(self):
            n = len(self)
            for i in range(n // 2):
                self[i], self[n - i - 1] = self[n - i - 1], self[i]

        def extend(self, values):
            if values is self:
                values = list(values)
            for v in values:
                self.append(v)

        def pop(self, index=-1):
            v = self[index]
            del self[index]
            return v

        def remove(self, value):
            del self[self.index(value)]

        def __iadd__(self, values):
            self.extend(values)
            return self

    class SetMixin:
        def __le__(self, other):
            if not isinstance(other, _abc.Set):
                return NotImplemented
            if len(self) > len(other):
                return False
            for elem in self:
                if elem not in other:
                    return False
            return True

        def __lt__(self, other):
            if not isinstance(other, _abc.Set):
                return NotImplemented
            return len(self) < len(other) and self.__le__(other)

        def __gt__(self, other):
            if not isinstance(other, _abc.Set):
                return NotImplemented
            return len(self) > len(other) and self.__ge__(other)

        def __ge__(self, other):
            if not isinstance(other, _abc.Set):
                return NotImplemented
            if len(self) < len(other):
                return False
            for elem in other:
                if elem not in self:
                    return False
            return True

        def __eq__(self, other):
            if not isinstance(other, _abc.Set):
                return NotImplemented
            return len(self) == len(other) and self.__le__(other)

        @classmethod
        def _from_iterable(cls, it):
            return cls(it)

        def __and__(self, other):
            return self._from_iterable(value for value in other if value in self)

        __rand__ = __and__

        def isdisjoint(self, other):
            for value in other:
                if value in self:
                    return False
            return True

        def __or__(self, other):
            chain = [e for s in (self, other) for e in s]
            return self._from_iterable(chain)

        __ror__ = __or__

        def __sub__(self, other):
            return self._from_iterable(value for value in self if value not in other)

        def __rsub__(self, other):
            return self._from_iterable(value for value in other if value not in self)

        def __xor__(self, other):
            if not isinstance(other, _abc.Set):
                other = self._from_iterable(other)
            return (self - other) | (other - self)

        __rxor__ = __xor__

    class MutableSetMixin(SetMixin):
        def remove(self, value):
            if value not in self:
                raise KeyError(value)
            self.discard(value)

        def pop(self):
            it = iter(self)
            try:
                value = next(it)
            except StopIteration:
                raise KeyError from None
            self.discard(value)
            return value

        def clear(self):
            try:
                while True:
                    self.pop()
            except KeyError:
                pass

        def __ior__(self, it):
            for value in it:
                self.add(value)
            return self

        def __iand__(self, it):
            for value in (self - it):
                self.discard(value)
            return self

        def __isub__(self, it):
            for value in it:
                self.discard(value)
            return self

    # The abstract classes as CPython's collections.abc defines them, made by ABCMeta with
    # their abstract methods, so that a class deriving from one cannot be instantiated before
    # it defines them; the mixins above give the rest.
    class Hashable(metaclass=ABCMeta):
        @abstractmethod
        def __hash__(self):
            return 0

    class Iterable(metaclass=ABCMeta):
        @abstractmethod
        def __iter__(self):
            while False:
                yield None

    class Iterator(Iterable):
        @abstractmethod
        def __next__(self):
            raise StopIteration

        def __iter__(self):
            return self

    class Reversible(Iterable):
        @abstractmethod
        def __reversed__(self):
            while False:
                yield None

    class Generator(Iterator):
        def __next__(self):
            return self.send(None)

        @abstractmethod
        def send(self, value):
            raise StopIteration

        @abstractmethod
        def throw(self, typ, val=None, tb=None):
            if val is None:
                if tb is None:
                    raise typ
                val = typ()
            raise val

        def close(self):
            try:
                self.throw(GeneratorExit)
            except (GeneratorExit, StopIteration):
                pass
            else:
                raise RuntimeError('generator ignored GeneratorExit')

    class Sized(metaclass=ABCMeta):
        @abstractmethod
        def __len__(self):
            return 0

    class Container(metaclass=ABCMeta):
        @abstractmethod
        def __contains__(self, x):
            return False

    class Collection(Sized, Iterable, Container):
        pass

    class Callable(metaclass=ABCMeta):
        @abstractmethod
        def __call__(self, *args, **kwds):
            return False

    class Set(SetMixin, Collection):
        pass

    class MutableSet(MutableSetMixin, Set):
        @abstractmethod
        def add(self, value):
            raise NotImplementedError

        @abstractmethod
        def discard(self, value):
            raise NotImplementedError

    class Mapping(MappingMixin, Collection):
        @abstractmethod
        def __getitem__(self, key):
            raise KeyError

    class MutableMapping(MutableMappingMixin, Mapping):
        @abstractmethod
        def __setitem__(self, key, value):
            raise KeyError

        @abstractmethod
        def __delitem__(self, key):
            raise KeyError

    class Sequence(SequenceMixin, Reversible, Collection):
        @abstractmethod
        def __getitem__(self, index):
            raise IndexError

    class MutableSequence(MutableSequenceMixin, Sequence):
        @abstractmethod
        def __setitem__(self, index, value):
            raise IndexError

        @abstractmethod
        def __delitem__(self, index):
            raise IndexError

        @abstractmethod
        def insert(self, index, value):
            raise IndexError

    class ByteString(Sequence):
        pass

    mixins = {
        'Hashable': Hashable,
        'Iterable': Iterable,
        'Iterator': Iterator,
        'Reversible': Reversible,
        'Generator': Generator,
        'Sized': Sized,
        'Container': Container,
        'Collection': Collection,
        'Callable': Callable,
        'Set': Set,
        'MutableSet': MutableSet,
        'Mapping': Mapping,
        'MutableMapping': MutableMapping,
        'Sequence': Sequence,
        'MutableSequence': MutableSequence,
        'ByteString': ByteString,
        'AsyncIterator': AsyncIterator,
        'AsyncGenerator': AsyncGenerator,
    }
    for cls in (MappingMixin, MutableMappingMixin, SequenceMixin, MutableSequenceMixin, SetMixin,
                MutableSetMixin, *mixins.values()):
        cls.__module__ = 'collections.abc'
    for cls in (MappingView, KeysView, ItemsView, ValuesView):
        cls.__module__ = 'collections.abc'
    mixins['__views__'] = {'MappingView': MappingView, 'KeysView': KeysView,
                           'ItemsView': ItemsView, 'ValuesView': ValuesView}
    return mixins
)py";

// This key has two uses in module_classes: alone it names the entry that holds the whole dict, and
// with a dot and a class name behind it, as in collections.abc.__mixins__.Mapping, it names a
// single class. Code that walks module_classes therefore meets an entry whose value is a dict, not
// a class.
constexpr std::string_view MIXINS_KEY = "collections.abc.__mixins__";

// Each class the maker made (the mixins, their bases and the views) is known by a dotted name
// under the mixins' key, as a snapshot writes a user class deriving from one.
void name_mixin_classes(state::InterpreterState& s, const Value& mixins) {
    // A class can be reached more than once, as MappingMixin is through both Mapping and
    // MutableMapping, so a name already kept is passed over. Nothing but the class name tells the
    // entries apart, so two classes of the script must not share a name: the second would get no
    // entry.
    auto name = [&](const Value& cls) {
        const std::string dotted = fill("{}.{}", MIXINS_KEY, cls.as<value::ClassObject>()->name);
        for (const auto& [kept, value] : s.module_classes)
            if (kept == dotted) return;
        // The append comes after the scan has ended, because growing module_classes may invalidate
        // the iterators the scan uses.
        s.module_classes.emplace_back(dotted, cls);
    };
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(*value::dict_body(mixins), pos, e)) {
        // __views__ is the entry whose value is itself a dict. The recursion goes one level down
        // and registers KeysView, ItemsView, ValuesView and MappingView under the same prefix as
        // the other classes, without a __views__ part in the name.
        if (e->value.is(Kind::Dict)) {
            name_mixin_classes(s, e->value);
            continue;
        }
        if (!e->value.is(Kind::Class)) continue;
        name(e->value);
        // Bases are registered too, since the dict does not hold the mixin classes: Mapping leads
        // here to MappingMixin. A base of another kind has no ClassObject to take a name from and
        // is skipped.
        for (const Value& base : e->value.as<value::ClassObject>()->mro_rest)
            if (base.is(Kind::Class)) name(base);
    }
}

} // namespace

// Tells the dotted name of a single class from the key of the whole dict. It goes by the text
// alone and does not look whether such a class was made.
bool is_mixin_class_name(std::string_view dotted) {
    // The size test must come before the index, which would otherwise read past the end for the
    // bare key. collections.abc.__mixins__.Set passes, collections.abc.__mixins__ fails on its
    // length, and a name that goes on with another character than the dot fails on the last test.
    return dotted.starts_with(MIXINS_KEY) && dotted.size() > MIXINS_KEY.size() &&
           dotted[MIXINS_KEY.size()] == '.';
}

// Takes a full dotted name such as collections.abc.Mapping. A none value, not an error, answers a
// name outside the prefix or one the script does not make, such as collections.abc.Awaitable;
// errors come from running the script or from the lookup. The name collections.abc.__views__ works
// as well and gives the dict of views, not a class.
Result<Value> abc_mixin(std::string_view abc) {
    constexpr std::string_view PREFIX = "collections.abc.";
    if (!abc.starts_with(PREFIX)) return Value();
    state::InterpreterState& s = state::current();
    Value mixins;
    for (const auto& [kept, value] : s.module_classes) {
        if (kept == MIXINS_KEY) mixins = value;
    }
    // A none value means that no entry was found, so the script has yet to run with success in
    // this interpreter. If it fails now, nothing is kept and the next request runs it again.
    if (mixins.is_none()) {
        const Value maker = QV_TRY(
            library::library_maker("collections.make_abc_mixins", "make_abc_mixins", MAKE_MIXINS));
        mixins = QV_TRY(functions::call_value(maker, Args{}));
        // Later requests find the dict by this key. Running the script again would make a second
        // set of classes, and a user class derived from the first set would not be a subclass of
        // the second.
        s.module_classes.emplace_back(std::string(MIXINS_KEY), mixins);
        name_mixin_classes(s, mixins);
    }
    Value key = QV_TRY(value::make_str(abc.substr(PREFIX.size())));
    value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(mixins), key));
    if (!e) return Value();
    return e->value;
}

namespace {

// The abstract methods of each collections.abc class, sorted as CPython lists them.
struct AbstractMethods {
    std::string_view name;
    // One string serves two readers: call_abstract_class prints it unchanged in its error message
    // and abstract_methods_of splits it. The separator must stay a comma and one space, or the
    // split gives wrong names.
    std::string_view methods;
    // True when methods holds more than one name. It only picks the plural in the error message
    // and is not derived from the list, so the two have to be changed together.
    bool several;
};
// Methods that a mixin supplies are left out: Sequence inherits abstract __iter__, __contains__
// and __reversed__, but SequenceMixin defines all three, so __getitem__ and __len__ remain.
// Awaitable, Coroutine and AsyncIterable have a row here though the script makes no class for
// them, so abc_mixin gives none where abstract_methods_of still lists names.
constexpr AbstractMethods ABSTRACT_METHODS[] = {
    {"Hashable", "__hash__", false},
    {"Iterable", "__iter__", false},
    {"Iterator", "__next__", false},
    {"Reversible", "__iter__, __reversed__", true},
    {"Generator", "send, throw", true},
    {"Sized", "__len__", false},
    {"Container", "__contains__", false},
    {"Collection", "__contains__, __iter__, __len__", true},
    {"Callable", "__call__", false},
    {"Set", "__contains__, __iter__, __len__", true},
    {"MutableSet", "__contains__, __iter__, __len__, add, discard", true},
    {"Mapping", "__getitem__, __iter__, __len__", true},
    {"MutableMapping", "__delitem__, __getitem__, __iter__, __len__, __setitem__", true},
    {"Sequence", "__getitem__, __len__", true},
    {"ByteString", "__getitem__, __len__", true},
    {"MutableSequence", "__delitem__, __getitem__, __len__, __setitem__, insert", true},
    {"Awaitable", "__await__", false},
    {"Coroutine", "__await__, send, throw", true},
    {"AsyncIterable", "__aiter__", false},
    {"AsyncIterator", "__anext__", false},
    {"AsyncGenerator", "asend, athrow", true},
};

} // namespace

// Expects the bare name, without collections.abc in front. A name with no row, KeysView for one,
// gives an empty frozenset and not an error.
Result<Value> abstract_methods_of(std::string_view name) {
    std::vector<Value> names;
    for (const AbstractMethods& a : ABSTRACT_METHODS) {
        if (a.name != name) continue;
        std::string_view rest = a.methods;
        // Each round cuts one name off the front. For "send, throw" the comma is at 4, so send is
        // added and rest starts at 6 with throw; the next search finds no comma, throw is added
        // whole and rest becomes empty.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(", ");
            names.push_back(QV_TRY(value::make_str(rest.substr(0, comma))));
            // The last name needs its own case: npos + 2 would wrap round to 1 and leave part of
            // the name in rest. In the line above npos does no harm, as substr stops at the end of
            // the text.
            rest = comma == std::string_view::npos ? "" : rest.substr(comma + 2);
        }
    }
    return value::make_set_from(Kind::Frozenset, names);
}

// An empty optional means the type is not one of collections.abc and nothing was decided about the
// call. Otherwise the optional holds the outcome of the call, either an error or a new view.
std::optional<Result<Value>> call_abstract_class(const Value& type, const Args& args) {
    if (!type.is(Kind::Type)) return std::nullopt;
    constexpr std::string_view PREFIX = "collections.abc.";
    std::string_view name = value::name_text(type);
    if (!name.starts_with(PREFIX)) return std::nullopt;
    name = name.substr(PREFIX.size());
    // A subscripted type is treated as its plain class: collections.abc.Mapping[str, int] has
    // become Mapping[str, int] by now and is cut to Mapping. Without a bracket find gives npos and
    // the name stays whole.
    name = name.substr(0, name.find('['));
    // object.__new__ refuses arguments before it looks for abstract methods.
    const bool views = name.ends_with("View");
    // The views are let through because they take their mapping as an argument. For the others
    // this error wins over the one below: Sized(1) reports that it takes no arguments, while
    // Sized() reports the abstract method __len__.
    if (!views && (!args.positional.empty() || !args.keywords.empty()))
        return value::raise_error(Exc::TypeError, fill("{}() takes no arguments", name));
    // A row in the table is what makes a class abstract here. Generator gives "Can't instantiate
    // abstract class Generator with abstract methods send, throw", and Sized, with several false,
    // gets the singular "abstract method __len__". The views have no row and go on past the loop.
    for (const AbstractMethods& a : ABSTRACT_METHODS) {
        if (a.name == name)
            return value::raise_error(
                Exc::TypeError,
                fill("Can't instantiate abstract class {} with abstract method{} {}", name,
                     a.several ? "s" : "", a.methods));
    }
    // The lambda is called on the spot. It gives the QV_TRY lines a function returning a plain
    // Result to leave early from, and what comes back, value or error, fills the optional.
    return [&]() -> Result<Value> {
        // The views are the only concrete classes: made from their mapping.
        const Value views = QV_TRY(abc_mixin("collections.abc.__views__"));
        const Value key = QV_TRY(value::make_str(name));
        const value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(views), key));
        if (!e)
            return value::raise_error(Exc::TypeError,
                                      fill("'{}' object is not callable", value::type_name(type)));
        // The arguments go on unchanged to the view class, whose __init__ takes one mapping; a
        // wrong number of them fails there. The local views handle keeps the dict, and with it the
        // entry e points to, alive during the call.
        return functions::call_value(e->value, args);
    }();
}

} // namespace quorvane::eval::modules::abc
