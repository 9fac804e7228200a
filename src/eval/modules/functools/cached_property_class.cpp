// functools.cached_property as a base class, written as CPython's functools defines it; the
// threading lock it holds there has no use in a single-threaded interpreter, and the instance's
// attributes are reached by vars() as scripts may not read __dict__.
#include "eval/modules/functools/cached_property_class.hpp"

#include "eval/modules/library/library_source.hpp"
#include "eval/modules/module.hpp"

namespace quorvane::eval::modules::functools {

namespace {

// The value is computed on the first read and kept among the instance's own attributes under the
// name __set_name__ recorded. The class has no __set__, so by Python's lookup rules the stored
// entry then hides the descriptor. _NOT_FOUND is a unique object, which lets a cached None count
// as a hit and not run the function again.
const library::LibrarySource CACHED_PROPERTY = R"(
_NOT_FOUND = object()

class cached_property:
    def __init__(self, func):
        self.func = func
        self.attrname = None
        self.__doc__ = func.__doc__

    def __set_name__(self, owner, name):
        if self.attrname is None:
            self.attrname = name
        elif name != self.attrname:
            raise TypeError(
                "Cannot assign the same cached_property to two different names "
                f"({self.attrname!r} and {name!r})."
            )

    def __get__(self, instance, owner=None):
        if instance is None:
            return self
        if self.attrname is None:
            raise TypeError(
                "Cannot use cached_property instance without calling __set_name__ on it.")
        try:
            cache = vars(instance)
        except TypeError:
            msg = (
                f"No '__dict__' attribute on {type(instance).__name__!r} "
                f"instance to cache {self.attrname!r} property."
            )
            raise TypeError(msg) from None
        val = cache.get(self.attrname, _NOT_FOUND)
        if val is _NOT_FOUND:
            val = self.func(instance)
            try:
                cache[self.attrname] = val
            except TypeError:
                msg = (
                    f"The '__dict__' attribute on {type(instance).__name__!r} instance "
                    f"does not support item assignment for caching {self.attrname!r} property."
                )
                raise TypeError(msg) from None
        return val

cached_property.__module__ = 'functools'
)";

} // namespace

// The source also defines _NOT_FOUND, so the class wanted from it is named in the second argument.
Result<Value> cached_property_class() {
    return library::library_definition("functools.cached_property", "cached_property",
                                       CACHED_PROPERTY);
}

// Recognises the functools.cached_property entry itself, as a module function value, and not a
// class or an instance made from it. The kind is checked before function_of is called, and a null
// result gives false. Both names are compared, so a function called cached_property in another
// module does not match.
bool is_cached_property_maker(const Value& v) {
    const Function* fn = v.is(Kind::ModuleFunction) ? function_of(v) : nullptr;
    return fn && fn->names.first == "functools" && fn->names.second == "cached_property";
}

} // namespace quorvane::eval::modules::functools
