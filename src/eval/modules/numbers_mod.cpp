// numbers: the numeric abstract base classes Number, Complex, Real, Rational and Integral, written
// in the sandboxed language as CPython's numbers.py writes them, with the builtin and module
// number types registered with them as CPython registers them (Decimal only as a Number).
#include "eval/modules/numbers_mod.hpp"

#include <algorithm>
#include <array>

#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules {

namespace {

// The text is Python run as library source, so an edit here changes program behaviour and not just
// wording. The classes form a chain from Number down to Integral, and a type registered low counts
// for the classes above it: int, registered with Integral, is also a Number. The numbers in
// ABSTRACT_CLASSES follow from the register calls at the end, counted for the class and its
// ancestors: Number has complex, float, Fraction, int and Decimal, so 5, while Integral has only
// int, so 1. Adding or removing a register call means changing those numbers too.
const library::LibrarySource MAKE_NUMBERS = R"py(
def make_numbers():
    from abc import ABCMeta, abstractmethod
    from decimal import Decimal
    from fractions import Fraction

    class Number(metaclass=ABCMeta):
        """All numbers inherit from this class.

        If you just want to check if an argument x is a number, without
        caring what kind, use isinstance(x, Number).
        """
        __slots__ = ()
        __hash__ = None

    class Complex(Number):
        """Complex defines the operations that work on the builtin complex type.

        In short, those are: a conversion to complex, .real, .imag, +, -,
        *, /, **, abs(), .conjugate, ==, and !=.

        If it is given heterogeneous arguments, and doesn't have special
        knowledge about them, it should fall back to the builtin complex
        type as described below.
        """
        __slots__ = ()

        @abstractmethod
        def __complex__(self):
            pass

        def __bool__(self):
            return self != 0

        @property
        @abstractmethod
        def real(self):
            raise NotImplementedError

        @property
        @abstractmethod
        def imag(self):
            raise NotImplementedError

        @abstractmethod
        def __add__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __radd__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __neg__(self):
            raise NotImplementedError

        @abstractmethod
        def __pos__(self):
            raise NotImplementedError

        def __sub__(self, other):
            return self + -other

        def __rsub__(self, other):
            return -self + other

        @abstractmethod
        def __mul__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rmul__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __truediv__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rtruediv__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __pow__(self, exponent):
            raise NotImplementedError

        @abstractmethod
        def __rpow__(self, base):
            raise NotImplementedError

        @abstractmethod
        def __abs__(self):
            raise NotImplementedError

        @abstractmethod
        def conjugate(self):
            raise NotImplementedError

        @abstractmethod
        def __eq__(self, other):
            raise NotImplementedError

    class Real(Complex):
        """To Complex, Real adds the operations that work on real numbers.

        In short, those are: a conversion to float, trunc(), divmod,
        %, <, <=, >, and >=.

        Real also provides defaults for the derived operations.
        """
        __slots__ = ()

        @abstractmethod
        def __float__(self):
            raise NotImplementedError

        @abstractmethod
        def __trunc__(self):
            raise NotImplementedError

        @abstractmethod
        def __floor__(self):
            raise NotImplementedError

        @abstractmethod
        def __ceil__(self):
            raise NotImplementedError

        @abstractmethod
        def __round__(self, ndigits=None):
            raise NotImplementedError

        def __divmod__(self, other):
            return (self // other, self % other)

        def __rdivmod__(self, other):
            return (other // self, other % self)

        @abstractmethod
        def __floordiv__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rfloordiv__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __mod__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rmod__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __lt__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __le__(self, other):
            raise NotImplementedError

        def __complex__(self):
            return complex(float(self))

        @property
        def real(self):
            return +self

        @property
        def imag(self):
            return 0

        def conjugate(self):
            return +self

    class Rational(Real):
        """.numerator and .denominator should be in lowest terms."""
        __slots__ = ()

        @property
        @abstractmethod
        def numerator(self):
            raise NotImplementedError

        @property
        @abstractmethod
        def denominator(self):
            raise NotImplementedError

        def __float__(self):
            return int(self.numerator) / int(self.denominator)

    class Integral(Rational):
        """Integral adds methods that work on integral numbers.

        In short, these are conversion to int, pow with modulus, and the
        bit-string operations.
        """
        __slots__ = ()

        @abstractmethod
        def __int__(self):
            raise NotImplementedError

        def __index__(self):
            return int(self)

        @abstractmethod
        def __pow__(self, exponent, modulus=None):
            raise NotImplementedError

        @abstractmethod
        def __lshift__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rlshift__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rshift__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rrshift__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __and__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rand__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __xor__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __rxor__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __or__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __ror__(self, other):
            raise NotImplementedError

        @abstractmethod
        def __invert__(self):
            raise NotImplementedError

        def __float__(self):
            return float(int(self))

        @property
        def numerator(self):
            return +self

        @property
        def denominator(self):
            return 1
    Complex.register(complex)
    Real.register(float)
    Rational.register(Fraction)
    Integral.register(int)
    Number.register(Decimal)
    return {'Number': Number, 'Complex': Complex, 'Real': Real, 'Rational': Rational,
            'Integral': Integral, 'ABCMeta': ABCMeta, 'abstractmethod': abstractmethod,
            '__all__': ['Number', 'Complex', 'Real', 'Rational', 'Integral']}
)py";

// The abstract classes, and how many classes the module itself registers with each.
constexpr std::array<std::pair<std::string_view, std::size_t>, 5> ABSTRACT_CLASSES = {{
    {"Number", 5},
    {"Complex", 4},
    {"Real", 3},
    {"Rational", 2},
    {"Integral", 1},
}};

// Names the one kept library of this module. The constant lookup and the collecting of
// registrations both use it, so they reach the same class objects.
const library::LibraryKey KEY{"numbers.__library__"};

// The attribute under which a class keeps the list of types registered with it. It is interned
// again at each call because the symbol table belongs to the current state, so a symbol held in a
// static could outlast its table.
Symbol registry_name() {
    return state::current().symbols.intern("_abc_registry");
}

Result<std::optional<Value>> numbers_constant(std::string_view name) {
    // These are the keys of the dict that make_numbers returns. A key added there stays invisible
    // to importers until it is listed here as well.
    static constexpr std::string_view NAMES[] = {"Number",         "Complex",  "Real",
                                                 "Rational",       "Integral", "ABCMeta",
                                                 "abstractmethod", "__all__"};
    // An unknown name is answered here, so it does not reach library_member and the Python source
    // is not involved.
    if (std::find(std::begin(NAMES), std::end(NAMES), name) == std::end(NAMES)) return std::nullopt;
    // The factory's name and source go along with the key, so this lookup has what it needs to
    // build the classes, unlike kept_library_names, which gets the key alone.
    return library::library_member(KEY, "make_numbers", MAKE_NUMBERS, name);
}

} // namespace

// The function list is empty because the classes, ABCMeta and even abstractmethod are all served
// as constants through numbers_constant. The extern declaration in modules.hpp gives this const
// object external linkage; without it the name would be local to this file.
const Module NUMBERS_MODULE{"numbers", {}, numbers_constant};

// Collects the registration lists for set_numbers_registrations to put back, as a dict from class
// name to list. The answer is all or nothing: once one list differs in length from what the module
// itself registers, the lists of all classes found are returned, and otherwise an empty optional.
Result<std::optional<Value>> numbers_registrations() {
    // Asks only for names already kept and does not go through numbers_constant, so collecting
    // does not supply the source to build the library.
    const Value names = library::kept_library_names(KEY);
    // With no kept names there are no classes to ask, hence no registrations by the program.
    if (names.is_none()) return std::nullopt;
    Value out = QV_TRY(value::make_dict());
    bool more = false;
    for (const auto& [name, own] : ABSTRACT_CLASSES) {
        const auto cls = QV_TRY(library::library_name(names, name));
        // A name that is absent or no longer bound to a class is passed over, and the others are
        // still collected.
        if (!cls || !cls->is(Kind::Class)) continue;
        // The lookup is in the class's own dict, so a list belonging to a base class is not taken
        // for this one.
        const Value* registry = cls->as<value::ClassObject>()->dict.find(registry_name());
        if (!registry || !registry->is(Kind::List)) continue;
        // Only lengths are compared. If the program registers one type of its own with Number, its
        // list has 6 items against 5, and `more` stays true for the rest of the walk.
        more = more || value::list_body(*registry)->items.size() != own;
        // Stored even when this list has its usual length, because a class later in the table may
        // still set `more`.
        QV_TRY(value::dict_set(*value::dict_body(out), QV_TRY(value::make_str(name)), *registry));
    }
    // Only the module's own registrations were found; building the classes makes those again, so
    // there is nothing to carry over.
    if (!more) return std::nullopt;
    return out;
}

// The counterpart of numbers_registrations: it takes the dict built there and puts each list back
// on its class. A value that is not a dict leaves everything as it is and counts as success. A
// failure part way returns at once, with the classes already handled keeping their new lists.
Result<void> set_numbers_registrations(const Value& registrations) {
    if (!registrations.is(Kind::Dict)) return {};
    for (const auto& [name, own] : ABSTRACT_CLASSES) {
        // The key is made from the same table of names that the collecting side used, so the two
        // agree.
        const Value key = QV_TRY(value::make_str(name));
        value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(registrations), key));
        // A class without a list in the dict keeps its present registrations. Testing this before
        // the class is looked up also avoids touching the library for nothing.
        if (!e || !e->value.is(Kind::List)) continue;
        // Unlike the collecting side, this goes through numbers_constant, which passes the source
        // along, so the library need not have been used before.
        const auto cls = QV_TRY(numbers_constant(name));
        if (!cls || !cls->is(Kind::Class)) continue;
        auto& c = *cls->as<value::ClassObject>();
        // The list replaces the old one and is not appended to it. It already contains the
        // module's own registrations, so appending to Integral's list would enter int twice.
        c.dict.set(registry_name(), e->value);
        // The index of the registry is made again from the list.
        c.abc_index = Value();
        // Reset together with abc_index, so that nothing indexed from the replaced list is counted
        // for the new one.
        c.abc_indexed = 0;
        // The dict was written to directly, so the class has to be told that its namespace
        // changed, and only after the new list is in place.
        value::class_namespace_changed(c);
    }
    return {};
}

} // namespace quorvane::eval::modules
