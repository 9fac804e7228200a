// The ordering helpers of functools: cmp_to_key, written in the sandboxed language as
// functools writes it, and total_ordering, which marks a class for the comparison protocol to
// derive the orderings it lacks.
#include "eval/modules/functools_ordering.hpp"

#include "eval/functions/call.hpp"
#include "eval/modules/library_source.hpp"
#include "eval/protocol.hpp"
#include "objects/exception_value.hpp"

namespace quorvane::eval::modules {

namespace {

constexpr std::string_view CMP_TO_KEY = R"(
def cmp_to_key(mycmp):
    class K(object):
        __slots__ = ['obj']
        def __init__(self, obj):
            self.obj = obj
        def __lt__(self, other):
            return mycmp(self.obj, obj_of(other)) < 0
        def __gt__(self, other):
            return mycmp(self.obj, obj_of(other)) > 0
        def __eq__(self, other):
            return mycmp(self.obj, obj_of(other)) == 0
        def __le__(self, other):
            return mycmp(self.obj, obj_of(other)) <= 0
        def __ge__(self, other):
            return mycmp(self.obj, obj_of(other)) >= 0
        __hash__ = None
    def obj_of(other):
        if not isinstance(other, K):
            raise TypeError("other argument must be K instance")
        return other.obj
    return K
)";

} // namespace

Result<Value> cmp_to_key(Args args) {
    if (args.positional.size() + args.keywords.size() != 1)
        return value::raise_error(Exc::TypeError,
                                  "cmp_to_key() missing required argument 'mycmp' (pos 1)");
    const Value maker =
        QV_TRY(library_definition("functools.cmp_to_key", "cmp_to_key", CMP_TO_KEY));
    return functions::call_value(maker, args);
}

// total_ordering(cls): the class must define or inherit one ordering.
Result<Value> total_ordering(Args args) {
    if (args.positional.size() != 1 || !args.positional[0].is(Kind::Class))
        return value::raise_error(Exc::TypeError, "total_ordering() argument must be a class");
    QV_TRY(add_total_ordering(args.positional[0]));
    return args.positional[0];
}

} // namespace quorvane::eval::modules
