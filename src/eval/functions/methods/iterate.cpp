#include "eval/functions/methods/iterate.hpp"

#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/iterate.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "text/unicode.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

Result<std::vector<Value>> iterable_items(const Value& iterable, std::string_view refusal) {
    // One operation per item, as the builtins that gather an iterable charge.
    if (iterable.is(Kind::List) || iterable.is(Kind::Tuple)) return collect(iterable);
    Result<Walk> walk = Walk::start(iterable);
    if (!walk) {
        const EvalError& e = walk.error();
        if (e.is_exception() && e.value().is(Kind::Exception) &&
            value::exception_type_name(*value::exception_object(e.value())) == "TypeError")
            return value::raise_error(Exc::TypeError, std::string(refusal));
        return std::unexpected(walk.error());
    }
    std::vector<Value> items;
    Value item;
    while (QV_TRY(walk->next_charged(item))) {
        // The gathered values are a temporary, checked at what they really hold before the
        // vector grows, and as the items they keep alive are charged in between.
        if (const bool grows = items.size() == items.capacity();
            grows || (items.size() & 4095) == 0) {
            const std::size_t slots = grows ? 2 * items.capacity() : items.capacity();
            QV_TRY(value::check_room(std::max<std::size_t>(slots, 1) * sizeof(Value)));
        }
        items.push_back(item);
    }
    return items;
}

} // namespace quorvane::eval::functions::methods
