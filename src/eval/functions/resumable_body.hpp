// The resumable form of a generator function's body: when every yield of the body is a
// statement of its own (`yield v`, `x = yield v`, `x += yield v`, `return (yield v)`,
// `yield from g`, ...) at the level of the body or inside if, while and for statements, the
// body needs no stack of its own. The same holds inside try statements (their body, except
// clauses, else and finally blocks) and with statements. Each step runs it as a call that goes down
// to the statement where it stopped, through the statements around it, without running them again,
// and returns at the next yield: what it must remember of the statements it stopped inside (the
// block position, a while loop's passes, a for loop's walk) stays in one level per statement.
// Everything else runs as the compiled form runs it, charged and stamped the same.
//
// Yields inside async with blocks, match statements or expressions keep the body on a stack of
// its own (generators.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "eval/compiled/step.hpp"
#include "eval/entered_manager.hpp"
#include "eval/iterate.hpp"
#include "objects/error.hpp"

namespace quorvane::value {
struct FunctionObject;
struct GeneratorFrame;
} // namespace quorvane::value

namespace quorvane::eval::functions {

struct ResumableBody;
struct ResumeStmt;

// The innermost loop a body stopped inside: the next step goes straight to its level, without
// going down through the statements around it, which only take part again once the loop ends.
// `exceptions` counts the handlers inside the loop whose exceptions wait with the body; one
// outside it makes the step go down from the top, which restores them.
struct ResumeLoop {
    const ResumeStmt* loop = nullptr;
    std::uint32_t depth = 0;   // the level of the block that holds it
    std::uint32_t nesting = 0; // the nesting depth inside it
    std::size_t exceptions = 0;
};

// What one statement a resumable body stopped inside keeps until it continues.
struct ResumeLevel {
    std::uint32_t index = 0; // the statement of its block it stopped in
    bool orelse = false;     // in the else block of an if, while or for
    std::uint64_t count = 0; // a while loop's passes
    // A for loop's walk, or a `yield from`'s over what is not a generator.
    std::optional<Walk> walk;
    // A for loop's iterable, the target's value read by `x += yield v`, what a `yield from`
    // steps, the exception a try statement's except clause handles, the value a return left
    // pending while a finally block runs.
    Value held;
    // Where a try statement is: its body, an except clause (`count` tells which), its else or
    // its finally block; and what the finally block runs after: a flow, or a failure.
    std::uint8_t phase = 0;
    std::uint8_t pending = 0;
    std::optional<EvalError> failure;
    // The managers a with statement has entered, innermost last.
    std::vector<EnteredManager> managers;
    // A loop that a step ran from its own level has ended, with the exit `pending` or the
    // failure `failure`: the step going down to it takes that as the loop's outcome.
    bool ended = false;
};

// Frees the levels of a body as deleting the array would (the last level first), and keeps
// their memory for the next body with as many levels.
struct GiveBackLevels {
    std::uint32_t count = 0;
    void operator()(ResumeLevel* levels) const;
};
using ResumeLevels = std::unique_ptr<ResumeLevel[], GiveBackLevels>;
// `count` fresh levels.
ResumeLevels make_levels(std::uint32_t count);

// The resumable form of the body of the generator function `fn`, made at its first step and
// kept with its code; null when it has a yield where that form cannot stop.
const ResumableBody* resumable_body(value::FunctionObject& fn);
// How many levels a step of `body` may stop inside.
std::uint32_t resume_depth(const ResumableBody& body);
// Whether closing `body` wherever it is suspended only ends it: no yield of it stands inside
// a try or with statement or delegates, so the GeneratorExit raised there would reach no
// handler, finally block, manager or other generator, and leave the body at once.
bool closes_quietly(const ResumableBody& body);

// Runs the body of `g` from where it stopped (or its start) to its next yield: true with the
// value in `out`, or false once it has returned (its value in `returned`). `throwing` raises
// `message` (taken) at the yield it stopped at; otherwise `message` is the value that yield
// gives.
compiled::Truth run_resumable(value::GeneratorFrame& g, bool throwing, Value& message, Value& out,
                              Value& returned);

} // namespace quorvane::eval::functions
