// The builtins of the class runtime: property, staticmethod, classmethod, super with
// arguments, and type(name, bases, dict).
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/property.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/function_object.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::functions {

using value::raise_error;

// Turns call arguments into objects of the class runtime: properties, method wrappers, super
// objects, bare instances and new classes. Arguments are checked or bound first, except that
// type_new counts on its caller for three positionals, and the building is left to makers in
// `value` and `classes`, whose errors are passed on. b_object also keeps the class it builds in
// the interpreter state for later calls.
Result<Value> b_property(const Args& args) {
    Value made = QV_TRY(value::make_property(Value(), Value(), Value(), Value()));
    QV_TRY(classes::init_property(made, args));
    return made;
}

// functools.cached_property is a class written in Python: its __init__ counts `self`.
Result<Value> b_cached_property(const Args& args) {
    static constexpr Signature INIT{"cached_property.__init__", "self, func", Wording::Python};
    // The None takes the place of `self`, so that positions and counts match the Python signature:
    // a call with one positional f binds `self` to None and `func` to f.
    std::vector<Value> with_self{Value()};
    with_self.insert(with_self.end(), args.positional.begin(), args.positional.end());
    const auto [self, func] = QV_TRY(bind<2>(INIT, Args{with_self, args.keywords}));
    const Value& getter = *func;
    // Only a Function value hands on its docstring; with any other getter the doc is None.
    Value doc = getter.is(Kind::Function) ? getter.as<value::FunctionObject>()->doc : Value();
    Value p = QV_TRY(value::make_property(getter, Value(), Value(), std::move(doc)));
    p.as<value::PropertyObject>()->cached = true;
    return p;
}

namespace {

// The count check has to come first, as it ensures that positional[0] exists.
Result<Value> method_wrapper(std::string_view name, value::DescriptorKind kind, const Args& args) {
    QV_TRY(check({name, 1, 1, Wording::Expected}, args));
    return value::make_method_wrapper(kind, args.positional[0]);
}

} // namespace

Result<Value> b_staticmethod(const Args& args) {
    return method_wrapper("staticmethod", value::DescriptorKind::StaticMethod, args);
}

Result<Value> b_classmethod(const Args& args) {
    return method_wrapper("classmethod", value::DescriptorKind::ClassMethod, args);
}

// super(type[, object_or_type]): CPython refuses keywords under the name "super" and counts
// under "super()".
Result<Value> b_super(const Args& args) {
    QV_TRY(check(Signature::any_positional("super"), args));
    QV_TRY(check({"super()", 0, 2, Wording::Expected}, args));
    // No arguments pass the count of 0 to 2 above, so this case gets its RuntimeError here.
    if (args.positional.empty()) return raise_error(Exc::RuntimeError, "super(): no arguments");
    if (args.positional.size() == 2)
        return classes::make_super_of(args.positional[0], args.positional[1]);
    // With one argument, a class such as in super(int) gives an unbound super, while a value that
    // is no class, as in super(3), goes to make_super_of with None as the second argument.
    if (!is_class_value(args.positional[0]))
        return classes::make_super_of(args.positional[0], Value());
    return classes::make_unbound_super(args.positional[0]);
}

Result<Value> b_object(const Args& args) {
    if (!args.positional.empty() || !args.keywords.empty())
        return raise_error(Exc::TypeError, "object() takes no arguments");
    state::InterpreterState& s = state::current();
    // Built on the first call and then reused, so that bare objects of one interpreter state share
    // a class.
    if (s.object_class.is_none()) {
        s.object_class = QV_TRY(value::make_class("object", s.symbols.intern("object")));
        s.object_class.as<value::ClassObject>()->module = "builtins";
        // A bare object has no attribute dictionary: like a class of empty __slots__.
        s.object_class.as<value::ClassObject>()->has_slots = true;
    }
    return value::make_instance(s.object_class);
}

// Needs three positionals, which are read with no count check. The kinds are tested on what
// without_body returns, but the errors name the type of the argument as passed.
Result<Value> type_new(const Args& args) {
    const Value& name = classes::without_body(args.positional[0]);
    const Value& bases = classes::without_body(args.positional[1]);
    const Value& ns = classes::without_body(args.positional[2]);
    if (!name.is(Kind::String))
        return raise_error(Exc::TypeError, fill("type.__new__() argument 1 must be str, not {}",
                                                argument_type_name(args.positional[0])));
    if (!bases.is(Kind::Tuple))
        return raise_error(Exc::TypeError, fill("type.__new__() argument 2 must be tuple, not {}",
                                                argument_type_name(args.positional[1])));
    if (!ns.is(Kind::Dict))
        return raise_error(Exc::TypeError, fill("type.__new__() argument 3 must be dict, not {}",
                                                argument_type_name(args.positional[2])));
    if (value::name_text(name).find('\0') != std::string_view::npos)
        return raise_error(Exc::ValueError, "type name must not contain null characters");
    // Only the keywords go on in Args, since the three positionals are handed over separately.
    return classes::create_class_from_dict(Value(), name, bases, ns, Args{{}, args.keywords});
}

} // namespace quorvane::eval::functions
