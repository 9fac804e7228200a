// The methods of generator values (__next__, __iter__, send, throw, close) and of coroutines
// (send, throw, close).
#include "eval/exception_types.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/methods/method_args.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<void> no_keywords(std::string_view name, Args args) {
    if (args.keywords.empty()) return {};
    return fail(error::ErrorKind::TypeError, fill("{}() got an unexpected keyword argument '{}'",
                                                  name, symbol_text(args.keywords[0].name)));
}

bool is_exception_class(const Value& v) {
    if (v.is(Kind::ExceptionType)) return true;
    if (!v.is(Kind::Class)) return false;
    const std::string& base = v.as<value::ClassObject>()->builtin_base;
    return !base.empty() && exception_type_issubclass(base, "BaseException");
}

// throw(type[, value]) or throw(exception): the exception to raise in the body. A class is
// called with the value (a tuple gives the arguments, None none), as CPython does.
Result<Value> thrown_exception(Args args) {
    if (args.positional.empty())
        return fail(error::ErrorKind::TypeError, "throw() takes at least 1 argument");
    const Value& thrown = args.positional[0];
    if (thrown.is(Kind::Exception)) return thrown;
    if (!is_exception_class(thrown))
        return fail(
            error::ErrorKind::TypeError,
            fill("exceptions must derive from BaseException, not '{}'", value::type_name(thrown)));
    std::vector<Value> call_args;
    if (args.positional.size() > 1) {
        const Value& v = args.positional[1];
        if (v.is(Kind::Tuple)) {
            const auto items = value::tuple_items(v);
            call_args.assign(items.begin(), items.end());
        } else if (!v.is_none()) {
            call_args.push_back(v);
        }
    }
    return call_value(thrown, Args{call_args, {}});
}

Result<Value> gen_next(const Value& self, Args args) {
    QV_TRY(no_keywords("__next__", args));
    if (!args.positional.empty())
        return fail(error::ErrorKind::TypeError, "__next__() takes no arguments");
    return generator_send(self, Value());
}

Result<Value> gen_iter(const Value& self, Args args) {
    QV_TRY(no_keywords("__iter__", args));
    return self;
}

Result<Value> gen_send(const Value& self, Args args) {
    QV_TRY(no_keywords("send", args));
    return generator_send(self, args.positional.empty() ? Value() : args.positional[0]);
}

Result<Value> gen_throw(const Value& self, Args args) {
    QV_TRY(no_keywords("throw", args));
    return generator_throw(self, QV_TRY(thrown_exception(args)));
}

Result<Value> gen_close(const Value& self, Args args) {
    QV_TRY(no_keywords("close", args));
    return generator_close(self);
}

Result<Value> coro_send(const Value& self, Args args) {
    QV_TRY(no_keywords("send", args));
    return coroutine_send(self, args.positional.empty() ? Value() : args.positional[0]);
}

Result<Value> coro_throw(const Value& self, Args args) {
    QV_TRY(no_keywords("throw", args));
    return coroutine_throw(self, QV_TRY(thrown_exception(args)));
}

Result<Value> coro_close(const Value& self, Args args) {
    QV_TRY(no_keywords("close", args));
    return coroutine_close(self);
}

} // namespace

void add_generator_methods(MethodTable& t) {
    t.add(Kind::Generator, SYM___next__, gen_next);
    t.add(Kind::Generator, SYM___iter__, gen_iter);
    t.add(Kind::Generator, SYM_send, gen_send);
    t.add(Kind::Generator, SYM_throw, gen_throw);
    t.add(Kind::Generator, SYM_close, gen_close);
    t.add(Kind::Coroutine, SYM_send, coro_send);
    t.add(Kind::Coroutine, SYM_throw, coro_throw);
    t.add(Kind::Coroutine, SYM_close, coro_close);
}

} // namespace quorvane::eval::functions::methods
