// The builtins of input and output: print() writes the str texts of its arguments, separated
// and terminated, to the captured output (or the innermost redirect_stdout target), discards
// them for sys.stderr (unless a redirect_stderr gives it a target), or hands them to the write
// method of a `file` object; input() is refused, as a sandboxed program has no console.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/internal.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions {

using value::raise_error;

namespace {

struct PrintOptions {
    std::string sep = " ";
    std::string end = "\n";
    Value file;
    Value flush;
};

Result<PrintOptions> print_options(const Args& args) {
    static constexpr Signature PRINT{"print", "*args, sep=' ', end='\\n', file=None, flush=False",
                                     Wording::Keywords};
    const Bound<4> a = QV_TRY(bind<4>(PRINT, args));
    PrintOptions o;
    for (int i = 0; i < 2; ++i) {
        if (!given(a[i])) continue;
        const Value& text = classes::without_body(*a[i]);
        if (!text.is(Kind::String))
            return raise_error(Exc::TypeError, fill("{} must be None or a string, not {}",
                                                    PRINT.name(i), value::type_name(*a[i])));
        (i == 0 ? o.sep : o.end) = std::string(value::str_view(text));
    }
    if (a[2]) o.file = *a[2];
    if (a[3]) o.flush = *a[3];
    return o;
}

bool is_stream(const Value& file, std::string_view name) {
    return file.is(Kind::Type) && value::name_text(file) == name;
}

// A file object that is no StringIO: each piece goes to its write method in turn, as CPython
// writes them, then flush() when asked.
Result<void> write_pieces(const PrintOptions& o, const Args& args) {
    const Value write = QV_TRY(get_attribute(o.file, SYM_write));
    auto put = [&](std::string_view text) -> Result<void> {
        const Value piece = QV_TRY(value::make_str(text));
        QV_TRY(call_value(write, Args{{&piece, 1}, {}}));
        return {};
    };
    for (std::size_t i = 0; i < args.positional.size(); ++i) {
        if (i > 0) QV_TRY(put(o.sep));
        QV_TRY(put(QV_TRY(value::str(args.positional[i]))));
    }
    QV_TRY(put(o.end));
    if (!o.flush.is_none() && QV_TRY(truthy(o.flush))) {
        const Value flush = QV_TRY(get_attribute(o.file, SYM_flush));
        QV_TRY(call_value(flush, Args{}));
    }
    return {};
}

// True for an argument whose str runs no code of the program.
bool str_runs_no_code(const Value& v) {
    switch (v.kind()) {
    case Kind::None:
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::String: return true;
    default: return false;
    }
}

// The captured output or a StringIO: CPython writes each separator and each argument's str in
// turn, so what has been joined is written before an argument whose str may run code (text a
// __str__ prints, or the error it raises, comes after the pieces before it).
template <class Write>
Result<void> write_joined(const PrintOptions& o, const Args& args, const Write& write) {
    std::string out;
    for (std::size_t i = 0; i < args.positional.size(); ++i) {
        if (i > 0) out += o.sep;
        const Value& v = args.positional[i];
        if (!out.empty() && !str_runs_no_code(v)) {
            QV_TRY(write(out));
            out.clear();
        }
        QV_TRY(value::write_str(out, v));
    }
    out += o.end;
    return write(out);
}

} // namespace

Result<Value> b_print(const Args& args) {
    PrintOptions o = QV_TRY(print_options(args));
    state::InterpreterState& s = state::current();
    // A stream goes to the innermost redirect_stdout or redirect_stderr target while one is
    // active; a target of None takes nothing, as print to a stream set to None.
    const bool to_stdout = o.file.is_none() || is_stream(o.file, "sys.stdout");
    const std::vector<Value>& redirects = to_stdout ? s.output_redirects : s.error_redirects;
    if ((to_stdout || is_stream(o.file, "sys.stderr")) && !redirects.empty()) {
        if (redirects.back().is_none()) return Value();
        o.file = redirects.back();
    }
    if (!o.file.is_none() && !is_stream(o.file, "sys.stdout") && !o.file.is(Kind::StringIO)) {
        if (is_stream(o.file, "sys.stderr")) return Value();
        QV_TRY(write_pieces(o, args));
        return Value();
    }
    if (o.file.is(Kind::StringIO)) {
        const Value file = o.file;
        QV_TRY(write_joined(o, args, [&](std::string_view out) -> Result<void> {
            const Value text = QV_TRY(value::make_str(out));
            QV_TRY(call_method(file, SYM_write, Args{{&text, 1}, {}}));
            return {};
        }));
        return Value();
    }
    QV_TRY(write_joined(o, args, [&](std::string_view out) { return s.append_print(out); }));
    return Value();
}

Result<Value> b_input(const Args&) {
    return fail(error::ErrorKind::SecurityError, "input() is not allowed in sandboxed interpreter");
}

} // namespace quorvane::eval::functions
