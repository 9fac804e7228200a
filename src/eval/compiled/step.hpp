// The small outcomes of compiled code: how control leaves a statement (`Step`: on to the next,
// break, continue, return) and the truth of a test (`Truth`), or a failure. They come back in
// one register, where a `Result<Flow>` or `Result<bool>` (32 bytes) comes back through memory;
// the failure itself is kept pending for the thread, and the caller takes it as soon as it
// sees the mark, before any other code can fail in turn.
#pragma once

#include <cstdint>
#include <utility>

#include "objects/error.hpp"

namespace quorvane::eval::compiled {

enum class Flow : std::uint8_t { Next, Break, Continue, Return };

// The failure kept pending for the thread, and taking it.
[[gnu::cold]] void pend_failure(EvalError e);
EvalError take_failure();

// An outcome of type T (a byte-sized enum or bool), or a failure.
template <typename T>
class Marked {
public:
    using error_type = EvalError;

    Marked(T v) : v_(static_cast<std::uint8_t>(v)) {} // NOLINT: handlers return values
    Marked(std::unexpected<EvalError>&& e) {          // NOLINT: and failures
        pend_failure(std::move(e).error());
    }
    Marked(Result<T>&& r) { // NOLINT: and the outcomes of the rest of the evaluator
        if (r) [[likely]]
            v_ = static_cast<std::uint8_t>(*r);
        else
            pend_failure(std::move(r).error());
    }

    explicit operator bool() const { return v_ != FAILED; }
    // Whether the outcome is `v`: false for a failure, in one compare.
    bool is(T v) const { return v_ == static_cast<std::uint8_t>(v); }
    // The value of an outcome that has not failed.
    T operator*() const { return static_cast<T>(v_); }
    // The failure of an outcome that has failed, taken.
    EvalError error() && { return take_failure(); }

private:
    static constexpr std::uint8_t FAILED = 0xFF;
    std::uint8_t v_ = FAILED;
};

using Step = Marked<Flow>;
using Truth = Marked<bool>;

// The outcome as a Result, for code that keeps the failure while more code runs.
template <typename T>
inline Result<T> to_result(Marked<T> m) {
    if (m) [[likely]]
        return *m;
    return std::unexpected<EvalError>(std::move(m).error());
}

} // namespace quorvane::eval::compiled

namespace quorvane::error::detail {
// QV_TRY on a marked outcome yields its value.
template <typename T>
inline T take(eval::compiled::Marked<T>&& m) {
    return *m;
}
} // namespace quorvane::error::detail
