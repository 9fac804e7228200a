/*
 * Allocates range and slice records at a fixed cost, then hands each raw pointer to a Value that
 * adopts it; a failed allocation returns before any field is filled.
 */
#include "objects/range_slice.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_range(std::int64_t start, std::int64_t stop, std::int64_t step) {
    RangeObject* r = QV_TRY(new_object<RangeObject>(RANGE_COST, start, stop, step));
    return Value::adopt(Kind::Range, r);
}

Result<Value> make_slice(Value start, Value stop, Value step) {
    SliceObject* s = QV_TRY(new_object<SliceObject>(SLICE_COST));
    s->start = std::move(start);
    s->stop = std::move(stop);
    s->step = std::move(step);
    return Value::adopt(Kind::Slice, s);
}

} // namespace quorvane::value
