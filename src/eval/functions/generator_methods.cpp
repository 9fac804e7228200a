// The methods of generator values (__next__, __iter__, send, throw, close) and of coroutines
// (send, throw, close); those of async generators are added with them.
#include "eval/api/core.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/async_generators.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::functions::methods {

namespace {

// Builtin exception types have a kind of their own. Any other class counts only through the name
// of its builtin base: an empty name is refused before the subclass test, and a base such as
// ValueError passes it.
bool is_exception_class(const Value& v) {
    if (v.is(Kind::ExceptionType)) return true;
    if (!v.is(Kind::Class)) return false;
    const std::string& base = v.as<value::ClassObject>()->builtin_base;
    return !base.empty() && exceptions::exception_type_issubclass(base, "BaseException");
}

} // namespace

// A class is called with the value (a tuple gives the arguments, None none), unless the value is
// an instance of it, as CPython does.
Result<Value> thrown_exception(std::string_view qualname, const Args& args) {
    // This check also guards the indexing below: past it there is at least one positional argument
    // and at most three.
    QV_TRY(check({qualname, 1, 3, Wording::Expected}, args));
    // No traceback objects exist in the sandbox, so None is the only traceback.
    if (args.positional.size() == 3 && !args.positional[2].is_none())
        return fail(error::ErrorKind::TypeError,
                    "throw() third argument must be a traceback object");
    const Value& thrown = args.positional[0];
    if (thrown.is(Kind::Exception)) {
        // With an instance, throw(e, None) is accepted and throw(e, 1) is a TypeError.
        if (args.positional.size() > 1 && !args.positional[1].is_none())
            return fail(error::ErrorKind::TypeError,
                        "instance exception may not have a separate value");
        return thrown;
    }
    // Instances have returned by now, so this keeps any other callable, a plain function for
    // example, from reaching the call at the end.
    if (!is_exception_class(thrown))
        return fail(error::ErrorKind::TypeError,
                    fill("exceptions must be classes or instances deriving from BaseException, "
                         "not {}",
                         value::type_name(thrown)));
    // Stays empty when the value is missing or None, so throw(ValueError) makes ValueError().
    std::vector<Value> call_args;
    if (args.positional.size() > 1) {
        const Value& v = args.positional[1];
        // A value that is already an instance of the class is raised as it is.
        if (v.is(Kind::Exception) && QV_TRY(exceptions::matches_handler(v, thrown))) return v;
        // The tuple is spread one level: (1, 2) gives ValueError(1, 2), while ((1, 2),) gives
        // ValueError((1, 2)).
        if (v.is(Kind::Tuple)) {
            const auto items = value::tuple_items(v);
            call_args.assign(items.begin(), items.end());
        } else if (!v.is_none()) {
            // An exception instance of an unrelated class lands here too: throw(ValueError,
            // KeyError("k")) makes a ValueError whose argument is that KeyError.
            call_args.push_back(v);
        }
    }
    return call_value(thrown, Args{call_args, {}});
}

namespace {

// A step is a send of None, the one value a generator that has not started accepts; generator_send
// turns the end of the body into StopIteration.
Result<Value> gen_next(const Value& self, const Args& args) {
    QV_TRY(check({"__next__", 0, 0, Wording::Slot}, args));
    return generator_send(self, Value());
}

// The generator is its own iterator, so a second loop over it goes on from where the first
// stopped.
Result<Value> gen_iter(const Value& self, const Args& args) {
    QV_TRY(check({"__iter__", 0, 0, Wording::Slot}, args));
    return self;
}

Result<Value> gen_send(const Value& self, const Args& args) {
    return generator_send(self, *QV_TRY(one({"generator.send", 1, 1, Wording::Exact}, args)));
}

// The exception is made before the generator is touched: if the arguments are refused or the
// class's call fails, that error is returned and the body stays suspended where it was.
Result<Value> gen_throw(const Value& self, const Args& args) {
    return generator_throw(self, QV_TRY(thrown_exception("generator.throw", args)));
}

// Closing a generator that has already ended gives None; one that yields again in answer to
// GeneratorExit gives a RuntimeError.
Result<Value> gen_close(const Value& self, const Args& args) {
    QV_TRY(check({"generator.close", 0, 0, Wording::Exact}, args));
    return generator_close(self);
}

Result<Value> coro_send(const Value& self, const Args& args) {
    return coroutine_send(self, *QV_TRY(one({"coroutine.send", 1, 1, Wording::Exact}, args)));
}

Result<Value> coro_throw(const Value& self, const Args& args) {
    return coroutine_throw(self, QV_TRY(thrown_exception("coroutine.throw", args)));
}

Result<Value> coro_close(const Value& self, const Args& args) {
    QV_TRY(check({"coroutine.close", 0, 0, Wording::Exact}, args));
    return coroutine_close(self);
}

// Gives a wrapper instead of the coroutine itself; `yield from` recognises that wrapper and
// delegates to the coroutine's body.
Result<Value> coro_await(const Value& self, const Args& args) {
    QV_TRY(check({"__await__", 0, 0, Wording::Slot}, args));
    return coroutine_wrapper(self);
}

} // namespace

// Coroutines get no __next__ or __iter__ here: they are stepped by send, or through what __await__
// returns.
void add_generator_methods(MethodTable& t) {
    t.add(Kind::Generator, SYM___next__, gen_next);
    t.add(Kind::Generator, SYM___iter__, gen_iter);
    t.add(Kind::Generator, SYM_send, gen_send);
    t.add(Kind::Generator, SYM_throw, gen_throw);
    t.add(Kind::Generator, SYM_close, gen_close);
    t.add(Kind::Coroutine, SYM_send, coro_send);
    t.add(Kind::Coroutine, SYM_throw, coro_throw);
    t.add(Kind::Coroutine, SYM_close, coro_close);
    t.add(Kind::Coroutine, SYM___await__, coro_await);
    add_async_generator_methods(t);
}

} // namespace quorvane::eval::functions::methods
