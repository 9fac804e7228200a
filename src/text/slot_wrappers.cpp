#include "text/slot_wrappers.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_kind.hpp"
#include "objects/name_pair.hpp"
#include "text/value_text.hpp"

namespace quorvane::value {

namespace {

// The special methods CPython reaches through slot wrappers; a type may define one of them
// as a method of its own instead (list.__getitem__, dict.__contains__).
constexpr std::string_view SLOT_WRAPPERS[] = {
    "__abs__",          "__add__",       "__and__",      "__bool__",    "__call__",
    "__contains__",     "__delattr__",   "__delete__",   "__delitem__", "__divmod__",
    "__eq__",           "__float__",     "__floordiv__", "__ge__",      "__get__",
    "__getattribute__", "__getitem__",   "__gt__",       "__hash__",    "__iadd__",
    "__iand__",         "__imul__",      "__index__",    "__init__",    "__int__",
    "__invert__",       "__ior__",       "__isub__",     "__iter__",    "__ixor__",
    "__le__",           "__len__",       "__lshift__",   "__lt__",      "__mod__",
    "__mul__",          "__ne__",        "__neg__",      "__next__",    "__or__",
    "__pos__",          "__pow__",       "__radd__",     "__rand__",    "__rdivmod__",
    "__repr__",         "__rfloordiv__", "__rlshift__",  "__rmod__",    "__rmul__",
    "__ror__",          "__rpow__",      "__rrshift__",  "__rshift__",  "__rsub__",
    "__rtruediv__",     "__rxor__",      "__set__",      "__setattr__", "__setitem__",
    "__str__",          "__sub__",       "__truediv__",  "__xor__",
};

constexpr std::size_t SLOT_COUNT = std::size(SLOT_WRAPPERS);
static_assert(SLOT_COUNT <= 64, "a type's own slots are a mask of 64 bits");

static_assert(std::is_sorted(std::begin(SLOT_WRAPPERS), std::end(SLOT_WRAPPERS)),
              "the slot names are searched by halves");

// The index of `method` among SLOT_WRAPPERS; SLOT_COUNT for any other name.
constexpr std::size_t slot_index(std::string_view method) {
    const auto at = std::lower_bound(std::begin(SLOT_WRAPPERS), std::end(SLOT_WRAPPERS), method);
    return at != std::end(SLOT_WRAPPERS) && *at == method
               ? static_cast<std::size_t>(at - std::begin(SLOT_WRAPPERS))
               : SLOT_COUNT;
}

bool is_slot_name(std::string_view method) {
    return slot_index(method) != SLOT_COUNT;
}

// Calls `each` with every name of the space-separated list `names`.
constexpr void for_each_name(std::string_view names, auto&& each) {
    while (!names.empty()) {
        const std::size_t end = std::min(names.find(' '), names.size());
        each(names.substr(0, end));
        names.remove_prefix(std::min(end + 1, names.size()));
    }
}

// The slot names listed in `names`, as the bits of their indexes.
constexpr std::uint64_t slot_mask(std::string_view names) {
    std::uint64_t mask = 0;
    for_each_name(names, [&](std::string_view n) { mask |= std::uint64_t{1} << slot_index(n); });
    return mask;
}

// Whether every name listed in `names` is a slot name.
constexpr bool all_slot_names(std::string_view names) {
    bool all = true;
    for_each_name(names, [&](std::string_view n) { all = all && slot_index(n) != SLOT_COUNT; });
    return all;
}

constexpr std::string_view OBJECT_SLOTS[] = {
    "__init__", "__repr__", "__str__", "__hash__",         "__eq__",      "__ne__",     "__lt__",
    "__le__",   "__gt__",   "__ge__",  "__getattribute__", "__setattr__", "__delattr__"};

// The slots type defines over object's.
constexpr std::string_view TYPE_SLOTS[] = {"__call__",         "__init__",    "__repr__",
                                           "__getattribute__", "__setattr__", "__delattr__",
                                           "__or__",           "__ror__"};

// A builtin type, the builtin type it derives from, and the slot names of its own (those in
// its CPython 3.11 type dict, a method defined over a slot included).
struct SlotRow {
    std::string_view type;
    std::string_view base;
    std::string_view own;
    // `own` as a mask of slot indexes, and the last part of `type` ("deque"), as a class's
    // builtin base names it.
    std::uint64_t mask = slot_mask(own);
    std::string_view last = type.substr(type.rfind('.') + 1);
};

constexpr SlotRow SLOT_ROWS[] = {
    {"object", "",
     "__delattr__ __eq__ __ge__ __getattribute__ __gt__ __hash__ __init__ __le__ __lt__ __ne__ "
     "__repr__ __setattr__ __str__"},
    {"int", "object",
     "__abs__ __add__ __and__ __bool__ __divmod__ __eq__ __float__ __floordiv__ __ge__ "
     "__getattribute__ __gt__ __hash__ __index__ __int__ __invert__ __le__ __lshift__ __lt__ "
     "__mod__ __mul__ __ne__ __neg__ __or__ __pos__ __pow__ __radd__ __rand__ __rdivmod__ "
     "__repr__ __rfloordiv__ __rlshift__ __rmod__ __rmul__ __ror__ __rpow__ __rrshift__ "
     "__rshift__ __rsub__ __rtruediv__ __rxor__ __sub__ __truediv__ __xor__"},
    {"bool", "int", "__and__ __or__ __rand__ __repr__ __ror__ __rxor__ __xor__"},
    {"float", "object",
     "__abs__ __add__ __bool__ __divmod__ __eq__ __float__ __floordiv__ __ge__ __getattribute__ "
     "__gt__ __hash__ __int__ __le__ __lt__ __mod__ __mul__ __ne__ __neg__ __pos__ __pow__ "
     "__radd__ __rdivmod__ __repr__ __rfloordiv__ __rmod__ __rmul__ __rpow__ __rsub__ "
     "__rtruediv__ __sub__ __truediv__"},
    {"complex", "object",
     "__abs__ __add__ __bool__ __eq__ __ge__ __getattribute__ __gt__ __hash__ __le__ __lt__ "
     "__mul__ __ne__ __neg__ __pos__ __pow__ __radd__ __repr__ __rmul__ __rpow__ __rsub__ "
     "__rtruediv__ __sub__ __truediv__"},
    {"str", "object",
     "__add__ __contains__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ __hash__ __iter__ "
     "__le__ __len__ __lt__ __mod__ __mul__ __ne__ __repr__ __rmod__ __rmul__ __str__"},
    {"bytes", "object",
     "__add__ __contains__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ __hash__ __iter__ "
     "__le__ __len__ __lt__ __mod__ __mul__ __ne__ __repr__ __rmod__ __rmul__ __str__"},
    {"bytearray", "object",
     "__add__ __contains__ __delitem__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ "
     "__hash__ __iadd__ __imul__ __init__ __iter__ __le__ __len__ __lt__ __mod__ __mul__ __ne__ "
     "__repr__ __rmod__ __rmul__ __setitem__ __str__"},
    {"list", "object",
     "__add__ __contains__ __delitem__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ "
     "__hash__ __iadd__ __imul__ __init__ __iter__ __le__ __len__ __lt__ __mul__ __ne__ "
     "__repr__ __rmul__ __setitem__"},
    {"tuple", "object",
     "__add__ __contains__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ __hash__ __iter__ "
     "__le__ __len__ __lt__ __mul__ __ne__ __repr__ __rmul__"},
    {"dict", "object",
     "__contains__ __delitem__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ __hash__ "
     "__init__ __ior__ __iter__ __le__ __len__ __lt__ __ne__ __or__ __repr__ __ror__ "
     "__setitem__"},
    {"set", "object",
     "__and__ __contains__ __eq__ __ge__ __getattribute__ __gt__ __hash__ __iand__ __init__ "
     "__ior__ __isub__ __iter__ __ixor__ __le__ __len__ __lt__ __ne__ __or__ __rand__ __repr__ "
     "__ror__ __rsub__ __rxor__ __sub__ __xor__"},
    {"frozenset", "object",
     "__and__ __contains__ __eq__ __ge__ __getattribute__ __gt__ __hash__ __iter__ __le__ "
     "__len__ __lt__ __ne__ __or__ __rand__ __repr__ __ror__ __rsub__ __rxor__ __sub__ "
     "__xor__"},
    {"type", "object",
     "__call__ __delattr__ __getattribute__ __init__ __or__ __repr__ __ror__ __setattr__"},
    {"range", "object",
     "__bool__ __contains__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ __hash__ __iter__ "
     "__le__ __len__ __lt__ __ne__ __repr__"},
    {"slice", "object",
     "__eq__ __ge__ __getattribute__ __gt__ __hash__ __le__ __lt__ __ne__ __repr__"},
    {"memoryview", "object",
     "__delitem__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ __hash__ __iter__ __le__ "
     "__len__ __lt__ __ne__ __repr__ __setitem__"},
    {"property", "object", "__delete__ __get__ __getattribute__ __init__ __set__"},
    {"enumerate", "object", "__getattribute__ __iter__ __next__"},
    {"zip", "object", "__getattribute__ __iter__ __next__"},
    {"map", "object", "__getattribute__ __iter__ __next__"},
    {"filter", "object", "__getattribute__ __iter__ __next__"},
    {"reversed", "object", "__getattribute__ __iter__ __next__"},
    {"super", "object", "__get__ __getattribute__ __init__ __repr__"},
    {"classmethod", "object", "__get__ __init__ __repr__"},
    {"staticmethod", "object", "__call__ __get__ __init__ __repr__"},
    {"collections.deque", "object",
     "__add__ __contains__ __delitem__ __eq__ __ge__ __getattribute__ __getitem__ __gt__ "
     "__hash__ __iadd__ __imul__ __init__ __iter__ __le__ __len__ __lt__ __mul__ __ne__ "
     "__repr__ __rmul__ __setitem__"},
    {"collections.OrderedDict", "dict",
     "__delitem__ __eq__ __ge__ __gt__ __hash__ __init__ __ior__ __iter__ __le__ __lt__ __ne__ "
     "__or__ __repr__ __ror__ __setitem__"},
    {"collections.defaultdict", "dict", "__getattribute__ __init__ __or__ __repr__ __ror__"},
    {"decimal.Decimal", "object",
     "__abs__ __add__ __bool__ __divmod__ __eq__ __float__ __floordiv__ __ge__ __getattribute__ "
     "__gt__ __hash__ __int__ __le__ __lt__ __mod__ __mul__ __ne__ __neg__ __pos__ __pow__ "
     "__radd__ __rdivmod__ __repr__ __rfloordiv__ __rmod__ __rmul__ __rpow__ __rsub__ "
     "__rtruediv__ __str__ __sub__ __truediv__"},
};

static_assert(std::all_of(std::begin(SLOT_ROWS), std::end(SLOT_ROWS),
                          [](const SlotRow& row) { return all_slot_names(row.own); }),
              "every own name of a row is a slot name");

// The row of a builtin type, by its full name ("collections.deque") or its last part.
const SlotRow* slot_row(std::string_view type) {
    for (const SlotRow& row : SLOT_ROWS) {
        if (row.type == type || row.last == type) return &row;
    }
    return nullptr;
}

// The type along the bases of the type of `row` whose own slot `method` is; none for a type
// outside the table or a method no type along them has.
std::optional<std::string_view> slot_table_owner(const SlotRow* row, std::string_view method) {
    const std::size_t index = slot_index(method);
    if (index == SLOT_COUNT) return std::nullopt;
    for (; row; row = row->base.empty() ? nullptr : slot_row(row->base)) {
        if (row->mask >> index & 1) return row->type;
    }
    return std::nullopt;
}

// Whether the builtin exception class `kind` takes its __new__ from its base, as those CPython
// defines without one of their own (KeyError, the OSError subclasses) and the library's
// exception classes do.
bool inherits_new(Exc kind) {
    if (exc_name(kind).find('.') != std::string_view::npos) return true;
    for (Exc k : {Exc::SystemExit, Exc::AttributeError, Exc::ImportError, Exc::NameError,
                  Exc::StopIteration, Exc::SyntaxError, Exc::KeyError, Exc::ExceptionGroup}) {
        if (exc_derives(kind, k)) return true;
    }
    return kind != Exc::OSError && exc_derives(kind, Exc::OSError);
}

// The exception class whose __new__ one of `kind` has.
std::string_view exception_new_owner(Exc kind) {
    while (kind != Exc::BaseException && inherits_new(kind)) kind = exc_base(kind);
    return exc_name(kind);
}

} // namespace

bool is_object_slot(std::string_view method) {
    return std::find(std::begin(OBJECT_SLOTS), std::end(OBJECT_SLOTS), method) !=
           std::end(OBJECT_SLOTS);
}

bool is_slot_method(std::string_view type, std::string_view method) {
    type = defining_type(type, method);
    if (method == "__getitem__" && (type == "list" || type == "dict")) return false;
    if (method == "__contains__" && (type == "dict" || type == "set" || type == "frozenset"))
        return false;
    return is_slot_name(method);
}

std::string_view defining_type(std::string_view type, std::string_view method) {
    if (const auto owner = slot_table_owner(slot_row(type), method)) return *owner;
    if (type != "bool") return type;
    // bool's own methods beyond its slots; int defines the others.
    return method == "__new__" ? type : "int";
}

std::optional<std::string_view> slot_owner_of_class(const BoundMethodObject& m) {
    if (!m.function.is_none()) return std::nullopt;
    const Value& r = m.receiver;
    if (r.is(Kind::BuiltinName) && name_text(r) == "type" &&
        std::find(std::begin(TYPE_SLOTS), std::end(TYPE_SLOTS), m.method) != std::end(TYPE_SLOTS))
        return "type";
    if (!is_object_slot(m.method)) return std::nullopt;
    // The builtin type, or the one a class derives from; the library's builtin types
    // (collections.deque, decimal.Decimal) are Type values.
    const SlotRow* row = nullptr;
    if (r.is(Kind::BuiltinName) || r.is(Kind::Type)) {
        row = slot_row(name_text(r));
        if (!row) return std::nullopt;
    } else if (r.is(Kind::Class)) {
        row = slot_row(r.as<ClassObject>()->builtin_base);
    } else if (!r.is(Kind::ExceptionType)) {
        return std::nullopt;
    }
    // An exception class has its own __init__, BaseException's or its nearest own __str__, and
    // BaseException's repr and attribute slots; it compares and hashes as object does.
    if (r.is(Kind::ExceptionType)) {
        const std::string_view method = m.method;
        if (const auto kind = exc_of(r); kind && (method == "__init__" || method == "__str__"))
            return exc_name(exc_method_owner(*kind, method));
        if (method == "__init__" || method == "__str__" || method == "__repr__" ||
            method == "__getattribute__" || method == "__setattr__" || method == "__delattr__")
            return "BaseException";
    }
    // A builtin type, or a class deriving from one, has the slots of the type defining them.
    return slot_table_owner(row, m.method).value_or("object");
}

std::optional<std::string_view> method_descriptor_owner(const BoundMethodObject& m) {
    if (!m.function.is_none()) return std::nullopt;
    if (m.receiver.is(Kind::ExceptionType) &&
        (m.method == "add_note" || m.method == "with_traceback" || m.method == "__setstate__"))
        return "BaseException";
    // The types without a __format__ of their own share object's.
    if (m.method == "__format__" && m.receiver.is(Kind::BuiltinName) &&
        name_text(m.receiver) == "object")
        return "object";
    return std::nullopt;
}

std::optional<SlotIdentity> slot_identity(const Value& v) {
    if (v.is(Kind::BuiltinTypeMethod)) {
        const auto [type, method] =
            v.is_object() ? std::pair<std::string_view, std::string_view>(
                                v.as<NamePairObject>()->first, v.as<NamePairObject>()->second)
                          : std::pair(v.static_names()->first, v.static_names()->second);
        // A class method is bound to the type it is read from.
        if (method != "__new__" && is_type_bound_method(method)) return SlotIdentity{type, method};
        return SlotIdentity{defining_type(type, method), method};
    }
    if (!v.is(Kind::BoundMethod)) return std::nullopt;
    const auto& m = *v.as<BoundMethodObject>();
    if (m.method == "__new__" && m.function.is_none()) {
        // Each builtin type has a __new__ of its own (`type.__new__`, `object.__new__`).
        if (m.receiver.is(Kind::BuiltinName) && is_builtin_type_name(name_text(m.receiver)))
            return SlotIdentity{name_text(m.receiver), "__new__"};
        if (const auto kind =
                m.receiver.is(Kind::ExceptionType) ? exc_of(m.receiver) : std::nullopt)
            return SlotIdentity{exception_new_owner(*kind), "__new__"};
        return std::nullopt;
    }
    if (const auto owner = slot_owner_of_class(m)) return SlotIdentity{*owner, m.method};
    if (const auto owner = method_descriptor_owner(m)) return SlotIdentity{*owner, m.method};
    return std::nullopt;
}

} // namespace quorvane::value
