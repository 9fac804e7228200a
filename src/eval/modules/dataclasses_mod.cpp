// dataclasses: the dataclass decorator (bare or with options), field, fields, asdict,
// astuple, replace, is_dataclass, make_dataclass, MISSING, KW_ONLY and FrozenInstanceError.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "eval/str_symbol.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

// Writes each keyword into the flag of `o` that bears its name. Flags that are not named keep the
// value `o` came with, so callers pass a default-constructed `o`. The walk stops at the first
// unknown name or failing truth test, and flags set before that stay set. `fn` serves the error
// text alone.
Result<void> read_options(std::string_view fn, std::span<const Kwarg> keywords,
                          classes::DataclassOptions& o) {
    for (const Kwarg& k : keywords) {
        const std::string_view name = symbol_text(k.name);
        // The name selects the address of a flag, so the one truthy() assignment at the end of the
        // loop serves all nine options. A null target means the name matched none of them.
        bool* target = name == "init"          ? &o.init
                       : name == "repr"        ? &o.repr
                       : name == "eq"          ? &o.eq
                       : name == "order"       ? &o.order
                       : name == "unsafe_hash" ? &o.unsafe_hash
                       : name == "frozen"      ? &o.frozen
                       : name == "kw_only"     ? &o.kw_only
                       : name == "match_args"  ? &o.match_args
                       : name == "slots"       ? &o.slots
                                               : nullptr;
        if (!target) {
            // This name is let through without setting a flag, and its value is not even tested
            // for truth.
            if (name == "weakref_slot") continue;
            return value::raise_error(
                Exc::TypeError, fill("{}() got an unexpected keyword argument '{}'", fn, name));
        }
        *target = QV_TRY(truthy(k.value));
    }
    return {};
}

// dataclass(cls=None, /, **options), as CPython's a Python function: with options, the
// function `wrap` applying them. `check(options)` refuses an unknown option at once;
// `apply(options, cls)` makes the class.
const library::LibrarySource MAKE_DATACLASS_DECORATOR = R"py(
def make_dataclass_decorator(check, apply):
    def dataclass(cls=None, /, **options):
        check(options)

        def wrap(cls):
            return apply(options, cls)

        if cls is None:
            return wrap
        return wrap(cls)
    return {'dataclass': dataclass}
)py";

// The options of dataclass(), a dict, as keywords.
Result<classes::DataclassOptions> options_of(const Value& options) {
    // The decorator passes its `**options`, which is a dict by construction, but the natives
    // calling this take any value. The test has to come before dict_body(), which needs a dict.
    if (!options.is(Kind::Dict))
        return value::raise_error(Exc::TypeError, "dataclass options must be a dict");
    std::vector<Kwarg> keywords;
    StepNames names;
    std::size_t i = 0;
    const value::DictEntry* e;
    while (value::dict_next(*value::dict_body(options), i, e))
        keywords.push_back({names.take(e->key), e->value});
    // Starts from the defaults, so an empty dict, as from a bare `@dataclass`, yields the default
    // options.
    classes::DataclassOptions o;
    QV_TRY(read_options("dataclass", keywords, o));
    return o;
}

// Parses the options in full and drops the result; what counts is the error. `dataclass(bad=1)`
// therefore raises when the decorator is called, before there is a class to decorate. dc_apply
// parses the same dict again, so the truth of an option's value is asked twice.
Result<Value> dc_check_options(const Args& args) {
    static constexpr Signature CHECK{"_check_options", "options", Wording::Python};
    QV_TRY(options_of(*QV_TRY(bind<1>(CHECK, args))[0]));
    return Value::none();
}

// Called by `wrap` with the options first and the class second. It reads the dict afresh, as
// nothing is carried over from the earlier check. What make_dataclass returns becomes the result
// of the decorator, and so the value bound to the class name.
Result<Value> dc_apply(const Args& args) {
    static constexpr Signature APPLY{"_apply", "options, cls", Wording::Python};
    const auto [options, cls] = QV_TRY(bind<2>(APPLY, args));
    return classes::make_dataclass(*cls, QV_TRY(options_of(*options)));
}

// Both natives are left out of DATACLASSES_FUNCTIONS: they reach the script side only as the
// `check` and `apply` arguments that dc_constant hands to make_dataclass_decorator.
constexpr Function DC_CHECK_OPTIONS{{"dataclasses", "_check_options"}, dc_check_options};
constexpr Function DC_APPLY{{"dataclasses", "_apply"}, dc_apply};

// The arguments go on unbound, so checking them is left to make_field.
Result<Value> dc_field(const Args& args) {
    return classes::make_field(args);
}

// The dataclass a value is, or is an instance of, or the one a class derives its fields from
// (a plain subclass of a dataclass is one, with its base's fields); None otherwise.
Value dataclass_of(const Value& v) {
    // A class stands for itself, any other value for its type. That type need not be a
    // ClassObject, hence the kind test before the cast.
    Value cls = v.is(Kind::Class) ? v : classes::user_type_of(v);
    // Named tuples hold their fields as dataclasses do but are none.
    if (!cls.is(Kind::Class) || cls.as<value::ClassObject>()->named_tuple) return Value();
    const auto& c = *cls.as<value::ClassObject>();
    // The class's own field list wins over those of its bases. For a dataclass A and a plain
    // `class B(A)`, B has no list of its own, so the loop below goes on to A and returns it.
    if (c.dataclass_fields) return cls;
    for (const Value& base : c.mro_rest) {
        const auto& b = *base.as<value::ClassObject>();
        // The named tuple test is repeated for bases: a named tuple has a field list too, and
        // without the test a plain subclass of one would pass for a dataclass.
        if (b.dataclass_fields && !b.named_tuple) return base;
    }
    return Value();
}

// Classes and instances are both accepted, since dataclass_of resolves either. The fields are read
// from the class it found, so a plain subclass gives those of its dataclass base.
Result<Value> dc_fields(const Args& args) {
    static constexpr Signature FIELDS{"fields", "class_or_instance", Wording::Python};
    const Value* v = QV_TRY(bind<1>(FIELDS, args))[0];
    const Value cls = dataclass_of(*v);
    if (cls.is_none())
        return value::raise_error(Exc::TypeError,
                                  "must be called with a dataclass type or instance");
    return classes::field_values(cls);
}

// True for a dataclass itself as well as for its instances, which is why the Python code in
// CONVERSIONS adds `not isinstance(obj, type)` where it needs an instance.
Result<Value> dc_is_dataclass(const Args& args) {
    static constexpr Signature IS_DATACLASS{"is_dataclass", "obj", Wording::Python};
    const Value* v = QV_TRY(bind<1>(IS_DATACLASS, args))[0];
    return Value::from_bool(!dataclass_of(*v).is_none());
}

// The dataclass instance `obj` of asdict, astuple and replace.
Result<Value> instance_arg(const Signature& sig, const Args& args) {
    // `sig` must declare exactly one parameter, and its qualname appears in the error. dc_replace
    // is the caller; asdict and astuple make their own check in CONVERSIONS.
    const Value* v = QV_TRY(bind<1>(sig, args))[0];
    // The kind test turns away classes, which dataclass_of would accept: for a dataclass P,
    // is_dataclass(P) is true but replace(P) raises.
    if (!v->is(Kind::Instance) || dataclass_of(*v).is_none())
        return value::raise_error(
            Exc::TypeError, fill("{}() should be called on dataclass instances", sig.qualname));
    return *v;
}

// asdict and astuple as dataclasses writes them: dataclass instances through the factory,
// named tuples, lists, tuples and dicts (and their subclasses) rebuilt as their own type from
// the converted items, anything else deep-copied.
const library::LibrarySource CONVERSIONS = R"(
import copy
from dataclasses import fields, is_dataclass

def _is_dataclass_instance(obj):
    return is_dataclass(obj) and not isinstance(obj, type)

def asdict(obj, *, dict_factory=dict):
    if not _is_dataclass_instance(obj):
        raise TypeError("asdict() should be called on dataclass instances")
    return _asdict_inner(obj, dict_factory)

def _asdict_inner(obj, dict_factory):
    if _is_dataclass_instance(obj):
        result = []
        for f in fields(obj):
            value = _asdict_inner(getattr(obj, f.name), dict_factory)
            result.append((f.name, value))
        return dict_factory(result)
    elif isinstance(obj, tuple) and hasattr(obj, '_fields'):
        return type(obj)(*[_asdict_inner(v, dict_factory) for v in obj])
    elif isinstance(obj, (list, tuple)):
        return type(obj)(_asdict_inner(v, dict_factory) for v in obj)
    elif isinstance(obj, dict):
        return type(obj)((_asdict_inner(k, dict_factory), _asdict_inner(v, dict_factory))
                         for k, v in obj.items())
    else:
        return copy.deepcopy(obj)

def astuple(obj, *, tuple_factory=tuple):
    if not _is_dataclass_instance(obj):
        raise TypeError("astuple() should be called on dataclass instances")
    return _astuple_inner(obj, tuple_factory)

def _astuple_inner(obj, tuple_factory):
    if _is_dataclass_instance(obj):
        result = []
        for f in fields(obj):
            value = _astuple_inner(getattr(obj, f.name), tuple_factory)
            result.append(value)
        return tuple_factory(result)
    elif isinstance(obj, tuple) and hasattr(obj, '_fields'):
        return type(obj)(*[_astuple_inner(v, tuple_factory) for v in obj])
    elif isinstance(obj, (list, tuple)):
        return type(obj)(_astuple_inner(v, tuple_factory) for v in obj)
    elif isinstance(obj, dict):
        return type(obj)((_astuple_inner(k, tuple_factory), _astuple_inner(v, tuple_factory))
                         for k, v in obj.items())
    else:
        return copy.deepcopy(obj)
)";

// The Python definition binds the arguments, `dict_factory` included. An instance with x=1 and y=2
// is gathered as [('x', 1), ('y', 2)] and handed to the factory, which by default gives {'x': 1,
// 'y': 2}.
Result<Value> dc_asdict(const Args& args) {
    const Value asdict =
        QV_TRY(library::library_definition("dataclasses.asdict", "asdict", CONVERSIONS));
    return functions::call_value(asdict, args);
}

// Works like dc_asdict, but collects values without names. Nested instances go through the factory
// too: fields holding P(1, 2) and 3 become ((1, 2), 3).
Result<Value> dc_astuple(const Args& args) {
    const Value astuple =
        QV_TRY(library::library_definition("dataclasses.astuple", "astuple", CONVERSIONS));
    return functions::call_value(astuple, args);
}

// replace(obj, **changes): a new instance from the init fields, changed by the keywords.
Result<Value> dc_replace(const Args& args) {
    // `obj` is positional-only and the keywords are withheld from the binding, so a field that is
    // itself named `obj` can still be changed: `replace(p, obj=1)`.
    static constexpr Signature REPLACE{"replace", "obj, /", Wording::Python};
    const Value obj = QV_TRY(instance_arg(REPLACE, Args{args.positional, {}}));
    const Value cls = dataclass_of(obj);
    // Starts with the caller's changes; the loop then adds the fields not mentioned. For p =
    // P(x=1, y=2), `replace(p, y=5)` begins with y=5, adds x=1 and calls P(y=5, x=1). A name that
    // matches no field is not caught here but passed on to the class.
    std::vector<Kwarg> keywords(args.keywords.begin(), args.keywords.end());
    // dataclass_of returns only classes whose field list is set, so the dereference holds. The
    // list is copied because get_attribute in the loop can run script code while the list is being
    // walked.
    const auto fields = *cls.as<value::ClassObject>()->dataclass_fields;
    for (const value::DataclassField& f : fields) {
        bool changed = false;
        for (const Kwarg& k : args.keywords) changed = changed || k.name == f.name;
        // This comes before the attribute read, as there may be no attribute to read. A given
        // value is already among the keywords, and an omitted one with a default is left to the
        // constructor.
        if (f.init_only) {
            // An InitVar is not kept on the instance: one without a default must be given.
            if (!changed && !f.has_default && !f.has_factory)
                return value::raise_error(
                    Exc::ValueError,
                    fill("InitVar '{}' must be specified with replace()", symbol_text(f.name)));
            continue;
        }
        // Such a field is not a constructor parameter, so it is not passed on. The new instance
        // sets it up itself, and a value assigned to it on `obj` is not carried over.
        if (!f.init) {
            if (changed)
                return value::raise_error(Exc::ValueError,
                                          fill("field {} is declared with init=False, it cannot be "
                                               "specified with replace()",
                                               symbol_text(f.name)));
            continue;
        }
        // Reads only the fields left unchanged, and a failing read, say of a deleted attribute,
        // ends the replace. The value is passed as it is, so a list field is normally shared by
        // both instances.
        if (!changed) keywords.push_back({f.name, QV_TRY(get_attribute(obj, f.name))});
    }
    // The instance's own class, which may derive from the dataclass.
    return functions::call_value(classes::user_type_of(obj), Args{{}, keywords});
}

// make_dataclass(cls_name, fields, *, bases=(), namespace=None, **options): a class made by
// type() from the fields (names, (name, type) or (name, type, Field) items), then decorated.
const library::LibrarySource MAKE_DATACLASS = R"(
from dataclasses import dataclass

_KEYWORDS = frozenset((
    'False', 'None', 'True', 'and', 'as', 'assert', 'async', 'await', 'break', 'class',
    'continue', 'def', 'del', 'elif', 'else', 'except', 'finally', 'for', 'from', 'global',
    'if', 'import', 'in', 'is', 'lambda', 'nonlocal', 'not', 'or', 'pass', 'raise', 'return',
    'try', 'while', 'with', 'yield'))

def make_dataclass(cls_name, fields, *, bases=(), namespace=None, init=True, repr=True,
                   eq=True, order=False, unsafe_hash=False, frozen=False, match_args=True,
                   kw_only=False, slots=False, weakref_slot=False):
    # Made through types.new_class in CPython 3.11, so the class is of module 'types'.
    ns = {'__module__': 'types'}
    if namespace is not None:
        ns.update(namespace)
    annotations = {}
    seen = set()
    for item in fields:
        if isinstance(item, str):
            name = item
            tp = 'typing.Any'
        elif len(item) == 2:
            name, tp = item
        elif len(item) == 3:
            name, tp, spec = item
            ns[name] = spec
        else:
            raise TypeError(f'Invalid field: {item!r}')
        if not isinstance(name, str) or not name.isidentifier():
            raise TypeError(f'Field names must be valid identifiers: {name!r}')
        if name in _KEYWORDS:
            raise TypeError(f'Field names must not be keywords: {name!r}')
        if name in seen:
            raise TypeError(f'Field name duplicated: {name!r}')
        seen.add(name)
        annotations[name] = tp
    ns['__annotations__'] = annotations
    cls = type(cls_name, bases, ns)
    return dataclass(cls, init=init, repr=repr, eq=eq, order=order, unsafe_hash=unsafe_hash,
                     frozen=frozen, match_args=match_args, kw_only=kw_only, slots=slots)
)";

// The Python definition binds the arguments and names the options. Fields ['x', ('y', int)] give
// the annotations {'x': 'typing.Any', 'y': int}; a third item is also stored in the namespace
// under the field's name, as a class body would do. The class then goes through the module's own
// `dataclass`.
Result<Value> dc_make_dataclass(const Args& args) {
    const Value maker = QV_TRY(library::library_definition("dataclasses.make_dataclass",
                                                           "make_dataclass", MAKE_DATACLASS));
    return functions::call_value(maker, args);
}

// Resolves the members that are not plain native functions. An empty optional means the name is
// none of these.
Result<std::optional<Value>> dc_constant(std::string_view name) {
    if (name == "dataclass") {
        static const library::LibraryKey KEY{"dataclasses.__decorator__"};
        // Runs make_dataclass_decorator and takes the entry `name` from the dict it returns, whose
        // one key is 'dataclass'.
        return library::library_member(
            KEY, "make_dataclass_decorator", MAKE_DATACLASS_DECORATOR,
            [] {
                // The order must match the parameters `check, apply`. Swapped, the decorator would
                // call _apply with one argument where it declares two.
                return std::array{function_value(DC_CHECK_OPTIONS), function_value(DC_APPLY)};
            },
            name);
    }
    if (name == "MISSING") return QV_TRY(classes::missing_sentinel());
    if (name == "Field") return QV_TRY(classes::field_class());
    if (name == "KW_ONLY") return QV_TRY(classes::kw_only_sentinel());
    if (name == "_DataclassParams") return QV_TRY(classes::params_class());
    // A text value of kind Type, not a class object, so tests for Kind::Class do not match it.
    if (name == "InitVar") return QV_TRY(value::make_str("dataclasses.InitVar", Kind::Type));
    if (name == "FrozenInstanceError") return exc_type_value(Exc::FrozenInstanceError);
    return std::nullopt;
}

} // namespace

// `dataclass` is missing here because it is a Python function closing over two natives;
// dc_constant supplies it. `fields` and `is_dataclass` are also what the Python code in
// CONVERSIONS imports.
const Function DATACLASSES_FUNCTIONS[] = {
    {{"dataclasses", "field"}, dc_field},
    {{"dataclasses", "fields"}, dc_fields},
    {{"dataclasses", "asdict"}, dc_asdict},
    {{"dataclasses", "astuple"}, dc_astuple},
    {{"dataclasses", "replace"}, dc_replace},
    {{"dataclasses", "is_dataclass"}, dc_is_dataclass},
    {{"dataclasses", "make_dataclass"}, dc_make_dataclass},
};

const Module DATACLASSES_MODULE{"dataclasses", DATACLASSES_FUNCTIONS, dc_constant};

} // namespace quorvane::eval::modules
