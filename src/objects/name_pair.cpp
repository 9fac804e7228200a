/*
 * Wraps two names in one heap object under the caller's kind.
 */
#include "objects/name_pair.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_name_pair(Kind kind, std::string first, std::string second) {
    // Sizes are read before the moves below: names of 3 and 5 bytes ask for 24.
    NamePairObject* p = QV_TRY(new_object<NamePairObject>(16 + first.size() + second.size()));
    p->first = std::move(first);
    p->second = std::move(second);
    return Value::adopt(kind, p);
}

} // namespace quorvane::value
