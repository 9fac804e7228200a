// Runs a script in a fresh or given interpreter and returns what it printed and the text of
// its error ("" when it succeeded).
#pragma once

#include <string>
#include <string_view>

#include "runtime/interpreter.hpp"

namespace qvtest {

struct ScriptResult {
    std::string out;
    std::string error; // InterpreterError::display(), or empty
};

inline ScriptResult run(quorvane::interpreter::Interpreter& interp, std::string_view source) {
    auto response = interp.execute(source);
    return {response.stdout_text, response.error ? response.error->display() : std::string()};
}

inline ScriptResult run(std::string_view source, const quorvane::Limits& limits = {}) {
    quorvane::interpreter::Interpreter interp(limits);
    return run(interp, source);
}

} // namespace qvtest
