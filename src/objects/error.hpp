// Failures are values: every step that can fail returns `Result<T>`, and `QV_TRY` passes a
// failure outward. An `EvalError` is a host-facing `InterpreterError`, a control-flow signal
// (break, continue, return, yield) or a raised Python exception, held by reference.
//
// It is 24 bytes: a case tag and one slot that holds either the value of a `return`/`yield`,
// the exception value, or the (rare) heap-allocated InterpreterError. Break, Continue and
// Return never allocate.
#pragma once

#include <cstdint>
#include <expected>
#include <new>
#include <string>
#include <utility>

#include "objects/value.hpp"
#include "runtime/interpreter_error.hpp"

namespace quorvane::error {

enum class FlowKind : std::uint8_t { Break, Continue, Return, Yield };

class EvalError {
public:
    enum class Case : std::uint8_t { Error, ControlFlow, Exception };

    static EvalError error(InterpreterError e) {
        EvalError out(Case::Error, FlowKind::Break);
        out.err_ = new InterpreterError(std::move(e));
        return out;
    }
    static EvalError error(ErrorKind kind, std::string message) {
        return error(InterpreterError::with_message(kind, std::move(message)));
    }
    static EvalError flow(FlowKind kind, Value v = Value()) {
        EvalError out(Case::ControlFlow, kind);
        new (&out.value_) Value(std::move(v));
        return out;
    }
    // A raised exception; `exception` is a value of kind `Exception` (or an instance of a user
    // exception class). Copies of the error share it.
    static EvalError raise(Value exception) {
        EvalError out(Case::Exception, FlowKind::Break);
        new (&out.value_) Value(std::move(exception));
        return out;
    }

    EvalError(const EvalError& o) : case_(o.case_), flow_(o.flow_) {
        if (case_ == Case::Error)
            err_ = new InterpreterError(*o.err_);
        else
            new (&value_) Value(o.value_);
    }
    EvalError(EvalError&& o) noexcept : case_(o.case_), flow_(o.flow_) {
        if (case_ == Case::Error)
            err_ = std::exchange(o.err_, nullptr);
        else
            new (&value_) Value(std::move(o.value_));
    }
    EvalError& operator=(EvalError o) noexcept {
        this->~EvalError();
        new (this) EvalError(std::move(o));
        return *this;
    }
    // The rare host error is freed out of line, so a result's destructor stays small enough to
    // inline wherever a result ends.
    ~EvalError() {
        if (case_ == Case::Error) [[unlikely]]
            drop_error(err_);
        else
            value_.~Value();
    }

    Case which() const { return case_; }
    bool is_error() const { return case_ == Case::Error; }
    bool is_flow() const { return case_ == Case::ControlFlow; }
    bool is_flow(FlowKind k) const { return case_ == Case::ControlFlow && flow_ == k; }
    bool is_exception() const { return case_ == Case::Exception; }

    // Case Error.
    InterpreterError& interpreter_error() { return *err_; }
    const InterpreterError& interpreter_error() const { return *err_; }
    // Case ControlFlow.
    FlowKind flow_kind() const { return flow_; }
    // The value of Return and Yield, or the exception of case Exception.
    Value& value() { return value_; }
    const Value& value() const { return value_; }

private:
    EvalError(Case c, FlowKind f) : case_(c), flow_(f) {}
    [[gnu::cold, gnu::noinline]] static void drop_error(InterpreterError* e) noexcept { delete e; }

    Case case_;
    FlowKind flow_;
    union {
        InterpreterError* err_;
        Value value_;
    };
};

static_assert(sizeof(EvalError) == 24);

template <typename T>
using Result = std::expected<T, EvalError>;

inline std::unexpected<EvalError> fail(EvalError e) {
    return std::unexpected<EvalError>(std::move(e));
}
inline std::unexpected<EvalError> fail(ErrorKind kind, std::string message) {
    return fail(EvalError::error(kind, std::move(message)));
}

namespace detail {
template <typename T>
T take(std::expected<T, EvalError>&& r) {
    return std::move(*r);
}
inline void take(std::expected<void, EvalError>&&) {}
} // namespace detail

} // namespace quorvane::error

static_assert(sizeof(quorvane::error::Result<quorvane::Value>) <= 32);

namespace quorvane {
using error::EvalError;
using error::Result;
} // namespace quorvane

// Evaluates a Result expression; on failure returns the error from the enclosing function,
// otherwise yields the value (nothing for Result<void>).
#define QV_TRY(...)                                                                                \
    ({                                                                                             \
        auto&& qv_try_result_ = (__VA_ARGS__);                                                     \
        if (!qv_try_result_) [[unlikely]]                                                          \
            return ::std::unexpected<::quorvane::error::EvalError>(                                \
                ::std::move(qv_try_result_).error());                                              \
        ::quorvane::error::detail::take(::std::move(qv_try_result_));                              \
    })
