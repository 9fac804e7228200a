// The text a failed step gives in the C++ tables: "!Type: message" for a raised exception,
// "!kindN: message" for a host-facing error and "!flow" for control flow, so one table holds
// results and failures alike.
#pragma once

#include <string>

#include "objects/error.hpp"
#include "objects/exception_value.hpp"
#include "runtime/interpreter_error.hpp"
#include "text/value_text.hpp"

namespace qvtest {

inline std::string failure_outcome(const quorvane::EvalError& e) {
    namespace value = quorvane::value;
    if (e.is_exception()) {
        auto message = value::exception_message(e.value());
        return "!" + std::string(value::exception_type_name(*value::exception_object(e.value()))) +
               ": " + message.value_or("?");
    }
    if (e.is_error())
        return "!kind" + std::to_string(static_cast<int>(e.interpreter_error().kind)) + ": " +
               e.interpreter_error().message;
    return "!flow";
}

} // namespace qvtest
