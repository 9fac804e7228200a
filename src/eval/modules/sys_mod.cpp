// sys: exit, exc_info, the interpreter's integer-text limit and recursion depth, and the
// constants that describe the Python 3.11 language and number model. It gives no access to the
// host (no argv, path, modules or frames); its stream constants are markers that print
// recognises, or the targets of the running redirections.
#include <limits>

#include "eval/api/core.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "numeric/bigint.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::modules {

namespace {

// exit([code]): SystemExit whose args are (code,), or () when the code is missing or None, as
// CPython raises it.
Result<Value> sys_exit(const Args& args) {
    QV_TRY(check({"sys.exit", 0, 1, Wording::Expected}, args));
    const bool has_code = !args.positional.empty() && !args.positional[0].is_none();
    Value exception_args = has_code ? QV_TRY(value::make_tuple({args.positional[0]}))
                                    : QV_TRY(value::make_tuple(std::span<const Value>()));
    Value exception = QV_TRY(
        value::new_exception_args(exc_type_value(Exc::SystemExit), std::move(exception_args)));
    return fail(EvalError::raise(std::move(exception)));
}

// exc_info(): the type and value of the exception being handled, (None, None, None) outside
// any handler; the sandbox keeps no traceback objects, so the third item is None.
Result<Value> sys_exc_info(const Args& args) {
    QV_TRY(check({"sys.exc_info", 0, 0, Wording::Exact}, args));
    const state::InterpreterState& s = state::current();
    if (s.active_exceptions.empty()) return value::make_tuple({Value(), Value(), Value()});
    const Value& exception = s.active_exceptions.back();
    const Value type = QV_TRY(
        functions::call_builtin(functions::builtin_value("type"), Args{{&exception, 1}, {}}));
    return value::make_tuple({type, exception, Value()});
}

// set_int_max_str_digits(maxdigits): the digits int and str convert between in this
// interpreter; 0 lifts the limit.
Result<Value> sys_set_int_max_str_digits(const Args& args) {
    static constexpr Signature SET{"set_int_max_str_digits", "maxdigits", Wording::Keywords};
    const Value* digits = QV_TRY(bind<1>(SET, args))[0];
    const std::int64_t n = QV_TRY(c_int_arg(*digits));
    if (n != 0 && n < static_cast<std::int64_t>(value::INT_MAX_STR_DIGITS_THRESHOLD))
        return raise_error(Exc::ValueError, "maxdigits must be 0 or larger than 640");
    state::current().int_max_str_digits = static_cast<std::size_t>(n);
    return Value();
}

Result<Value> sys_get_int_max_str_digits(const Args& args) {
    QV_TRY(check({"sys.get_int_max_str_digits", 0, 0, Wording::Exact}, args));
    return Value::from_int(static_cast<std::int64_t>(state::current().int_max_str_digits));
}

// getrecursionlimit(): the limit the program set, else the Config's depth.
Result<Value> sys_getrecursionlimit(const Args& args) {
    QV_TRY(check({"sys.getrecursionlimit", 0, 0, Wording::Exact}, args));
    const state::InterpreterState& s = state::current();
    if (s.asked_recursion_limit) return Value::from_int(s.asked_recursion_limit);
    return Value::from_int(s.limits.max_recursion_depth);
}

// setrecursionlimit(limit): the program's own limit, kept as asked; calls stop at it or at the
// Config's depth, whichever is lower. CPython counts the module's frame and the call of this
// function among the depth, which a limit must pass.
Result<Value> sys_setrecursionlimit(const Args& args) {
    QV_TRY(check({"sys.setrecursionlimit", 1, 1, Wording::Exact}, args));
    const std::int64_t n = QV_TRY(c_int_arg(args.positional[0]));
    if (n < 1)
        return raise_error(Exc::ValueError, "recursion limit must be greater or equal than 1");
    state::InterpreterState& s = state::current();
    const std::uint64_t depth = std::uint64_t{s.call_depth} + 2;
    if (static_cast<std::uint64_t>(n) <= depth)
        return raise_error(Exc::RecursionError,
                           fill("cannot set the recursion limit to {} at the recursion depth {}: "
                                "the limit is too low",
                                n, depth));
    s.asked_recursion_limit = static_cast<std::uint64_t>(n);
    s.call_limit = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(s.limits.max_recursion_depth, static_cast<std::uint64_t>(n) - 1));
    return Value();
}

// The records of sys: tuples with their items named, as CPython's struct sequences are, pickled
// as the plain tuples they hold.
const library::LibrarySource SYS_RECORDS = R"py(
def _record(name, names):
    def __repr__(self):
        return ('sys.' + name + '('
                + ', '.join([f + '=' + repr(v) for f, v in zip(names, self)]) + ')')

    def __reduce__(self):
        return (tuple, (tuple(self),))

    body = {'__module__': 'sys', '__slots__': (), '__repr__': __repr__,
            '__reduce__': __reduce__, 'n_fields': len(names),
            'n_sequence_fields': len(names), 'n_unnamed_fields': 0}
    for i, f in enumerate(names):
        body[f] = property(lambda self, i=i: self[i])
    return type(name, (tuple,), body)


version_info = _record('version_info', ('major', 'minor', 'micro', 'releaselevel', 'serial'))
float_info = _record('float_info', ('max', 'max_exp', 'max_10_exp', 'min', 'min_exp',
                                    'min_10_exp', 'dig', 'mant_dig', 'epsilon', 'radix',
                                    'rounds'))
int_info = _record('int_info', ('bits_per_digit', 'sizeof_digit', 'default_max_str_digits',
                                'str_digits_check_threshold'))
hash_info = _record('hash_info', ('width', 'modulus', 'inf', 'nan', 'imag', 'algorithm',
                                  'hash_bits', 'seed_bits', 'cutoff'))
)py";

// sys.implementation: a types.SimpleNamespace in CPython, shown as its namespace.
const library::LibrarySource SYS_IMPLEMENTATION = R"py(
class SimpleNamespace:
    __slots__ = ('name', 'cache_tag', 'version', 'hexversion', '_multiarch')

    def __repr__(self):
        return 'namespace(' + ', '.join(
            [f + '=' + repr(getattr(self, f)) for f in SimpleNamespace.__slots__]) + ')'

    def __eq__(self, other):
        if type(other) is not SimpleNamespace:
            return NotImplemented
        return all(getattr(self, f) == getattr(other, f) for f in SimpleNamespace.__slots__)


SimpleNamespace.__module__ = 'types'


def implementation(version, hexversion):
    ns = SimpleNamespace()
    ns.name = 'cpython'
    ns.cache_tag = 'cpython-311'
    ns.version = version
    ns.hexversion = hexversion
    ns._multiarch = 'x86_64-linux-gnu'
    return ns
)py";

// The record `name` of sys holding `items`.
Result<Value> sys_record(std::string_view name, std::initializer_list<Value> items) {
    std::string dotted = "sys.";
    dotted += name;
    const Value cls = QV_TRY(library::library_definition(dotted, name, SYS_RECORDS));
    const Value tuple =
        QV_TRY(value::make_tuple(std::span<const Value>(items.begin(), items.size())));
    return functions::call_value(cls, Args{{&tuple, 1}, {}});
}

// The Python release the language is: 3.11.7.
constexpr std::int64_t MAJOR = 3, MINOR = 11, MICRO = 7;
constexpr std::int64_t HEXVERSION = MAJOR << 24 | MINOR << 16 | MICRO << 8 | 0xF0;

Result<std::optional<Value>> sys_constant(std::string_view name) {
    if (name == "stdin") return Value::static_name(Kind::Type, "sys.stdin");
    // Within redirect_stdout or redirect_stderr the stream is the redirection's target.
    state::InterpreterState& s = state::current();
    if (name == "stdout")
        return s.output_redirects.empty() ? Value::static_name(Kind::Type, "sys.stdout")
                                          : s.output_redirects.back();
    if (name == "stderr")
        return s.error_redirects.empty() ? Value::static_name(Kind::Type, "sys.stderr")
                                         : s.error_redirects.back();
    if (name == "maxsize") return Value::from_int(INT64_MAX);
    if (name == "byteorder") return value::make_str("little");
    if (name == "maxunicode") return Value::from_int(0x10FFFF);
    if (name == "hexversion") return Value::from_int(HEXVERSION);
    if (name == "version") return value::make_str("3.11.7 (main) [quorvane]");
    if (name == "version_info" || name == "implementation") {
        const Value version = QV_TRY(sys_record(
            "version_info", {Value::from_int(MAJOR), Value::from_int(MINOR), Value::from_int(MICRO),
                             QV_TRY(value::make_str("final")), Value::from_int(0)}));
        if (name == "version_info") return version;
        static const library::LibraryKey IMPLEMENTATION_KEY{"sys.implementation"};
        const Value make = QV_TRY(
            library::library_definition(IMPLEMENTATION_KEY, "implementation", SYS_IMPLEMENTATION));
        const Value made[] = {version, Value::from_int(HEXVERSION)};
        return functions::call_value(make, Args{{made, 2}, {}});
    }
    if (name == "float_info") {
        using limits = std::numeric_limits<double>;
        return sys_record("float_info",
                          {Value::from_float(limits::max()), Value::from_int(limits::max_exponent),
                           Value::from_int(limits::max_exponent10),
                           Value::from_float(limits::min()), Value::from_int(limits::min_exponent),
                           Value::from_int(limits::min_exponent10),
                           Value::from_int(limits::digits10), Value::from_int(limits::digits),
                           Value::from_float(limits::epsilon()), Value::from_int(limits::radix),
                           Value::from_int(1)});
    }
    if (name == "int_info") {
        return sys_record("int_info", {Value::from_int(30), Value::from_int(4),
                                       Value::from_int(value::INT_MAX_STR_DIGITS),
                                       Value::from_int(value::INT_MAX_STR_DIGITS_THRESHOLD)});
    }
    if (name == "hash_info") {
        return sys_record("hash_info",
                          {Value::from_int(64), Value::from_int((std::int64_t{1} << 61) - 1),
                           Value::from_int(314159), Value::from_int(0), Value::from_int(1000003),
                           QV_TRY(value::make_str("siphash13")), Value::from_int(64),
                           Value::from_int(128), Value::from_int(0)});
    }
    return std::nullopt;
}

constexpr Function SYS_FUNCTIONS[] = {
    {{"sys", "exit"}, sys_exit},
    {{"sys", "exc_info"}, sys_exc_info},
    {{"sys", "set_int_max_str_digits"}, sys_set_int_max_str_digits},
    {{"sys", "get_int_max_str_digits"}, sys_get_int_max_str_digits},
    {{"sys", "getrecursionlimit"}, sys_getrecursionlimit},
    {{"sys", "setrecursionlimit"}, sys_setrecursionlimit},
};

} // namespace

const Module SYS_MODULE{"sys", SYS_FUNCTIONS, sys_constant};

} // namespace quorvane::eval::modules
