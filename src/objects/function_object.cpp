#include "objects/function_object.hpp"

#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {
constexpr std::uint64_t FUNCTION_COST = sizeof(FunctionObject);
// A cell's own block, whatever it holds: a frame of thousands of cells recursing is its cells.
constexpr std::uint64_t CELL_COST = sizeof(CellObject);
} // namespace

Result<Value> make_function(Kind kind) {
    FunctionObject* f = QV_TRY(new_object<FunctionObject>(FUNCTION_COST));
    if (Heap* h = current_heap()) f->serial = h->next_serial();
    return Value::adopt(kind, f);
}

Result<Ref<CellObject>> make_cell(Value v, bool bound) {
    CellObject* c = QV_TRY(new_object<CellObject>(CELL_COST + inline_size(v)));
    c->value = std::move(v);
    c->bound = bound;
    return Ref<CellObject>::adopt(c);
}

} // namespace quorvane::value
