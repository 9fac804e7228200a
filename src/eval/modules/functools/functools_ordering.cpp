// The ordering helpers of functools: cmp_to_key, written in the sandboxed language as
// functools writes it, and total_ordering, which marks a class for the comparison protocol to
// derive the orderings it lacks.
#include "eval/modules/functools/functools_ordering.hpp"
#include "eval/api/core.hpp"

#include "eval/modules/library/library_source.hpp"
#include "eval/protocol/protocol.hpp"

namespace quorvane::eval::modules::functools {

namespace {

// One class for the keys of every comparison function, as CPython's KeyWrapper: each key
// compares by its own function, so keys made by separate calls compare with each other.
const library::LibrarySource CMP_TO_KEY = R"(
class KeyWrapper:
    __slots__ = ['_cmp', 'obj']

    def __init__(self, cmp, obj):
        self._cmp = cmp
        self.obj = obj

    # The one argument is read as CPython's "O:K" format reads it: every argument given
    # counts toward the limit, and a keyword other than obj leaves obj missing.
    def __call__(self, *args, **kwargs):
        given = len(args) + len(kwargs)
        if given > 1:
            raise TypeError(f'K() takes at most 1 argument ({given} given)')
        if args:
            return KeyWrapper(self._cmp, args[0])
        if 'obj' in kwargs:
            return KeyWrapper(self._cmp, kwargs['obj'])
        raise TypeError('K() missing required argument \'obj\' (pos 1)')

    def __lt__(self, other):
        return self._cmp(self.obj, _obj_of(other)) < 0

    def __gt__(self, other):
        return self._cmp(self.obj, _obj_of(other)) > 0

    def __eq__(self, other):
        return self._cmp(self.obj, _obj_of(other)) == 0

    def __le__(self, other):
        return self._cmp(self.obj, _obj_of(other)) <= 0

    def __ge__(self, other):
        return self._cmp(self.obj, _obj_of(other)) >= 0

    # CPython's KeyWrapper is a C type, named with its module.
    def __hash__(self):
        raise TypeError("unhashable type: 'functools.KeyWrapper'")

KeyWrapper.__module__ = 'functools'

def _obj_of(other):
    if not isinstance(other, KeyWrapper):
        raise TypeError('other argument must be K instance')
    return other.obj
)";

} // namespace

Result<Value> key_wrapper_class() {
    return library::library_definition("functools.KeyWrapper", "KeyWrapper", CMP_TO_KEY);
}

// cmp_to_key(mycmp): the key of no object, whose calls make the keys of objects.
Result<Value> cmp_to_key(const Args& args) {
    static constexpr Signature CMP_TO_KEY_SIGNATURE{"cmp_to_key", "mycmp", Wording::Keywords};
    const Value* mycmp = QV_TRY(bind<1>(CMP_TO_KEY_SIGNATURE, args))[0];
    const Value wrapper_args[] = {*mycmp, Value()};
    return functions::call_value(QV_TRY(key_wrapper_class()), Args{wrapper_args, {}});
}

// total_ordering(cls): the class must define or inherit one ordering.
Result<Value> total_ordering(const Args& args) {
    static constexpr Signature TOTAL_ORDERING{"total_ordering", "cls", Wording::Python};
    const Value& cls = *QV_TRY(bind<1>(TOTAL_ORDERING, args))[0];
    // Values of the builtin types already define every ordering, and so do functions and
    // other objects, whose methods differ from object's: CPython gives them back unchanged.
    if (!cls.is(Kind::Class)) return cls;
    QV_TRY(protocol::add_total_ordering(cls));
    return cls;
}

} // namespace quorvane::eval::modules::functools
