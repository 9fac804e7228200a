// isinstance and issubclass of user classes against the abstract base classes of
// collections.abc and typing: a class derives from one when it names it (or a class deriving
// from it) among its bases, or from a builtin type registered with it; the one-trick ABCs also
// take any class whose MRO defines their methods, as their __subclasshook__ does.
#include "eval/classes/abc_checks.hpp"

#include <algorithm>
#include <atomic>
#include <initializer_list>

#include "eval/classes/class_lookup.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/str_symbol.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/value_equal.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

namespace quorvane::eval::classes {

namespace {

// Cuts at the last dot: collections.abc.Set becomes Set, and a name without a dot comes back
// whole. The result is a view into the argument and must not outlive it.
std::string_view short_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Every method named, none of them set to None, somewhere along the MRO.
bool defines_all(const Value& cls, std::initializer_list<Symbol> names) {
    // The entry found first along the MRO decides, so `__iter__ = None` in a subclass hides the
    // method of its base.
    for (Symbol name : names) {
        const Value* m = lookup_in_mro(cls, name);
        if (!m || m->is_none()) return false;
    }
    return true;
}

// Looks at the bases this one class names, so hashable calls it again for each class on the MRO. A
// name that issubclass_builtin gives no answer for counts as no match.
bool derives_comparable_abc(const value::ClassObject& c) {
    for (const std::string& base : c.abc_bases) {
        if (types::issubclass_builtin(base, "Set").value_or(false) ||
            types::issubclass_builtin(base, "Mapping").value_or(false))
            return true;
    }
    return false;
}

// Set and Mapping define __eq__, so a class deriving from them is unhashable unless a class
// of its own defines __hash__.
bool hashable(const Value& cls) {
    if (!protocol::class_hashable(cls)) return false;
    // Must come before the tests of the abstract bases: a class deriving from Set that has a
    // __hash__ of its own stays hashable.
    if (lookup_in_mro(cls, SYM___hash__)) return true;
    const auto& c = *cls.as<value::ClassObject>();
    if (derives_comparable_abc(c)) return false;
    for (const Value& base : c.mro_rest) {
        if (derives_comparable_abc(*base.as<value::ClassObject>())) return false;
    }
    return true;
}

// Takes the short name. A name with no row here, such as Mapping or Sequence, gives false: having
// the methods is not enough for those, and a class must derive from them or be registered.
bool by_methods(const Value& cls, std::string_view abc) {
    if (abc == "Hashable") return hashable(cls);
    if (abc == "Iterable") return defines_all(cls, {SYM___iter__});
    if (abc == "Iterator") return defines_all(cls, {SYM___iter__, SYM___next__});
    if (abc == "Reversible") return defines_all(cls, {SYM___reversed__, SYM___iter__});
    if (abc == "Generator")
        return defines_all(cls, {SYM___iter__, SYM___next__, SYM_send, SYM_throw, SYM_close});
    if (abc == "Sized") return defines_all(cls, {SYM___len__});
    if (abc == "Container") return defines_all(cls, {SYM___contains__});
    if (abc == "Collection") return defines_all(cls, {SYM___len__, SYM___iter__, SYM___contains__});
    if (abc == "Callable") return defines_all(cls, {SYM___call__});
    if (abc == "Awaitable") return defines_all(cls, {SYM___await__});
    if (abc == "Coroutine")
        return defines_all(cls, {SYM___await__, SYM_send, SYM_throw, SYM_close});
    if (abc == "AsyncIterable") return defines_all(cls, {SYM___aiter__});
    if (abc == "AsyncIterator") return defines_all(cls, {SYM___aiter__, SYM___anext__});
    if (abc == "AsyncGenerator")
        return defines_all(cls, {SYM___aiter__, SYM___anext__, SYM_asend, SYM_athrow, SYM_aclose});
    return false;
}

// The classes registered with the collections.abc classes: a dict from the short name of each
// abstract class to the list of its registered classes, kept with the interpreter's module
// classes.
constexpr std::string_view REGISTRY_KEY = "collections.abc.__registry__";

// Makes the dict on first use, so it is called where a registration is written; the checks go
// through existing_registry, which adds nothing to the interpreter's state.
Result<Value> registry_dict() {
    state::InterpreterState& s = state::current();
    for (const auto& [kept, table] : s.module_classes) {
        if (kept == REGISTRY_KEY) return table;
    }
    Value table = QV_TRY(value::make_dict());
    s.module_classes.emplace_back(std::string(REGISTRY_KEY), table);
    return table;
}

// The pointer leads into module_classes, so it must not be kept across an addition there.
const Value* existing_registry() {
    for (const auto& [kept, table] : state::current().module_classes) {
        if (kept == REGISTRY_KEY) return &table;
    }
    return nullptr;
}

// Whether `cls` or a class on its MRO was registered with `abc` or an abstract class deriving
// from it.
bool registered(const value::ClassObject& c, std::string_view abc) {
    const Value* table = existing_registry();
    if (!table) return false;
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(*value::dict_body(*table), pos, e)) {
        // A registration with a deriving abstract class counts as well: a class registered with
        // MutableSequence is also found when `abc` is Sequence.
        if (!types::issubclass_builtin(value::str_view(e->key), abc).value_or(false)) continue;
        for (const Value& k : value::list_body(e->value)->items) {
            if (k.as<value::ClassObject>() == &c) return true;
            // A registered class brings its subclasses along, so each class on the MRO is compared
            // with the entry.
            for (const Value& base : c.mro_rest) {
                if (base.same_payload(k)) return true;
            }
        }
    }
    return false;
}

// Covers what one class names itself, abstract bases first and then its builtin base;
// class_is_abc_subclass repeats it along the MRO.
bool by_bases(const value::ClassObject& c, std::string_view abc) {
    for (const std::string& base : c.abc_bases) {
        if (types::issubclass_builtin(base, abc).value_or(false)) return true;
    }
    return !c.builtin_base.empty() &&
           types::issubclass_builtin(c.builtin_base, abc).value_or(false);
}

} // namespace

// An empty result means the question is not decided here, because `abc` is no abstract class name
// or `cls` is no user class. Otherwise derivation, registration and methods are tried in turn, and
// one of them is enough.
std::optional<bool> class_is_abc_subclass(const Value& cls, std::string_view abc) {
    if (!types::is_abc_name(abc)) return std::nullopt;
    if (!cls.is(Kind::Class)) return std::nullopt;
    const std::string_view name = short_name(abc);
    const auto& c = *cls.as<value::ClassObject>();
    if (by_bases(c, name)) return true;
    for (const Value& base : c.mro_rest) {
        if (by_bases(*base.as<value::ClassObject>(), name)) return true;
    }
    return registered(c, name) || by_methods(cls, name);
}

std::optional<bool> value_is_abc_instance(const Value& v, std::string_view abc) {
    if (!types::is_abc_name(abc)) return std::nullopt;
    const Value cls = user_type_of(v);
    if (cls.is(Kind::Class)) return class_is_abc_subclass(cls, abc);
    // A builtin exception is hashable and nothing more.
    if (v.is(Kind::Exception)) return short_name(abc) == "Hashable";
    // Other builtin values are left for the caller to decide.
    return std::nullopt;
}

// An empty result means that `cls` is no protocol and the ordinary check applies. For a protocol
// the answer is true or false, or an error when this kind of check is not allowed on it.
Result<std::optional<bool>> protocol_check(const Value& candidate, const Value& cls,
                                           bool subclass) {
    static constexpr std::string_view NOT_MEMBERS[] = {"__module__",
                                                       "__qualname__",
                                                       "__doc__",
                                                       "__init__",
                                                       "__new__",
                                                       "__annotations__",
                                                       "__slots__",
                                                       "__dict__",
                                                       "__weakref__",
                                                       "__class_getitem__",
                                                       "__init_subclass__",
                                                       "__subclasshook__",
                                                       "__abstractmethods__",
                                                       "__parameters__",
                                                       "_is_protocol",
                                                       "_is_runtime_protocol"};
    if (!cls.is(Kind::Class)) return std::nullopt;
    const auto& dict = cls.as<value::ClassObject>()->dict;
    // Read from the class's own dict and not along the MRO: an ordinary class deriving from a
    // protocol is not treated as one merely because a base carries the mark.
    if (!dict.find(SYM__is_protocol)) return std::nullopt;
    state::InterpreterState& s = state::current();
    const Value* runtime = lookup_in_mro(cls, SYM__is_runtime_protocol);
    if (!runtime || !value::is_truthy(*runtime))
        return value::raise_error(
            Exc::TypeError,
            "Instance and class checks can only be used with @runtime_checkable protocols");
    std::vector<Symbol> members;
    StepNames taken;
    for (const auto& [name, v] : dict.entries()) members.push_back(name);
    // A member declared as `x: int` without a value is in the annotations alone. One that also has
    // a value is listed twice, which merely repeats its test.
    if (const Value* ann = dict.find(SYM___annotations__); ann && ann->is(Kind::Dict)) {
        std::size_t pos = 0;
        const value::DictEntry* e = nullptr;
        while (value::dict_next(*value::dict_body(*ann), pos, e)) {
            if (e->key.is(Kind::String)) members.push_back(taken.take(e->key));
        }
    }
    // Drops the names that belong to the class machinery; left in, they would be demanded of every
    // candidate.
    std::erase_if(members, [&](Symbol name) {
        const std::string_view text = s.symbols.text(name);
        bool special = text.starts_with("_abc_");
        for (std::string_view n : NOT_MEMBERS) special = special || n == text;
        return special;
    });
    // A member the protocol defines as a method; an annotated name or data attribute is not.
    auto is_method = [&](Symbol name) {
        // A Property object may hold another kind of descriptor, and just the plain property kind
        // counts as data. A name that is only annotated has no entry and is no method.
        const Value* entry = dict.find(name);
        if (entry && entry->is(Kind::Property))
            return entry->as<value::PropertyObject>()->descriptor !=
                   value::DescriptorKind::Property;
        return entry && functions::is_callable(*entry);
    };
    // A protocol without members passes this test, as all_of is true for an empty list.
    if (subclass && !std::all_of(members.begin(), members.end(), is_method))
        return value::raise_error(Exc::TypeError,
                                  "Protocols with non-method members don't support issubclass()");
    // A class deriving from the protocol is its subclass whatever it defines.
    const Value own = subclass ? candidate : user_type_of(candidate);
    if (own.is(Kind::Class) && is_subclass_of(own, cls)) return true;
    for (Symbol name : members) {
        // The lookup may run the candidate's own code. An AttributeError means the member is
        // missing and the answer is false, while any other error is passed on.
        Result<Value> found = get_attribute(candidate, name);
        if (!found) {
            if (is_attribute_error(found.error())) return false;
            return fail(std::move(found).error());
        }
        // A method the protocol names must not be None where the candidate has it.
        if (found->is_none() && (subclass || is_method(name))) return false;
    }
    return true;
}

namespace {
// One counter for the whole process, so a registration in one interpreter also changes the token
// seen by the others. Relaxed order is enough for the count itself, but it orders no other memory.
std::atomic<std::uint64_t> registrations{1};
}

// A cached answer can be tagged with this token: a different token later means that registrations
// were counted in between.
std::uint64_t abc_registration_token() {
    return registrations.load(std::memory_order_relaxed);
}

void abc_registration_made() {
    registrations.fetch_add(1, std::memory_order_relaxed);
}

Result<void> register_abc_subclass(std::string_view abc, const Value& cls) {
    // Counted before the registry is touched, so a registration that fails halfway still makes
    // older answers stale.
    abc_registration_made();
    const Value table = QV_TRY(registry_dict());
    const Value key = QV_TRY(value::make_str(short_name(abc)));
    value::DictBody& d = *value::dict_body(table);
    value::DictEntry* e = QV_TRY(value::dict_find(d, key));
    if (!e) {
        QV_TRY(value::dict_set(d, key, QV_TRY(value::make_list({}))));
        // Looked up again because the insertion gives back no pointer to the new entry.
        e = QV_TRY(value::dict_find(d, key));
    }
    // Duplicates are not looked for. A class registered twice is listed twice, which does not
    // change what `registered` answers.
    return value::list_append(*value::list_body(e->value), cls);
}

// A registry that exists but is empty is reported as none, just like one that was never made.
std::optional<Value> collections_abc_registrations() {
    const Value* table = existing_registry();
    if (!table || value::dict_body(*table)->size() == 0) return std::nullopt;
    return *table;
}

Result<void> set_collections_abc_registrations(const Value& registrations) {
    // The parameter hides the counter of the same name, so the counter is advanced through this
    // function.
    abc_registration_made();
    for (auto& [kept, table] : state::current().module_classes) {
        if (kept == REGISTRY_KEY) {
            // Replaced in place, which keeps one entry under the key; the lookups stop at the
            // first match and would not see a second.
            table = registrations;
            return {};
        }
    }
    state::current().module_classes.emplace_back(std::string(REGISTRY_KEY), registrations);
    return {};
}

// An empty result means the hook gives no verdict and the caller goes on with other checks. That
// is so when the class has no hook, when its metaclass is not ABCMeta or derived from it, and when
// the hook returns NotImplemented.
Result<std::optional<bool>> abc_subclass_hook(const Value& cls, Symbol hook, const Value& v) {
    if (!cls.is(Kind::Class) || !lookup_in_mro(cls, SYM___subclasshook__)) return std::nullopt;
    const auto& c = *cls.as<value::ClassObject>();
    bool by_abcmeta = is_module_class(c.metaclass, "abc.ABCMeta");
    if (!by_abcmeta && c.metaclass.is(Kind::Class)) {
        for (const Value& k : c.metaclass.as<value::ClassObject>()->mro_rest)
            by_abcmeta = by_abcmeta || is_module_class(k, "abc.ABCMeta");
    }
    if (!by_abcmeta) return std::nullopt;
    Value subclass = v;
    // The hook expects a class, but for an instance check `v` is a value, so its type is taken
    // first by calling the builtin `type`.
    if (hook == SYM___instancecheck__) {
        const Value type = functions::builtin_value("type");
        subclass = QV_TRY(functions::call_value(type, Args{std::span(&v, 1), {}}));
    }
    const Value method = QV_TRY(get_attribute(cls, SYM___subclasshook__));
    const Value answer = QV_TRY(functions::call_value(method, Args{std::span(&subclass, 1), {}}));
    if (answer.is(Kind::NotImplemented)) return std::nullopt;
    return QV_TRY(truthy(answer));
}

// Gives the live list, so later registrations show through the pointer. The class's own dict alone
// is read: a registry inherited from a base is not returned.
const std::vector<Value>* abc_registry(const Value& abc) {
    if (!abc.is(Kind::Class)) return nullptr;
    const Value* registry = abc.as<value::ClassObject>()->dict.find(SYM__abc_registry);
    if (!registry || !registry->is(Kind::List)) return nullptr;
    return &value::list_body(*registry)->items;
}

namespace {

// An integer key lets the index be searched without running a __hash__ or __eq__ that a metaclass
// may define.
Value address_key(const Value& cls) {
    return Value::from_int(
        static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(cls.object())));
}

} // namespace

// Answers for `cls` alone: a subclass of a registered class is not found, so the caller must ask
// for each class on an MRO that matters.
Result<bool> directly_registered(const Value& abc, const Value& cls) {
    const std::vector<Value>* registry = abc_registry(abc);
    if (!registry || !cls.is(Kind::Class)) return false;
    auto& c = *abc.as<value::ClassObject>();
    // The registry only grows by ABCMeta.register, which keeps the index; a list of another
    // length (changed by the program, or read from a snapshot) is indexed again.
    if (c.abc_index.is_none() || c.abc_indexed > registry->size()) {
        // Starts afresh when there is no index yet or when the list is now shorter than the part
        // already indexed.
        c.abc_index = QV_TRY(value::make_dict());
        c.abc_indexed = 0;
    }
    value::DictBody& index = *value::dict_body(c.abc_index);
    // Adds just the new tail: with 3 of 5 items indexed, items 3 and 4 are read. If an insertion
    // fails, the count stays at that item and the next call resumes there.
    for (; c.abc_indexed < registry->size(); ++c.abc_indexed) {
        const Value& r = (*registry)[c.abc_indexed];
        // Items that are no classes are passed over but still counted, so they are not read again.
        // The stored value is unused, as the key alone matters.
        if (r.is(Kind::Class)) QV_TRY(value::dict_set(index, address_key(r), Value()));
    }
    return QV_TRY(value::dict_find(index, address_key(cls))) != nullptr;
}

} // namespace quorvane::eval::classes
