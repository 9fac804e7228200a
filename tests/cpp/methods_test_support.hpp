// A fixture for the methods of builtin values: `call(receiver, "name", {args}, {kwargs})`
// gives the repr of the result, or "!Type: message" for a raised exception.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "eval/functions/method_dispatch.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol.hpp"
#include "value_test_values.hpp"

namespace qvtest {

class MethodsTest : public ValueTest {
protected:
    MethodsTest() { heap.symbols = &symbols; }

    std::string call(const Value& receiver, std::string_view name,
                     std::vector<Value> positional = {},
                     std::vector<std::pair<std::string, Value>> keywords = {}) {
        std::vector<quorvane::Kwarg> kws;
        for (auto& [k, v] : keywords) kws.push_back({symbols.intern(k), v});
        auto r = quorvane::eval::functions::call_method(receiver, symbols.intern(name),
                                                        quorvane::Args{positional, kws});
        if (r) return repr_of(*r);
        return describe(r.error());
    }

    static std::string describe(const quorvane::EvalError& e) {
        if (e.is_exception()) {
            auto* ex = value::exception_object(e.value());
            return "!" + std::string(value::exception_type_name(*ex)) + ": " +
                   ok(value::exception_message(e.value()));
        }
        if (e.is_error()) return "!error: " + e.interpreter_error().message;
        return "!flow";
    }

    quorvane::SymbolTable symbols;
};

// A table row: receiver, method, arguments, expected repr (or "!Type: message").
struct Case {
    Value receiver;
    const char* method;
    std::vector<Value> args;
    const char* expected;
};

} // namespace qvtest
