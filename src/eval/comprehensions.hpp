// List, set and dict comprehensions and generator expressions: each runs in a frame of its
// own (the scope analysis gives it slots, cells and free variables), its first iterable
// evaluated in the enclosing frame, as in Python 3.
#pragma once

#include <memory>
#include <optional>

#include "eval/frame.hpp"
#include "eval/iterate.hpp"
#include "objects/error.hpp"

namespace quorvane::ast {
struct ListComp;
struct SetComp;
struct DictComp;
struct GeneratorExp;
} // namespace quorvane::ast

namespace quorvane::eval::protocol {
class AsyncSteps;
}

namespace quorvane::eval {

// The slots and cells of one comprehension run, and the stand-in function whose closure holds
// the free variables taken from the enclosing frame. Frames with few slots keep them inline,
// so the object must stay where it was opened. Stand-ins are reused: closing a frame empties
// its stand-in's closure and keeps the record for the next comprehension opened on the thread.
// Slots and cells kept apart are charged to the memory account while the frame is open.
class ComprehensionFrame {
public:
    ComprehensionFrame() = default;
    ComprehensionFrame(const ComprehensionFrame&) = delete;
    ComprehensionFrame& operator=(const ComprehensionFrame&) = delete;
    ~ComprehensionFrame();

    Result<void> open(Frame& outer, const FunctionCode& code);

    Frame frame;

private:
    static constexpr std::uint32_t SMALL_FRAME = 4;
    Value small_locals_[SMALL_FRAME];
    value::Ref<value::CellObject> small_cells_[SMALL_FRAME];
    std::unique_ptr<Value[]> big_locals_;
    std::unique_ptr<value::Ref<value::CellObject>[]> big_cells_;
    std::unique_ptr<value::FunctionObject> closure_;
    std::uint64_t charged_ = 0;
};

Result<Value> eval_list_comp(Frame& f, const ast::ListComp* c);
Result<Value> eval_set_comp(Frame& f, const ast::SetComp* c);
Result<Value> eval_dict_comp(Frame& f, const ast::DictComp* c);
// The body of a generator expression: its clauses in `inner`, the frame opened when the
// generator was made, the first over `first` (or, for `async for`, `first_async`), begun then;
// each element is yielded.
Result<void> run_generator_expression(Frame& inner, const ast::GeneratorExp* g, Walk* first,
                                      protocol::AsyncSteps* first_async);

} // namespace quorvane::eval
