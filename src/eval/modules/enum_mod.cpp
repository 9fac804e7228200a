// enum: the Enum, IntEnum, StrEnum, Flag and IntFlag bases, auto, unique and the flag
// boundaries; member, nonmember, ReprEnum, verify and global_enum.
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/str_symbol.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules {

namespace {

// unique(cls): ValueError when a name of the class is an alias of another member.
Result<Value> enum_unique(const Args& args) {
    static constexpr Signature UNIQUE{"unique", "enumeration", Wording::Python};
    // The result of bind is indexed for the single parameter, enumeration, and is a pointer, so
    // the class itself is what gets checked and returned.
    const Value* cls = QV_TRY(bind<1>(UNIQUE, args))[0];
    // Anything but an enum class fails as reading its __members__ does.
    if (!cls->is(Kind::Class) || !cls->as<value::ClassObject>()->enum_kind) {
        // The attribute is read for the sake of its error: for a value without __members__, QV_TRY
        // passes that error to the script. If the read succeeds, the value goes back unchanged
        // with no search for aliases, since the code below needs a ClassObject with an enum kind.
        QV_TRY(get_attribute(*cls, state::current().symbols.intern("__members__")));
        return *cls;
    }
    const auto& c = *cls->as<value::ClassObject>();
    std::string aliases;
    // The class dictionary holds methods and other attributes beside the members, and the casts
    // below are valid for members alone, so is_member_of has to come first. Aliases are reported
    // in the order in which the dictionary yields them.
    for (const auto& [name, v] : c.dict.entries()) {
        if (!value::is_member_of(v, *cls)) continue;
        const auto& member_name = v.as<value::EnumMemberObject>()->name;
        const std::string_view own = state::current().symbols.text(name);
        // An alias is a second dictionary name for an existing member, and the member object keeps
        // its own name. With RED = 1 and CRIMSON = 1, the entry RED holds a member named RED and
        // is skipped, while the entry CRIMSON holds that same member and adds "CRIMSON -> RED" to
        // the list.
        if (member_name == own) continue;
        // The separator is added before every alias but the first, so the list has no trailing
        // comma. An empty string after the loop therefore also means that no alias was found,
        // which is what the next test relies on.
        if (!aliases.empty()) aliases += ", ";
        aliases += fill("{} -> {}", own, member_name);
    }
    if (!aliases.empty())
        return value::raise_error(
            Exc::ValueError, fill("duplicate values found in <enum '{}'>: {}", c.name, aliases));
    // Returning the class itself lets unique be used as a decorator: the name stays bound to the
    // enum.
    return *cls;
}

// The boundaries a Flag class may be made with, as enum defines them.
const library::LibrarySource FLAG_BOUNDARY = R"(
from enum import StrEnum, auto

class FlagBoundary(StrEnum):
    STRICT = auto()
    CONFORM = auto()
    EJECT = auto()
    KEEP = auto()
)";

// The names of enum written in the sandboxed language as enum writes them.
const library::LibrarySource MAKE_ENUM = R"py(
def make_enum(set_global):
    from enum import Enum, EnumType, Flag, IntFlag, ReprEnum, StrEnum, KEEP, STRICT

    class member:
        def __init__(self, value):
            self.value = value

    class nonmember:
        def __init__(self, value):
            self.value = value

    class EnumCheck(StrEnum):
        CONTINUOUS = "no skipped integer values"
        NAMED_FLAGS = "multi-flag aliases may not contain unnamed flags"
        UNIQUE = "one name per value"

    CONTINUOUS, NAMED_FLAGS, UNIQUE = EnumCheck.CONTINUOUS, EnumCheck.NAMED_FLAGS, EnumCheck.UNIQUE

    def high_bit(value):
        return value.bit_length() - 1

    def is_single_bit(num):
        if num == 0:
            return False
        num &= num - 1
        return num == 0

    def iter_bits_lsb(num):
        original = num
        if isinstance(num, Enum):
            num = num.value
        if num < 0:
            raise ValueError('%r is not a positive integer' % original)
        while num:
            b = num & (~num + 1)
            yield b
            num ^= b

    def show_flag_values(value):
        return list(iter_bits_lsb(value))

    class verify:
        def __init__(self, *checks):
            self.checks = checks

        def __call__(self, enumeration):
            checks = self.checks
            cls_name = enumeration.__name__
            if isinstance(enumeration, EnumType) and issubclass(enumeration, Flag):
                enum_type = 'flag'
            elif isinstance(enumeration, EnumType):
                enum_type = 'enum'
            else:
                raise TypeError("the 'verify' decorator only works with Enum and Flag")
            for check in checks:
                if check is UNIQUE:
                    duplicates = []
                    for name, alias in enumeration.__members__.items():
                        if name != alias.name:
                            duplicates.append((name, alias.name))
                    if duplicates:
                        alias_details = ', '.join(
                            ["%s -> %s" % (alias, name) for (alias, name) in duplicates])
                        raise ValueError('aliases found in %r: %s' % (enumeration, alias_details))
                elif check is CONTINUOUS:
                    values = set(e.value for e in enumeration)
                    if len(values) < 2:
                        continue
                    low, high = min(values), max(values)
                    missing = []
                    if enum_type == 'flag':
                        for i in range(high_bit(low) + 1, high_bit(high)):
                            if 2 ** i not in values:
                                missing.append(2 ** i)
                    else:
                        for i in range(low + 1, high):
                            if i not in values:
                                missing.append(i)
                    if missing:
                        raise ValueError(('invalid %s %r: missing values %s' % (
                            enum_type, cls_name, ', '.join((str(m) for m in missing))))[:256])
                elif check is NAMED_FLAGS:
                    member_names = enumeration._member_names_
                    member_values = [m.value for m in enumeration]
                    missing_names = []
                    missing_value = 0
                    for name, alias in enumeration._member_map_.items():
                        if name in member_names:
                            continue
                        if alias.value < 0:
                            continue
                        values = list(iter_bits_lsb(alias.value))
                        missed = [v for v in values if v not in member_values]
                        if missed:
                            missing_names.append(name)
                            for v in missed:
                                missing_value |= v
                    if missing_names:
                        if len(missing_names) == 1:
                            alias = 'alias %s is missing' % missing_names[0]
                        else:
                            alias = 'aliases %s and %s are missing' % (
                                ', '.join(missing_names[:-1]), missing_names[-1])
                        if is_single_bit(missing_value):
                            value = 'value 0x%x' % missing_value
                        else:
                            value = 'combined values of 0x%x' % missing_value
                        raise ValueError(
                            'invalid Flag %r: %s %s [use enum.show_flag_values(value) for details]'
                            % (cls_name, alias, value))
            return enumeration

    def global_enum_repr(self):
        module = self.__class__.__module__.split('.')[-1]
        return '%s.%s' % (module, self._name_)

    def global_flag_repr(self):
        module = self.__class__.__module__.split('.')[-1]
        cls_name = self.__class__.__name__
        if self._name_ is None:
            return "%s.%s(%r)" % (module, cls_name, self._value_)
        if is_single_bit(self._value_):
            return '%s.%s' % (module, self._name_)
        cls = self.__class__
        boundary = getattr(cls, '_boundary_', KEEP if issubclass(cls, IntFlag) else STRICT)
        if boundary is not KEEP:
            return '|'.join(['%s.%s' % (module, name) for name in self.name.split('|')])
        name = []
        for n in self._name_.split('|'):
            if n[0].isdigit():
                name.append(n)
            else:
                name.append('%s.%s' % (module, n))
        return '|'.join(name)

    def global_str(self):
        if self._name_ is None:
            cls_name = self.__class__.__name__
            return "%s(%r)" % (cls_name, self._value_)
        return self._name_

    def global_enum(cls, update_str=False):
        if issubclass(cls, Flag):
            cls.__repr__ = global_flag_repr
        else:
            cls.__repr__ = global_enum_repr
        # IntFlag is a ReprEnum too.
        if not issubclass(cls, (ReprEnum, IntFlag)) or update_str:
            cls.__str__ = global_str
        # Its members become names of the module that defines it, the script's.
        for name, value in cls.__members__.items():
            set_global(name, value)
        return cls

    class DynamicClassAttribute:
        """Route attribute access on a class to __getattr__.

    This is a descriptor, used to define attributes that act differently when
    accessed through an instance and through a class.  Instance access remains
    normal, but access to an attribute through a class will be routed to the
    class's __getattr__ method; this is done by raising AttributeError.

    This allows one to have properties active on an instance, and have virtual
    attributes on the class with the same name.  (Enum used this between Python
    versions 3.4 - 3.9 .)

    Subclass from this to use a different method of accessing virtual attributes
    and still be treated properly by the inspect module. (Enum uses this since
    Python 3.10 .)

    """
        __module__ = 'types'

        def __init__(self, fget=None, fset=None, fdel=None, doc=None):
            self.fget = fget
            self.fset = fset
            self.fdel = fdel
            # Builtin values carry no docstrings here: theirs reads as None.
            self.__doc__ = doc or getattr(fget, '__doc__', None)
            self.overwrite_doc = doc is None
            self.__isabstractmethod__ = bool(getattr(fget, '__isabstractmethod__', False))

        def __get__(self, instance, ownerclass=None):
            if instance is None:
                if self.__isabstractmethod__:
                    return self
                raise AttributeError()
            elif self.fget is None:
                raise AttributeError("unreadable attribute")
            return self.fget(instance)

        def __set__(self, instance, value):
            if self.fset is None:
                raise AttributeError("can't set attribute")
            self.fset(instance, value)

        def __delete__(self, instance):
            if self.fdel is None:
                raise AttributeError("can't delete attribute")
            self.fdel(instance)

        def getter(self, fget):
            fdoc = fget.__doc__ if self.overwrite_doc else None
            result = type(self)(fget, self.fset, self.fdel, fdoc or self.__doc__)
            result.overwrite_doc = self.overwrite_doc
            return result

        def setter(self, fset):
            result = type(self)(self.fget, fset, self.fdel, self.__doc__)
            result.overwrite_doc = self.overwrite_doc
            return result

        def deleter(self, fdel):
            result = type(self)(self.fget, self.fset, fdel, self.__doc__)
            result.overwrite_doc = self.overwrite_doc
            return result

    # Read through the class, a name is a member's or missing: the enum class's __getattr__
    # turns the lookup's failure into AttributeError(name).
    class property(DynamicClassAttribute):
        """
    This is a descriptor, used to define attributes that act differently
    when accessed through an enum member and through an enum class.
    Instance access is the same as property(), but access to an attribute
    through the enum class will instead look in the class' _member_map_ for
    a corresponding enum member.
    """
        def __get__(self, instance, ownerclass=None):
            if instance is None or self.fget is None:
                try:
                    return ownerclass._member_map_[self.name]
                except KeyError:
                    raise AttributeError(self.name) from None
            return self.fget(instance)

        def __set__(self, instance, value):
            if self.fset is None:
                raise AttributeError(
                    "<enum %r> cannot set attribute %r" % (self.clsname, self.name))
            return self.fset(instance, value)

        def __delete__(self, instance):
            if self.fdel is None:
                raise AttributeError(
                    "<enum %r> cannot delete attribute %r" % (self.clsname, self.name))
            return self.fdel(instance)

        def __set_name__(self, ownerclass, name):
            self.name = name
            self.clsname = ownerclass.__name__

    names = {}
    for value in (member, nonmember, EnumCheck, verify, show_flag_values, global_enum,
                  global_enum_repr, global_flag_repr, global_str, property):
        value.__module__ = 'enum'
        names[value.__name__] = value
    # enum has it from types, as CPython's does.
    names['DynamicClassAttribute'] = DynamicClassAttribute
    names.update(CONTINUOUS=CONTINUOUS, NAMED_FLAGS=NAMED_FLAGS, UNIQUE=UNIQUE)
    return names
)py";

// set_global(name, value): binds a variable of the script, as global_enum puts the members of
// an enum among the names of the module defining it.
Result<Value> set_global(const Args& args) {
    // The name must be known to be a string before str_symbol receives it. The value may be of any
    // kind. In the library source, global_enum passes a key of __members__ and its member, which
    // meets both conditions.
    if (args.positional.size() != 2 || !args.positional[0].is(Kind::String))
        return value::raise_error(Exc::TypeError, "set_global() takes a name and a value");
    state::InterpreterState& s = state::current();
    // The variable is set in the current interpreter state. global_enum calls this once per entry
    // of __members__, aliases included, so an enum with RED and GREEN causes two calls. An error
    // here ends that loop, and the names bound before it stay bound.
    QV_TRY(s.set_variable(str_symbol(args.positional[0]), args.positional[1]));
    return Value();
}

// This table is apart from ENUM_FUNCTIONS because set_global is not a name of the enum module. Its
// one row is turned into a function value and passed to make_enum, whose global_enum keeps hold of
// it as a closure variable.
constexpr Function HELPERS[] = {
    {{"enum", "set_global"}, set_global},
};

// _has_data_type(cls): whether the enum class is mixed with a data type (int, str), as
// ReprEnum's subclasses must be.
Result<Value> has_data_type(const Args& args) {
    // The kind is checked before the cast to ClassObject below, so an enum member or another plain
    // value ends in a TypeError.
    if (args.positional.size() != 1 || !args.positional[0].is(Kind::Class))
        return value::raise_error(Exc::TypeError, "_has_data_type() takes a class");
    const auto& c = *args.positional[0].as<value::ClassObject>();
    // enum_kind is empty for a class that is not an enum, so it is tested before it is
    // dereferenced. Plain and Flag say nothing of a data type; any other kind is taken to bring
    // one along.
    const bool data = c.enum_kind && *c.enum_kind != value::EnumKind::Plain &&
                      *c.enum_kind != value::EnumKind::Flag;
    // A class can also have its data type recorded as builtin_base. That counts whatever the enum
    // kind is, so a Plain enum gives true when the field is set and false when it is empty.
    return Value::from_bool(data || !c.builtin_base.empty());
}

// Resolves the names of enum that are not in the function table, in three layers: the flag
// boundaries, the classes known by dotted name, and the names made by make_enum. The layers depend
// on each other in one direction. FLAG_BOUNDARY imports StrEnum and auto, which come from the
// class table, and MAKE_ENUM imports classes from that table as well as KEEP and STRICT. A name
// that a source imports must not be supplied by that same source, or resolving it would need the
// definition still being made.
Result<std::optional<Value>> enum_constant(std::string_view name) {
    // The five names share one definition, so asking for KEEP first defines the whole FlagBoundary
    // class. No other name reaches this definition directly.
    if (name == "FlagBoundary" || name == "STRICT" || name == "CONFORM" || name == "EJECT" ||
        name == "KEEP") {
        // The class and its members are requested under one key. Their identity matters:
        // global_flag_repr in the library source tests "boundary is not KEEP", which works only if
        // KEEP is the same object wherever it is obtained.
        static const library::LibraryKey KEY{"enum.FlagBoundary"};
        const Value boundary =
            QV_TRY(library::library_definition(KEY, "FlagBoundary", FLAG_BOUNDARY));
        if (name == "FlagBoundary") return boundary;
        // The remaining four names are members, read as attributes of the class just obtained:
        // STRICT gives FlagBoundary.STRICT.
        return QV_TRY(
            classes::class_get_attribute(boundary, state::current().symbols.intern(name)));
    }
    // The first string of a pair is the name a script asks for, the second the dotted name under
    // which the class is looked up. auto belongs here because it is a class that scripts call, not
    // a function with a row in ENUM_FUNCTIONS.
    static constexpr std::pair<std::string_view, std::string_view> CLASSES[] = {
        {"Enum", "enum.Enum"}, {"IntEnum", "enum.IntEnum"},   {"StrEnum", "enum.StrEnum"},
        {"Flag", "enum.Flag"}, {"IntFlag", "enum.IntFlag"},   {"ReprEnum", "enum.ReprEnum"},
        {"auto", "enum.auto"}, {"EnumMeta", "enum.EnumMeta"}, {"EnumType", "enum.EnumType"}};
    // The comparison is exact and the lookup is made for the matching row alone. A name without a
    // row, such as verify, falls through to the library names.
    for (const auto& [known, dotted] : CLASSES) {
        if (name == known) return QV_TRY(classes::module_class(dotted));
    }
    // The names make_enum returns: another (unique) makes none of them.
    static constexpr std::string_view LIBRARY_NAMES[] = {"member",
                                                         "nonmember",
                                                         "EnumCheck",
                                                         "verify",
                                                         "show_flag_values",
                                                         "global_enum",
                                                         "global_enum_repr",
                                                         "global_flag_repr",
                                                         "global_str",
                                                         "property",
                                                         "DynamicClassAttribute",
                                                         "CONTINUOUS",
                                                         "NAMED_FLAGS",
                                                         "UNIQUE"};
    // This list has to agree with the dictionary make_enum returns: ten entries stored under their
    // __name__, then DynamicClassAttribute and the three checks. An entry added there but not here
    // stays out of reach, as the name ends in nullopt. Helpers such as high_bit and is_single_bit
    // are in neither, so they remain private to the library source.
    if (std::find(std::begin(LIBRARY_NAMES), std::end(LIBRARY_NAMES), name) ==
        std::end(LIBRARY_NAMES))
        return std::nullopt;
    // One key serves all the names of the list because they must come from a single run of
    // make_enum. verify compares with "check is UNIQUE", so a UNIQUE from another run would match
    // none of its branches and the check would be passed over without an error.
    static const library::LibraryKey KEY{"enum.__library__"};
    // The array matches the parameter list of make_enum, which is set_global alone; a new
    // parameter there needs a new element here. The name picks one entry of the returned
    // dictionary. For example, verify gives the class whose CONTINUOUS check, on an enum with the
    // values 1, 2 and 5, tries range(2, 5) and reports 3 and 4 as missing. On a flag with the
    // values 1 and 8 it compares bit positions 0 and 3, tries 1 and 2, and reports 2 and 4.
    return library::library_member(
        KEY, "make_enum", MAKE_ENUM, [] { return std::array{function_value(HELPERS[0])}; }, name);
}

// Functions implemented natively have their rows here. Neither name is known to enum_constant, so
// removing a row makes that name disappear from the module.
constexpr Function ENUM_FUNCTIONS[] = {
    {{"enum", "unique"}, enum_unique},
    {{"enum", "_has_data_type"}, has_data_type, {}, true},
};

} // namespace

// Joins the two sources of names: the table for native functions and enum_constant for classes,
// members and library definitions. A new name has to be added to one of them. The imports inside
// FLAG_BOUNDARY and MAKE_ENUM name this same module, so what they ask for has to be found here
// too.
const Module ENUM_MODULE{"enum", ENUM_FUNCTIONS, enum_constant};

} // namespace quorvane::eval::modules
